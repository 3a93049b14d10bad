"""The demo's pictures, drawn with flat shapes (small PNGs, no randomness
beyond fixed seeds). Every function returns a new RGBA image."""

import math
import os
import random

from PIL import Image, ImageDraw, ImageFont

DEJAVU = "/usr/share/fonts/truetype/dejavu"

INK = (24, 24, 40, 255)
WHITE = (255, 255, 255, 255)


def _font(size, face="DejaVuSans-Bold.ttf"):
    return ImageFont.truetype(os.path.join(DEJAVU, face), size)


def canvas(w, h):
    """A transparent picture of w x h and a pen on it."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def runner(body, accent, frame, jumping=False, defeated=False):
    """A round-headed runner, 64 x 84, in one of four running poses."""
    img, d = canvas(64, 84)
    swing = [0, 10, 0, -10][frame % 4] if not jumping else 12
    bob = [0, -2, 0, -2][frame % 4] if not jumping else -3
    if defeated:
        d.ellipse((10, 54, 54, 82), fill=body, outline=INK, width=3)
        d.line((20, 62, 28, 70), fill=INK, width=3)
        d.line((28, 62, 20, 70), fill=INK, width=3)
        d.line((36, 62, 44, 70), fill=INK, width=3)
        d.line((44, 62, 36, 70), fill=INK, width=3)
        return img
    # legs
    d.line((28, 58 + bob, 28 - swing, 80), fill=INK, width=7)
    d.line((36, 58 + bob, 36 + swing, 80), fill=INK, width=7)
    # body and head
    d.rounded_rectangle((18, 30 + bob, 46, 62 + bob), 8, fill=body, outline=INK, width=3)
    d.ellipse((14, 2 + bob, 50, 36 + bob), fill=body, outline=INK, width=3)
    d.rectangle((30, 14 + bob, 48, 22 + bob), fill=accent)
    d.ellipse((38, 13 + bob, 44, 19 + bob), fill=WHITE)
    # arm
    d.line((32, 40 + bob, 32 + swing, 52 + bob), fill=INK, width=6)
    return img


def robot(body, accent, frame, jumping=False, defeated=False):
    """A boxy robot on one wheel, 64 x 84."""
    img, d = canvas(64, 84)
    bob = [0, -2, 0, -2][frame % 4] if not jumping else -3
    if defeated:
        d.rectangle((8, 60, 56, 82), fill=body, outline=INK, width=3)
        d.line((16, 66, 48, 76), fill=INK, width=3)
        return img
    d.ellipse((20, 60, 44, 84), fill=INK)
    spoke = frame * math.pi / 4
    d.line((32, 72, 32 + 10 * math.cos(spoke), 72 + 10 * math.sin(spoke)), fill=accent, width=3)
    d.rectangle((14, 24 + bob, 50, 62 + bob), fill=body, outline=INK, width=3)
    d.rectangle((18, 4 + bob, 46, 26 + bob), fill=body, outline=INK, width=3)
    d.rectangle((30, 10 + bob, 44, 18 + bob), fill=accent)
    d.line((32, 4 + bob, 32, -2 + bob + 4), fill=INK, width=2)
    d.rectangle((22, 34 + bob, 42, 44 + bob), fill=accent)
    return img


def defeat_frames(down, count=12):
    """A defeated character's frames: knocked down under a white burst that
    shrinks (the hit), then still, then blinking out."""
    w, h = 96, 96
    frames = []
    for i in range(count):
        img, d = canvas(w, h)
        if i < 4:
            r = 46 - 8 * i
            points = []
            for k in range(16):
                angle = k * math.pi / 8
                rr = r if k % 2 == 0 else r * 0.55
                points.append((w / 2 + rr * math.cos(angle), 62 + rr * 0.6 * math.sin(angle)))
            d.polygon(points, fill=(255, 255, 255, 230), outline=(255, 220, 80, 255))
        if i < 8 or i % 2 == 0:
            img.alpha_composite(down, ((w - down.width) // 2, h - down.height - 6))
        frames.append(img)
    return frames


def _silhouette(picture):
    img = Image.new("RGBA", picture.size, (40, 40, 60, 255))
    img.putalpha(picture.split()[3])
    return img, ImageDraw.Draw(img)


def locked(picture):
    """A dark silhouette of a picture with a padlock on it."""
    img, d = _silhouette(picture)
    w, h = picture.size
    _padlock(d, w // 2, h // 2)
    return img


def ground_tile(h=64):
    img, d = canvas(128, h)
    d.rectangle((0, 0, 127, h - 1), fill=(139, 94, 60, 255))
    d.rectangle((0, 0, 127, 14), fill=(88, 176, 72, 255))
    for x in range(0, 128, 16):
        d.polygon(((x, 14), (x + 8, 22), (x + 16, 14)), fill=(88, 176, 72, 255))
    for x, y in ((20, 36), (70, 44), (100, 30), (44, 54), (86, 72), (30, 84), (108, 96)):
        if y + 6 < h - 2:
            d.ellipse((x, y, x + 8, y + 6), fill=(110, 72, 44, 255))
    d.rectangle((0, 0, 127, h - 1), outline=INK, width=2)
    return img


def earth(colour):
    """Solid ground under the level's tiles, for what a tall window shows below them."""
    img, d = canvas(32, 32)
    d.rectangle((0, 0, 31, 31), fill=colour)
    return img


def ledge():
    img, d = canvas(160, 24)
    d.rounded_rectangle((0, 0, 159, 23), 6, fill=(176, 132, 84, 255), outline=INK, width=2)
    for x in range(20, 160, 40):
        d.line((x, 4, x, 19), fill=(130, 94, 58, 255), width=2)
    return img


def spikes():
    img, d = canvas(64, 36)
    d.rectangle((0, 28, 63, 35), fill=(90, 90, 110, 255))
    for x in range(0, 64, 16):
        d.polygon(((x, 29), (x + 8, 0), (x + 16, 29)), fill=(200, 200, 215, 255), outline=INK)
    return img


def crate():
    img, d = canvas(56, 56)
    d.rectangle((0, 0, 55, 55), fill=(196, 150, 90, 255), outline=INK, width=3)
    d.rectangle((8, 8, 47, 47), outline=(140, 100, 56, 255), width=3)
    d.line((8, 8, 47, 47), fill=(140, 100, 56, 255), width=4)
    return img


def plank(w=240, h=20):
    img, d = canvas(w, h)
    d.rounded_rectangle((0, 0, w - 1, h - 1), 5, fill=(150, 110, 70, 255), outline=INK, width=2)
    for x in range(24, w, 48):
        d.ellipse((x - 3, h // 2 - 3, x + 3, h // 2 + 3), fill=INK)
    return img


def pivot():
    img, d = canvas(32, 32)
    d.ellipse((0, 0, 31, 31), fill=(120, 120, 140, 255), outline=INK, width=3)
    d.ellipse((11, 11, 20, 20), fill=INK)
    return img


def crawler(frame):
    img, d = canvas(64, 44)
    lift = 3 if frame % 2 else 0
    d.ellipse((4, 6 - lift, 60, 40 - lift), fill=(200, 60, 80, 255), outline=INK, width=3)
    d.ellipse((12, 14 - lift, 24, 26 - lift), fill=WHITE)
    d.ellipse((14, 18 - lift, 20, 24 - lift), fill=INK)
    for i, x in enumerate((14, 30, 46)):
        off = 3 if (i + frame) % 2 else -3
        d.line((x, 36 - lift, x + off, 43), fill=INK, width=4)
    return img


def coin(frame):
    img, d = canvas(36, 36)
    half = [16, 11, 4, 11][frame % 4]
    d.ellipse((18 - half, 2, 18 + half, 34), fill=(250, 204, 40, 255), outline=(160, 110, 10, 255), width=3)
    if half > 6:
        d.line((18, 10, 18, 26), fill=(190, 140, 20, 255), width=3)
    return img


def magnet():
    img, d = canvas(44, 44)
    d.arc((4, 4, 40, 40), 180, 360, fill=(220, 40, 50, 255), width=10)
    d.rectangle((4, 22, 14, 36), fill=(220, 40, 50, 255))
    d.rectangle((30, 22, 40, 36), fill=(220, 40, 50, 255))
    d.rectangle((4, 34, 14, 42), fill=(220, 220, 230, 255), outline=INK)
    d.rectangle((30, 34, 40, 42), fill=(220, 220, 230, 255), outline=INK)
    return img


def flag(raised):
    img, d = canvas(48, 96)
    d.rectangle((6, 4, 10, 95), fill=(90, 90, 110, 255))
    colour = (60, 200, 120, 255) if raised else (170, 170, 180, 255)
    top = 6 if raised else 52
    d.polygon(((10, top), (46, top + 14), (10, top + 28)), fill=colour, outline=INK)
    return img


DAY_SKY = ((70, 140, 230), (180, 220, 250))
NIGHT_SKY = ((8, 10, 34), (34, 44, 92))   # with the lights out


def sky(w=256, h=320, colours=DAY_SKY):
    """A vertical gradient, top colour to bottom colour."""
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    top, bottom = colours
    for y in range(h):
        t = y / (h - 1)
        d.line((0, y, w, y), fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return img


def hills(w, h, colour, seed, peaks):
    rng = random.Random(seed)
    img, d = canvas(w, h)
    points = [(0, h)]
    for i in range(peaks + 1):
        x = int(i * w / peaks)
        y = int(h * rng.uniform(0.15, 0.55)) if 0 < i < peaks else int(h * 0.35)
        points.append((x, y))
    points.append((w, h))
    d.polygon(points, fill=colour)
    return img


def clouds(w, h, seed, fill=(255, 255, 255, 230)):
    rng = random.Random(seed)
    img, d = canvas(w, h)
    for i in range(5):
        x = int(i * w / 5 + rng.uniform(0, w / 10))
        y = int(rng.uniform(10, h - 60))
        for j in range(3):
            d.ellipse((x + j * 26, y - (10 if j == 1 else 0), x + j * 26 + 50, y + 34), fill=fill)
    return img


def night_clouds(w, h, seed, stars=70):
    """The clouds' layer with the lights out: stars over the upper part of
    the strip, dim blue clouds along its bottom (where the day's clouds are)."""
    rng = random.Random(seed)
    img, d = canvas(w, h)
    for _ in range(stars):
        x, y = rng.uniform(4, w - 4), rng.uniform(4, h - 110)
        r = rng.choice((1, 1, 1.5, 2))
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 250, 220, rng.randint(170, 255)))
    img.alpha_composite(clouds(w, 160, seed, fill=(70, 84, 130, 170)), (0, h - 160))
    return img


def text_button(text, w, h, fill, pressed=False):
    img, d = canvas(w, h)
    shade = tuple(max(0, c - 50) for c in fill[:3]) + (255,)
    top = 6 if pressed else 0
    d.rounded_rectangle((0, 6, w - 1, h - 1), 16, fill=shade)
    d.rounded_rectangle((0, top, w - 1, h - 7 + top), 16, fill=fill, outline=INK, width=3)
    font = _font(int(h * 0.42))
    d.text((w / 2, (h - 6) / 2 + top), text, font=font, anchor="mm", fill=WHITE,
           stroke_width=2, stroke_fill=INK)
    return img


def shop_button(title, w, h, fill, pressed=False, price=None):
    """A menu button that names what it does on its top line; its bottom
    line shows a coin, or, while it is locked (price given), a padlock, a
    coin and the price."""
    if price is None:
        img, d = canvas(w, h)
        shade = tuple(max(0, c - 50) for c in fill[:3]) + (255,)
        top = 6 if pressed else 0
        d.rounded_rectangle((0, 6, w - 1, h - 1), 14, fill=shade)
        d.rounded_rectangle((0, top, w - 1, h - 7 + top), 14, fill=fill, outline=INK, width=3)
    else:
        img, d = _silhouette(text_button("", w, h, fill))
        top = 0
    d.text((w / 2, 18 + top), title, font=_font(17), anchor="mm", fill=WHITE, stroke_width=2, stroke_fill=INK)
    cy = 44 + top
    if price is None:
        d.ellipse((w / 2 - 11, cy - 11, w / 2 + 11, cy + 11), fill=(250, 224, 90, 255),
                  outline=(160, 110, 10, 255), width=3)
    else:
        _padlock(d, w / 2 - 34, cy + 4)
        d.ellipse((w / 2 - 14, cy - 10, w / 2 + 6, cy + 10), fill=(250, 224, 90, 255),
                  outline=(160, 110, 10, 255), width=3)
        d.text((w / 2 + 26, cy), "%d" % price, font=_font(22), anchor="mm", fill=WHITE,
               stroke_width=2, stroke_fill=INK)
    return img


def lights_button(on, w=130, h=64, pressed=False):
    """The menu's LIGHTS button, saying its state on its bottom line: ON in
    yellow beside a glowing bulb, or OFF in grey beside a dark one, on a
    button as dark as the menu it stands on."""
    fill = (120, 90, 200, 255) if on else (60, 66, 120, 255)
    img, d = canvas(w, h)
    shade = tuple(max(0, c - 40) for c in fill[:3]) + (255,)
    top = 6 if pressed else 0
    d.rounded_rectangle((0, 6, w - 1, h - 1), 14, fill=shade)
    d.rounded_rectangle((0, top, w - 1, h - 7 + top), 14, fill=fill, outline=INK, width=3)
    d.text((w / 2, 17 + top), "LIGHTS", font=_font(17), anchor="mm", fill=WHITE, stroke_width=2, stroke_fill=INK)
    cx, cy = w / 2 - 26, 40 + top
    if on:
        d.ellipse((cx - 13, cy - 13, cx + 13, cy + 13), fill=(255, 236, 120, 120))
    bulb = (255, 224, 80, 255) if on else (90, 94, 120, 255)
    d.ellipse((cx - 8, cy - 10, cx + 8, cy + 6), fill=bulb, outline=INK, width=2)
    d.rectangle((cx - 4, cy + 6, cx + 4, cy + 11), fill=(170, 170, 180, 255), outline=INK)
    word, colour = ("ON", (255, 224, 80, 255)) if on else ("OFF", (190, 196, 220, 255))
    d.text((cx + 44, cy), word, font=_font(20), anchor="mm", fill=colour, stroke_width=2, stroke_fill=INK)
    return img


def icon_button(kind, pressed=False, off=False, size=72):
    img, d = canvas(size, size)
    fill = (80, 150, 230, 255) if not pressed else (60, 120, 200, 255)
    d.ellipse((2, 2, size - 3, size - 3), fill=fill, outline=INK, width=3)
    c = size / 2
    if kind == "pause":
        d.rectangle((c - 14, c - 16, c - 5, c + 16), fill=WHITE)
        d.rectangle((c + 5, c - 16, c + 14, c + 16), fill=WHITE)
    elif kind == "music":
        d.line((c + 8, c - 18, c + 8, c + 10), fill=WHITE, width=5)
        d.line((c - 10, c - 12, c - 10, c + 14), fill=WHITE, width=5)
        d.line((c - 10, c - 14, c + 8, c - 20), fill=WHITE, width=6)
        d.ellipse((c - 20, c + 6, c - 6, c + 18), fill=WHITE)
        d.ellipse((c - 2, c + 2, c + 12, c + 14), fill=WHITE)
    elif kind == "effects":
        d.polygon(((c - 18, c - 8), (c - 8, c - 8), (c + 4, c - 18), (c + 4, c + 18),
                   (c - 8, c + 8), (c - 18, c + 8)), fill=WHITE)
        d.arc((c - 4, c - 14, c + 18, c + 14), 300, 60, fill=WHITE, width=4)
    if off:
        d.line((c - 22, c - 22, c + 22, c + 22), fill=(230, 50, 50, 255), width=7)
    return img


def panel(w, h):
    img, d = canvas(w, h)
    d.rounded_rectangle((0, 0, w - 1, h - 1), 28, fill=(20, 24, 48, 210), outline=WHITE, width=4)
    return img


def unlock_badge():
    """Pays the price that the selector shows above it."""
    img, d = canvas(136, 56)
    d.rounded_rectangle((0, 0, 135, 55), 14, fill=(250, 190, 40, 255), outline=INK, width=3)
    d.ellipse((9, 12, 41, 44), fill=(250, 224, 90, 255), outline=(160, 110, 10, 255), width=3)
    d.text((88, 28), "UNLOCK", font=_font(17), anchor="mm", fill=WHITE, stroke_width=2, stroke_fill=INK)
    return img


def caption(text, size=20):
    """A line of white words with a dark outline, as tight as they draw."""
    font = _font(size)
    left, top, right, bottom = font.getbbox(text, stroke_width=2)
    img, d = canvas(right - left + 4, bottom - top + 4)
    d.text((2 - left, 2 - top), text, font=font, fill=WHITE, stroke_width=2, stroke_fill=INK)
    return img


def _padlock(d, cx, cy):
    d.arc((cx - 10, cy - 22, cx + 10, cy - 2), 180, 360, fill=(250, 210, 60, 255), width=4)
    d.rectangle((cx - 14, cy - 12, cx + 14, cy + 12), fill=(250, 210, 60, 255), outline=INK, width=2)
    d.ellipse((cx - 3, cy - 4, cx + 3, cy + 2), fill=INK)


def priced(picture, price):
    """A locked button: its dark silhouette with a padlock, a coin and the
    price in coins."""
    img, d = _silhouette(picture)
    w, h = picture.size
    cx, cy = w // 2, h // 2
    _padlock(d, cx - 48, cy + 2)
    d.ellipse((cx - 20, cy - 13, cx + 6, cy + 13), fill=(250, 224, 90, 255), outline=(160, 110, 10, 255), width=3)
    d.text((cx + 30, cy), "%d" % price, font=_font(int(h * 0.42)), anchor="mm", fill=WHITE,
           stroke_width=2, stroke_fill=INK)
    return img


def splash(w=1136, h=640):
    img = sky(w, h).convert("RGBA")
    img.alpha_composite(hills(w, 260, (96, 160, 110, 255), 7, 6), (0, h - 260))
    img.alpha_composite(hills(w, 170, (70, 130, 80, 255), 8, 9), (0, h - 170))
    d = ImageDraw.Draw(img)
    d.text((w / 2, h * 0.36), "SKY DASH", font=_font(120), anchor="mm", fill=WHITE,
           stroke_width=6, stroke_fill=INK)
    d.text((w / 2, h * 0.56), "loading...", font=_font(36, "DejaVuSans.ttf"), anchor="mm",
           fill=WHITE, stroke_width=2, stroke_fill=INK)
    return img.convert("RGB")


def bullet(frame):
    """The characters' shot, 20 x 10, flickering over two frames."""
    img, d = canvas(20, 10)
    fill = (255, 236, 90, 255) if frame % 2 == 0 else (255, 190, 60, 255)
    d.rounded_rectangle((1, 1, 19, 9), 4, fill=fill, outline=(200, 120, 20, 255), width=2)
    return img


def cannonball():
    img, d = canvas(24, 24)
    d.ellipse((1, 1, 23, 23), fill=(50, 50, 64, 255), outline=INK, width=2)
    d.ellipse((6, 5, 11, 10), fill=(140, 140, 160, 255))
    return img


def cannon():
    """A cannon facing left, 72 x 56."""
    img, d = canvas(72, 56)
    d.rounded_rectangle((2, 10, 58, 30), 6, fill=(80, 80, 96, 255), outline=INK, width=3)
    d.rectangle((2, 8, 10, 32), fill=(60, 60, 74, 255), outline=INK, width=2)
    d.ellipse((30, 24, 62, 54), fill=(140, 90, 50, 255), outline=INK, width=3)
    d.ellipse((42, 35, 50, 43), fill=INK)
    return img


def star():
    img, d = canvas(44, 44)
    points = []
    for i in range(10):
        radius = 20 if i % 2 == 0 else 9
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((22 + radius * math.cos(angle), 22 + radius * math.sin(angle)))
    d.polygon(points, fill=(255, 220, 60, 255), outline=(180, 120, 10, 255))
    return img


def bolt():
    img, d = canvas(36, 48)
    d.polygon(((22, 1), (4, 27), (16, 27), (10, 47), (32, 18), (20, 18), (28, 1)),
              fill=(120, 200, 255, 255), outline=INK)
    return img


def bomb():
    img, d = canvas(40, 44)
    d.ellipse((2, 8, 38, 43), fill=(40, 40, 52, 255), outline=INK, width=2)
    d.rectangle((15, 4, 25, 11), fill=(90, 90, 104, 255), outline=INK)
    d.line((20, 4, 28, 0), fill=(200, 150, 80, 255), width=2)
    d.ellipse((11, 16, 17, 22), fill=(150, 150, 170, 255))
    return img


def spark(size=24):
    """A soft dot for particles: white, its alpha falling off from the centre."""
    img = Image.new("RGBA", (size, size))
    half = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - half, y - half) / (size / 2)
            a = max(0.0, 1.0 - d) ** 2
            img.putpixel((x, y), (255, 255, 255, int(a * 255)))
    return img


# ---- effect maps ("data/fx/"), drawn by the light, trail and flag objects ----

def light_map(size=128):
    """A soft round light: white, its alpha falling from the centre to the edge."""
    img = Image.new("RGBA", (size, size))
    half = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - half, y - half) / (size / 2)
            a = max(0.0, 1.0 - d) ** 1.5
            img.putpixel((x, y), (255, 255, 255, int(a * 255)))
    return img


def trail_map(w=64, h=16):
    """A ribbon fading out along its length and towards both edges."""
    img = Image.new("RGBA", (w, h))
    for y in range(h):
        edge = 1.0 - abs(y - (h - 1) / 2) / (h / 2)
        for x in range(w):
            a = (1.0 - x / (w - 1)) * min(1.0, edge * 2)
            img.putpixel((x, y), (255, 255, 255, int(a * 255)))
    return img


def flag_map(w=64, h=32):
    """A pennant in two bands with a pale stripe."""
    img, d = canvas(w, h)
    d.rectangle((0, 0, w, h // 2), fill=(230, 60, 70, 255))
    d.rectangle((0, h // 2, w, h), fill=(250, 200, 60, 255))
    d.rectangle((0, h // 2 - 2, w, h // 2 + 1), fill=WHITE)
    return img

"""The demo's "Night" section: the effect and trigger objects in play.

Left to right, as the runner meets them:
- a banner waving from a pole (a flag);
- a brazier with a ribbon of flame streaming up from it (a trail) and
  sparks, and a moon high over it: touching the moon (a screen jump, reached
  with a double jump) opens the "Secret" screen, which pauses the game until
  the player resumes;
- a pond to jump, whose water reflects the runner flying over it (a
  mirror);
- a crawler patrolling under a ledge between two markers that turn it round
  (logic objects), and a will-o'-wisp circling over the ledge on a looping
  path, carrying a light: the ledge and the crawler throw shadows that turn
  as it goes round;
- a gap too wide to jump with a portal beam before it that sends the runner
  to the exit portal across (a teleport pair), and a one-way gate after the
  exit that lets the runner through once (a gatekeeper).

Made after every other model (its own atlas, its own screen), so that the
models of the rest keep their ids.
"""

import math

from PIL import Image, ImageDraw

from . import art
from . import classes as c
from .atlas import Atlas, Container
from .level import GROUND_TOP, LIFT
from .model import Model, boolean, color, enum, flt, pt

INK = art.INK
# As laid out: the level is lifted by LIFT when written, while the HUD's
# rows keep their place under the window's top.
MOON = (330, 460)
# The trigger's centre above the moon's, midway between what a single jump
# reaches (it opens from a rise of 15 or less) and the top a double jump is
# held under in a 21:9 window, the lowest of the goldens (up to 58).
MOON_TRIGGER_RISE = 37


# ---- pictures ----

def pole(h=190):
    img, d = art.canvas(16, h)
    d.rectangle((5, 8, 10, h - 1), fill=(110, 110, 130, 255), outline=INK)
    d.ellipse((1, 0, 14, 13), fill=(250, 210, 60, 255), outline=INK)
    return img


def brazier():
    img, d = art.canvas(48, 72)
    d.rectangle((20, 26, 27, 71), fill=(90, 90, 110, 255), outline=INK)
    d.polygon(((2, 10), (45, 10), (36, 30), (11, 30)), fill=(120, 80, 50, 255), outline=INK)
    d.ellipse((12, 0, 35, 16), fill=(255, 170, 40, 255))
    d.ellipse((18, 3, 29, 13), fill=(255, 240, 160, 255))
    return img


def glow(w, h, rgb, falloff=1.2):
    """A soft ellipse of light: rgb, its alpha falling from the centre."""
    img = Image.new("RGBA", (w, h))
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(h):
        for x in range(w):
            r = math.hypot((x - cx) / (w / 2), (y - cy) / (h / 2))
            a = max(0.0, 1.0 - r) ** falloff
            img.putpixel((x, y), rgb + (int(a * 255),))
    return img


def portal(w, h):
    """A standing oval of violet light with a bright rim."""
    img = glow(w, h, (170, 110, 255), 0.6)
    d = ImageDraw.Draw(img)
    d.ellipse((2, 2, w - 3, h - 3), outline=(235, 210, 255, 255), width=3)
    return img


def wisp():
    img = glow(32, 32, (200, 255, 230), 0.8)
    d = ImageDraw.Draw(img)
    d.ellipse((10, 10, 21, 21), fill=(255, 255, 255, 255))
    return img


def marker():
    img, d = art.canvas(20, 40)
    d.rectangle((8, 10, 11, 39), fill=(90, 90, 110, 255))
    d.polygon(((2, 12), (10, 0), (18, 12)), fill=(240, 240, 90, 255), outline=INK)
    return img


def gate():
    img, d = art.canvas(72, 100)
    d.rectangle((2, 10, 12, 99), fill=(130, 130, 150, 255), outline=INK)
    d.rectangle((59, 10, 69, 99), fill=(130, 130, 150, 255), outline=INK)
    d.arc((2, 0, 69, 40), 180, 360, fill=(130, 130, 150, 255), width=8)
    d.polygon(((26, 50), (46, 50), (46, 42), (58, 56), (46, 70), (46, 62), (26, 62)),
              fill=(80, 210, 120, 255), outline=INK)
    return img


def moon():
    img, d = art.canvas(52, 52)
    d.ellipse((2, 2, 49, 49), fill=(250, 240, 180, 255), outline=INK, width=2)
    d.ellipse((18, -4, 58, 40), fill=(0, 0, 0, 0))
    return img


# ---- the section's models ----

def _effect(p, class_name, name, pos, values, scale=None, rotation=0.0, z=4):
    m = Model(p, class_name, name)
    c._transform(m, pos, scale, rotation=rotation, z=z)
    for key, entry in values.items():
        m.set(key, entry)
    return m


def _point_or_empty(x=None, y=None):
    """A Point modifier whose missing axes stay marked empty."""
    entry = pt(x or 0, y or 0)
    if x is None:
        entry["isXEmpty"] = "1"
    if y is None:
        entry["isYEmpty"] = "1"
    return entry


def build(demo):
    """Adds the "Night" section, its pictures, the "Secret" screen and the
    field's "Secret" output to the demo."""
    p = demo.p
    atlas = Atlas(p, 512, 512, padding=2, name="Night")
    demo.atlases.append(atlas)

    def picture(key, image, name):
        demo.g[key] = Container(p, [atlas.add(image, name)], name, 1.0)
        demo.a[key] = demo.anim(key)

    for key, image, name in (("pole", pole(), "Pole"), ("brazier", brazier(), "Brazier"),
                             ("portal_in", portal(60, 240), "Portal Beam"),
                             ("portal_out", portal(64, 110), "Portal Exit"),
                             ("wisp", wisp(), "Wisp"), ("marker", marker(), "Marker"),
                             ("gate", gate(), "Gate"), ("moon", moon(), "Moon")):
        picture(key, image, name)
    atlas.pack()

    assets = {}

    def decoration(key, pos, scale=None, z=2):
        """A picture placed in the level that nothing collides with."""
        if key not in assets:
            assets[key] = c.obstacle_asset(p, demo.g[key].name, demo.a[key], c.polygon_shape(p, 20, 20))
        return c.unit(p, assets[key], pos, object_type="kDecorationObjectType", collision="kNoCollision",
                      scale=scale, z=z)

    a = demo.a
    # The particles draw the spark from the effects folder.
    spark = Container(p, [demo.spark], "Spark", 1.0)
    end = 2304 - 64
    # The gap the portals bridge: four tiles, 512 pixels open.
    gap = (1590, 1990)
    # A pond two tiles wide (640 to 896), to be jumped; away from the
    # section's start, where jumps from the section before come down.
    pond = (690, 850)
    night = demo.ground_row(64, end, gaps=[pond, gap])
    linkers = []

    # A banner on a pole, waving.
    night.append(decoration("pole", (150, GROUND_TOP + 95)))
    night.append(_effect(p, "QZModelObjectAssetFlag", "Banner", (156, GROUND_TOP + 168), {
        "Start Width": flt(26), "End Width": flt(20), "Speed": flt(160), "Length": flt(110),
        "Wave Height": flt(14), "Wave Length": flt(90)}, z=3))

    # The pond's water: a mirror filling the gap, down to the tiles' bottom
    # (-LIFT as laid out), shows what is above it.
    night.append(_effect(p, "QZModelObjectAssetMirror", "Pond", (768, (GROUND_TOP - LIFT) / 2), {
        "Color": color(200, 230, 255, 255)}, scale=(2.56, (GROUND_TOP + LIFT) / 100), z=2))
    night += demo.coin_arc(610, 930, 140, 110, n=5)

    # A wisp circling over the ledge on a looping path, carrying its light.
    wisp_asset = c.obstacle_asset(p, "Wisp", a["wisp"], c.circle_shape(p, 12))
    centre, rx, ry = (1300, 420), 200, 70
    start = (centre[0] - rx, centre[1])
    ring = []
    for i in range(1, 16):
        t = math.pi - 2 * math.pi * i / 16   # clockwise from the left end
        ring.append((centre[0] + rx * math.cos(t) - start[0], centre[1] + ry * math.sin(t) - start[1]))
    path = _effect(p, "QZModelObjectAssetPath", "Wisp Path", start, {
        "Search Radius": flt(40), "Speed": flt(7), "Attraction Force": flt(100),
        "Play Mode": enum("kPlayModeLoop"), "Affected Asset": enum("kAssets"),
        "Asset": enum("%u" % wisp_asset.id)})
    path.extra_values["points"] = ["{%.3f,%.3f}" % xy for xy in ring]
    wisp_unit = c.unit(p, wisp_asset, start, object_type="kDecorationObjectType", movement="kMovementPhysics",
                       collision="kNoCollision", z=6, name="Wisp")
    light = _effect(p, "QZModelObjectAssetLight", "Wisp Light", start, {
        "Radius": flt(11), "Color": color(190, 255, 220, 200), "Cast Shadow": boolean(True)}, z=5)
    night += [path, wisp_unit, light]
    linkers.append(c.linker(p, wisp_unit, light, name="Wisp Light"))

    # A brazier with a ribbon of flame streaming up, and its sparks.
    night.append(decoration("brazier", (330, GROUND_TOP + 36)))
    night.append(_effect(p, "QZModelObjectAssetTrail", "Flame", (330, GROUND_TOP + 70), {
        "Start Width": flt(10), "End Width": flt(2), "Speed": flt(70), "Length": flt(240),
        "Wave Height": flt(10), "Wave Length": flt(60)}, rotation=-90, z=3))
    ember = c.emitter(p, spark, total=16, life=1.0, speed=50, angle=90, start_size=12, end_size=2,
                      start_rgba=(1, 0.7, 0.2, 1), end_rgba=(1, 0.2, 0.0, 0), name="Embers")
    night.append(c.particles(p, (330, GROUND_TOP + 74), [ember], name="Embers"))

    # The secret: the moon high over the brazier, under the HUD's rows. Its
    # trigger reaches from above a single jump's top (the head reaches the
    # moon's lower half) up into the band where the camera holds a double
    # jump.
    night.append(decoration("moon", MOON, z=3))
    night.append(_effect(p, "QZModelObjectAssetScreenJump", "Secret", (MOON[0], MOON[1] + MOON_TRIGGER_RISE), {
        "Pause Current World": boolean(True)}, scale=(0.6, 0.6)))

    # A crawler patrolling between two markers that turn it round.
    turn = {"Linear Velocity Modifier": _point_or_empty(x=-1), "Affected asset": enum("%u" % demo.crawler.id),
            "Affect operation": enum("kMultiply")}
    for x in (1180, 1420):
        night.append(decoration("marker", (x, GROUND_TOP + 20), z=1))
        night.append(_effect(p, "QZModelObjectAssetLogic", "Turn", (x, GROUND_TOP + 30), turn, scale=(0.5, 1.0)))
    night.append(demo.enemy(1300, -2.0))
    night.append(demo.ledge_at(1300, 250))
    night += demo.coins([(1240, 300), (1300, 300), (1360, 300)])

    # The portals: a beam before the gap sends the runner to the exit across it.
    # The beam reaches the top of the screen: no jump passes over it.
    night.append(decoration("portal_in", (1480, GROUND_TOP + 300), scale=(1.0, 2.5)))
    night.append(_effect(p, "QZModelObjectAssetTeleport", "Portal", (1480, GROUND_TOP + 300), {
        "Group ID": flt(1), "Search Radius": flt(800)}, scale=(1.0, 10.0)))
    night.append(decoration("portal_out", (2140, GROUND_TOP + 56)))
    night.append(_effect(p, "QZModelObjectAssetTeleport", "Portal Exit", (2140, GROUND_TOP + 66), {
        "Group ID": flt(1), "Exit Only": boolean(True), "Single Use": boolean(False)}))
    twinkle = c.emitter(p, spark, total=24, life=1.4, speed=30, angle=90, start_size=14, end_size=4,
                        start_rgba=(0.8, 0.6, 1, 1), end_rgba=(0.5, 0.3, 1, 0), name="Portal Sparkles")
    night.append(c.particles(p, (1480, GROUND_TOP + 40), [twinkle], name="Portal Sparkles"))
    # Through the gate once; running back into it is the end of that runner.
    # It stands tall: a runner leaving the exit still rising goes through it.
    night.append(decoration("gate", (2240, GROUND_TOP + 120), scale=(1.8, 2.4), z=1))
    night.append(_effect(p, "QZModelObjectAssetGatekeeper", "One Way", (2240, GROUND_TOP + 96), {
        "Passed Amount": flt(1)}, scale=(4.0, 4.0)))

    demo.sections.append(c.level_section(p, "Night", demo.field, night, start=2500,
                                         width=2304.0, cooldown=1, linkers=linkers))
    build_secret_screen(demo)


def build_secret_screen(demo):
    """The overlay the moon opens: a panel and a Resume button (Escape)."""
    p, g, f = demo.p, demo.g, demo.font
    click = demo.snd["Click"]
    secret = c.screen(p, "Secret", "QZPScreenSecret", [
        c.image(p, g["panel"], (568, 320), "Panel", z=-1),
        c.label(p, f, (568, 460), "NIGHT SECRET", scale=(1.2, 1.2), name="Title", size=(330, 46)),
        c.image(p, g["moon"], (568, 380), "Moon", scale=(1.5, 1.5)),
        c.button(p, "Resume", g["RESUME"], g["RESUME_sel"], (568, 250), action="kBackButton",
                 click=click, key_code=c.KEY_ESCAPE),
    ], open_frames=8)
    node = demo.secret_node = c.Node(p, "QZNodeUI", "Secret", secret, (600, -200))
    demo.scene_node.connect("Secret", node)

"""A bitmap font in the BMFont text format with one page PNG, rendered from
a DejaVu font: "data/fonts/QZModelFont_ID%d.fnt" and its page image."""

import os

from PIL import Image, ImageDraw, ImageFont

from .atlas import png_bytes
from .project import write_bytes, write_text

DEJAVU = "/usr/share/fonts/truetype/dejavu"
FIRST_CHAR, LAST_CHAR = 32, 126


def render(model_id, data_dir, face="DejaVuSans-Bold.ttf", size=40, stroke=3,
           page_size=(512, 512)):
    font = ImageFont.truetype(os.path.join(DEJAVU, face), size)
    ascent, descent = font.getmetrics()
    line_height = ascent + descent + 2 * stroke
    page = Image.new("RGBA", page_size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(page)
    x, y, row_height = 1, 1, 0
    chars = []
    for code in range(FIRST_CHAR, LAST_CHAR + 1):
        ch = chr(code)
        advance = int(round(font.getlength(ch)))
        if ch == " ":
            chars.append((code, 0, 0, 0, 0, 0, 0, advance))
            continue
        left, top, right, bottom = font.getbbox(ch, stroke_width=stroke, anchor="la")
        w, h = right - left, bottom - top
        if x + w + 1 > page_size[0]:
            x, y, row_height = 1, y + row_height + 1, 0
        if y + h + 1 > page_size[1]:
            raise ValueError("font page too small")
        draw.text((x - left, y - top), ch, font=font, anchor="la", fill=(255, 255, 255, 255),
                  stroke_width=stroke, stroke_fill=(24, 24, 40, 255))
        chars.append((code, x, y, w, h, left, top + stroke, advance))
        x += w + 1
        row_height = max(row_height, h)
    page_name = "QZModelFont_ID%d.png" % model_id
    lines = [
        'info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        'padding=0,0,0,0 spacing=1,1' % (font.getname()[0], size),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
        % (line_height, ascent + stroke, page_size[0], page_size[1]),
        'page id=0 file="%s"' % page_name,
        "chars count=%d" % len(chars),
    ]
    for code, cx, cy, w, h, xoff, yoff, advance in chars:
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d "
                     "xadvance=%d page=0 chnl=15" % (code, cx, cy, w, h, xoff, yoff, advance))
    lines.append("kernings count=0")
    folder = os.path.join(data_dir, "fonts")
    write_text(os.path.join(folder, "QZModelFont_ID%d.fnt" % model_id), "\n".join(lines) + "\n")
    write_bytes(os.path.join(folder, page_name), png_bytes(page))

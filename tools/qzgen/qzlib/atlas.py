"""Sprites, sprite containers and atlases: the models, the packed sheet and
the sheet's frame list ("data/atlases/atlas_ID%d.plist").

Packing follows the atlas model's own algorithm (tallest first, then highest
id first; a tree of free areas filled row by row from the top-left corner), so
that the "pos" a sprite model carries is where its frame really is. As an
exporter does, the sheet is then cut to the lowest power-of-two height that
holds every packed frame: the width, and so every position, stays, and no
sheet carries empty rows that would cost memory once loaded.
"""

import io
import os

from PIL import Image

from . import plist
from .model import Model, flt
from .project import write_bytes, write_text


def png_bytes(image):
    """PNG without metadata or timestamps: the same image gives the same bytes."""
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()


class _PackNode:
    def __init__(self, x1, y1, x2, y2):
        self.x1, self.y1, self.x2, self.y2 = x1, y1, x2, y2
        self.left = None
        self.right = None

    def insert(self, w, h):
        if self.left is not None and self.right is not None:
            cell = self.left.insert(w, h)
            return cell if cell is not None else self.right.insert(w, h)
        if self.x2 - self.x1 < w or self.y2 - self.y1 < h:
            return None
        self.left = _PackNode(self.x1 + w, self.y1, self.x2, self.y1 + h)
        self.right = _PackNode(self.x1, self.y1 + h, self.x2, self.y2)
        return (self.x1, self.y1)


def _f2(x, y):
    return "{%.2f,%.2f}" % (x, y)


class Sprite(Model):
    def __init__(self, project, image, name=""):
        super().__init__(project, "QZModelSprite", name)
        self.image = image
        self.pos = (0, 0)

    @property
    def size(self):
        return self.image.size

    def frame_name(self):
        return "QZModelSprite_ID%d" % self.id

    def attributes_dictionary(self):
        w, h = self.size
        self.extra_values = {
            "pos": _f2(*self.pos),
            "offset": _f2(0, 0),
            "size": _f2(w, h),
            "sourceSize": _f2(w, h),
            "sourceRect": "{{%.2f,%.2f},{%.2f,%.2f}}" % (0, 0, w, h),
        }
        return super().attributes_dictionary()


class Container(Model):
    """A picture or a frame animation: an ordered list of sprites."""

    def __init__(self, project, sprites, name="", speed=1.0):
        super().__init__(project, "QZModelSpriteContainer", name)
        self.sprites = list(sprites)
        self.extra_values = {"duration": "%f" % (len(self.sprites) / 30.0),
                             "animationSpeed": "%f" % speed}
        self.extra_links = {"sprites": ["%d" % s.id for s in self.sprites]}

    @property
    def size(self):
        return self.sprites[0].size


class Atlas(Model):
    def __init__(self, project, width, height, padding=2, name="Atlas"):
        super().__init__(project, "QZModelAtlas", name)
        self.width, self.height, self.padding = width, height, padding
        self.sprites = []
        self.set("width", flt(width)).set("height", flt(height)).set("padding", flt(padding))

    def add(self, image, name=""):
        sprite = Sprite(self.project, image, name)
        self.sprites.append(sprite)
        return sprite

    def pack(self):
        order = sorted(self.sprites, key=lambda s: s.id, reverse=True)
        order = sorted(order, key=lambda s: s.size[1], reverse=True)
        root = _PackNode(0, 0, int(self.width), int(self.height))
        for sprite in order:
            sprite.pos = (0, 0)
            cell = root.insert(sprite.size[0] + self.padding, sprite.size[1] + self.padding)
            if cell is None:
                raise ValueError("sprite %s does not fit on atlas %d" % (sprite.name, self.id))
            sprite.pos = cell
        used = max((s.pos[1] + s.size[1] + self.padding for s in self.sprites), default=1)
        height = 1
        while height < used:
            height *= 2
        self.height = min(self.height, height)
        self.set("height", flt(self.height))
        self.extra_links = {"sprites": ["%d" % s.id for s in self.sprites]}

    def sheet(self):
        image = Image.new("RGBA", (int(self.width), int(self.height)), (0, 0, 0, 0))
        for sprite in self.sprites:
            image.paste(sprite.image, sprite.pos)
        return image

    def frame_list(self):
        frames = {}
        for sprite in sorted(self.sprites, key=lambda s: s.id):
            w, h = sprite.size
            x, y = sprite.pos
            frames[sprite.frame_name()] = {
                "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
                "offset": "{0,0}",
                "rotated": False,
                "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h),
                "sourceSize": "{%d,%d}" % (w, h),
            }
        texture = "atlas_ID%d.png" % self.id
        return {
            "frames": frames,
            "metadata": {
                "format": 2,
                "realTextureFileName": texture,
                "size": "{%d,%d}" % (int(self.width), int(self.height)),
                "textureFileName": texture,
            },
        }

    def write(self, data_dir):
        folder = os.path.join(data_dir, "atlases")
        write_bytes(os.path.join(folder, "atlas_ID%d.png" % self.id), png_bytes(self.sheet()))
        write_text(os.path.join(folder, "atlas_ID%d.plist" % self.id), plist.dumps(self.frame_list()))

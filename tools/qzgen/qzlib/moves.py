"""The characters' moves, made of behaviour components (made after every other
model of the demo, so those keep their ids):

- Dive (a move component): Down or the HUD's DIVE button drops the character
  straight down at speed while held, for at most 0.6 s; it keeps running
  forward. It cuts a long jump short, to land before spikes or an enemy.
- Hop (an iso-jump component): Up or the HUD's HOP button makes a quick, low
  hop on the spot with a shadow on the ground. Only the feet touch anything
  during the hop, so spikes, crawlers and cannonballs pass beneath it; the
  body stays on the ground, so it crosses no gap.
- Hover jets (a motor component, the Robot only): the Robot never falls
  faster than a steady glide, so it floats down after each jump.

The HUD's two buttons are component-action buttons; the components pick
their presses out by the button's name.

The pace (made last of all, see build_pace): a motor holds each character's
own running speed, to which the game speed adds, a little above the
scrolling of the camera; Right (a game key) pushes it on up to its "Max
Speed"; Left presses the HUD's BRAKE button, whose move component holds the
running speed below the camera's for a moment, so the runner drops back a
little at each press.
"""

from PIL import Image, ImageDraw

from . import art
from . import classes as c
from . import sound
from .atlas import Atlas, Container
from .model import enum, flt, pt, ref, shape_entry, sound_ref

DIVE = "Dive"
HOP = "Hop"

DIVE_SPEED = -30.0      # m/s, straight down
DIVE_TIME = 0.6         # s, at most
HOVER_FALL = -6.0       # m/s, the Robot's steady glide
BRAKE = "Brake"
# m/s. The camera scrolls 3 m/s for each unit of game speed (4 to 7, see
# demo.py) and the game speed adds one to the running speed each frame: the
# runs stay above the camera's 12 to 21 m/s, a brake drops back 2 to 8 m/s
# under it (30 to 120 pixels a press), and the push (the characters' "Max
# Speed") is 5 to 8 m/s above the run.
RUN_SPEED = {"Runner": 18.0, "Robot": 20.0}
BRAKE_SPEED = 6.0
# s, at most, a press. While a move runs the character's ground test rests:
# a brake shorter than any jump cannot take in a landing, so the jumps are
# counted again after it.
BRAKE_TIME = 0.75
HOP_SPEED = 300.0       # px per second of hop time, up
HOP_GRAVITY = 1500.0    # px/s^2 once the rise is over
HOP_RISE = 0.1          # s at full speed before gravity pulls
HOP_FEET = 40           # width of the feet that touch the ground while hopping

# Runner and Robot are 64 x 84 pictures over a 40 x 80 shape raised 2 px: its
# bottom, where the feet are, is 38 px below the body's centre. (Shape points
# count y downwards, as the editor draws them.)
FEET_Y = -38
FEET_H = 6               # height of that strip: the spikes start 10 px above the ground
# The ground is laid in tiles. A flat sole that meets the next tile's corner
# within a hair's breadth takes that corner for a wall and stands still on
# open ground; a sole that rises from its middle to its sides slides onto the
# next tile. A tenth of a pixel is enough; a pixel would lift the character
# off the ground at the seams.
SOLE_RISE = 0.25


def soled(width, top, bottom):
    """A shape's points: `width` wide from `top` down to `bottom` (shape y),
    with a sole that rises SOLE_RISE from its middle to its sides."""
    half = width / 2
    return [(-half, top), (half, top), (half, bottom - SOLE_RISE), (1, bottom), (-1, bottom),
            (-half, bottom - SOLE_RISE)]


def body_shape(p):
    """The characters' "Collision Shape": 40 x 80, raised 2 px, on that sole."""
    return shape_entry(p, soled(40, -FEET_Y - 80, -FEET_Y))


def dive_sound():
    return sound.sweep(900, 180, 0.22, sound._triangle, 0.4)


def _shadow():
    img, d = art.canvas(56, 14)
    d.ellipse((0, 0, 55, 13), fill=(20, 20, 40, 110))
    return img


def _diving(picture):
    """The picture tilted into the dive, with speed streaks above it."""
    tilted = picture.rotate(-20, resample=Image.BICUBIC, expand=True)
    w, h = tilted.size
    img = Image.new("RGBA", (w, h + 30), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for x, length in ((w * 0.3, 26), (w * 0.5, 30), (w * 0.7, 22)):
        d.line((x, 2, x, 2 + length), fill=(255, 255, 255, 200), width=4)
    img.alpha_composite(tilted, (0, 30))
    return img


def _button_art(text, pressed=False):
    # Small, and above the ground: the ground ahead of the runner stays in
    # view at every window shape.
    img, d = art.canvas(80, 52)
    fill = (40, 170, 160, 255)
    shade = tuple(max(0, c - 50) for c in fill[:3]) + (255,)
    top = 5 if pressed else 0
    d.rounded_rectangle((0, 5, 79, 51), 12, fill=shade)
    d.rounded_rectangle((0, top, 79, 46 + top), 12, fill=fill, outline=art.INK, width=3)
    d.text((40, 23 + top), text, font=art._font(17), anchor="mm", fill=art.WHITE, stroke_width=2,
           stroke_fill=art.INK)
    return img


# The HUD's move buttons: a column at the right edge under the pause button,
# above the ground ahead of the runner and far from the runner itself (the
# camera's frame keeps it in the left quarter of the window), in the middle
# of the height, where they keep their places at every window shape (the
# pause button keeps to the top edge), slightly see-through.
BUTTON_X = 1080
BUTTON_Y = {HOP: 400, BRAKE: 336, DIVE: 272}
BUTTON_OPACITY = 0.85


def _dive(p, anim, whoosh):
    """Down-dash while held; the forward speed stays the body's own."""
    return c.component(p, "QZModelComponentMove", {
        "Linear Velocity": dict(pt(0, DIVE_SPEED), isXEmpty="1"),
        "Mathematical Operation": enum("kReplace"),
        "Event": enum("kButton-%s-0" % DIVE),
        "Timeout": flt(DIVE_TIME),
    }, {"Animation": ref(anim), "Sound": sound_ref(whoosh)})


def _hop(p, anim, shadow, jump_sound):
    # A thin strip under the feet: it rests on the ground but stays below the
    # spikes and the crawlers (10 px up), so only the ground is touched while hopping.
    feet = soled(HOP_FEET, -FEET_Y - FEET_H, -FEET_Y)
    return c.component(p, "QZModelComponentIsoJump", {
        "Jump Velocity": pt(0, HOP_SPEED),
        "Jump Gravity": pt(0, HOP_GRAVITY),
        "Jump Speed": flt(1),
        "Jump Duration": flt(1),
        "Jump Timeout": flt(HOP_RISE),
        "Jump Count": flt(1),
        "Event": enum("kButton-%s-0" % HOP),
        "Collision Shape": shape_entry(p, feet),
    }, {"Animation": ref(anim), "Ground": ref(shadow), "Jump Sound": sound_ref(jump_sound)})


def _hover(p):
    """A motor holding the run and, on the vertical axis, the glide (see
    build_pace)."""
    return c.component(p, "QZModelComponentMotor", {"Linear Velocity": pt(RUN_SPEED["Robot"], HOVER_FALL)})


def _run(p, speed):
    """The running speed, every frame; y 0 leaves falls and jumps alone."""
    return c.component(p, "QZModelComponentMotor", {"Linear Velocity": pt(speed, 0)})


def _brake(p):
    """While BRAKE (Left) is held, for at most BRAKE_TIME, the run goes on at
    the braking speed; the game speed still adds to it."""
    return c.component(p, "QZModelComponentMove", {
        "Linear Velocity": dict(pt(BRAKE_SPEED, 0), isYEmpty="1"),
        "Mathematical Operation": enum("kReplace"),
        "Event": enum("kButton-%s-0" % BRAKE),
        "Timeout": flt(BRAKE_TIME),
    })


def _add_components(asset, components):
    asset.extra_links["components"] += ["%u" % m.id for m in components]


def build_components(demo):
    """Adds the moves to both characters and their buttons to the HUD."""
    p, g, s = demo.p, demo.g, demo.snd
    atlas = Atlas(p, 512, 256, padding=2, name="Moves")
    demo.atlases.append(atlas)
    red, blue = (236, 96, 64, 255), (70, 120, 230, 255)

    def picture(image, name, speed=1.0):
        return Container(p, [atlas.add(image, name)], name, speed)

    g["shadow"] = picture(_shadow(), "Shadow")
    g["runner_dive"] = picture(_diving(art.runner(red, (255, 230, 120, 255), 0, jumping=True)), "Runner Dive")
    g["robot_dive"] = picture(_diving(art.robot(blue, (120, 240, 255, 255), 0, jumping=True)), "Robot Dive")
    for text in (DIVE, HOP):
        g[text] = picture(_button_art(text.upper()), text)
        g[text + "_sel"] = picture(_button_art(text.upper(), True), text + " Pressed")
    atlas.pack()

    a = demo.a
    a["shadow"] = c.animation(p, [g["shadow"]], "Shadow", pos=(0, FEET_Y))
    a["runner_dive"] = demo.anim("runner_dive")
    a["robot_dive"] = demo.anim("robot_dive")
    whoosh = s["Dive"] = c.sound(p, "Dive")
    demo.sound_makers["Dive"] = dive_sound

    _add_components(demo.runner, [_dive(p, a["runner_dive"], whoosh),
                                   _hop(p, a["runner_jump"], a["shadow"], s["Jump"])])
    # The motor first: a dive's own speed is set after the glide's.
    _add_components(demo.robot, [_hover(p), _dive(p, a["robot_dive"], whoosh),
                                 _hop(p, a["robot_jump"], a["shadow"], s["Jump"])])

    buttons = [
        c.button(p, HOP, g[HOP], g[HOP + "_sel"], (BUTTON_X, BUTTON_Y[HOP]), action="kInputControllerActionButton",
                 key_code=c.KEY_UP, class_name="QZModelObjectButtonControl", opacity=BUTTON_OPACITY),
        c.button(p, DIVE, g[DIVE], g[DIVE + "_sel"], (BUTTON_X, BUTTON_Y[DIVE]), action="kInputControllerActionButton",
                 key_code=c.KEY_DOWN, class_name="QZModelObjectButtonControl", opacity=BUTTON_OPACITY),
    ]
    demo.hud.extra_links["children"] += ["%d" % b.id for b in buttons]


def build_pace(demo):
    """The Runner's running motor (the Robot's is its hover motor), both
    characters' brake, and the HUD's BRAKE button on Left. Made after every
    other model, so those keep their ids."""
    p, g = demo.p, demo.g
    atlas = Atlas(p, 256, 256, padding=2, name="Pace")
    demo.atlases.append(atlas)
    for key, pressed in ((BRAKE, False), (BRAKE + "_sel", True)):
        g[key] = Container(p, [atlas.add(_button_art(BRAKE.upper(), pressed), key.replace("_sel", " Pressed"))],
                           key.replace("_sel", " Pressed"), 1.0)
    atlas.pack()
    # The brake after the motor: its speed is set after the run's.
    _add_components(demo.runner, [_run(p, RUN_SPEED["Runner"]), _brake(p)])
    _add_components(demo.robot, [_brake(p)])
    button = c.button(p, BRAKE, g[BRAKE], g[BRAKE + "_sel"], (BUTTON_X, BUTTON_Y[BRAKE]),
                      action="kInputControllerActionButton", key_code=c.KEY_LEFT,
                      class_name="QZModelObjectButtonControl", opacity=BUTTON_OPACITY)
    demo.hud.extra_links["children"].append("%d" % button.id)

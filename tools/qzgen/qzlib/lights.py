"""LIGHTS: the demo's menu and game with the lights on or out.

The main menu's LIGHTS button says its state (ON) and leads to its twin, the
menu with the lights out: a night sky and dark hills, and a LIGHTS button
that says OFF and leads back. Everything else on the twin behaves as on the
menu (Play, BONUS RUN, the character selector, the magnet, the coin total,
music and effects). Its Play and BONUS RUN start the same level with the
lights out: a second game-field scene whose sections are copies of the
level's, under a night sky with stars, dim clouds and dark hills. Its HUD,
pause and game-over screens are copies too, whose MENU leads back to the
menu with the lights out, so the choice holds for the whole visit; the moon's
secret screen is the same for both.

Each twin is a copy made as the editor's duplicate makes it (classes.
duplicate), so the two stay alike by construction; only what says or shows
the state differs. The two scenes keep their own records (the best distance
the game-over screen shows, the checkpoint), as every game-field scene does.
Made after every other model, so those keep their ids.
"""

from . import art
from . import classes as c
from .atlas import Atlas, Container
from .model import enum, ref, string

MENU_KEY = "QZPScreenMainMenuDark"
FIELD_KEY = "QZPScreenFieldDark"
HUD_KEY = "QZPScreenHudDark"
PAUSE_KEY = "QZPScreenPauseDark"
OVER_KEY = "QZPScreenGameOverDark"
SUFFIX = " Dark"   # the names of the copies


def _rename(model, name, key=None):
    model.name = name
    model.set("Name", string(name))
    if key is not None:
        model.extra_values["key"] = key


def _children(model):
    return [int(i) for i in model.extra_links["children"]]


def build(demo):
    """Adds the twin menu, the scene with the lights out, its overlays and
    the screen graph between them to the demo."""
    p = demo.p

    # Two sheets: the night's strips (its clouds' strip, with the stars above
    # them, is taller than the day's) fill one; the sky and LIGHTS OFF the other.
    small = Atlas(p, 512, 512, padding=2, name="Lights Out")
    scenery = Atlas(p, 1024, 1024, padding=2, name="Night Scenery")
    demo.atlases += [small, scenery]

    def picture(atlas, image, name):
        return Container(p, [atlas.add(image, name)], name)

    night = {
        "Sky": picture(small, art.sky(colours=art.NIGHT_SKY), "Night Sky"),
        "Clouds": picture(scenery, art.night_clouds(1016, 320, 11), "Night Clouds"),
        "Far Hills": picture(scenery, art.hills(1016, 300, (44, 56, 104, 255), 3, 7), "Night Far Hills"),
        "Near Hills": picture(scenery, art.hills(1016, 220, (24, 58, 56, 255), 5, 5), "Night Near Hills"),
    }
    off = (picture(small, art.lights_button(False), "Lights Off"),
           picture(small, art.lights_button(False, pressed=True), "Lights Off Pressed"))
    small.pack()
    scenery.pack()

    copies = {}
    sections = p.of_class("QZModelLevelSection")

    # The level with the lights out: the same sections under a night sky.
    field = c.duplicate(p, demo.field, copies)
    _rename(field, demo.field.name + SUFFIX, FIELD_KEY)
    for i in _children(demo.field):
        background = copies[i]
        background.link("Image", ref(night[background.name]))
    for section in sections:
        twin = c.duplicate(p, section, copies)
        _rename(twin, section.name + SUFFIX)
        twin.extra_values["parentScreenId"] = "%d" % field.id

    def overlay(screen, key):
        twin = c.duplicate(p, screen, copies)
        _rename(twin, screen.name + SUFFIX, key)
        for i in _children(screen):
            if "Back To" in copies[i].values:
                copies[i].set("Back To", enum(MENU_KEY))
        return twin

    hud = overlay(demo.hud, HUD_KEY)
    pause = overlay(demo.pause, PAUSE_KEY)
    over = overlay(demo.over, OVER_KEY)

    # The menu with the lights out: its pictures at night, LIGHTS saying
    # OFF, BONUS RUN starting the bonus section of the dark level.
    menu = c.duplicate(p, demo.menu, copies)
    _rename(menu, demo.menu.name + SUFFIX, MENU_KEY)
    for i in _children(demo.menu):
        if copies[i].name == "Sky":
            copies[i].link("Image", ref(night["Sky"]))
        elif copies[i].name == "Hills":
            copies[i].link("Image", ref(night["Far Hills"]))
    lights = copies[demo.lights_button.id]
    lights.link("Image", ref(off[0]))
    lights.link("Image Selected", ref(off[1]))
    copies[demo.bonus_button.id].set("Scene", enum("%d" % copies[demo.bonus_section.id].id))

    menu_node = c.Node(p, "QZNodeUI", menu.name, menu, (200, 300))
    field_node = c.Node(p, "QZNodeScene", field.name, field, (400, 300))
    hud_node = c.Node(p, "QZNodeUI", hud.name, hud, (600, 300))
    pause_node = c.Node(p, "QZNodeUI", pause.name, pause, (800, 200))
    over_node = c.Node(p, "QZNodeUI", over.name, over, (800, 400))
    demo.menu_node.connect("Lights", menu_node)
    menu_node.connect("Play", field_node)
    menu_node.connect("Bonus", field_node)
    menu_node.connect("Lights", demo.menu_node)
    field_node.connect("UI", hud_node)
    field_node.connect("Secret", demo.secret_node)
    hud_node.connect("Pause", pause_node)
    hud_node.connect("Game Over", over_node)

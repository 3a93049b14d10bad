"""Project fixtures for the loader tests and the loading benchmark.

Every fixture is a folder holding "data/..." and an "expect.txt" that says what
a load must give: lines "count <class name> <n>" (models of exactly that class
after both passes), "log <text>" (a log line that must appear) and "nolog <text>".
Lines starting with "#" are comments.

  minimal/       general settings, a start node and one UI screen, split form
  combined/      the same project in the combined ".xml" form
  twoscreens/    two UI screens with pictures, linked by a button's output
  powerups/      a UI screen with a power-up button placed on it (and one placed nowhere)
  forms/         numbered files with a gap, ".xml"-only and attributes-only classes,
                 a class in both forms side by side
  damaged/<name> broken projects; each loads to its end (or stops with a log line)
                 without crashing
  demo/          expect.txt only: what loading the bundled demo (demo/) must give
The large project for the benchmark is made on demand (`large`).
"""

import os
import shutil

from . import art
from . import classes as c
from . import plist
from .atlas import Atlas, Container
from .model import Model, boolean, enum, flt, pt, ref, string
from .project import COMBINED, SPLIT, Project, write_text

# Files under the fixtures folder that the generator does not write.
HAND_WRITTEN = ("README.md",)

FAIL = "[QZModelController] load data - fail"


def _expect(folder, project=None, extra=(), comment=None, counts=True):
    lines = []
    if comment:
        lines += ["# " + line for line in comment.strip().splitlines()]
    if project is not None and counts:
        for name, n in project.class_counts().items():
            lines.append("count %s %d" % (name, n))
    lines += list(extra)
    write_text(os.path.join(folder, "expect.txt"), "\n".join(lines) + "\n")


def _doc(elements):
    return plist.dumps({"ROOT": elements})


# ---- well-formed projects ----

def minimal_project(first_id=1):
    p = Project(first_id)
    c.general_settings(p, name="Minimal")
    quit_button = c.button(p, "Quit", None, None, (568, 320), action="kExitButton")
    start_screen = c.screen(p, "Start", "QZPScreenStart", [], open_frames=0, idle_frames=0)
    menu = c.screen(p, "Menu", "QZPScreenMenu", [quit_button])
    start = c.Node(p, "QZNodeUIStart", "Start", start_screen)
    menu_node = c.Node(p, "QZNodeUI", "Menu", menu, (200, 0))
    start.connect("Load", menu_node)
    return p


def minimal(out):
    p = minimal_project()
    p.write(os.path.join(out, "minimal", "data"), SPLIT)
    _expect(os.path.join(out, "minimal"), p, comment="General settings, a start node and one UI screen.",
            extra=["nolog " + FAIL])
    p = minimal_project()
    p.write(os.path.join(out, "combined", "data"), COMBINED)
    _expect(os.path.join(out, "combined"), p, comment="The minimal project as combined .xml files.",
            extra=["nolog " + FAIL])


def twoscreens_project(first_id=1):
    """The start node loads the first screen: a backdrop and a "Next" button
    (key N) whose output leads to the second screen, which has "Back" (key B)
    and "Quit" (key Q). No screen animates, so the first screen stands still
    from its first frame."""
    p = Project(first_id)
    settings = c.general_settings(p, name="Two Screens")
    atlas = Atlas(p, 256, 512, padding=2, name="Pictures")

    def picture(image, name):
        return Container(p, [atlas.add(image, name)], name)

    backdrop = picture(art.sky(64, 64), "Backdrop")
    labels = {}
    for text, colour in (("NEXT", (60, 190, 90, 255)), ("BACK", (80, 150, 230, 255)),
                         ("QUIT", (220, 80, 70, 255))):
        labels[text] = picture(art.text_button(text, 240, 96, colour), text.title())
    atlas.pack()

    first = c.screen(p, "First", "QZPScreenFirst", [
        c.image(p, backdrop, (568, 320), "Backdrop", scale=(18.5, 10.5), z=-10),
        c.button(p, "Next", labels["NEXT"], None, (568, 200), key_code=ord("N")),
    ], open_frames=0)
    second = c.screen(p, "Second", "QZPScreenSecond", [
        c.button(p, "Back", labels["BACK"], None, (568, 380), action="kBackButton", key_code=ord("B")),
        c.button(p, "Quit", labels["QUIT"], None, (568, 260), action="kExitButton", key_code=ord("Q")),
    ], open_frames=0)
    start_screen = c.screen(p, "Start", "QZPScreenStart", [], open_frames=0, idle_frames=0)
    start = c.Node(p, "QZNodeUIStart", "Start", start_screen)
    first_node = c.Node(p, "QZNodeUI", "First", first, (200, 0))
    second_node = c.Node(p, "QZNodeUI", "Second", second, (400, 0))
    start.connect("Load", first_node)
    first_node.connect("Next", second_node)
    c.finish_settings(p, settings)
    return p, atlas


def twoscreens(out):
    folder = os.path.join(out, "twoscreens")
    p, atlas = twoscreens_project()
    data = os.path.join(folder, "data")
    p.write(data, SPLIT)
    atlas.write(data)
    _expect(folder, p, comment="The first screen (a backdrop, Next on key N) leads to the second\n"
            "(Back on key B, Quit on key Q) through the Next output; pictures in one atlas.",
            extra=["nolog " + FAIL])


def powerups(out):
    """A menu with a power-up button (refills up to 3 magnets) placed on it as
    the editor places objects: in the screen's "children". A second power-up
    button (refills 5) is on no screen."""
    folder = os.path.join(out, "powerups")
    p = Project(1)
    settings = c.general_settings(p, name="Power-ups")
    magnet = Model(p, "QZModelAssetPowerup", "Magnet")
    magnet.set("Powerup Type", enum("kPowerupMagnet"))

    def powerup_button(name, refill):
        b = c.button(p, name, None, None, (568, 320), class_name="QZModelObjectButtonPowerup")
        b.set("Powerup Selection", enum("%d" % magnet.id))
        b.set("Max Refill", flt(refill))
        return b

    placed = powerup_button("Magnet Button", 3)
    powerup_button("Spare Button", 5)
    menu = c.screen(p, "Menu", "QZPScreenMenu", [placed], open_frames=0)
    start_screen = c.screen(p, "Start", "QZPScreenStart", [], open_frames=0, idle_frames=0)
    start = c.Node(p, "QZNodeUIStart", "Start", start_screen)
    menu_node = c.Node(p, "QZNodeUI", "Menu", menu, (200, 0))
    start.connect("Load", menu_node)
    c.finish_settings(p, settings)
    p.write(os.path.join(folder, "data"), SPLIT)
    _expect(folder, p, comment=powerups.__doc__, extra=["nolog " + FAIL])


def forms(out):
    """Class files numbered 0, 1 and 3 (3 is never read); a class only in the
    combined form; a class with an attributes file and no connections file; a
    class whose file 0 exists in both forms side by side (the split pair wins:
    one atlas, not the two of the combined file)."""
    folder = os.path.join(out, "forms")
    data = os.path.join(folder, "data")
    p = Project(1)
    settings = c.general_settings(p, name="Forms")
    sounds = [c.sound(p, "Sound %d" % i) for i in range(4)]
    fonts = [c.font(p, "Font %d" % i) for i in range(2)]
    start_screen = c.screen(p, "Start", "QZPScreenStart", [])
    start = c.Node(p, "QZNodeUIStart", "Start", start_screen)
    write_text(os.path.join(data, "QZModelGeneralSettings.0.attributes.xml"),
               _doc([settings.attributes_dictionary()]))
    for number, model in ((0, sounds[0]), (1, sounds[1]), (3, sounds[3])):
        stem = os.path.join(data, "QZModelSound.%d" % number)
        write_text(stem + ".attributes.xml", _doc([model.attributes_dictionary()]))
        write_text(stem + ".connections.xml", _doc([model.connections_dictionary()]))
    for number, model in enumerate(fonts):
        merged = dict(model.attributes_dictionary())
        merged.update(model.connections_dictionary())
        write_text(os.path.join(data, "QZModelFont.%d.xml" % number), _doc([merged]))
    split_atlas = Model(p, "QZModelAtlas", "Split Atlas")
    combined_atlases = [Model(p, "QZModelAtlas", "Combined Atlas %d" % i) for i in range(2)]
    stem = os.path.join(data, "QZModelAtlas.0")
    write_text(stem + ".attributes.xml", _doc([split_atlas.attributes_dictionary()]))
    write_text(stem + ".connections.xml", _doc([split_atlas.connections_dictionary()]))
    merged_atlases = []
    for model in combined_atlases:
        merged = dict(model.attributes_dictionary())
        merged.update(model.connections_dictionary())
        merged_atlases.append(merged)
    write_text(stem + ".xml", _doc(merged_atlases))
    write_text(os.path.join(data, "QZModelScreen.0.attributes.xml"),
               _doc([start_screen.attributes_dictionary()]))
    write_text(os.path.join(data, "QZModelScreen.0.connections.xml"),
               _doc([start_screen.connections_dictionary()]))
    # The start node's links stay unread: there is no connections file for it.
    write_text(os.path.join(data, "QZNodeUIStart.0.attributes.xml"), _doc([start.attributes_dictionary()]))
    _expect(folder, None, comment=forms.__doc__, extra=[
        "count QZModelGeneralSettings 1", "count QZModelSound 2", "count QZModelFont 2",
        "count QZModelScreen 1", "count QZNodeUIStart 1", "count QZModelAtlas 1", "nolog " + FAIL])


# ---- damaged projects ----

def _damaged_base(first_id=1):
    """A small but complete project to break in different ways."""
    p = Project(first_id)
    settings = c.general_settings(p, name="Damaged")
    snd = c.sound(p, "Beep")
    fnt = c.font(p)
    atlas = Model(p, "QZModelAtlas", "Atlas")
    sprite = Model(p, "QZModelSprite", "Sprite")
    sprite.extra_values = {"pos": "{0.00,0.00}", "offset": "{0.00,0.00}", "size": "{32.00,32.00}",
                           "sourceSize": "{32.00,32.00}", "sourceRect": "{{0.00,0.00},{32.00,32.00}}"}
    atlas.extra_links = {"sprites": ["%d" % sprite.id]}
    cont = Model(p, "QZModelSpriteContainer", "Picture")
    cont.extra_values = {"duration": "0.033333", "animationSpeed": "1.000000"}
    cont.extra_links = {"sprites": ["%d" % sprite.id]}
    anim = c.animation(p, [_Wrap(cont)], "Anim")
    obstacle = c.obstacle_asset(p, "Block", anim, c.polygon_shape(p, 32, 32))
    health = c.component(p, "QZModelComponentHealth", {"Lives": flt(3)})
    hero = c.character_asset(p, "Hero", anim, c.polygon_shape(p, 30, 60), components=[health])
    lbl = c.label(p, fnt, (100, 100), "Hello", name="Hello")
    btn = c.button(p, "Play", cont, None, (568, 200), click=snd)
    start_screen = c.screen(p, "Start", "QZPScreenStart", [])
    menu = c.screen(p, "Menu", "QZPScreenMenu", [lbl, btn], music=snd)
    field = c.scene_screen(p, "Field", "QZPScreenField", [])
    unit = c.unit(p, obstacle, (64, 32))
    hero_obj = c.placed_character(p, hero, (200, 120))
    section = c.level_section(p, "Start", field, [unit, hero_obj], init=True)
    start = c.Node(p, "QZNodeUIStart", "Start", start_screen)
    menu_node = c.Node(p, "QZNodeUI", "Menu", menu, (200, 0))
    scene_node = c.Node(p, "QZNodeScene", "Field", field, (400, 0))
    start.connect("Load", menu_node)
    menu_node.connect("Play", scene_node)
    names = dict(settings=settings, sound=snd, font=fnt, atlas=atlas, sprite=sprite, container=cont,
                 animation=anim, obstacle=obstacle, health=health, hero=hero, label=lbl, button=btn,
                 start_screen=start_screen, menu=menu, field=field, unit=unit, hero_obj=hero_obj,
                 section=section, start=start, menu_node=menu_node, scene_node=scene_node)
    return p, names


class _Wrap:
    """Lets c.animation take a plain container model."""

    def __init__(self, model):
        self.id = model.id
        self.sprites = [None]


def _write_files(data, files):
    for name, text in files:
        write_text(os.path.join(data, name), text)


def damaged_malformed(folder):
    p, m = _damaged_base()
    files = dict(p.files(SPLIT))
    text = files["QZModelScreen.0.attributes.xml"]
    files["QZModelScreen.0.attributes.xml"] = text[:len(text) // 2]
    files["QZNodeUI.0.connections.xml"] = "<<< this is not a property list >>>\n"
    files["QZModelSound.0.attributes.xml"] = ""
    files["QZModelFont.0.attributes.xml"] = ('<?xml version="1.0"?><plist><dict><key>ROOT</key>'
                                             '<array><dict><key>id</key><string>5</string>'
                                             '</array></dict></plist>\n')
    _write_files(os.path.join(folder, "data"), sorted(files.items()))
    _expect(folder, comment="Truncated, garbage, empty and badly nested files.", extra=[
        "log " + FAIL, "count QZModelScreen 0", "count QZModelSound 0", "count QZModelGeneralSettings 1"])


def damaged_not_a_dict(folder):
    p, m = _damaged_base()
    files = dict(p.files(SPLIT))
    head = plist.HEADER
    files["QZModelSound.0.attributes.xml"] = head + "<array><string>QZModelSound</string></array>\n</plist>\n"
    files["QZModelFont.0.attributes.xml"] = head + "<dict><key>ROOT</key><string>nothing here</string></dict>\n</plist>\n"
    files["QZModelAtlas.0.attributes.xml"] = head + "<dict><key>NOTROOT</key><array/></dict>\n</plist>\n"
    files["QZModelSprite.0.attributes.xml"] = (head + "<dict><key>ROOT</key><array><string>a</string>"
                                               "<array><string>b</string></array><integer>7</integer>"
                                               "<true/></array></dict>\n</plist>\n")
    files["QZModelSpriteContainer.0.connections.xml"] = head + "<string>just a string</string>\n</plist>\n"
    _write_files(os.path.join(folder, "data"), sorted(files.items()))
    _expect(folder, comment="Roots that are not dictionaries, ROOT that is not an array, ROOT elements\n"
            "that are not dictionaries.", extra=[
                "log " + FAIL, "count QZModelSound 0", "count QZModelFont 0", "count QZModelAtlas 0",
                "count QZModelSprite 0", "count QZModelGeneralSettings 1"])


def damaged_wrong_types(folder):
    p, m = _damaged_base()
    m["label"].values["Name"] = "a string where a dictionary belongs"
    m["label"].values["Position"] = ["{1,2}", "{3,4}"]
    m["label"].values["Text"] = {"value": {"nested": "dictionary"}}
    m["button"].values["Action"] = {"selectedStringValue": ["kExitButton"]}
    m["button"].links["Image"] = {"value": ["1", "2"]}
    m["obstacle"].values["Collision Shape"]["points"] = "{0,0}"
    m["hero"].values["Collision Shape"]["shapeType"] = {"not": "a number"}
    m["hero"].extra_links["components"] = "%d" % m["health"].id
    m["menu"].extra_links["children"] = {"0": "%d" % m["label"].id}
    m["menu"].extra_values["openFrames"] = ["40"]
    m["container"].extra_links["sprites"] = {"sprite": "%d" % m["sprite"].id}
    m["atlas"].extra_links["sprites"] = "%d" % m["sprite"].id
    m["section"].extra_links["children"] = [["%d" % m["unit"].id], {"id": "1"}, ""]
    m["section"].extra_values["initSection"] = {"value": "1"}
    m["animation"].extra_links["children"] = "not a list"
    m["menu_node"].links["Play"] = ["connectedModelId"]
    m["scene_node"].link_overrides = {"modelId": {"id": "%d" % m["field"].id}}
    m["settings"].extra_values["platformSpecificValues"] = "not a dictionary"
    m["settings"].extra_values["objectFrameRect"] = ["{0,0}", "{1,1}"]
    m["unit"].values["Linear Velocity"] = {"value": "", "variableValue": ["x"]}
    m["sound"].extra_values["fileFormat"] = {"ext": "wav"}
    p.write(os.path.join(folder, "data"), SPLIT)
    _expect(folder, p, comment="Entries of the wrong type: strings, arrays and dictionaries where\n"
            "another type belongs. The elements themselves are sound, so every model loads.",
            extra=["nolog " + FAIL])


def damaged_missing_files(folder):
    p, m = _damaged_base()
    files = dict(p.files(SPLIT))
    # Links of these classes are lost; their models still load.
    del files["QZModelScreen.0.connections.xml"]
    del files["QZNodeUI.0.connections.xml"]
    # A whole class is gone: the level section points at nothing.
    del files["QZModelObjectAssetUnit.0.attributes.xml"]
    del files["QZModelObjectAssetUnit.0.connections.xml"]
    # Numbered files with a gap: 0 and 2 exist, so 2 is never read.
    files["QZModelSound.2.attributes.xml"] = _doc([{"className": "QZModelSound", "id": "900",
                                                    "Name": string("Unreachable")}])
    _write_files(os.path.join(folder, "data"), sorted(files.items()))
    counts = p.class_counts()
    counts.pop("QZModelObjectAssetUnit")
    _expect(folder, None, comment="Missing connections files, a missing class, a gap in the file\n"
            "numbers; no atlas, font or sound file exists either.",
            extra=["count %s %d" % kv for kv in counts.items()] +
            ["count QZModelObjectAssetUnit 0", "nolog " + FAIL])


def damaged_bad_links(folder):
    p, m = _damaged_base()
    missing = "987654"
    m["settings"].links["Icon"] = {"value": "%d" % m["sound"].id}         # sprite -> a sound
    m["button"].links["Image"] = {"value": "%d" % m["sound"].id}          # sprite -> a sound
    m["button"].links["Image Selected"] = {"value": missing}
    m["button"].links["Click Sound"] = {"value": "%d" % m["sprite"].id}   # sound -> a sprite
    m["unit"].links["Asset"] = {"value": "%d" % m["menu"].id}             # asset -> a screen
    m["obstacle"].links["Idle Animation"] = {"value": "%d" % m["font"].id}
    m["hero"].links["Default Animation"] = {"value": missing}
    m["hero"].extra_links["components"] = ["%d" % m["sprite"].id, missing, "%d" % m["health"].id]
    m["menu"].extra_links["children"] = [missing, "%d" % m["start"].id, "%d" % m["label"].id]
    m["menu"].links["Music"] = {"value": "%d" % m["atlas"].id}
    m["label"].values["Font"] = enum("%d" % m["sound"].id)
    m["container"].extra_links["sprites"] = [missing, "%d" % m["sound"].id]
    m["atlas"].extra_links["sprites"] = ["%d" % m["container"].id]
    m["animation"].extra_links["children"] = [missing, "%d" % m["sound"].id]
    m["section"].extra_links["children"] = [missing, "%d" % m["unit"].id, "%d" % m["settings"].id]
    m["section"].extra_links["childLinkers"] = ["%d" % m["unit"].id, missing]
    m["section"].extra_values["parentScreenId"] = missing
    m["menu_node"].links["Play"] = {"connectedModelId": "%d" % m["sound"].id, "attributeName": "Load",
                                    "isAction": "true"}
    m["start"].links["Load"] = {"connectedModelId": "%d" % m["menu_node"].id, "attributeName": "Position",
                                "isAction": "true"}
    m["scene_node"].links["UI"] = {"connectedModelId": "%d" % m["menu_node"].id,
                                   "connectedAttrIndex": "99", "isAction": "true"}
    # The nodes' screens: a model of another class, and an id that names nothing.
    m["scene_node"].link_overrides = {"modelId": "%d" % m["sprite"].id}
    m["menu_node"].link_overrides = {"modelId": missing}
    p.write(os.path.join(folder, "data"), SPLIT)
    _expect(folder, p, comment="Links to ids that name no model and to models of the wrong class.",
            extra=["log [QZPAttributeSprite] - object type id mismatch",
                   "log [QZModelScreen] - model %d is a QZNodeUIStart, not a placed object: link skipped"
                   % m["start"].id,
                   "nolog " + FAIL])


def damaged_cyclic(folder):
    p, m = _damaged_base()
    group = Model(p, "QZModelObjectGroup", "Group")
    group.extra_values = {"zDepth": "0"}
    group.extra_links = {"objects": ["%d" % group.id, "%d" % m["unit"].id]}
    instance = Model(p, "QZModelObjectInstance", "Instance")
    instance.extra_values = {"zDepth": "0"}
    instance.extra_links = {"reference": "%d" % instance.id}
    instance2 = Model(p, "QZModelObjectInstance", "Instance 2")
    instance2.extra_values = {"zDepth": "0"}
    instance2.extra_links = {"reference": "%d" % instance.id}
    instance.extra_links["reference"] = "%d" % instance2.id
    m["animation"].extra_links["children"] = ["%d" % m["animation"].id] + m["animation"].extra_links["children"]
    m["section"].extra_links["children"] += ["%d" % m["section"].id, "%d" % group.id, "%d" % instance.id]
    # Screens list themselves, another screen and a group that lists the screen back.
    m["menu"].extra_links["children"] += ["%d" % m["menu"].id, "%d" % m["field"].id, "%d" % group.id]
    m["field"].extra_links["children"] = ["%d" % m["field"].id]
    group.extra_links["objects"].append("%d" % m["menu"].id)
    m["hero"].extra_links["components"] = ["%d" % m["hero"].id, "%d" % m["health"].id]
    m["health"].extra_links["components"] = ["%d" % m["hero"].id]
    # The screen graph loops: menu -> field -> menu, and the menu's output feeds its own input.
    m["scene_node"].connect("UI", m["menu_node"])
    m["menu_node"].connect("Again", m["menu_node"])
    p.write(os.path.join(folder, "data"), SPLIT)
    skipped = "[%s] - model %d is a %s, not a placed object: link skipped"
    _expect(folder, p, comment="Models that contain, reference or link to themselves or each other.",
            extra=["log " + skipped % ("QZModelScreen", m["menu"].id, "QZModelScreen"),
                   "log " + skipped % ("QZModelScreen", m["field"].id, "QZModelScreenScene"),
                   "log " + skipped % ("QZModelObjectGroup", m["menu"].id, "QZModelScreen"),
                   "nolog " + FAIL])


def damaged_absurd_numbers(folder):
    p, m = _damaged_base()
    m["settings"].extra_values.update({"screenAdjustment": "2147483648", "lastIdNumber": "-1",
                                       "objectFrameRect": "{{nan,inf},{-1e40,1e40}}",
                                       "objectFrameEdgeState_0": "99999999999",
                                       "_jwVersion": "99999999999.-5.x"})
    m["settings"].values["Game Speed Min"] = {"value": "1e39"}
    m["settings"].values["Gravity"] = {"value": "{nan,-inf}"}
    m["settings"].values["Jump Key"] = {"value": "99999999999"}
    m["health"].values["Lives"] = {"value": "1e20"}
    m["health"].values["Health"] = {"value": "-1e20"}
    m["font"].values["Font size"] = {"value": "nan"}
    m["atlas"].values = {"Name": string("Atlas"), "width": {"value": "1e9"}, "height": {"value": "-5"},
                         "padding": {"value": "-2147483649"}}
    m["sprite"].extra_values.update({"pos": "{1e30,-1e30}", "size": "{-32,inf}",
                                     "sourceRect": "{{nan,nan},{nan,nan}}"})
    m["container"].extra_values = {"duration": "-1e38", "animationSpeed": "1e-45"}
    m["menu"].extra_values.update({"openFrames": "2147483648", "idleFrames": "-2147483649",
                                   "closeFrames": "1e10"})
    m["label"].extra_values["zDepth"] = "99999999999999999999"
    m["label"].extra_values["calculatedSize"] = "{1e39,-1e39}"
    m["label"].values["Tracking"] = {"value": "3e9"}
    m["unit"].values["Position"] = {"value": "{340282350000000000000000000000000000000,-1e40}"}
    m["unit"].values["Rotation"] = {"value": "1e38", "animations": [
        {"state": "4294967295", "animation": {"points": ["{0,0}", "{0,0}", "{1e30,1}", "{1,1}", "{nan,2}"],
                                              "preset": "2147483648"}},
        {"state": "-7", "animation": {"points": [], "preset": "x"}}]}
    m["section"].values["Play Cooldown"] = {"value": "1e38"}
    m["section"].values["Width"] = {"value": "-1e30"}
    m["section"].extra_values["parentScreenId"] = "-2147483649"
    m["obstacle"].values["Collision Shape"]["points"] = ["{%d,%d}" % (i % 97, (i * 7) % 89) for i in range(2000)]
    m["hero"].values["Collision Shape"] = {"id": "4294967296", "className": "QZModelCircle",
                                           "points": ["{0,0}", "{1e30,1e30}", "{5,5}"],
                                           "oneWayCollisionVector": "{nan,nan}", "shapeType": "2"}
    m["unit"].values["Linear Velocity"] = {"value": "{1e38,1e38}", "variableValue": "{inf,inf}"}
    m["button"].values["Keyboard Key"] = {"value": "-2147483649"}
    m["button"].values["Touch Emulation"] = {"value": "1e30"}
    m["menu_node"].link_overrides = {"attributesCount": "2147483647"}
    m["scene_node"].link_overrides = {"modelId": "-2147483649", "attributesCount": "-1"}
    files = dict(p.files(SPLIT))
    # Ids out of range: too large for 32 bits, negative, not a number.
    extra = [{"className": "QZModelSound", "id": ident, "Name": string("Id %s" % ident)}
             for ident in ("4294967295", "4294967296", "99999999999999999999", "-1", "abc", "")]
    files["QZModelSound.1.attributes.xml"] = _doc(extra)
    _write_files(os.path.join(folder, "data"), sorted(files.items()))
    _expect(folder, None, comment="Numbers out of every range: huge, negative, not a number, infinite;\n"
            "a collision shape of 2000 points; ids beyond 32 bits.",
            extra=["count QZModelGeneralSettings 1", "nolog " + FAIL])


def damaged_duplicate_ids(folder):
    p, m = _damaged_base()
    files = dict(p.files(SPLIT))
    clash = [{"className": "QZModelSound", "id": "%d" % m["sound"].id, "Name": string("Second")},
             {"className": "QZModelFont", "id": "%d" % m["settings"].id, "Name": string("Clash")}]
    files["QZModelSound.1.attributes.xml"] = _doc(clash)
    files["QZModelSound.1.connections.xml"] = _doc([{"id": "%d" % m["sound"].id}])
    _write_files(os.path.join(folder, "data"), sorted(files.items()))
    _expect(folder, p, comment="Elements whose id is taken already: the first model read keeps it.",
            extra=["nolog " + FAIL])


def damaged_unknown_classes(folder):
    p, m = _damaged_base()
    files = dict(p.files(SPLIT))
    odd = [{"className": "QZModelNoSuchThing", "id": "700", "Name": string("Nothing")},
           {"id": "701", "Name": string("No class")},
           {"className": "", "id": "702"},
           {"className": "QZModelObjectAsset", "id": "703", "Name": string("Alias")},
           {"className": "QZModelPolygon", "id": "704"}]
    files["QZModelObject.0.attributes.xml"] = _doc(odd)
    files["QZModelObject.0.connections.xml"] = _doc([{"id": "700"}, {"id": "703", "components": ["1"]}])
    files["QZModelObjectAsset.0.attributes.xml"] = _doc([{"className": "QZModelObjectAsset", "id": "705"}])
    _write_files(os.path.join(folder, "data"), sorted(files.items()))
    counts = p.class_counts()
    counts["QZModelObject"] = 2
    _expect(folder, None, comment="Unknown, missing and empty class names; the QZModelObjectAsset alias.",
            extra=["count %s %d" % kv for kv in sorted(counts.items())] +
            ["count QZModelObjectAsset 0", "count QZModelPolygon 0", "nolog " + FAIL])


def damaged_empty(folder):
    write_text(os.path.join(folder, "data", "README.txt"), "An exported project without a single model file.\n")
    _expect(folder, None, comment="No model file at all.",
            extra=["count QZModelGeneralSettings 0", "nolog " + FAIL])


def damaged_no_settings(folder):
    p, m = _damaged_base()
    files = dict(p.files(SPLIT))
    del files["QZModelGeneralSettings.0.attributes.xml"]
    del files["QZModelGeneralSettings.0.connections.xml"]
    _write_files(os.path.join(folder, "data"), sorted(files.items()))
    counts = p.class_counts()
    counts.pop("QZModelGeneralSettings")
    _expect(folder, None, comment="A project without its general settings file.",
            extra=["count %s %d" % kv for kv in sorted(counts.items())] +
            ["count QZModelGeneralSettings 0", "nolog " + FAIL])


DAMAGED = [
    ("malformed_xml", damaged_malformed),
    ("not_a_dict", damaged_not_a_dict),
    ("wrong_types", damaged_wrong_types),
    ("missing_files", damaged_missing_files),
    ("bad_links", damaged_bad_links),
    ("cyclic", damaged_cyclic),
    ("absurd_numbers", damaged_absurd_numbers),
    ("duplicate_ids", damaged_duplicate_ids),
    ("unknown_classes", damaged_unknown_classes),
    ("empty", damaged_empty),
    ("no_settings", damaged_no_settings),
]


def demo_expect(out):
    """What loading the bundled demo must give, taken from the demo's generator."""
    from . import demo
    d = demo.Demo().build()
    _expect(os.path.join(out, "demo"), d.p, comment="The bundled demo game (demo/): models per class.",
            extra=["nolog " + FAIL])


def generate(out):
    for name in ("minimal", "combined", "twoscreens", "powerups", "forms", "damaged", "demo"):
        shutil.rmtree(os.path.join(out, name), ignore_errors=True)
    demo_expect(out)
    minimal(out)
    twoscreens(out)
    powerups(out)
    forms(out)
    for name, make in DAMAGED:
        make(os.path.join(out, "damaged", name))


# ---- the large project ----

def large(out, sections=250, per_file=400):
    """A synthetic project of thousands of models, spread over numbered files,
    for the loading benchmark. Made on demand; not committed."""
    p = Project(1)
    c.general_settings(p, name="Large")
    sprites = []
    for i in range(64):
        s = Model(p, "QZModelSprite", "Sprite %d" % i)
        s.extra_values = {"pos": "{%.2f,%.2f}" % ((i % 8) * 34, (i // 8) * 34), "offset": "{0.00,0.00}",
                          "size": "{32.00,32.00}", "sourceSize": "{32.00,32.00}",
                          "sourceRect": "{{0.00,0.00},{32.00,32.00}}"}
        sprites.append(s)
    containers = []
    for i in range(16):
        cont = Model(p, "QZModelSpriteContainer", "Picture %d" % i)
        cont.extra_values = {"duration": "%f" % (4 / 30.0), "animationSpeed": "1.000000"}
        cont.extra_links = {"sprites": ["%d" % s.id for s in sprites[i * 4:i * 4 + 4]]}
        containers.append(cont)
    atlas = Model(p, "QZModelAtlas", "Atlas")
    atlas.set("width", flt(512)).set("height", flt(512)).set("padding", flt(2))
    atlas.extra_links = {"sprites": ["%d" % s.id for s in sprites]}
    anims = [c.animation(p, [_Wrap(cont)], "Anim %d" % i) for i, cont in enumerate(containers)]
    obstacles = [c.obstacle_asset(p, "Block %d" % i, anims[i], c.polygon_shape(p, 32 + i, 32))
                 for i in range(8)]
    coin = c.powerup_asset(p, "Coin", "kPowerupCoin", anims[8], c.circle_shape(p, 16), coins=1)
    field = c.scene_screen(p, "Field", "QZPScreenField", [])
    for s in range(sections):
        children = []
        for k in range(12):
            children.append(c.unit(p, obstacles[(s + k) % 8], (64 + 128 * k, 32 + (k % 3) * 40),
                                   velocity=(0, 0) if k % 4 else (-1, 0)))
        for k in range(6):
            children.append(c.placed_powerup(p, coin, (100 + 200 * k, 200 + (k % 2) * 50)))
        c.level_section(p, "Section %d" % s, field, children, start=500.0 * s, init=(s == 0))
    start_screen = c.screen(p, "Start", "QZPScreenStart", [])
    start = c.Node(p, "QZNodeUIStart", "Start", start_screen)
    scene_node = c.Node(p, "QZNodeScene", "Field", field)
    start.connect("Load", scene_node)
    data = os.path.join(out, "data")
    shutil.rmtree(data, ignore_errors=True)
    p.write(data, SPLIT, per_file)
    _expect(out, p, comment="Large synthetic project (%d sections)." % sections, extra=["nolog " + FAIL])
    return len(p.models)

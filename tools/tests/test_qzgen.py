#!/usr/bin/python3
"""Tests of the project generator: packing, formats, and the consistency of the
demo it writes (every link names a model of the class the link needs).

Run: /usr/bin/python3 -m unittest discover -s tools/tests
"""

import os
import plistlib
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "qzgen"))

from qzlib import classes, demo, fixtures, lights, model, plist  # noqa: E402
from qzlib.atlas import Atlas, Container, Sprite  # noqa: E402
from qzlib.project import Project  # noqa: E402

from PIL import Image  # noqa: E402


def load_project(data):
    """Class name -> list of (attributes, connections) element pairs, read back
    with plistlib from the split files of a folder."""
    models = {}
    for name in sorted(os.listdir(data)):
        m = re.match(r"(\w+)\.(\d+)\.attributes\.xml$", name)
        if not m:
            continue
        with open(os.path.join(data, name), "rb") as f:
            attrs = plistlib.load(f)["ROOT"]
        with open(os.path.join(data, name.replace(".attributes.", ".connections.")), "rb") as f:
            conns = plistlib.load(f)["ROOT"]
        for a, c in zip(attrs, conns):
            models[int(a["id"])] = (a, c)
    return models


class PackingTest(unittest.TestCase):
    def test_packs_tallest_first_row_by_row(self):
        p = Project(1)
        atlas = Atlas(p, 128, 140, padding=0)
        ids = []
        for h in (50, 80, 50):
            ids.append(atlas.add(Image.new("RGBA", (60, h))))
        atlas.pack()
        self.assertEqual(ids[1].pos, (0, 0))
        self.assertEqual(ids[2].pos, (60, 0))
        self.assertEqual(ids[0].pos, (0, 80))

    def test_sprite_that_does_not_fit_is_an_error(self):
        atlas = Atlas(Project(1), 128, 128, padding=0)
        for h in (50, 80, 50):
            atlas.add(Image.new("RGBA", (60, h)))
        with self.assertRaises(ValueError):
            atlas.pack()

    def test_sheet_is_cut_to_the_power_of_two_height_its_frames_need(self):
        # (frame heights, padding, height given) -> height of the sheet; the
        # frames, 30 wide, sit side by side, the tallest first.
        for heights, padding, given, cut in (((30, 20), 2, 1024, 32),
                                             ((30, 31), 2, 1024, 64),
                                             ((64,), 0, 256, 64),
                                             ((100, 90), 0, 128, 128)):
            with self.subTest(heights=heights, padding=padding):
                atlas = Atlas(Project(1), 64, given, padding=padding)
                sprites = [atlas.add(Image.new("RGBA", (30, h))) for h in heights]
                atlas.pack()
                self.assertEqual((atlas.width, atlas.height), (64, cut))
                self.assertEqual(atlas.sheet().size, (64, cut))
                self.assertEqual(atlas.frame_list()["metadata"]["size"], "{64,%d}" % cut)
                self.assertEqual(atlas.values["height"], model.flt(cut))
                tallest = max(sprites, key=lambda sprite: sprite.size[1])
                self.assertEqual(tallest.pos, (0, 0))
                for sprite in sprites:
                    if sprite is not tallest:
                        self.assertEqual(sprite.pos, (30 + padding, 0))


class FormatTest(unittest.TestCase):
    def test_value_formats(self):
        self.assertEqual(model.flt(0.25), {"value": "0.250000"})
        self.assertEqual(model.flt(-0.0), {"value": "0.000000"})
        self.assertEqual(model.pt(1, -2.5), {"value": "{1.000,-2.500}"})
        self.assertEqual(model.rect4(0, 0, 1, 1), "{{0.0000,0.0000},{1.0000,1.0000}}")
        self.assertEqual(model.enum("kNoAds"), {"selectedStringValue": "kNoAds"})

    def test_plist_reads_back_with_plistlib(self):
        tree = {"ROOT": [{"id": "7", "a": {}, "b": [], "c": "x & <y>", "d": True, "e": 2}]}
        back = plistlib.loads(plist.dumps(tree).encode("utf-8"))
        self.assertEqual(back, {"ROOT": [{"id": "7", "a": {}, "b": [], "c": "x & <y>", "d": True, "e": 2}]})

    def test_appearance_chance_key_has_a_cyrillic_es(self):
        from qzlib.classes import APPEARANCE_CHANCE
        self.assertEqual(APPEARANCE_CHANCE.encode("utf-8"), b"Appearance Chan\xd1\x81e")


class DuplicateTest(unittest.TestCase):
    """A copy made as the editor's duplicate makes it."""

    def test_owned_models_are_copied_and_shared_ones_named(self):
        p = Project(1)
        picture = Container(p, [Sprite(p, Image.new("RGBA", (8, 8)))], "Box")
        asset = classes.obstacle_asset(p, "Box", classes.animation(p, [picture], "Idle"),
                                       classes.polygon_shape(p, 10, 10))
        scene = classes.scene_screen(p, "Field", "QZPScreenField", [])
        a, b = classes.unit(p, asset, (0, 0)), classes.unit(p, asset, (50, 0))
        outside = classes.unit(p, asset, (90, 0))
        classes.set_components(b, [classes.component(p, "QZModelComponentSpawner", {"Spawn Rate": model.flt(2)})])
        emitter = classes.emitter(p, picture, name="Sparks")
        sparks = classes.particles(p, (5, 5), [emitter])
        joint, loose = classes.linker(p, a, b), classes.linker(p, a, outside)
        section = classes.level_section(p, "One", scene, [a, b, sparks], linkers=[joint, loose])
        before = len(p.models)

        copies = {}
        twin = classes.duplicate(p, section, copies)
        self.assertEqual(sorted(copies), sorted([section.id, a.id, b.id, sparks.id, emitter.id, joint.id,
                                                 int(b.extra_links["components"][0])]))
        self.assertEqual(len(p.models), before + len(copies))
        self.assertEqual(twin.extra_links["children"], ["%d" % copies[m.id].id for m in (a, b, sparks)])
        self.assertEqual(twin.extra_links["childLinkers"], ["%d" % copies[joint.id].id])
        self.assertEqual(copies[joint.id].extra_links, {"objectA": "%d" % copies[a.id].id,
                                                        "objectB": "%d" % copies[b.id].id})
        self.assertEqual(copies[b.id].extra_links["components"],
                         ["%d" % copies[int(b.extra_links["components"][0])].id])
        self.assertEqual(copies[sparks.id].links["Emitters"], {"emitters": ["%d" % copies[emitter.id].id]})
        self.assertEqual(copies[a.id].links["Asset"], model.ref(asset))          # shared
        self.assertEqual(copies[emitter.id].links["Texture"], model.ref(picture))
        self.assertEqual(copies[a.id].values, a.values)
        self.assertEqual(twin.extra_values, section.extra_values)

    def test_an_owned_animation_and_a_shape_get_their_own_ids(self):
        p = Project(1)
        idle = classes.animation(p, [Container(p, [Sprite(p, Image.new("RGBA", (8, 8)))], "Box")], "Idle")
        asset = classes.obstacle_asset(p, "Box", idle, classes.polygon_shape(p, 10, 10))
        copies = {}
        twin = classes.duplicate(p, asset, copies)
        self.assertIn(idle.id, copies)
        self.assertIn(idle.children[0].id, copies)                   # its frame image too
        self.assertEqual(twin.links["Idle Animation"], model.ref(copies[idle.id]))
        shape, copied = asset.values["Collision Shape"], twin.values["Collision Shape"]
        self.assertNotEqual(shape["id"], copied["id"])
        self.assertEqual({k: v for k, v in shape.items() if k != "id"}, {k: v for k, v in copied.items() if k != "id"})


class DemoTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.demo = demo.generate(cls.tmp.name)
        cls.data = os.path.join(cls.tmp.name, "data")
        cls.models = load_project(cls.data)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def cls_of(self, ident):
        self.assertIn(int(ident), self.models, "id %s names no model" % ident)
        return self.models[int(ident)][0]["className"]

    def test_every_model_is_written_once(self):
        self.assertEqual(len(self.models), len(self.demo.p.models))

    def test_references_name_models_of_the_right_class(self):
        expected = {
            "Image": {"QZModelSpriteContainer"}, "Image Selected": {"QZModelSpriteContainer"},
            "Sound is ON": {"QZModelSpriteContainer"}, "Sound is OFF": {"QZModelSpriteContainer"},
            "Default Animation": {"QZModelAnimation"}, "Idle Animation": {"QZModelAnimation"},
            "Jump Animation": {"QZModelAnimation"}, "Defeated Animation": {"QZModelAnimation"},
            "Start Animation": {"QZModelAnimation"}, "Regular Icon": {"QZModelAnimation"},
            "Locked Icon": {"QZModelAnimation"}, "Unlock Button": {"QZModelAnimation"},
            "Asset": {"QZModelAssetCharacter", "QZModelAssetObstacle", "QZModelAssetPowerup"},
        }
        sounds = {"Music", "Jump Sound", "Defeated Sound", "Start Sound", "Click Sound",
                  "Taking Damage Sound", "Unlock Yes", "Unlock No", "Death Sound"}
        checked = 0
        for ident, (attrs, conns) in self.models.items():
            for key, entry in conns.items():
                if key in expected:
                    self.assertIn(self.cls_of(entry["value"]), expected[key], "%s of %d" % (key, ident))
                    checked += 1
                elif key in sounds:
                    self.assertEqual(self.cls_of(entry["value"]), "QZModelSound")
                    checked += 1
        self.assertGreater(checked, 100)

    def test_lists_name_existing_models(self):
        for ident, (attrs, conns) in self.models.items():
            for key in ("children", "components", "sprites", "childLinkers"):
                for child in conns.get(key, []):
                    self.cls_of(child)
            if attrs["className"] == "QZModelAnimation":
                for child in conns["children"]:
                    self.assertEqual(self.cls_of(child), "QZModelObjectImage")
            if attrs["className"] in ("QZModelAtlas", "QZModelSpriteContainer"):
                for child in conns["sprites"]:
                    self.assertEqual(self.cls_of(child), "QZModelSprite")

    def test_screen_graph(self):
        nodes = {i: m for i, m in self.models.items() if m[0]["className"].startswith("QZNode")}
        keys = {}
        for ident, (attrs, conns) in nodes.items():
            screen = self.models[int(conns["modelId"])][0]
            self.assertIn(screen["className"], ("QZModelScreen", "QZModelScreenScene"))
            keys[ident] = screen["key"]
            for name, entry in conns.items():
                if isinstance(entry, dict) and entry.get("isAction"):
                    target = self.models[int(entry["connectedModelId"])][0]
                    self.assertTrue(target["className"].startswith("QZNode"))
                    self.assertEqual(entry["attributeName"], "Load")
        self.assertIn("QZPScreenStart", keys.values())
        start = [c for i, (a, c) in nodes.items() if a["className"] == "QZNodeUIStart"]
        self.assertEqual(len(start), 1)
        menu = int(start[0]["Load"]["connectedModelId"])
        self.assertEqual(keys[menu], demo.MENU_KEY)

    def test_labels_by_a_side_edge_stick_to_it(self):
        """A label that edge sticking would move sideways (outside the middle
        0.3 to 0.7 of the design width) keeps its distance to that edge, as
        the pictures and buttons beside it do."""
        moved = 0
        for ident, (attrs, conns) in self.models.items():
            if attrs["className"] != "QZModelObjectLabel":
                continue
            x = float(attrs["Position"]["value"].strip("{}").split(",")[0])
            if 0.3 * 1136 <= x <= 0.7 * 1136:
                continue
            moved += 1
            self.assertEqual(attrs.get("Stick To Edge", {}).get("value"), "1", attrs["Name"]["value"])
        # The menu's coins, the HUD's distance and coins, with the lights on and out.
        self.assertEqual(moved, 6)

    def test_navigating_buttons_have_outputs(self):
        """Every button whose action navigates is named by an output of its screen's node."""
        outputs = {}
        for ident, (attrs, conns) in self.models.items():
            if attrs["className"] == "QZNodeUI":
                outputs[int(conns["modelId"])] = {k for k, v in conns.items()
                                                  if isinstance(v, dict) and v.get("isAction")}
        for ident, (attrs, conns) in self.models.items():
            if attrs["className"] not in ("QZModelScreen",):
                continue
            for child in conns["children"]:
                a = self.models[int(child)][0]
                action = a.get("Action", {}).get("selectedStringValue", "kNoAction")
                navigating = a["className"] == "QZModelObjectButton" and action in (
                    "kNoAction", "kPauseButton", "kStartButton", "kStartCheckpointButton")
                if navigating or a["className"] == "QZModelObjectEventObserver":
                    self.assertIn(a["Name"]["value"], outputs.get(ident, set()), a["Name"]["value"])

    def test_level_sections_belong_to_the_scenes(self):
        """Each scene has its own sections, one of them the start."""
        scenes = [i for i, m in self.models.items() if m[0]["className"] == "QZModelScreenScene"]
        sections = [m for m in self.models.values() if m[0]["className"] == "QZModelLevelSection"]
        self.assertEqual(len(scenes), 2)
        for scene in scenes:
            own = [(a, c) for a, c in sections if int(a["parentScreenId"]) == scene]
            self.assertGreaterEqual(len(own), 4)
            self.assertEqual(sum(1 for a, c in own if a["initSection"] == "1"), 1)
        self.assertEqual(sum(1 for a, c in sections if int(a["parentScreenId"]) in scenes), len(sections))

    # ---- LIGHTS: the twin menu and the scene with the lights out ----

    def node_for(self, key):
        """The connections of the screen-graph node whose screen has that key."""
        found = [c for i, (a, c) in self.models.items() if a["className"].startswith("QZNode")
                 and self.models[int(c["modelId"])][0]["key"] == key]
        self.assertEqual(len(found), 1, key)
        return found[0]

    def follow(self, key, output):
        """The key of the screen that the output of that name of the key's node leads to."""
        target = self.models[int(self.node_for(key)[output]["connectedModelId"])][1]
        return self.models[int(target["modelId"])][0]["key"]

    def screen(self, key):
        found = [i for i, (a, c) in self.models.items() if a.get("key") == key]
        self.assertEqual(len(found), 1, key)
        return found[0]

    def tree(self, ident):
        """A model and what it owns, without ids and names: (class, values, links)."""
        a, c = self.models[int(ident)]
        values = {}
        for k, v in a.items():
            if k in ("id", "Name", "key", "parentScreenId"):
                continue
            values[k] = {kk: vv for kk, vv in v.items() if kk != "id"} if isinstance(v, dict) and "shapeType" in v else v
        links = {}
        ids = [int(i) for i in c.get("children", [])]
        for k, v in c.items():
            if k == "id":
                continue
            if k in ("children", "components"):
                links[k] = [self.tree(i) for i in v]
            elif k == "childLinkers":
                # A joint by the places of its two ends among the section's objects.
                links[k] = [(self.tree(i)[:2], ids.index(int(self.models[int(i)][1]["objectA"])),
                             ids.index(int(self.models[int(i)][1]["objectB"]))) for i in v]
            elif k in classes.OWNED_ANIMATIONS:
                links[k] = self.tree(v["value"])
            elif k == "Emitters":
                links[k] = [self.tree(i) for i in v["emitters"]]
            else:
                links[k] = v
        return (a["className"], values, links)

    def differences(self, lit, dark, names=()):
        """Where two screens' objects differ: (object name, key) pairs."""
        lit_children = self.models[lit][1]["children"]
        dark_children = self.models[dark][1]["children"]
        self.assertEqual(len(lit_children), len(dark_children))
        found = set()
        for l, d in zip(lit_children, dark_children):
            name = self.models[int(l)][0]["Name"]["value"]
            self.assertEqual(self.models[int(d)][0]["Name"]["value"], name)
            tl, td = self.tree(l), self.tree(d)
            self.assertEqual(tl[0], td[0], name)
            for part in (1, 2):
                for k in set(tl[part]) | set(td[part]):
                    if tl[part].get(k) != td[part].get(k):
                        found.add((name, k))
        return found

    def picture_name(self, ident, link="Image"):
        return self.models[int(self.models[int(ident)][1][link]["value"])][0]["Name"]["value"]

    def test_lights_leads_between_the_menus_and_each_to_its_own_game(self):
        lit, dark = demo.MENU_KEY, lights.MENU_KEY
        self.assertEqual(self.follow(lit, "Lights"), dark)
        self.assertEqual(self.follow(dark, "Lights"), lit)
        for menu, field, hud, pause, over in (
                (lit, "QZPScreenField", "QZPScreenHud", "QZPScreenPause", "QZPScreenGameOver"),
                (dark, lights.FIELD_KEY, lights.HUD_KEY, lights.PAUSE_KEY, lights.OVER_KEY)):
            with self.subTest(menu=menu):
                self.assertEqual(self.follow(menu, "Play"), field)
                self.assertEqual(self.follow(menu, "Bonus"), field)
                self.assertEqual(self.follow(field, "UI"), hud)
                self.assertEqual(self.follow(field, "Secret"), "QZPScreenSecret")
                self.assertEqual(self.follow(hud, "Pause"), pause)
                self.assertEqual(self.follow(hud, "Game Over"), over)
                for overlay in (pause, over):
                    back = [self.models[int(i)][0] for i in self.models[self.screen(overlay)][1]["children"]
                            if "Back To" in self.models[int(i)][0]]
                    self.assertEqual([a["Back To"]["selectedStringValue"] for a in back], [menu])

    def test_lights_says_its_state_and_the_twins_differ_only_there(self):
        """The menu with the lights out holds the menu's objects, alike but for
        its night pictures, LIGHTS saying OFF and BONUS RUN starting the dark
        level's bonus section; the overlays differ only where MENU leads."""
        lit, dark = self.screen(demo.MENU_KEY), self.screen(lights.MENU_KEY)
        self.assertEqual(self.differences(lit, dark), {("Sky", "Image"), ("Hills", "Image"), ("Lights", "Image"),
                                                       ("Lights", "Image Selected"), ("Bonus", "Scene")})
        for screen, key in ((lit, "Lights On"), (dark, "Lights Off")):
            button = [i for i in self.models[screen][1]["children"] if self.models[int(i)][0]["Name"]["value"] == "Lights"]
            self.assertEqual(self.models[int(button[0])][0]["className"], "QZModelObjectButton")
            self.assertEqual(self.picture_name(button[0]), key)
            self.assertEqual(self.picture_name(button[0], "Image Selected"), key + " Pressed")
        self.assertEqual(self.differences(self.screen("QZPScreenHud"), self.screen(lights.HUD_KEY)), set())
        for overlay, twin in (("QZPScreenPause", lights.PAUSE_KEY), ("QZPScreenGameOver", lights.OVER_KEY)):
            self.assertEqual(self.differences(self.screen(overlay), self.screen(twin)), {("Menu", "Back To")})

    def test_the_level_with_the_lights_out_is_the_level_under_a_night_sky(self):
        lit, dark = self.screen("QZPScreenField"), self.screen(lights.FIELD_KEY)
        self.assertEqual(self.differences(lit, dark), {(n, "Image") for n in ("Sky", "Clouds", "Far Hills", "Near Hills", "Earth")})
        for i in self.models[dark][1]["children"]:
            self.assertTrue(self.picture_name(i).startswith("Night "), self.picture_name(i))
        self.assertEqual(self.tree(lit)[1], self.tree(dark)[1])
        self.assertEqual(self.tree(lit)[2]["components"], self.tree(dark)[2]["components"])

        def sections(scene):
            return [(a["Name"]["value"], i) for i, (a, c) in sorted(self.models.items())
                    if a["className"] == "QZModelLevelSection" and int(a["parentScreenId"]) == scene]
        lit_sections, dark_sections = sections(lit), sections(dark)
        self.assertEqual([n + lights.SUFFIX for n, i in lit_sections], [n for n, i in dark_sections])
        for (name, l), (_, d) in zip(lit_sections, dark_sections):
            self.assertEqual(self.tree(l), self.tree(d), name)
            self.assertTrue(set(self.models[l][1]["children"]).isdisjoint(self.models[d][1]["children"]), name)
        bonus = [i for n, i in dark_sections if n == "Bonus" + lights.SUFFIX]
        menu = self.models[self.screen(lights.MENU_KEY)][1]["children"]
        lock = [self.models[int(i)][0] for i in menu if self.models[int(i)][0]["className"] == "QZModelObjectLockButton"]
        self.assertEqual(lock[0]["Scene"]["selectedStringValue"], "%d" % bonus[0])

    def test_level_holds_dynamic_bodies_joints_and_movers(self):
        """Beyond static ground: physics units, linkers joining two units of one
        section (one with a motor), and a linear mover with a velocity."""
        units = {i: a for i, (a, c) in self.models.items() if a["className"] == "QZModelObjectAssetUnit"}
        dynamic = [i for i, a in units.items() if a["Movement Type"]["selectedStringValue"] == "kMovementPhysics"]
        self.assertGreaterEqual(len(dynamic), 3)
        movers = [i for i, a in units.items() if a["Movement Type"]["selectedStringValue"] == "kMovementLinear"
                  and a.get("Linear Velocity", {}).get("value", "{0.000,0.000}") != "{0.000,0.000}"]
        self.assertGreaterEqual(len(movers), 2)
        linkers = {i: (a, c) for i, (a, c) in self.models.items() if a["className"] == "QZModelLinker"}
        self.assertGreaterEqual(len(linkers), 2)
        self.assertTrue(any(float(a["Speed"]["value"]) != 0 for a, c in linkers.values()))
        for ident, (attrs, conns) in self.models.items():
            if attrs["className"] != "QZModelLevelSection":
                continue
            children = set(conns["children"])
            for linker in conns["childLinkers"]:
                a, c = linkers[int(linker)]
                self.assertIn(c["objectA"], children)
                self.assertIn(c["objectB"], children)
                self.assertNotEqual(c["objectA"], c["objectB"])
                # Between two units a joint; a light is carried by its unit instead.
                if int(c["objectB"]) in units:
                    self.assertIn(int(c["objectB"]), dynamic)
                else:
                    self.assertEqual(self.cls_of(c["objectB"]), "QZModelObjectAssetLight")

    def test_night_section_holds_every_effect_and_trigger(self):
        """One section holds each effect and trigger class, and what they name exists."""
        night = [(a, c) for a, c in self.models.values()
                 if a["className"] == "QZModelLevelSection" and a["Name"]["value"] == "Night"]
        self.assertEqual(len(night), 1)
        children = [self.models[int(i)][0] for i in night[0][1]["children"]]
        kinds = {a["className"] for a in children}
        for name in ("Flag", "Mirror", "Path", "Light", "Trail", "Particles", "Logic", "ScreenJump",
                     "Teleport", "Gatekeeper"):
            self.assertIn("QZModelObjectAsset" + name, kinds)
        for a in children:
            cls = a["className"]
            if cls == "QZModelObjectAssetPath":
                self.assertEqual(self.cls_of(a["Asset"]["selectedStringValue"]), "QZModelAssetObstacle")
                self.assertGreater(len(a["points"]), 2)
            if cls == "QZModelObjectAssetLogic":
                self.assertEqual(self.cls_of(a["Affected asset"]["selectedStringValue"]), "QZModelAssetObstacle")
            if cls == "QZModelObjectAssetScreenJump":
                # The field's node has an output of the jump's name, leading to a UI node.
                scene_nodes = [c for a2, c in self.models.values() if a2["className"] == "QZNodeScene"]
                out = scene_nodes[0][a["Name"]["value"]]
                self.assertEqual(self.cls_of(out["connectedModelId"]), "QZNodeUI")
        portals = [a for a in children if a["className"] == "QZModelObjectAssetTeleport"]
        entry = [a for a in portals if "Exit Only" not in a]
        exits = [a for a in portals if "Exit Only" in a]
        self.assertEqual((len(entry), len(exits)), (1, 1))

        def xy(a):
            return [float(v) for v in a["Position"]["value"].strip("{}").split(",")]
        self.assertLess(abs(xy(exits[0])[0] - xy(entry[0])[0]), float(entry[0]["Search Radius"]["value"]))

    def test_resource_files_exist(self):
        for ident, (attrs, conns) in self.models.items():
            if attrs["className"] == "QZModelAtlas":
                path = os.path.join(self.data, "atlases", "atlas_ID%d.plist" % ident)
                with open(path, "rb") as f:
                    frames = plistlib.load(f)["frames"]
                self.assertEqual(sorted(frames), sorted("QZModelSprite_ID%s" % s for s in conns["sprites"]))
            if attrs["className"] == "QZModelSound":
                self.assertTrue(os.path.exists(os.path.join(
                    self.data, "sounds", "QZModelSound_ID%d.%s" % (ident, attrs["fileFormat"]))))
            if attrs["className"] == "QZModelFont":
                self.assertTrue(os.path.exists(os.path.join(self.data, "fonts", "QZModelFont_ID%d.fnt" % ident)))
        self.assertTrue(os.path.exists(os.path.join(self.tmp.name, "Default.png")))

    def test_sprite_positions_match_the_atlas_frames(self):
        for ident, (attrs, conns) in self.models.items():
            if attrs["className"] != "QZModelAtlas":
                continue
            with open(os.path.join(self.data, "atlases", "atlas_ID%d.plist" % ident), "rb") as f:
                frames = plistlib.load(f)["frames"]
            for s in conns["sprites"]:
                x, y = re.findall(r"-?\d+", frames["QZModelSprite_ID%s" % s]["frame"])[:2]
                self.assertEqual(self.models[int(s)][0]["pos"], "{%.2f,%.2f}" % (int(x), int(y)))

    def test_generation_is_repeatable(self):
        with tempfile.TemporaryDirectory() as other:
            demo.generate(other)
            for folder, _, names in os.walk(self.tmp.name):
                for name in names:
                    path = os.path.join(folder, name)
                    with open(path, "rb") as a, open(os.path.join(other, os.path.relpath(path, self.tmp.name)), "rb") as b:
                        self.assertEqual(a.read(), b.read(), path)


class FixturesTest(unittest.TestCase):
    def test_every_fixture_has_expectations(self):
        with tempfile.TemporaryDirectory() as out:
            fixtures.generate(out)
            folders = ["minimal", "combined", "forms", "twoscreens", "demo"] + ["damaged/" + n for n, _ in fixtures.DAMAGED]
            for folder in folders:
                with open(os.path.join(out, folder, "expect.txt")) as f:
                    lines = [l for l in f.read().splitlines() if l and not l.startswith("#")]
                self.assertTrue(lines, folder)
                for line in lines:
                    self.assertRegex(line, r"^(count \w+ \d+|log .+|nolog .+)$")

    def test_large_project_has_thousands_of_models(self):
        with tempfile.TemporaryDirectory() as out:
            n = fixtures.large(out, sections=100)
            self.assertGreater(n, 2000)
            self.assertTrue(os.path.exists(os.path.join(out, "data", "QZModelObjectAssetUnit.2.attributes.xml")))


if __name__ == "__main__":
    unittest.main()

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

from qzlib import demo, fixtures, model, plist  # noqa: E402
from qzlib.atlas import Atlas  # noqa: E402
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
        self.assertEqual(moved, 3)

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

    def test_level_sections_belong_to_the_scene(self):
        scenes = [i for i, m in self.models.items() if m[0]["className"] == "QZModelScreenScene"]
        sections = [m for m in self.models.values() if m[0]["className"] == "QZModelLevelSection"]
        self.assertGreaterEqual(len(sections), 4)
        self.assertEqual(sum(1 for a, c in sections if a["initSection"] == "1"), 1)
        for a, c in sections:
            self.assertEqual(int(a["parentScreenId"]), scenes[0])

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

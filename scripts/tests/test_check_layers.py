"""The floor check finds includes that point up and lets the rest pass."""

import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("check_layers", os.path.join(HERE, "..", "check-layers"))
_spec = importlib.util.spec_from_loader("check_layers", _loader)
check_layers = importlib.util.module_from_spec(_spec)
_loader.exec_module(check_layers)


class CheckLayersTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.TemporaryDirectory()
        self.addCleanup(root.cleanup)
        for path, text in files.items():
            full = os.path.join(root.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        return root.name

    def test_cases(self):
        cases = [
            # (file, its text, how many problems)
            ("screens/A.cpp", '#include "services/B.h"\n#include "engine/C.h"\n', 0),
            ("services/B.cpp", '#include "screens/A.h"\n', 1),
            ("model/M.cpp", '#include "objects/gameplay/H.h"\n#include "desktop/D.h"\n', 2),
            ("services/S.cpp", "#include <box2d/b2_world.h>\n", 1),
            ("objects/physics/P.cpp", "#include <box2d/b2_world.h>\n", 0),
            ("model/catalogue/QZModelPolygon.cpp", "#include <box2d/b2_polygon_shape.h>\n", 0),
            ("model/catalogue/Other.cpp", "#include <box2d/b2_polygon_shape.h>\n", 1),
            ("tests/services/T.cpp", '#include "tests/screens/F.h"\n', 1),
            ("tests/services/T.cpp", '#include "tests/support/F.h"\n#include "services/X.h"\n', 0),
            ("tests/window/W.cpp", '#include "desktop/X.h"\n', 0),
            ("tests/support/S.cpp", '#include "model/X.h"\n', 1),
            ("tools/qzgen/x.cpp", '#include "desktop/X.h"\n', 0),
        ]
        for path, text, count in cases:
            with self.subTest(path=path, text=text):
                root = self.tree({path: text})
                self.assertEqual(len(check_layers.check(root)), count)

    def test_exit_status_and_message(self):
        root = self.tree({"engine/E.cpp": '#include "model/M.h"\n'})
        self.assertEqual(check_layers.main(["check-layers", root]), 1)
        self.assertEqual(check_layers.check(root), ['engine/E.cpp:1: engine includes "model/M.h" of the model floor above it'])
        clean = self.tree({"engine/E.cpp": '#include "engine/F.h"\n'})
        self.assertEqual(check_layers.main(["check-layers", clean]), 0)


if __name__ == "__main__":
    unittest.main()

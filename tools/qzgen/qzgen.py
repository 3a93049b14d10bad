#!/usr/bin/python3
"""Generates the bundled demo game and the project fixtures of the tests.

  qzgen.py demo [--out DIR]        the demo game (default: <repo>/demo)
  qzgen.py fixtures [--out DIR]    the small committed fixtures (default: <repo>/tests/fixtures)
  qzgen.py large --out DIR [--sections N]
                                   a large synthetic project for the loading benchmark
  qzgen.py all                     demo and fixtures
  qzgen.py check                   regenerates both into a temporary folder and compares
                                   them byte for byte with the committed ones (exit 1 on a
                                   difference)

Output is deterministic: fixed seeds, a fixed key order, no timestamps, PNGs without
metadata. Needs Debian's python3-pil and fonts-dejavu-core, nothing else.
"""

import argparse
import filecmp
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from qzlib import demo, fixtures  # noqa: E402

REPO = os.path.abspath(os.path.join(HERE, "..", ".."))


def _tree(root):
    files = []
    for folder, _, names in os.walk(root):
        for name in names:
            files.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(files)


def _compare(generated, committed, label, ignore=()):
    problems = []
    want = [f for f in _tree(generated)]
    have = [f for f in _tree(committed) if f not in ignore] if os.path.isdir(committed) else []
    for name in sorted(set(want) - set(have)):
        problems.append("%s: missing %s" % (label, name))
    for name in sorted(set(have) - set(want)):
        problems.append("%s: not generated %s" % (label, name))
    for name in sorted(set(want) & set(have)):
        if not filecmp.cmp(os.path.join(generated, name), os.path.join(committed, name), shallow=False):
            problems.append("%s: differs %s" % (label, name))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["demo", "fixtures", "large", "all", "check"])
    parser.add_argument("--out", help="output folder")
    parser.add_argument("--sections", type=int, default=250, help="level sections of the large project")
    args = parser.parse_args(argv)

    if args.command in ("demo", "all"):
        out = args.out if args.command == "demo" and args.out else os.path.join(REPO, "demo")
        d = demo.generate(out)
        print("demo: %d models written to %s" % (len(d.p.models), out))
    if args.command in ("fixtures", "all"):
        out = args.out if args.command == "fixtures" and args.out else os.path.join(REPO, "tests", "fixtures")
        fixtures.generate(out)
        print("fixtures written to %s" % out)
    if args.command == "large":
        if not args.out:
            parser.error("large needs --out")
        n = fixtures.large(args.out, args.sections)
        print("large: %d models written to %s" % (n, args.out))
    if args.command == "check":
        with tempfile.TemporaryDirectory() as tmp:
            demo.generate(os.path.join(tmp, "demo"))
            fixtures.generate(os.path.join(tmp, "fixtures"))
            problems = _compare(os.path.join(tmp, "demo"), os.path.join(REPO, "demo"), "demo")
            problems += _compare(os.path.join(tmp, "fixtures"), os.path.join(REPO, "tests", "fixtures"),
                                 "tests/fixtures", ignore=fixtures.HAND_WRITTEN)
        for line in problems:
            print(line)
        if problems:
            print("check: the committed files differ from the generator's output; run tools/qzgen/qzgen.py all")
            return 1
        print("check: demo and fixtures match the generator")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

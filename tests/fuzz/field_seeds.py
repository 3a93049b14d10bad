#!/usr/bin/env python3
"""Writes the seeds of fuzz_field: small game projects, each one combined
file of every model (a scene with a start section, bodies, a character), as
the target writes its input. Run it again after changing it; the seeds are
committed in tests/fuzz/corpus/field."""

import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "qzgen"))

from qzlib import classes as c  # noqa: E402
from qzlib import plist  # noqa: E402
from qzlib.model import Model, boolean, flt  # noqa: E402
from qzlib.project import Project, _merge  # noqa: E402


def bare_animation(p, name):
    m = Model(p, "QZModelAnimation", name)
    m.extra_values = {"duration": "0.033333", "animationSpeed": "1.000000", "looped": "1"}
    m.extra_links = {"children": []}
    return m


def holding(anim, parts):
    """Makes the animation hold these placed objects."""
    anim.extra_links = {"children": ["%d" % m.id for m in parts]}


def cycles(p, shape):
    """Placed objects whose assets hold themselves through their animations:
    an obstacle's idle animation with a unit of it, a power-up's idle
    animation with that power-up, and two obstacles holding each other's
    unit."""
    loop_anim = bare_animation(p, "Loop Idle")
    loop = c.obstacle_asset(p, "Loop", loop_anim, shape)
    holding(loop_anim, [c.unit(p, loop, (0, 0))])
    ring_anim = bare_animation(p, "Ring Idle")
    ring = c.powerup_asset(p, "Ring", "kPowerupCoin", ring_anim, c.circle_shape(p, 16), coins=1)
    ring_placed = c.placed_powerup(p, ring, (600, 220))
    holding(ring_anim, [ring_placed])
    ping_anim = bare_animation(p, "Ping Idle")
    pong_anim = bare_animation(p, "Pong Idle")
    ping = c.obstacle_asset(p, "Ping", ping_anim, shape)
    pong = c.obstacle_asset(p, "Pong", pong_anim, shape)
    holding(ping_anim, [c.unit(p, pong, (0, 40))])
    holding(pong_anim, [c.unit(p, ping, (0, -40))])
    return [c.unit(p, loop, (400, 150)), ring_placed, c.unit(p, ping, (800, 150))]


def portal(p, pos, group=1):
    """An entry teleport that stays after sending and deletes what it sends."""
    m = Model(p, "QZModelObjectAssetTeleport", "Portal")
    c._transform(m, pos)
    m.set("Group ID", flt(group))
    m.set("Single Use", boolean(False))
    return m


def field_project(gravity=(0, -50), units=3, moving=False, circle=False, powerups=0, sections=1,
                  linked=False, cycle=False, portals=0):
    p = Project(1)
    c.general_settings(p, name="Field")
    anim = bare_animation(p, "Idle")
    hero = c.character_asset(p, "Hero", anim, c.polygon_shape(p, 40, 60))
    shape = c.circle_shape(p, 25) if circle else c.polygon_shape(p, 120, 30)
    block = c.obstacle_asset(p, "Block", anim, shape)
    coin = c.powerup_asset(p, "Coin", "kPowerupCoin", anim, c.circle_shape(p, 16), coins=1) if powerups else None
    field = c.scene_screen(p, "Field", "QZPScreenField", [], gravity=gravity)
    for s in range(sections):
        children = []
        if s == 0:
            children.append(c.placed_character(p, hero, (200, 300)))
            # A dense group: every portal on the character's spot.
            children += [portal(p, (200, 300)) for _ in range(portals)]
        placed = [c.unit(p, block, (150 + 160 * k, 120 + 40 * (k % 2)),
                         velocity=(-1, 0) if moving and k % 2 else None) for k in range(units)]
        children += placed
        for k in range(powerups):
            children.append(c.placed_powerup(p, coin, (260 + 120 * k, 220)))
        if cycle and s == 0:
            children += cycles(p, shape)
        links = [c.linker(p, placed[0], placed[1], speed=2)] if linked and len(placed) > 1 else []
        c.level_section(p, "Section %d" % s, field, children, start=1000.0 * s, init=(s == 0),
                        width=1136.0, linkers=links)
    start_screen = c.screen(p, "Start", "QZPScreenStart", [])
    start = c.Node(p, "QZNodeUIStart", "Start", start_screen)
    scene_node = c.Node(p, "QZNodeScene", "Field", field, (200, 0))
    start.connect("Load", scene_node)
    return p


def one_file(p):
    merged = [_merge(m.attributes_dictionary(), m.connections_dictionary()) for m in p.models]
    return plist.dumps({"ROOT": merged})


SEEDS = {
    "plain": dict(),
    "moving": dict(moving=True, powerups=2),
    "round": dict(circle=True, gravity=(0, -80), units=5),
    "sections": dict(sections=3, units=2),
    "linked": dict(linked=True, units=2),
    "cycle": dict(cycle=True, units=1),
    "portals": dict(portals=24, units=1),
}

if __name__ == "__main__":
    out = os.path.join(ROOT, "tests", "fuzz", "corpus", "field")
    os.makedirs(out, exist_ok=True)
    for name, options in SEEDS.items():
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(one_file(field_project(**options)))

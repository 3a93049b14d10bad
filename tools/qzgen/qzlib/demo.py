"""Sky Dash: the bundled demo game, a side-scrolling runner.

Splash -> main menu (title, play, music and effects switches, a character
selector with a second character locked behind 25 coins (while it is in the
middle, words beside PLAY say that PLAY starts the Runner), a magnet power-up
button, a LIGHTS button and a bonus-run button locked behind 10 coins) ->
the game field with a HUD overlay (distance, coins, pause on Escape), a pause overlay
(resume, restart, menu) and a game-over overlay reached by a "kGameOver"
event observer. The field streams level sections by distance: platforms,
one-way ledges, spikes that kill, a crawling enemy, crates that tumble, a
seesaw and a motor-driven bar on joints, a drifting platform, coins, a
magnet, a checkpoint, and four background layers scrolling in parallax.
A "Cannon" section adds a cannon firing balls, an invincibility star, a
strike bolt and a bomb that destroys the enemies, with smoke at the cannon's
muzzle and sparkles over its coins; F makes the character shoot. Both
characters dive and hop, and the Robot floats down on hover jets (behaviour
components, see moves.py); the HUD shows HOP and DIVE buttons.
A fatal touch knocks the character down at once, where it happened (no death
delay; a 0.4 s defeat with a flash of the screen). A muted "Bonus" section,
full of coins and ending at a checkpoint flag, is where the BONUS RUN button
(once paid for) starts the field; a life lost past the flag starts there.
A "Night" section (qzlib/night.py) holds the effects and triggers: a waving
banner, a pond whose water reflects, a wisp circling on a path with a light
whose shadows a ledge throws, a brazier streaming a ribbon of flame, a
crawler turned round by two markers, a moon high in the sky that opens a
"Secret" screen, a portal across a gap too wide to jump, and a one-way gate.
LIGHTS (qzlib/lights.py) says whether the lights are ON or OFF: it leads
from the menu to its twin with the lights out (a night sky, LIGHTS saying
OFF) and back; the twin's Play and BONUS RUN play the same level with the
lights out (night sky, stars and dark hills behind it), and its pause and
game-over screens lead back to the twin, so the choice holds for the visit.

Keys: Left and Right move, Space jumps (twice in the air) and starts from the
menu, Up hops, Down dives, F shoots, Escape pauses and resumes, R restarts, M
goes back to the menu. The player's key table has no main Return key, so no
button is bound to it.
"""

import os
import shutil

from . import art, bmfont, lights, moves, night, sound
from . import classes as c
from .atlas import Atlas, Container, Sprite, png_bytes
from .model import box_points, pt, flt, enum, boolean, ref, sound_ref, shape_entry
from .level import LIFT
from .project import Project, SPLIT, write_bytes

FIRST_ID = 10001   # well above the ids that models made while playing draw
TILE = 128
GROUND_Y = 32      # centre of the ground row's top tile as laid out; its top is at 64
SECTION_WIDTH = 2304.0

MENU_KEY = "QZPScreenMainMenu"
BONUS_PRICE = 10
WORDS_X, SCORE_X = 470, 580   # the game-over panel: a word, then its number
BONUS_FLAG_X = 2280           # past the bonus section's last coins
# The camera's frame (x, y, width, height as shares of the window): the
# runner runs at its right edge, a quarter of the window's width, so at the
# runner's top pace (500 px/s) a hazard, even a crawler coming towards it,
# shows at the right edge at least a second before it is reached (every
# window shows the design's 1136 across); left behind at its left edge, 0.08
# of the width, the runner is still whole in the window.
# Its top, 0.88 of the height up, pushes a jumping character back low
# enough that its head stays in a 21:9 window, the lowest of the goldens.
FIELD_FRAME = (0.08, 0.05, 0.17, 0.83)
# Where each life starts: in view and past the frame's right edge (at 284),
# so that the camera brings the runner into its frame alike at every shape;
# that scroll is not distance, and a run scores the same in a window of any
# shape.
RUNNER_START_X = 500
# The turning bar's pivot: its arms sweep down to 170, over the head of a
# runner on the ground, which the bar used to hold back until the scrolling
# left it behind.
TURNER_Y = 290
# The menu's middle column (title, selector, its unlock badge 150 under it,
# PLAY) stays where it is laid out and fits the 454 of the height a 2.5:1
# window shows (93 to 547); the rows of coins and sound buttons keep to the
# window's top.
TITLE_Y, SELECTOR_Y, PLAY_Y = 505, 380, 145
# Beside PLAY, on its left (under the badge there is no room in a 21:9 window).
LOCKED_WORD, LOCKED_WORD_X, LOCKED_WORD_Y = "PLAY STARTS THE RUNNER", 285, PLAY_Y


class Demo:
    def __init__(self):
        self.p = Project(FIRST_ID)
        self.counts = {}
        self.sound_makers = {"Music": sound.music, "Jump": sound.jump, "Coin": sound.coin,
                             "Powerup": sound.powerup, "Hit": sound.hit, "Click": sound.click}

    # ---- resources ----

    def build_resources(self):
        p = self.p
        self.settings = c.general_settings(p, screen_adjustment=2)
        self.snd = {}
        for name in ("Music", "Jump", "Coin", "Powerup", "Hit", "Click"):
            self.snd[name] = c.sound(p, name)
        self.font = c.font(p, "Default Font")

        game = Atlas(p, 1024, 1024, padding=2, name="Game")
        self.atlases = [game]

        def picture(images, name, speed=1.0, atlas=game):
            return Container(p, [atlas.add(i, name) for i in images], name, speed)

        g = self.g = {}
        red, blue = (236, 96, 64, 255), (70, 120, 230, 255)
        g["runner_run"] = picture([art.runner(red, (255, 230, 120, 255), f) for f in range(4)], "Runner Run", 0.5)
        g["runner_jump"] = picture([art.runner(red, (255, 230, 120, 255), 0, jumping=True)], "Runner Jump")
        g["runner_down"] = picture([art.runner(red, (255, 230, 120, 255), 0, defeated=True)], "Runner Down")
        g["robot_run"] = picture([art.robot(blue, (120, 240, 255, 255), f) for f in range(4)], "Robot Run", 0.5)
        g["robot_jump"] = picture([art.robot(blue, (120, 240, 255, 255), 0, jumping=True)], "Robot Jump")
        g["robot_down"] = picture([art.robot(blue, (120, 240, 255, 255), 0, defeated=True)], "Robot Down")
        g["robot_locked"] = picture([art.locked(art.robot(blue, (120, 240, 255, 255), 0))], "Robot Locked")
        g["ground"] = picture([art.ground_tile(64 + LIFT)], "Ground")
        g["ledge"] = picture([art.ledge()], "Ledge")
        g["spikes"] = picture([art.spikes()], "Spikes")
        g["crawler"] = picture([art.crawler(f) for f in range(2)], "Crawler", 0.2)
        g["coin"] = picture([art.coin(f) for f in range(4)], "Coin", 0.3)
        g["magnet"] = picture([art.magnet()], "Magnet")
        g["flag_down"] = picture([art.flag(False)], "Flag Down")
        g["flag_up"] = picture([art.flag(True)], "Flag Up")
        g["play"] = picture([art.text_button("PLAY", 240, 96, (60, 190, 90, 255))], "Play")
        g["play_sel"] = picture([art.text_button("PLAY", 240, 96, (60, 190, 90, 255), True)], "Play Pressed")
        for text in ("RESUME", "RESTART", "MENU"):
            g[text] = picture([art.text_button(text, 260, 80, (80, 150, 230, 255))], text.title())
            g[text + "_sel"] = picture([art.text_button(text, 260, 80, (80, 150, 230, 255), True)],
                                       text.title() + " Pressed")
        g["pause"] = picture([art.icon_button("pause")], "Pause")
        g["pause_sel"] = picture([art.icon_button("pause", True)], "Pause Pressed")
        for kind in ("music", "effects"):
            g[kind + "_on"] = picture([art.icon_button(kind)], kind.title() + " On")
            g[kind + "_off"] = picture([art.icon_button(kind, off=True)], kind.title() + " Off")
        # Low enough for a 21:9 window (it shows 487 of the 640 high).
        g["panel"] = picture([art.panel(400, 440)], "Panel")
        g["unlock"] = picture([art.unlock_badge()], "Unlock")

        scenery = Atlas(p, 1024, 1024, padding=2, name="Scenery")
        self.atlases.append(scenery)
        g["sky"] = picture([art.sky()], "Sky", atlas=scenery)
        g["far"] = picture([art.hills(1016, 300, (150, 190, 220, 255), 3, 7)], "Far Hills", atlas=scenery)
        g["near"] = picture([art.hills(1016, 220, (90, 160, 100, 255), 5, 5)], "Near Hills", atlas=scenery)
        g["clouds"] = picture([art.clouds(1016, 160, 11)], "Clouds", atlas=scenery)
        for atlas in self.atlases:
            atlas.pack()

    def anim(self, key, looped=True):
        return c.animation(self.p, [self.g[key]], self.g[key].name, looped=looped)

    # ---- assets ----

    def build_assets(self):
        p, s = self.p, self.snd
        a = self.a = {}
        a["runner_run"] = self.anim("runner_run")
        a["runner_jump"] = self.anim("runner_jump", looped=False)
        a["runner_down"] = self.anim("runner_down", looped=False)
        a["robot_run"] = self.anim("robot_run")
        a["robot_jump"] = self.anim("robot_jump", looped=False)
        a["robot_down"] = self.anim("robot_down", looped=False)
        a["robot_locked"] = self.anim("robot_locked")
        for k in ("ground", "ledge", "spikes", "crawler", "coin", "magnet", "flag_down",
                  "flag_up"):
            a[k] = self.anim(k)
        # The selector's unlock badge, under the centred character.
        a["unlock"] = c.animation(p, [self.g["unlock"]], self.g["unlock"].name, pos=(0, -150))

        def character(name, run, jump, down, locked_icon, max_speed, jump_force, price):
            settings = c.component(p, "QZModelComponentCharacterGameplaySettings", {
                "Max Speed": pt(*max_speed),
                # A runner lands and stays down (the editor's default bounces it back up).
                "Bounce Force": pt(0, 0),
                "Jump Force": pt(*jump_force),
                "Jump Timeout": flt(0.2),
                "Jump Counter": flt(2),
                "Jump From Ground": boolean(True),
                "Fixed Rotation": boolean(True),
            })
            # No death delay: a fatal touch shows the defeat at the next frame,
            # where the touch happened (see build_defeat).
            health = c.component(p, "QZModelComponentHealth", {"Lives": flt(3)},
                                 {"Taking Damage Sound": sound_ref(s["Hit"])})
            icon_links = {"Regular Icon": ref(run)}
            if locked_icon is not None:
                icon_links["Locked Icon"] = ref(locked_icon)
            icon = c.component(p, "QZModelComponentCharacterIcon", {}, icon_links)
            return c.character_asset(p, name, run, moves.body_shape(p),
                                     jump_anim=jump, defeated_anim=down, jump_sound=s["Jump"],
                                     defeated_sound=s["Hit"], price=price,
                                     components=[settings, health, icon])

        # "Max Speed": how fast Right pushes on (see moves.build_pace).
        self.runner = character("Runner", a["runner_run"], a["runner_jump"], a["runner_down"],
                                None, (30, 0), (0, 16), 0)
        self.robot = character("Robot", a["robot_run"], a["robot_jump"], a["robot_down"],
                               a["robot_locked"], (32, 0), (0, 14), 25)

        self.ground = c.obstacle_asset(p, "Ground", a["ground"], c.polygon_shape(p, TILE, 64 + LIFT))
        self.ledge = c.obstacle_asset(p, "Ledge", a["ledge"],
                                      c.polygon_shape(p, 160, 24, one_way=(0.0, 1.0)))
        self.spikes = c.obstacle_asset(p, "Spikes", a["spikes"], c.polygon_shape(p, 56, 24, 0, 4))
        self.crawler = c.obstacle_asset(p, "Crawler", a["crawler"], c.polygon_shape(p, 52, 32, 0, 2),
                                        death_sound=s["Hit"])
        self.coin = c.powerup_asset(p, "Coin", "kPowerupCoin", a["coin"], c.circle_shape(p, 16),
                                    start_sound=s["Coin"], coins=1, points=1, duration=0.1)
        self.magnet = c.powerup_asset(p, "Magnet", "kPowerupMagnet", a["magnet"],
                                      c.circle_shape(p, 22), start_sound=s["Powerup"],
                                      points=10, duration=8)
        self.checkpoint = c.powerup_asset(p, "Checkpoint", "kPowerupCheckpoint", a["flag_down"],
                                          c.polygon_shape(p, 40, 96), start_sound=s["Powerup"])
        self.checkpoint.link("Start Animation", ref(a["flag_up"]))

    # ---- level ----

    def ground_row(self, start_x, end_x, gaps=()):
        """Ground tiles from start_x to end_x (tile centres), leaving the gaps
        (pairs of x ranges) open."""
        tiles = []
        x = start_x
        while x <= end_x:
            if not any(lo <= x <= hi for lo, hi in gaps):
                tiles.append(c.unit(self.p, self.ground, (x, GROUND_Y - LIFT / 2), z=1))
            x += TILE
        return tiles

    def coins(self, points):
        return [c.placed_powerup(self.p, self.coin, xy) for xy in points]

    def coin_arc(self, x0, x1, y, rise, n=5):
        pts = []
        for i in range(n):
            t = i / (n - 1)
            pts.append((x0 + (x1 - x0) * t, y + rise * 4 * t * (1 - t)))
        return self.coins(pts)

    def ledge_at(self, x, y):
        return c.unit(self.p, self.ledge, (x, y), z=2)

    def spike_row(self, x, count):
        return [c.unit(self.p, self.spikes, (x + 64 * i, 64 + 18), destroy="kDestroyCollision", z=2)
                for i in range(count)]

    def enemy(self, x, speed=-2.0):
        return c.unit(self.p, self.crawler, (x, 64 + 22), object_type="kEnemyObjectType",
                      velocity=(speed, 0), destroy="kDestroyCollision", z=3)

    def crates(self, x, stack):
        """Dynamic boxes stacked on the ground: they fall, tumble and can be pushed."""
        return [c.unit(self.p, self.crate, (x, 64 + 28 + 56 * i), object_type="kPhysicsObjectType",
                       movement="kMovementPhysics", z=2) for i in range(stack)]

    def bar_on_pivot(self, x, y, speed=0.0, torque=200.0):
        """A plank joined to a fixed pivot at its centre: a seesaw without a
        motor, a turning bar with one. Answers the two units and the linker."""
        pivot = c.unit(self.p, self.pivot, (x, y), z=3)
        bar = c.unit(self.p, self.plank, (x, y), object_type="kPhysicsObjectType",
                     movement="kMovementPhysics", z=2)
        return [pivot, bar], c.linker(self.p, pivot, bar, speed=speed, torque=torque)

    def build_machines(self):
        """The section of moving parts, made after everything else (with its own
        atlas) so the models of the rest keep their ids."""
        p, a = self.p, self.a
        atlas = Atlas(p, 512, 256, padding=2, name="Machines")
        self.atlases.append(atlas)
        for key, image, name in (("crate", art.crate(), "Crate"), ("plank", art.plank(), "Plank"),
                                 ("pivot", art.pivot(), "Pivot")):
            self.g[key] = Container(p, [atlas.add(image, name)], name, 1.0)
            a[key] = self.anim(key)
        atlas.pack()
        self.crate = c.obstacle_asset(p, "Crate", a["crate"], c.polygon_shape(p, 56, 56))
        self.plank = c.obstacle_asset(p, "Plank", a["plank"], c.polygon_shape(p, 240, 20))
        self.pivot = c.obstacle_asset(p, "Pivot", a["pivot"], c.circle_shape(p, 16))

        machines = self.ground_row(64, SECTION_WIDTH - TILE / 2)
        machines += self.crates(600, 2) + self.crates(660, 1)
        seesaw, seesaw_joint = self.bar_on_pivot(1150, 64 + 16)
        turner, turner_joint = self.bar_on_pivot(1650, TURNER_Y, speed=1.2, torque=2000)
        machines += seesaw + turner
        machines.append(c.unit(p, self.ledge, (2050, 240), velocity=(-1.0, 0), z=2, name="Drifter"))
        machines += self.coin_arc(1050, 1250, 150, 120)
        machines += self.coins([(1650, 420), (2050, 290)])
        self.sections.append(c.level_section(p, "Machines", self.field, machines, start=1500,
                                             width=SECTION_WIDTH, linkers=[seesaw_joint, turner_joint]))

    def build_particles(self):
        """Sparkles over the coin arc of the Cannon section and smoke at the
        cannon's muzzle; made last so every other model keeps its id."""
        p = self.p
        # Drawn by the particles themselves from the effects folder, not from an atlas.
        spark = Sprite(p, art.spark(), "Spark")
        self.spark = spark
        dot = Container(p, [spark], "Spark", 1.0)
        sparkles = c.emitter(p, dot, total=40, life=1.2, speed=40, start_size=18, end_size=4,
                             start_rgba=(1, 0.9, 0.4, 1), end_rgba=(1, 0.5, 0.1, 0), name="Sparkles")
        smoke = c.emitter(p, dot, total=30, life=2.0, speed=30, angle=100, start_size=20, end_size=48,
                          gravity=(-20, 10), start_rgba=(0.6, 0.6, 0.6, 0.6), end_rgba=(0.3, 0.3, 0.3, 0),
                          additive=False, name="Smoke")
        cannon = next(s for s in self.sections if s.name == "Cannon")
        effects = [c.particles(p, (2100, 300), [sparkles], name="Sparkles"),
                   c.particles(p, (1456, 120), [smoke], name="Smoke")]
        cannon.extra_links["children"] += ["%d" % e.id for e in effects]

    def build_level(self, scene):
        p = self.p
        end = SECTION_WIDTH - TILE / 2
        sections = []

        start = self.ground_row(64, end)
        start.append(c.placed_character(p, self.runner, (RUNNER_START_X, 150)))
        start += self.coin_arc(900, 1300, 120, 120)
        start.append(self.ledge_at(1750, 220))
        start += self.coins([(1690, 270), (1750, 270), (1810, 270)])
        sections.append(c.level_section(p, "Start", scene, start, width=SECTION_WIDTH, init=True))

        gaps = self.ground_row(64, end, gaps=[(560, 700), (1460, 1600)])
        gaps += self.coin_arc(520, 760, 140, 130)
        gaps += self.coin_arc(1420, 1660, 140, 130)
        gaps.append(c.placed_powerup(p, self.magnet, (1050, 200)))
        gaps += self.spike_row(2150, 2)
        sections.append(c.level_section(p, "Gaps", scene, gaps, start=1000, width=SECTION_WIDTH))

        ledges = self.ground_row(64, end, gaps=[(1180, 1460)])
        ledges += [self.ledge_at(700, 200), self.ledge_at(1000, 300), self.ledge_at(1320, 220)]
        ledges += self.coins([(700, 250), (1000, 350), (1320, 270)])
        ledges.append(self.enemy(1900))
        ledges += self.coin_arc(1700, 2100, 130, 140)
        sections.append(c.level_section(p, "Ledges", scene, ledges, start=2500, width=SECTION_WIDTH))

        spikes = self.ground_row(64, end)
        spikes.append(c.placed_powerup(p, self.checkpoint, (200, 64 + 48)))
        spikes += self.spike_row(640, 3)
        spikes.append(self.ledge_at(710, 230))
        spikes += self.coins([(650, 280), (710, 280), (770, 280)])
        spikes += self.spike_row(1400, 2)
        spikes.append(self.enemy(1800, -2.5))
        spikes += self.coin_arc(1340, 1560, 140, 120)
        sections.append(c.level_section(p, "Spikes", scene, spikes, start=4500, width=SECTION_WIDTH,
                                        cooldown=1))

        gauntlet = self.ground_row(64, end, gaps=[(820, 960), (1700, 1860)])
        gauntlet += self.spike_row(400, 2)
        gauntlet.append(self.ledge_at(890, 240))
        gauntlet += self.coins([(890, 290)])
        gauntlet.append(self.enemy(1300, -3.0))
        gauntlet.append(c.placed_powerup(p, self.magnet, (1500, 220)))
        gauntlet += self.coin_arc(1660, 1900, 150, 140)
        gauntlet += self.spike_row(2100, 2)
        sections.append(c.level_section(p, "Gauntlet", scene, gauntlet, start=7000,
                                        width=SECTION_WIDTH, cooldown=1))
        return sections

    # ---- screens ----

    def build_screens(self):
        p, g, s, f = self.p, self.g, self.snd, self.font
        click = s["Click"]

        splash = c.screen(p, "Splash", "QZPScreenStart", [
            c.loading_bar(p, (568, 110), (4.0, 0.25)),
            c.label(p, f, (568, 170), action="kLoadingCounter", alignment="kCCTextAlignmentCenter",
                    scale=(0.8, 0.8), name="Progress"),
        ], open_frames=0, idle_frames=0)

        menu_children = [
            # Tall enough for a tall window (1:2.5 shows 2840 high, -1100 to 1740).
            c.image(p, g["sky"], (568, 320), "Sky", scale=(7.0, 9.0), z=-10),
            c.image(p, g["far"], (568, 150), "Hills", scale=(1.8, 1.0), z=-9),
            # Under the row of the coins and the sound buttons and between
            # them: clear of them at every window shape.
            c.label(p, f, (568, TITLE_Y), "SKY DASH", scale=(1.4, 1.4), name="Title", size=(330, 52)),
            c.character_selector(p, f, (568, SELECTOR_Y), unlock_anim=self.a["unlock"], yes=s["Coin"],
                                 no=s["Hit"], scale=(6.0, 2.4), spacing=55),
            c.button(p, "Play", g["play"], g["play_sel"], (568, PLAY_Y), click=click,
                     key_code=c.KEY_SPACE, stick=False),
            c.sound_button(p, "Music", g["music_on"], g["music_off"], (980, 580),
                           "kMuteBackgroundMusic", click),
            c.sound_button(p, "Effects", g["effects_on"], g["effects_off"], (1070, 580),
                           "kMuteSoundEffects", click),
            c.image(p, g["coin"], (50, 592), "Coin Icon"),
            c.label(p, f, (80, 592), action="kScoreVector", world="kGlobal", score_type="kScoreCoins",
                    amount="kScoreTotal", alignment="kCCTextAlignmentLeft", scale=(0.8, 0.8),
                    name="Coins", stick=True),
        ]
        menu = self.menu = c.screen(p, "Main Menu", MENU_KEY, menu_children, music=s["Music"])

        forced = c.component(p, "QZModelComponentForcedMovement", {
            "Froce Min": flt(4), "Force Max": flt(7), "Force Increase": flt(0.002)})
        backgrounds = [
            # Tall enough for a tall window, as the menu's.
            c.background(p, g["sky"], 0.0, (568, 320), (4.5, 9.0), z=-100, name="Sky"),
            c.background(p, g["clouds"], 0.1, (568, 520), (1.2, 1.0), z=-95, name="Clouds"),
            # The hills stand on the lifted ground.
            c.background(p, g["far"], 0.25, (568, 230 + LIFT), (1.2, 1.2), z=-90, name="Far Hills"),
            c.background(p, g["near"], 0.5, (568, 140 + LIFT), (1.2, 1.0), z=-80, name="Near Hills"),
        ]
        # The camera keeps the runner between 8 and 25 % of the window's
        # width from its left edge (shares of what the window shows,
        # whatever its shape), with room to see what comes; falling below the
        # screen or being left behind by the scrolling (its middle at the
        # frame's left edge) kills it. Its top (0.88 of the height) holds a
        # jumping character's head inside the window.
        field = self.field = c.scene_screen(p, "Field", "QZPScreenField", backgrounds, components=[forced],
                                            edges=(1, 0, 2, 2), frame=FIELD_FRAME)
        self.sections = self.build_level(field)

        # The numbers keep their place beside the coin icon at every window shape.
        hud = self.hud = c.screen(p, "HUD", "QZPScreenHud", [
            c.label(p, f, (30, 608), action="kScoreVector", world="kCurrentWorld",
                    score_type="kScoreDistance", amount="kScoreCurrent",
                    alignment="kCCTextAlignmentLeft", scale=(0.9, 0.9), name="Distance", stick=True),
            c.image(p, g["coin"], (44, 562), "Coin Icon"),
            c.label(p, f, (72, 562), action="kScoreVector", world="kCurrentWorld",
                    score_type="kScoreCoins", amount="kScoreCurrent",
                    alignment="kCCTextAlignmentLeft", scale=(0.8, 0.8), name="Coins", stick=True),
            c.button(p, "Pause", g["pause"], g["pause_sel"], (1080, 585), action="kPauseButton",
                     click=click, key_code=c.KEY_ESCAPE),
            c.event_observer(p, "Game Over", (568, 320)),
        ], music=s["Music"], open_frames=10)

        def overlay_buttons(first):
            buttons = []
            y = 360  # the lowest one stays inside the panel
            for text, action, code in first:
                kwargs = {"back_to": MENU_KEY} if action == "kBackToButton" else {}
                buttons.append(c.button(p, text.title(), g[text], g[text + "_sel"], (568, y),
                                        action=action, click=click, key_code=code, stick=False, **kwargs))
                y -= 100
            return buttons

        pause = self.pause = c.screen(p, "Pause", "QZPScreenPause", [
            c.image(p, g["panel"], (568, 320), "Panel", z=-1),
            c.label(p, f, (568, 470), "PAUSED", scale=(1.4, 1.4), name="Title", size=(190, 46)),
        ] + overlay_buttons([("RESUME", "kBackButton", c.KEY_ESCAPE),
                             ("RESTART", "kRestartButton", ord("R")),
                             ("MENU", "kBackToButton", ord("M"))]), open_frames=8)

        over = self.over = c.screen(p, "Game Over", "QZPScreenGameOver", [
            c.image(p, g["panel"], (568, 320), "Panel", z=-1),
            c.label(p, f, (568, 480), "GAME OVER", scale=(1.15, 1.15), name="Title", size=(270, 46)),
            c.label(p, f, (SCORE_X, 410), action="kScoreVector", world="kCurrentWorld",
                    score_type="kScoreDistance", amount="kScoreCurrent",
                    alignment="kCCTextAlignmentLeft", name="Score"),
            c.label(p, f, (SCORE_X, 355), action="kScoreVector", world="kCurrentWorld",
                    score_type="kScoreDistance", amount="kScoreBest",
                    alignment="kCCTextAlignmentLeft", scale=(0.8, 0.8), name="Best"),
        ] + [c.button(p, "Restart", g["RESTART"], g["RESTART_sel"], (568, 260),
                      action="kRestartButton", click=click, key_code=ord("R"), stick=False),
             c.button(p, "Menu", g["MENU"], g["MENU_sel"], (568, 160), action="kBackToButton",
                      click=click, key_code=ord("M"), back_to=MENU_KEY, stick=False)], open_frames=12)

        start = c.Node(p, "QZNodeUIStart", "Start", splash, (0, 0))
        menu_node = c.Node(p, "QZNodeUI", "Main Menu", menu, (200, 0))
        scene_node = c.Node(p, "QZNodeScene", "Field", field, (400, 0))
        hud_node = c.Node(p, "QZNodeUI", "HUD", hud, (600, 0))
        pause_node = c.Node(p, "QZNodeUI", "Pause", pause, (800, -100))
        over_node = c.Node(p, "QZNodeUI", "Game Over", over, (800, 100))
        start.connect("Load", menu_node)
        menu_node.connect("Play", scene_node)
        self.menu_node, self.scene_node = menu_node, scene_node
        scene_node.connect("UI", hud_node)
        hud_node.connect("Pause", pause_node)
        hud_node.connect("Game Over", over_node)

    # ---- the menu's shop buttons (made last: the models above keep their ids) ----

    def build_shop(self):
        p, click = self.p, self.snd["Click"]
        shop = Atlas(p, 512, 512, padding=2, name="Shop")
        self.atlases.append(shop)

        def picture(image, name):
            return Container(p, [shop.add(image, name)], name)

        # A column at the right edge above the height of Play, in the middle
        # of the height, where it stays at every window shape; the magnet at
        # the left edge above Play. BONUS names the run it starts (a section of its
        # own, see build_bonus) in each of its looks.
        # LIGHTS says its state, ON here; it leads to the menu with the lights
        # out, whose LIGHTS says OFF (see lights.py).
        orange = (230, 140, 40, 255)
        buttons = [
            c.powerup_button(p, "Magnet", self.g["magnet"], (70, 200), self.magnet),
            c.button(p, "Lights", picture(art.lights_button(True), "Lights On"),
                     picture(art.lights_button(True, pressed=True), "Lights On Pressed"), (1064, 285), click=click),
            c.lock_button(p, "Bonus", picture(art.shop_button("BONUS RUN", 130, 72, orange), "Bonus"),
                          picture(art.shop_button("BONUS RUN", 130, 72, orange, True), "Bonus Pressed"),
                          picture(art.shop_button("BONUS RUN", 130, 72, orange, price=BONUS_PRICE), "Bonus Locked"),
                          (1064, 200), BONUS_PRICE, click=click),
        ]
        self.lights_button, self.bonus_button = buttons[1], buttons[2]
        shop.pack()
        self.menu.extra_links["children"] += ["%d" % b.id for b in buttons]
        self.menu_node.connect("Bonus", self.scene_node)

    # ---- shots, a cannon and more power-ups (made last: the models above keep their ids) ----

    def build_arsenal(self):
        """F shoots: both characters fire a shot that destroys enemies and spikes.
        The "Cannon" section has a cannon firing balls at the character (a unit
        spawner), an invincibility star, a strike bolt and a bomb that destroys
        every enemy on screen."""
        p, a, s = self.p, self.a, self.snd
        atlas = Atlas(p, 256, 256, padding=2, name="Arsenal")
        self.atlases.append(atlas)
        # Two frames: an animation needs a whole frame (duration x 30) to make a shooter.
        self.g["bullet"] = Container(p, [atlas.add(art.bullet(f), "Bullet") for f in range(2)], "Bullet", 0.2)
        a["bullet"] = self.anim("bullet")
        for key, image, name in (("cannonball", art.cannonball(), "Cannonball"), ("cannon", art.cannon(), "Cannon"),
                                 ("star", art.star(), "Star"), ("bolt", art.bolt(), "Bolt"),
                                 ("bomb", art.bomb(), "Bomb")):
            self.g[key] = Container(p, [atlas.add(image, name)], name, 1.0)
            a[key] = self.anim(key)
        atlas.pack()
        for character in (self.runner, self.robot):
            character.link("Bullet Animation", ref(a["bullet"]))

        cannon = c.obstacle_asset(p, "Cannon", a["cannon"], c.polygon_shape(p, 60, 40))
        ball = c.obstacle_asset(p, "Cannonball", a["cannonball"], c.circle_shape(p, 11), death_sound=s["Hit"])
        star = c.powerup_asset(p, "Star", "kPowerupInvincibility", a["star"], c.circle_shape(p, 20),
                               start_sound=s["Powerup"], points=5, duration=6)
        bolt = c.powerup_asset(p, "Bolt", "kPowerupStrike", a["bolt"], c.circle_shape(p, 20),
                               start_sound=s["Powerup"], points=5, duration=2)
        bomb = c.powerup_asset(p, "Bomb", "kPowerupKillAllEnemies", a["bomb"], c.circle_shape(p, 20),
                               start_sound=s["Hit"], points=5, duration=0.5)

        x = 1500
        section = self.ground_row(64, SECTION_WIDTH - TILE / 2)
        section.append(c.placed_powerup(p, star, (600, 200)))
        section.append(self.enemy(1000))
        section.append(c.placed_powerup(p, bomb, (900, 220)))
        section.append(c.unit(p, cannon, (x, 64 + 28), object_type="kDecorationObjectType",
                              collision="kNoCollision", z=2))
        # Invisible: a new ball leaves the muzzle every two seconds.
        source = c.unit(p, ball, (x - 44, 64 + 44), object_type="kEnemyObjectType", velocity=(-5.0, 0),
                        destroy="kDestroyCollision", collision="kNoCollision", z=3, name="Cannon Fire")
        c.set_components(source, [c.component(p, "QZModelComponentSpawner", {
            "Spawn Action": enum("kPermanentSpawning"), "Spawn Rate": flt(2.0)})])
        section.append(source)
        section.append(c.placed_powerup(p, bolt, (1900, 200)))
        section += self.coin_arc(1950, 2250, 140, 120)
        self.sections.append(c.level_section(p, "Cannon", self.field, section, start=3500,
                                             width=SECTION_WIDTH, cooldown=1))

    def build_score_words(self):
        """Says which of the game-over panel's numbers is the last life's
        distance (the field counts each life's distance from its start, or
        from the checkpoint it started at) and which the best (made last:
        the models above keep their ids)."""
        p, f = self.p, self.font
        words = [c.label(p, f, (WORDS_X, 410), "LAST LIFE", scale=(0.7, 0.7), name="This Run", size=(218, 46)),
                 c.label(p, f, (WORDS_X, 355), "BEST", scale=(0.7, 0.7), name="Best Word", size=(105, 46))]
        self.over.extra_links["children"] += ["%d" % w.id for w in words]

    def build_defeat(self):
        """What a fatal touch shows, the frame after it, where it happened:
        the character knocked down under a white burst, then blinking out
        (0.4 s), with a short white flash of the screen. The health has no
        death delay, so the character is dying (no more jumps) at once.
        Made last: the models above keep their ids."""
        p, g, a = self.p, self.g, self.a
        atlas = Atlas(p, 1024, 512, padding=2, name="Defeat")
        self.atlases.append(atlas)
        red, blue = (236, 96, 64, 255), (70, 120, 230, 255)
        downs = {"runner": art.runner(red, (255, 230, 120, 255), 0, defeated=True),
                 "robot": art.robot(blue, (120, 240, 255, 255), 0, defeated=True)}
        for key, down in downs.items():
            frames = [atlas.add(image, key.title() + " Hit %d" % i) for i, image in enumerate(art.defeat_frames(down))]
            g[key + "_hit"] = Container(p, frames, key.title() + " Hit", 1.0)
        atlas.pack()
        for key, character in (("runner", self.runner), ("robot", self.robot)):
            a[key + "_hit"] = self.anim(key + "_hit", looped=False)
            character.link("Defeated Animation", ref(a[key + "_hit"]))
            character.set("Camera Flash", flt(0.2))

    def build_bonus(self):
        """The bonus run: BONUS (once paid for) starts the field from a
        section of its own, full of coins and free of hazards, after which
        the level goes on as usual; the section is muted, so no game picks
        it by distance. Made last: the models above keep their ids."""
        p = self.p
        end = SECTION_WIDTH - TILE / 2
        bonus = self.ground_row(64, end)
        bonus += self.coins([(x, 100) for x in range(480, 860, 60)])
        bonus += self.coin_arc(900, 1200, 120, 140, n=7)
        bonus.append(self.ledge_at(1400, 220))
        bonus += self.coins([(1340, 270), (1400, 270), (1460, 270)])
        bonus += self.coin_arc(1560, 1860, 120, 140, n=7)
        bonus += self.coins([(x, 100) for x in range(1920, 2240, 60)])
        section = self.bonus_section = c.level_section(p, "Bonus", self.field, bonus, width=SECTION_WIDTH, muted=True)
        self.bonus_button.set("Destination", enum("kSceneDestination"))
        self.bonus_button.set("Scene", enum("%d" % section.id))

    def build_bonus_end(self):
        """Where the bonus run's stretch ends: a checkpoint flag after its last
        coins, in the day's bonus section and in its twin at night. The run
        starts from the bonus section (the destination BONUS RUN sets), so
        without it every life would start the stretch again; a life lost
        past the flag starts there, with the stretch behind it. Made last:
        the models above keep their ids."""
        p = self.p
        twin = next(s for s in p.of_class("QZModelLevelSection") if s.name == "Bonus" + lights.SUFFIX)
        for section in (self.bonus_section, twin):
            flag = c.placed_powerup(p, self.checkpoint, (BONUS_FLAG_X, 64 + 48))
            section.extra_links["children"].append("%d" % flag.id)

    def build_locked_word(self):
        """A locked character in the middle of the selector is not the one PLAY
        starts (the selection stays with the last unlocked one, the Runner):
        the selector's unlock part, shown only then, says so beside PLAY. The
        badge, drawn lowest, stays the part that is pressed. Made last: the
        models above keep their ids."""
        p = self.p
        atlas = Atlas(p, 512, 64, padding=2, name="Menu Words")
        self.atlases.append(atlas)
        word = Container(p, [atlas.add(art.caption(LOCKED_WORD), "Play Starts")], "Play Starts")
        atlas.pack()
        # The menu with the lights out has its own copy of the unlock part.
        by_id = {m.id: m for m in p.models}
        dark = next(m for m in p.of_class("QZModelScreen") if m.extra_values.get("key") == lights.MENU_KEY)
        selector = next(by_id[int(i)] for i in dark.extra_links["children"]
                        if by_id[int(i)].class_name == "QZModelObjectCharacterSelector")
        for unlock in (self.a["unlock"], by_id[int(selector.links["Unlock Button"]["value"])]):
            part = c.image(p, word, (LOCKED_WORD_X - 568, LOCKED_WORD_Y - SELECTOR_Y), "Play Starts",
                           stick=False, z=1)
            unlock.extra_links["children"].append("%d" % part.id)

    def build_earth(self):
        """What a tall window shows under the ground: solid earth, day and
        night, behind the tiles (a fall into a gap goes down into the dark).
        Made last: the models above keep their ids."""
        p = self.p
        atlas = Atlas(p, 128, 64, padding=2, name="Earth")
        self.atlases.append(atlas)
        day = Container(p, [atlas.add(art.earth((84, 56, 36, 255)), "Earth")], "Earth")
        night_earth = Container(p, [atlas.add(art.earth((30, 24, 22, 255)), "Night Earth")], "Night Earth")
        atlas.pack()
        dark = next(m for m in p.of_class("QZModelScreenScene") if m.extra_values.get("key") == lights.FIELD_KEY)
        for field, picture in ((self.field, day), (dark, night_earth)):
            # From the tiles' bottom (0) down past a 1:2.5 window's bottom (-1100).
            earth = c.background(p, picture, 0.0, (568, -640), (40.0, 40.0), z=-70, name="Earth")
            field.extra_links["children"].append("%d" % earth.id)

    def lift_level(self):
        """Lifts everything placed in the level's sections by LIFT: laid out
        with the ground's top at 64, the level stands with it at 64 + LIFT."""
        p = self.p
        by_id = {m.id: m for m in p.models}
        done = set()

        def lift(model):
            if model.id in done or "Position" not in model.values:
                return
            done.add(model.id)
            x, y = (float(v) for v in model.values["Position"]["value"].strip("{}").split(","))
            model.set("Position", pt(x, y + LIFT))

        for section in p.of_class("QZModelLevelSection"):
            for i in section.extra_links["children"]:
                lift(by_id[int(i)])

    # ---- output ----

    def build(self):
        self.build_resources()
        self.build_assets()
        self.build_screens()
        self.build_machines()
        self.build_shop()
        self.build_arsenal()
        self.build_particles()
        moves.build_components(self)
        night.build(self)
        moves.build_pace(self)
        self.build_score_words()
        self.build_defeat()
        self.build_bonus()
        lights.build(self)
        self.build_bonus_end()
        self.build_locked_word()
        self.build_earth()
        self.lift_level()
        c.finish_settings(self.p, self.settings)
        return self

    def write(self, root):
        data = os.path.join(root, "data")
        self.p.write(data, SPLIT)
        for atlas in self.atlases:
            atlas.write(data)
        bmfont.render(self.font.id, data)
        for name, model in self.snd.items():
            write_bytes(os.path.join(data, "sounds", "QZModelSound_ID%d.wav" % model.id),
                        self.sound_makers[name]())
        write_bytes(os.path.join(root, "Default.png"), png_bytes(art.splash()))
        write_bytes(os.path.join(data, "effects", "QZModelSprite_ID%d.png" % self.spark.id), png_bytes(self.spark.image))
        for name, image in (("lightMap", art.light_map()), ("trailMap", art.trail_map()),
                            ("flagMap", art.flag_map())):
            write_bytes(os.path.join(data, "fx", name + ".png"), png_bytes(image))


def generate(root):
    """Writes the game into root ("data/..." and "Default.png"), replacing
    what an earlier run wrote there, so no stale file survives."""
    demo = Demo().build()
    shutil.rmtree(os.path.join(root, "data"), ignore_errors=True)
    if os.path.exists(os.path.join(root, "Default.png")):
        os.remove(os.path.join(root, "Default.png"))
    demo.write(root)
    return demo

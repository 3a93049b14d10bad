"""Where the demo's level stands.

The game keeps the design's width in every window (fixed width): a wider
window shows less of its height (a 21:9 one 487 of the 640, from 77 up), a
taller one more (a 600 x 900 one from -532 to 1172). The level is laid out
with its ground's top at GROUND_TOP and lifted by LIFT when written
(demo.Demo.lift_level), so that the ground, reaching down to 0, and the feet
on it show at every shape.
"""

GROUND_TOP = 64
LIFT = 48

"""Synthesised sounds as WAV files (8-bit mono, small): no randomness except
a fixed-seed generator, so the same call always gives the same bytes."""

import io
import math
import random
import wave

RATE = 11025


def _wav(samples):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples))
    return out.getvalue()


def _env(i, n, attack=0.01, release=0.3):
    t = i / n
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (1.0 - t) / release) if release > 0 else 1.0
    return a * r


def _square(phase):
    return 1.0 if (phase % 1.0) < 0.5 else -1.0


def _triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def sweep(f0, f1, seconds, wave_fn=_square, volume=0.5):
    n = int(RATE * seconds)
    phase, out = 0.0, []
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += f / RATE
        out.append(volume * _env(i, n) * wave_fn(phase))
    return _wav(out)


def jump():
    return sweep(300, 700, 0.18, _square, 0.35)


def coin():
    n1, n2 = int(RATE * 0.06), int(RATE * 0.16)
    out, phase = [], 0.0
    for i in range(n1 + n2):
        f = 988 if i < n1 else 1319
        phase += f / RATE
        out.append(0.35 * _env(i, n1 + n2, 0.005, 0.5) * _square(phase))
    return _wav(out)


def powerup():
    out, phase = [], 0.0
    notes = [523, 659, 784, 1047]
    per = int(RATE * 0.07)
    for k, f in enumerate(notes):
        for i in range(per):
            phase += f / RATE
            out.append(0.35 * _env(k * per + i, per * len(notes), 0.01, 0.3) * _triangle(phase))
    return _wav(out)


def hit():
    rng = random.Random(1234)
    n = int(RATE * 0.45)
    out, phase = [], 0.0
    for i in range(n):
        f = 220 - 160 * i / n
        phase += f / RATE
        noise = rng.uniform(-1.0, 1.0)
        out.append(0.45 * _env(i, n, 0.005, 0.7) * (0.6 * _square(phase) + 0.4 * noise))
    return _wav(out)


def click():
    return sweep(1200, 900, 0.05, _triangle, 0.4)


def music():
    """A short loop: bass, arpeggio and a light beat at 120 beats a minute."""
    beat = 0.25
    chords = [(220.0, 261.63, 329.63), (174.61, 220.0, 261.63),
              (196.0, 246.94, 293.66), (164.81, 207.65, 246.94)]
    rng = random.Random(42)
    steps_per_chord = 8
    n_step = int(RATE * beat)
    out = []
    phase_b = phase_a = 0.0
    for c, chord in enumerate(chords):
        for s in range(steps_per_chord):
            arp = chord[(s + c) % 3] * 2
            bass = chord[0] / 2
            for i in range(n_step):
                phase_b += bass / RATE
                phase_a += arp / RATE
                v = 0.22 * _triangle(phase_b)
                v += 0.13 * _env(i, n_step, 0.02, 0.6) * _square(phase_a)
                if s % 2 == 0 and i < n_step // 6:
                    v += 0.10 * (1 - i / (n_step // 6)) * rng.uniform(-1.0, 1.0)
                out.append(v)
    return _wav(out)

#!/usr/bin/env python3
"""Writes Quellor's two built-in sounds, synthesised from sine tones.

    197.wav  played in place of a sound file that cannot be played: four short beeps, twice
    198.wav  played when an alarm ends: a falling two-note chime

Both are 8-bit unsigned PCM, mono, 16000 Hz, as the alarm has always used them. The output is
the same on every run, so the files in the repository can be checked against this script:

    python3 resources/sounds/make_sounds.py resources/sounds
"""

import math
import sys
import wave
from pathlib import Path

RATE = 16000


def silence(seconds):
    return [0.0] * round(seconds * RATE)


def tone(freq, seconds, attack=0.005, release=0.02, decay=0.0, overtone=0.25):
    """A sine with a little second harmonic, shaped by a short attack and release and an
    optional exponential decay (per second), so that no sample jumps and nothing clicks."""
    n = round(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= min(1.0, (seconds - t) / release) if release > 0 else 1.0
        env *= math.exp(-decay * t)
        s = math.sin(2 * math.pi * freq * t) + overtone * math.sin(4 * math.pi * freq * t)
        out.append(env * s / (1.0 + overtone))
    return out


def fit(samples, seconds):
    n = round(seconds * RATE)
    return (samples + silence(seconds))[:n]


def substitute():
    beeps = []
    for _ in range(4):
        beeps += tone(1046.5, 0.11) + silence(0.07)
    group = beeps + silence(0.16)
    return fit(group + group, 1.77)


def end_chime():
    first = tone(1318.5, 0.30, attack=0.004, release=0.03, decay=4.0, overtone=0.4)
    second = tone(1046.5, 0.65, attack=0.004, release=0.12, decay=3.5, overtone=0.4)
    return fit(first + second, 0.95)


def write(path, samples, level=0.8):
    data = bytes(max(0, min(255, 128 + round(127 * level * s))) for s in samples)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    write(folder / "197.wav", substitute())
    write(folder / "198.wav", end_chime())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Synthesises the program's built-in sounds into resources/sounds/.

Every sound is made here from plain waveforms, so the recordings are our own and the
output is the same on every run. Run it from anywhere: python3 tools/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-9, max(abs(s) for s in samples))
        frames = b"".join(struct.pack("<h", int(32000 * s / peak * 0.8)) for s in samples)
        w.writeframes(frames)


def envelope(n, attack, decay):
    return [min(1.0, i / max(1, attack)) * math.exp(-i / decay) for i in range(n)]


def knock(freq, length, decay, noise=0.0, seed=1):
    rng = random.Random(seed)
    n = int(RATE * length)
    env = envelope(n, 20, RATE * decay)
    return [env[i] * (math.sin(2 * math.pi * freq * i / RATE) + noise * (rng.random() * 2 - 1)) for i in range(n)]


def sweep(f0, f1, length, decay):
    n = int(RATE * length)
    env = envelope(n, 200, RATE * decay)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        out.append(env[i] * math.sin(phase))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write("impulseClsnSnd", knock(1800, 0.08, 0.015, 0.2))
    write("coellesceSnd", sweep(300, 900, 0.35, 0.15))
    write("BallPocketSnd", knock(180, 0.3, 0.08, 0.4, seed=2))
    write("breakPullSnd", sweep(900, 200, 0.2, 0.06))
    write("breakPushSnd", knock(240, 0.2, 0.05, 0.6, seed=3))
    write("grateSnd", knock(90, 0.4, 0.2, 1.5, seed=4))
    write("CueSnd", knock(1200, 0.06, 0.01, 0.3, seed=5))
    for size, (freq, decay) in zip(("Sml", "Med", "Lge"), ((2400, 0.01), (1500, 0.02), (800, 0.04))):
        write("impClsnHard" + size, knock(freq, 0.1, decay, 0.1, seed=6))
        write("impClsnSolid" + size, knock(freq / 2, 0.15, decay * 1.5, 0.3, seed=7))
        write("impClsnSoft" + size, knock(freq / 4, 0.2, decay * 2, 0.5, seed=8))


if __name__ == "__main__":
    main()

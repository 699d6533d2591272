#!/usr/bin/python3
"""Synthesises the 21 note clips of the songs panel into Resources/.

Each clip is a struck marimba bar: the three modes of a tuned bar at 1 : 3.93 : 9.2 times the
fundamental, each with its own exponential decay (the fundamental, helped by its resonator,
rings longest; the upper modes die away much faster, the highest within a few hundredths of a
second). A soft mallet gives a 4 ms raised-cosine attack, so the onset never clicks, and a
cosine fade makes the last sample exactly zero. Output is 44.1 kHz, 16-bit, mono PCM WAV, 0.8 s long, peaking at -3 dBFS.

Tuning is equal temperament on A4 = 440 Hz, so C4 = 261.63 Hz. Item names spell the note:
no digit is the octave C4..B4, "3" the octave below it (only G, A, B are used) and "2" the
octave above it (C to F). "b" after the letter is a flat.

    item      note   MIDI   Hz
    noteG3    G3     55     196.00
    noteA3    A3     57     220.00
    noteB3    B3     59     246.94
    noteC     C4     60     261.63
    noteDb    Db4    61     277.18
    noteD     D4     62     293.66
    noteEb    Eb4    63     311.13
    noteE     E4     64     329.63
    noteF     F4     65     349.23
    noteGb    Gb4    66     369.99
    noteG     G4     67     392.00
    noteAb    Ab4    68     415.30
    noteA     A4     69     440.00
    noteBb    Bb4    70     466.16
    noteB     B4     71     493.88
    noteC2    C5     72     523.25
    noteDb2   Db5    73     554.37
    noteD2    D5     74     587.33
    noteEb2   Eb5    75     622.25
    noteE2    E5     76     659.26
    noteF2    F5     77     698.46

Usage: make_notes.py [RESOURCES_DIR]   (default: Resources/ of this source tree)
"""

import math
import os
import sys
import wave

import numpy as np

RATE = 44100
LENGTH = 0.8          # seconds
ATTACK = 0.004        # seconds, raised cosine (a soft mallet)
FADE = 0.12           # seconds, cosine fade to zero at the end
LOUDNESS = -19.5     # dB, A-weighted RMS over the first LOUDNESS_WINDOW seconds
LOUDNESS_WINDOW = 0.3
PEAK_LIMIT = 10 ** (-1.5 / 20)  # never louder than this, whatever the loudness asks

# A-weighting: analogue poles in Hz; four below the band (high-pass) and two above it.
A_HIGH_PASS = (20.598997, 20.598997, 107.65265, 737.86223)
A_LOW_PASS = (12194.217, 12194.217)

# (item, MIDI number); the table above in code form.
NOTES = [
    ("noteG3", 55), ("noteA3", 57), ("noteB3", 59),
    ("noteC", 60), ("noteDb", 61), ("noteD", 62), ("noteEb", 63), ("noteE", 64),
    ("noteF", 65), ("noteGb", 66), ("noteG", 67), ("noteAb", 68), ("noteA", 69),
    ("noteBb", 70), ("noteB", 71),
    ("noteC2", 72), ("noteDb2", 73), ("noteD2", 74), ("noteEb2", 75), ("noteE2", 76),
    ("noteF2", 77),
]

# Modes of a struck marimba bar: (frequency ratio, relative amplitude, decay time constant
# in seconds at C4). The bar's overtones sit at about 3.93 and 9.2 times the fundamental; a
# soft mallet excites them weakly and they decay faster the higher they are.
PARTIALS = [
    (1.0, 1.00, 0.50),
    (3.93, 0.22, 0.11),
    (9.2, 0.06, 0.025),
]


def frequency(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def a_weighting_sections(rate):
    """First-order sections (b0, b1, a1), normalised to a0 = 1, and the overall gain that
    makes the response 0 dB at 1 kHz."""
    k = 2.0 * rate
    sections = []
    for hz, high in [(f, True) for f in A_HIGH_PASS] + [(f, False) for f in A_LOW_PASS]:
        a = k * math.tan(math.pi * hz / rate)  # pole pre-warped to its own frequency
        a0 = k + a
        if high:  # s / (s + a)
            sections.append((k / a0, -k / a0, -(k - a) / a0))
        else:     # a / (s + a)
            sections.append((a / a0, a / a0, -(k - a) / a0))
    z = complex(math.cos(2 * math.pi * 1000.0 / rate), -math.sin(2 * math.pi * 1000.0 / rate))
    h = 1.0
    for b0, b1, a1 in sections:
        h *= (b0 + b1 * z) / (1 + a1 * z)
    return sections, 1.0 / abs(h)


def loudness(x):
    """A-weighted RMS of the first LOUDNESS_WINDOW seconds of x (full scale = 1), in dB."""
    sections, gain = a_weighting_sections(RATE)
    y = list(x[:int(round(LOUDNESS_WINDOW * RATE))])
    for b0, b1, a1 in sections:
        px = py = 0.0
        for i, v in enumerate(y):
            py = b0 * v + b1 * px - a1 * py
            px = v
            y[i] = py
    y = np.array(y) * gain
    return 10 * math.log10(float(np.mean(y * y)))


def tone(freq):
    n = int(round(LENGTH * RATE))
    t = np.arange(n) / RATE
    # Higher notes die away a little sooner, as on a real bar.
    scale = (261.63 / freq) ** 0.35
    x = np.zeros(n)
    for ratio, amp, tau in PARTIALS:
        f = freq * ratio
        if f > RATE * 0.45:
            continue
        x += amp * np.sin(2 * np.pi * f * t) * np.exp(-t / (tau * scale))

    env = np.ones(n)
    a = int(round(ATTACK * RATE))
    env[:a] = 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    f = int(round(FADE * RATE))
    env[n - f:] = 0.5 + 0.5 * np.cos(np.pi * np.arange(1, f + 1) / f)
    x *= env
    x *= 10 ** ((LOUDNESS - loudness(x)) / 20)
    if np.max(np.abs(x)) > PEAK_LIMIT:
        sys.exit(f"{freq:.2f} Hz would peak above the limit at the set loudness")
    pcm = np.round(x * 32767).astype(np.int16)
    pcm[0] = 0
    pcm[-1] = 0
    return pcm


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.astype("<i2").tobytes())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Resources")
    os.makedirs(out, exist_ok=True)
    for name, midi in NOTES:
        path = os.path.join(out, name + ".wav")
        pcm = tone(frequency(midi))
        write_wav(path, pcm)
        peak = 20 * math.log10(np.max(np.abs(pcm.astype(float))) / 32768)
        print(f"{name:8s} {frequency(midi):7.2f} Hz  {loudness(pcm / 32768.0):6.2f} dB(A)"
              f"  peak {peak:5.2f} dBFS -> {os.path.normpath(path)}")


if __name__ == "__main__":
    main()

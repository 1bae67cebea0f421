#!/usr/bin/env python3
"""Generates the game's sound effects and music loop into resources/Sounds/.

Everything is synthesised from a fixed description and a fixed random seed, so running it again
gives the same files byte for byte. Effects are 22 050 Hz mono; the music loop is 11 025 Hz mono
(soft chords have nothing above 5 kHz worth keeping) to stay small for the web download.
Usage: tools/make-sounds.py [output folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
MUSIC_RATE = 11025


def write_wav(path, samples, rate):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.89 / peak)  # about -1 dBFS at most, never louder than written
    frames = b"".join(
        struct.pack("<h", int(max(-32767, min(32767, round(s * gain * 32767))))) for s in samples
    )
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def buffer(seconds, rate=RATE):
    return [0.0] * int(seconds * rate)


def add_tone(buf, start, freq, dur, amp, attack=0.002, decay=None, rate=RATE, partials=((1, 1),),
             wrap=False):
    """Adds a tone with an exponential decay (time constant `decay`, default dur / 4)."""
    decay = decay or dur / 4
    n0 = int(start * rate)
    n = int(dur * rate)
    for i in range(n):
        t = i / rate
        env = min(1.0, t / attack) * math.exp(-t / decay)
        # A short fade at the very end removes the click of a cut-off tail.
        env *= min(1.0, (n - i) / (0.004 * rate))
        v = sum(a * math.sin(2 * math.pi * freq * p * t) for p, a in partials)
        k = n0 + i
        if wrap:
            k %= len(buf)
        elif k >= len(buf):
            break
        buf[k] += amp * env * v


def add_noise(buf, start, dur, amp, decay, rng, lowpass=0.5, rate=RATE, attack=0.001):
    """Adds a decaying noise burst through a one-pole low-pass (`lowpass` in 0..1, 1 = none).

    A short attack ramp keeps the burst from starting with a step, which is heard as a click."""
    n0 = int(start * rate)
    y = 0.0
    for i in range(int(dur * rate)):
        t = i / rate
        y += lowpass * (rng.uniform(-1, 1) - y)
        if n0 + i < len(buf):
            buf[n0 + i] += amp * min(1.0, t / attack) * math.exp(-t / decay) * y


def button_click(rng):
    b = buffer(0.06)
    add_tone(b, 0, 1650, 0.05, 0.6, attack=0.0005, decay=0.008, partials=((1, 1), (2.1, 0.3)))
    add_noise(b, 0, 0.02, 0.35, 0.003, rng, lowpass=0.6)
    return b


def pin_click(rng):
    # Heard at every pin that reaches its line, often several in a second: a soft wooden tick
    # rather than a shrill one.
    b = buffer(0.05)
    add_tone(b, 0, 2500, 0.045, 0.5, attack=0.0008, decay=0.006, partials=((1, 1), (1.52, 0.3)))
    add_noise(b, 0, 0.012, 0.22, 0.002, rng, lowpass=0.45)
    return b


def lock_turn(rng):
    b = buffer(0.32)
    # The cylinder's thump: a low tone falling in pitch, then the latch's metallic snap.
    n = int(0.2 * RATE)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        b[i] += 0.8 * math.exp(-t / 0.04) * math.sin(phase)  # from a zero crossing: no step
        phase += 2 * math.pi * (150 - 220 * t) / RATE
    add_noise(b, 0, 0.05, 0.5, 0.01, rng, lowpass=0.35)
    add_tone(b, 0.11, 2300, 0.12, 0.35, attack=0.0005, decay=0.015,
             partials=((1, 1), (2.76, 0.5), (5.4, 0.25)))
    add_noise(b, 0.11, 0.03, 0.3, 0.004, rng, lowpass=0.8)
    return b


def door_open(rng):
    b = buffer(0.95)
    # Creak: stick-slip pulses whose rate rises and falls, each ringing a wooden resonance.
    t = 0.02
    while t < 0.7:
        rate = 55 + 70 * math.sin(math.pi * t / 0.7)
        amp = 0.25 * math.sin(math.pi * t / 0.7) + 0.05
        add_tone(b, t, 720 + 140 * math.sin(9 * t), 0.03, amp, attack=0.0005, decay=0.006,
                 partials=((1, 1), (1.9, 0.5), (3.1, 0.2)))
        t += 1.0 / rate
    # The swing: air moving, a slow swell of low-passed noise.
    y = 0.0
    for i in range(len(b)):
        tt = i / RATE
        y += 0.05 * (rng.uniform(-1, 1) - y)
        b[i] += 0.9 * math.sin(math.pi * min(1.0, tt / 0.9)) ** 2 * y
    return b


def coins(rng):
    b = buffer(0.75)
    for k, (start, f) in enumerate([(0.0, 2637), (0.07, 3136), (0.13, 2349), (0.2, 3520),
                                    (0.26, 2960), (0.34, 3951)]):
        add_tone(b, start, f * rng.uniform(0.99, 1.01), 0.4, 0.35 - 0.03 * k, attack=0.0005,
                 decay=0.07, partials=((1, 1), (2.0, 0.35), (2.76, 0.25), (5.4, 0.1)))
        add_noise(b, start, 0.01, 0.15, 0.002, rng, lowpass=0.95)
    return b


def success(rng):
    b = buffer(1.3)
    for start, f in [(0.0, 1046.5), (0.09, 1318.5), (0.18, 1568.0), (0.3, 2093.0)]:
        add_tone(b, start, f, 1.0, 0.3, attack=0.003, decay=0.3,
                 partials=((1, 1), (2.0, 0.2), (3.0, 0.08)))
    return b


def music(rng):
    """A 12 s loop: four warm chords of 3 s (80 beats a minute), a soft pad, a bass on beats 1
    and 3 and an eighth-note arpeggio. Rendered into a circular buffer, so the tails of the last
    chord ring into the start and the loop has no seam."""
    rate = MUSIC_RATE
    b = buffer(12.0, rate)

    def hz(midi):
        return 440.0 * 2 ** ((midi - 69) / 12)

    chords = [  # Fmaj7, Em7, Dm7, Cmaj7 (add9): a gentle falling line
        (41, [57, 60, 64, 65]),
        (40, [55, 59, 62, 64]),
        (38, [53, 57, 60, 62]),
        (36, [52, 55, 59, 62]),
    ]
    beat = 0.75
    for c, (bass, notes) in enumerate(chords):
        t0 = c * 3.0
        for n in notes:  # pad: two slightly detuned voices, slow attack
            for detune in (0.998, 1.002):
                add_tone(b, t0, hz(n) * detune, 3.6, 0.05, attack=0.6, decay=2.5, rate=rate,
                         partials=((1, 1), (2, 0.15)), wrap=True)
        for beat_i in (0, 2):
            add_tone(b, t0 + beat_i * beat, hz(bass), 1.4, 0.22, attack=0.01, decay=0.5,
                     rate=rate, partials=((1, 1), (2, 0.3), (3, 0.1)), wrap=True)
        pattern = [0, 1, 2, 3, 2, 1, 2, 3]
        for k, idx in enumerate(pattern):
            note = notes[idx] + 12
            amp = 0.09 if k % 2 == 0 else 0.06
            add_tone(b, t0 + k * beat / 2, hz(note), 1.2, amp, attack=0.004, decay=0.35,
                     rate=rate, partials=((1, 1), (2, 0.25), (3, 0.05)), wrap=True)
    return b, rate


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Sounds")
    os.makedirs(out, exist_ok=True)
    effects = [("button_click", button_click), ("pin_click", pin_click),
               ("lock_turn", lock_turn), ("door_open", door_open), ("coins", coins),
               ("success", success)]
    for name, make in effects:
        write_wav(os.path.join(out, name + ".wav"), make(random.Random(name)), RATE)
    samples, rate = music(random.Random("music"))
    write_wav(os.path.join(out, "music.wav"), samples, rate)


if __name__ == "__main__":
    main()

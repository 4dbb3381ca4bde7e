"""The asset maker's sound library: additive tones, a one-pole low-pass
filter, fades with normalisation, and a WAV writer. What the sounds are is in
tools/make-assets.py. Deterministic, like the drawing library.
"""

import math
import os
import struct
import wave

from assets.drawing import clamp

RATE = 22050


def silence(sec):
    return [0.0] * int(sec * RATE)


def add(buf, other, at=0.0):
    i0 = int(at * RATE)
    need = i0 + len(other)
    if need > len(buf):
        buf.extend([0.0] * (need - len(buf)))
    for i, v in enumerate(other):
        buf[i0 + i] += v
    return buf


def tone(freq, sec, partials, attack=0.004):
    """Additive tone; partials are (ratio, amplitude, decay per second)."""
    out = []
    n = int(sec * RATE)
    for i in range(n):
        t = i / float(RATE)
        v = 0.0
        for ratio, amp, decay in partials:
            v += amp * math.exp(-decay * t) * math.sin(2 * math.pi * freq * ratio * t)
        if t < attack:
            v *= t / attack
        if i > n - 180:              # short release so a cut never clicks
            v *= (n - i) / 180.0
        out.append(v)
    return out


def lowpass(buf, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for v in buf:
        y += a * (v - y)
        out.append(y)
    return out


def finish(buf, fade_in=0.003, fade_out=0.03, peak_db=-3.0):
    """Normalize and fade both ends so nothing clicks."""
    n = len(buf)
    fi, fo = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(fi):
        buf[i] *= math.sin(0.5 * math.pi * i / fi) ** 2
    for i in range(fo):
        buf[n - 1 - i] *= math.sin(0.5 * math.pi * i / fo) ** 2
    peak = max(abs(v) for v in buf) or 1.0
    gain = 10 ** (peak_db / 20.0) / peak
    return [v * gain for v in buf]


def write_wav(path, buf):
    """Mono 16-bit PCM at RATE, the samples clipped to -1..1."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b''.join(struct.pack('<h', int(round(clamp(v, -1, 1) * 32767))) for v in buf)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)

"""Shared by the host scripts: a report of named checks, and what they measure in a recording (WAV
reading, 16-bit or 32-bit float as jack_capture and Ardour write them; level; the pitch of the
loudest stretch). Plain numpy, no product code."""
import struct

import numpy as np


class Report:
    """Prints each check as it is made; the script's exit code says whether any failed."""

    def __init__(self):
        self.failures = []

    def check(self, condition, message):
        print(("ok    " if condition else "FAIL  ") + message, flush=True)
        if not condition:
            self.failures.append(message)
        return condition

    def exit_code(self):
        print(f"{len(self.failures)} failed" if self.failures else "all passed")
        return 1 if self.failures else 0


def read_wav(path):
    """(sample rate, samples as a frames x channels float array)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path} is not a WAV file")
    fmt, samples, at = None, None, 12
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if chunk == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif chunk == b"data":
            samples = body
        at += 8 + size + (size & 1)
    tag, channels, rate, _, _, bits = fmt
    if bits == 32 and tag in (3, 0xFFFE):
        audio = np.frombuffer(samples, dtype="<f4")
    elif bits == 16:
        audio = np.frombuffer(samples, dtype="<i2") / 32768.0
    else:
        raise ValueError(f"{path}: {bits}-bit format {tag} not read here")
    return rate, audio.reshape(-1, channels).astype(np.float64)


def rms(x):
    return float(np.sqrt(np.mean(np.square(x)))) if len(x) else 0.0


def pitch_of_loudest_stretch(x, rate, seconds=0.5):
    """The strongest frequency of the loudest stretch of a mono signal (a held note's fundamental)."""
    span = int(rate * seconds)
    starts = range(0, max(1, len(x) - span), max(1, rate // 10))
    start = max(starts, key=lambda s: np.mean(np.square(x[s:s + span])))
    piece = x[start:start + span]
    spectrum = np.abs(np.fft.rfft(piece * np.hanning(len(piece)), 8 * len(piece)))
    return float(np.fft.rfftfreq(8 * len(piece), 1.0 / rate)[np.argmax(spectrum)])


def energy_db(x):
    """The whole take's energy in dB: comparable between takes of the same note however they are
    aligned in time."""
    return 10.0 * np.log10(float(np.sum(np.square(x))) + 1e-20)


def spectral_centroid(x, rate):
    """The brightness of a whole take, in hertz."""
    spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x))))
    freqs = np.fft.rfftfreq(len(x), 1.0 / rate)
    return float(np.sum(freqs * spectrum) / (np.sum(spectrum) + 1e-20))


def render_preset_reference(render, preset, note_seconds, total_seconds, rate=48000, repeats=1, period=None, velocity=100,
                            sixteen_bits=False):
    """ostrel-render playing A4 on channel 1 with a factory preset: the take a host's recording of
    the same preset is compared with. Mono sum, as a frames array. With sixteen_bits, each channel is
    rounded to 16 bits first, as jack_capture records it: the rounding's noise floor lies under
    every bin of a spectrum, and a brightness weighted by magnitude counts it."""
    import os
    import subprocess
    import tempfile

    def vlq(value):
        out = [value & 0x7F]
        value >>= 7
        while value:
            out.insert(0, 0x80 | (value & 0x7F))
            value >>= 7
        return bytes(out)

    ticks = 480   # per quarter note at 120 bpm: 960 ticks a second
    events, now = b"", 0
    period = period or total_seconds
    for k in range(repeats):
        for at, message in ((k * period, bytes([0x90, 0x45, velocity])), (k * period + note_seconds, b"\x80\x45\x00")):
            tick = int(round(at * 960))
            events += vlq(tick - now) + message
            now = tick
    end = int(round(total_seconds * 960))
    events += vlq(max(0, end - now)) + b"\xff\x2f\x00"
    smf = (b"MThd" + (6).to_bytes(4, "big") + (0).to_bytes(2, "big") + (1).to_bytes(2, "big") + ticks.to_bytes(2, "big")
           + b"MTrk" + len(events).to_bytes(4, "big") + events)
    with tempfile.TemporaryDirectory() as tmp:
        midi, out = os.path.join(tmp, "a4.mid"), os.path.join(tmp, "a4.wav")
        with open(midi, "wb") as f:
            f.write(smf)
        subprocess.run([render, midi, "-o", out, "--preset", preset, "--bits", "32f", "--rate", str(rate),
                        "--tail", "0", "--quiet"], check=True, capture_output=True, timeout=120)
        _, audio = read_wav(out)
    if sixteen_bits:
        audio = np.clip(np.round(audio * 32768.0), -32768, 32767) / 32768.0
    return audio.sum(axis=1)


def held_part(x, rate, seconds):
    """The stretch of a take from its note's onset (the first sample above -80 dBFS) on, so that
    takes started at different times compare."""
    above = np.nonzero(np.abs(x) > 1e-4)[0]
    start = int(above[0]) if len(above) else 0
    return x[start:start + int(rate * seconds)]


def first_whole_note(x, rate, seconds, quiet=0.25):
    """The first note of a take that starts after at least `quiet` seconds of silence (below
    -80 dBFS), for `seconds` from its onset: a recording that began in the middle of a note skips
    it. An empty array when there is none."""
    loud = np.abs(x) > 1e-4
    gap = int(rate * quiet)
    run = 0
    for i, sounding in enumerate(loud):
        if sounding and run >= gap:
            return x[i:i + int(rate * seconds)]
        run = 0 if sounding else run + 1
    return x[:0]

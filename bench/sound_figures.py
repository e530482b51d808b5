#!/usr/bin/python3
"""Figures of what a listener hears, measured on audio rendered by ostrel-render (any build of it):

  release: for notes released at different points of their envelope, the level just after the
           note-off relative to just before (1 = no step, 0 = a click) and the time from the
           note-off to silence, beside the release setting;
  high notes: for saw notes at or above 10240 Hz, the loudest of harmonics 2 to 8 where they land
           after folding, relative to the fundamental, on a fresh voice and on a voice that last
           played note 127.

Usage: sound_figures.py OSTREL_RENDER WAVEFORM_FOLDER
"""
import os
import subprocess
import sys
import tempfile
import wave

import mido
import numpy as np

RATE = 48000


def write_midi(path, notes):
    """notes: (start_seconds, length_seconds, key) on member channel 2, velocity 127."""
    events = []
    for start, length, key in notes:
        events.append((start, mido.Message("note_on", channel=1, note=key, velocity=127)))
        events.append((start + length, mido.Message("note_off", channel=1, note=key, velocity=64)))
    mid = mido.MidiFile(type=0, ticks_per_beat=960)   # 120 bpm: 1920 ticks a second
    track = mido.MidiTrack()
    mid.tracks.append(track)
    now = 0
    for seconds, message in sorted(events, key=lambda e: e[0]):
        tick = int(round(seconds * 1920))
        track.append(message.copy(time=tick - now))
        now = tick
    mid.save(path)


def render(render_tool, waves, notes, settings, tail):
    with tempfile.TemporaryDirectory() as folder:
        midi, out = os.path.join(folder, "in.mid"), os.path.join(folder, "out.wav")
        write_midi(midi, notes)
        command = [render_tool, midi, "-o", out, "--rate", str(RATE), "--block", "64", "--tail", str(tail),
                   "--bits", "24", "--waves", waves, "-q"]
        for key, value in settings.items():
            command += ["--set", f"{key}={value}"]
        subprocess.run(command, check=True, capture_output=True)
        with wave.open(out, "rb") as w:
            raw, channels = w.readframes(w.getnframes()), w.getnchannels()
        b = np.frombuffer(raw, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
        ints = b[:, 0] | (b[:, 1] << 8) | (b[:, 2] << 16)
        ints = np.where(ints >= 1 << 23, ints - (1 << 24), ints)
        return (ints / float(1 << 23)).reshape(-1, channels)[:, 0]


def release_figures(render_tool, waves):
    cases = [
        ("pluck released while it decays", dict(ENV1ATTACK=0.002, ENV1DECAY=1.0, ENV1SUSTAIN=0.0, ENV1RELEASE=0.3), 0.1),
        ("released early in a long decay", dict(ENV1ATTACK=0.002, ENV1DECAY=1.0, ENV1SUSTAIN=0.1, ENV1RELEASE=0.5), 0.05),
        ("released half-way up the attack", dict(ENV1ATTACK=1.0, ENV1DECAY=0.1, ENV1SUSTAIN=1.0, ENV1RELEASE=0.4), 0.5),
        ("released from the sustain level", dict(ENV1ATTACK=0.01, ENV1DECAY=0.1, ENV1SUSTAIN=0.6, ENV1RELEASE=0.4), 0.5),
    ]
    start, window = 0.5, 240
    print("release: case, level after/before note-off, note-off to silence (setting)")
    for name, settings, held in cases:
        settings = dict(settings, OSC1TYPE="Sine")
        audio = render(render_tool, waves, [(start, held, 81)], settings, 6.0)
        off = int(round((start + held) * RATE))
        before = np.max(np.abs(audio[off - window:off]))
        after = np.max(np.abs(audio[off:off + window]))
        sounding = np.nonzero(np.abs(audio[off:]) > 1e-6)[0]
        release = (sounding[-1] if len(sounding) else 0) / RATE
        print(f"  {name}: {after / before:.3f}, {release:.3f} s ({settings['ENV1RELEASE']} s)")


def folded_harmonics_db(audio, begin, key):
    span = audio[begin:begin + 4800] * np.hanning(4800)
    t = np.arange(4800) / RATE
    fundamental = 440.0 * 2 ** ((key - 69) / 12)

    def level(hertz):
        return abs(np.sum(span * np.exp(-2j * np.pi * hertz * t)))

    folded = [(k * fundamental) % RATE for k in range(2, 9)]
    folded = [RATE - f if f > RATE / 2 else f for f in folded]
    return 20 * np.log10(max(level(f) for f in folded) / level(fundamental))


def high_note_figures(render_tool, waves):
    print("high notes: key, strongest folded harmonic on a fresh voice / after note 127 (dB)")
    for key in (124, 125, 127):
        notes = [(0.5, 0.5, key), (1.5, 0.5, 127), (2.5, 0.5, key)]
        audio = render(render_tool, waves, notes, dict(OSC1TYPE="Saw"), 0.5)
        fresh = folded_harmonics_db(audio, int(0.52 * RATE), key)
        after = folded_harmonics_db(audio, int(2.52 * RATE), key)
        print(f"  {key} ({440.0 * 2 ** ((key - 69) / 12):.0f} Hz): {fresh:.1f} / {after:.1f}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    release_figures(sys.argv[1], sys.argv[2])
    high_note_figures(sys.argv[1], sys.argv[2])

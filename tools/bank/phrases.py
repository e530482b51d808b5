"""The fixed test phrases every factory preset is played and measured with, written as MIDI files.

Every note goes on a member channel of its own (2 to 16), as an MPE controller sends it, so the
same files also play the presets as a plain keyboard would: without pressure, slide or bend
messages a note is heard at its strike velocity. Only the standard library is used.
"""
import struct

TICKS_PER_BEAT = 480           # at 120 beats a minute, 960 ticks a second
TICKS_PER_SECOND = 960


def _var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def write_midi(path, events):
    """events: (seconds, bytes of one MIDI message) in any order; written as a format 0 file."""
    track = bytearray()
    # 120 bpm: 500 000 microseconds a beat.
    track += b"\x00\xFF\x51\x03" + (500000).to_bytes(3, "big")
    now = 0
    for seconds, message in sorted(events, key=lambda e: (round(e[0] * TICKS_PER_SECOND), e[1][0] & 0xF0 == 0x90)):
        tick = round(seconds * TICKS_PER_SECOND)
        track += _var_len(tick - now) + bytes(message)
        now = tick
    track += b"\x00\xFF\x2F\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + bytes(track))


def note(channel, key, velocity, start, length):
    """A note on member channel `channel` (1-based)."""
    c = channel - 1
    return [(start, [0x90 | c, key, velocity]), (start + length, [0x80 | c, key, 64])]


def pressure(channel, value, at):
    return (at, [0xD0 | (channel - 1), max(0, min(127, round(value * 127)))])


def timbre(channel, value, at):
    return (at, [0xB0 | (channel - 1), 74, max(0, min(127, round(value * 127)))])


CHORD = [48, 55, 60, 64]   # C3 G3 C4 E4
CHORD_SECONDS = 2.0
MELODY = [(60, 40), (64, 70), (67, 100), (72, 127), (76, 90), (79, 60), (84, 110), (72, 80)]
MELODY_START = 2.5
MELODY_STEP = 0.3
PHRASE_SECONDS = MELODY_START + len(MELODY) * MELODY_STEP   # where the last note ends


def plain_phrase():
    """A four-note chord held 2 s, then a melody across two octaves: velocities from 40 to 127."""
    events = []
    for i, (key, velocity) in enumerate(zip(CHORD, [112, 96, 127, 88])):
        events += note(2 + i, key, velocity, 0.0, CHORD_SECONDS)
    for i, (key, velocity) in enumerate(MELODY):
        events += note(2 + i % 8, key, velocity, MELODY_START + i * MELODY_STEP, MELODY_STEP * 0.9)
    return events


def loudest_chord():
    """Eight notes at velocity 127 at once, held 2 s: the peak a preset reaches when played hard."""
    events = []
    for i, key in enumerate([36, 43, 48, 52, 55, 60, 64, 67]):
        events += note(2 + i, key, 127, 0.0, 2.0)
    return events


def held_chord(pressure_value=None, timbre_value=None):
    """The chord held 2 s at velocity 100, with a steady pressure or timbre from its first moment."""
    events = []
    for i, key in enumerate(CHORD):
        channel = 2 + i
        # Timbre comes before the note, as controllers send it, so the note starts where it is.
        if timbre_value is not None:
            events.append(timbre(channel, timbre_value, 0.0))
        events += note(channel, key, 100, 0.0, CHORD_SECONDS)
        if pressure_value is not None:
            events.append(pressure(channel, pressure_value, 0.001))
    return events


def expressive_sweep():
    """One note held 4 s: pressure rises from 0.2 to 0.9 over 2 s, then timbre from 0 to 1."""
    events = note(2, 60, 100, 0.0, 4.0)
    events.append(timbre(2, 0.0, 0.0))
    for k in range(41):
        events.append(pressure(2, 0.2 + 0.7 * k / 40, 0.001 + 2.0 * k / 40))
    for k in range(41):
        events.append(timbre(2, k / 40, 2.0 + 2.0 * k / 40))
    return events


if __name__ == "__main__":
    # Writes the phrases the suite's bank test plays: phrase.mid and loudest.mid into the folder given.
    import os
    import sys
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    write_midi(os.path.join(folder, "phrase.mid"), plain_phrase())
    write_midi(os.path.join(folder, "loudest.mid"), loudest_chord())

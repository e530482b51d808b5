#!/usr/bin/python3
"""End-to-end tests of ostrel-render: MIDI files written with mido (not JUCE), audio checked with
numpy by its pitch, level and length. Run by CTest with OSTREL_RENDER and OSTREL_WAVES set."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest
import wave

import mido
import numpy as np

RENDER = os.environ["OSTREL_RENDER"]
WAVES = os.environ["OSTREL_WAVES"]
NOSPACE_SHIM = os.environ.get("OSTREL_NOSPACE_SHIM", "")
RATE = 48000


def write_midi(path, events, ticks_per_beat=480):
    """events: (time_in_beats, mido.Message) pairs, any order."""
    mid = mido.MidiFile(type=1, ticks_per_beat=ticks_per_beat)
    track = mido.MidiTrack()
    mid.tracks.append(track)
    now = 0
    for beat, message in sorted(events, key=lambda e: e[0]):
        tick = int(round(beat * ticks_per_beat))
        track.append(message.copy(time=tick - now))
        now = tick
    mid.save(path)


def variable_length(value):
    out = [value & 0x7f]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7f))
        value >>= 7
    return bytes(out)


def smf(division, *tracks, fmt=1):
    """A Standard MIDI File built byte by byte, for what mido will not write. Each track is a list
    of (delta ticks, event bytes); an end-of-track event is added."""
    data = b"MThd" + (6).to_bytes(4, "big") + fmt.to_bytes(2, "big") + len(tracks).to_bytes(2, "big") + bytes(division)
    for events in tracks:
        body = b"".join(variable_length(delta) + event for delta, event in events) + b"\x00\xff\x2f\x00"
        data += b"MTrk" + len(body).to_bytes(4, "big") + body
    return data


def write_cycle(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(48000)
        w.writeframes((np.asarray(samples) * 30000).astype("<i2").tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        channels, width, frames = w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(frames)
        rate = w.getframerate()
    if width == 3:
        b = np.frombuffer(raw, dtype=np.uint8).reshape(-1, 3)
        ints = (b[:, 0].astype(np.int32) | (b[:, 1].astype(np.int32) << 8) | (b[:, 2].astype(np.int32) << 16))
        ints = np.where(ints >= 1 << 23, ints - (1 << 24), ints)
        data = ints / float(1 << 23)
    else:
        data = np.frombuffer(raw, dtype=np.int16) / 32768.0
    return data.reshape(-1, channels).T, rate, width


def peak_frequencies(signal, rate, count):
    window = np.hanning(len(signal))
    spectrum = np.abs(np.fft.rfft(signal * window))
    freqs = np.fft.rfftfreq(len(signal), 1.0 / rate)
    found = []
    for index in np.argsort(spectrum)[::-1]:
        if all(abs(freqs[index] - f) > 20 for f in found):
            found.append(freqs[index])
        if len(found) == count:
            break
    return sorted(found)


class RenderCase(unittest.TestCase):
    """A folder of its own for each test, and the renderer run on the factory waves."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def render(self, midi, out, *options, expect_ok=True):
        result = subprocess.run([RENDER, midi, "-o", out, "--waves", WAVES, "--quiet", *options],
                                capture_output=True, text=True, timeout=120)
        if expect_ok:
            self.assertEqual(result.returncode, 0, result.stderr)
        return result


class RenderTest(RenderCase):
    def test_single_note_pitch_level_and_length(self):
        midi = self.path("a4.mid")
        write_midi(midi, [(0, mido.Message("note_on", channel=1, note=69, velocity=127)),
                          (2, mido.Message("note_off", channel=1, note=69))])   # 1 s at 120 bpm
        out = self.path("a4.wav")
        result = self.render(midi, out, "--set", "OSC1TYPE=Sine")
        self.assertIn("real time", result.stdout)

        audio, rate, width = read_wav(out)
        self.assertEqual((rate, width, audio.shape[0]), (RATE, 3, 2))
        # One second of note plus the 0.1 s release, stopped once every voice is idle.
        self.assertGreater(audio.shape[1], RATE * 1.09)
        self.assertLess(audio.shape[1], RATE * 1.25)
        held = audio[0, RATE // 10: RATE * 9 // 10]
        self.assertAlmostEqual(peak_frequencies(held, rate, 1)[0], 440.0, delta=2.0)
        # Full velocity gives a level of 0.075; the factory sine peaks at 0.9.
        self.assertAlmostEqual(float(np.max(np.abs(held))), 0.9 * 0.075, delta=0.002)
        self.assertTrue(np.array_equal(audio[0], audio[1]))
        self.assertLess(float(np.max(np.abs(audio[0, -200:]))), 1e-4)

    def test_mpe_member_channels_bend_their_own_notes(self):
        midi = self.path("mpe.mid")
        # Member channels 2 and 3 (mido counts from 0); the per-note bend range is 48 semitones.
        write_midi(midi, [(0, mido.Message("note_on", channel=1, note=60, velocity=100)),
                          (0, mido.Message("note_on", channel=2, note=60, velocity=100)),
                          (0.5, mido.Message("pitchwheel", channel=1, pitch=2048)),     # +12
                          (0.5, mido.Message("pitchwheel", channel=2, pitch=-2048)),    # -12
                          (4, mido.Message("note_off", channel=1, note=60)),
                          (4, mido.Message("note_off", channel=2, note=60))])
        out = self.path("mpe.wav")
        self.render(midi, out, "--set", "OSC1TYPE=Sine")
        audio, rate, _ = read_wav(out)
        found = peak_frequencies(audio[0, RATE // 2: RATE * 2], rate, 2)
        self.assertAlmostEqual(found[0], 130.81, delta=2.0)
        self.assertAlmostEqual(found[1], 523.25, delta=2.0)

    def test_state_round_trips_through_the_tool(self):
        midi = self.path("short.mid")
        write_midi(midi, [(0, mido.Message("note_on", channel=1, note=50)), (0.5, mido.Message("note_off", channel=1, note=50))])
        first, second = self.path("first.state"), self.path("second.state")
        self.render(midi, self.path("1.wav"), "--set", "ENV1ATTACK=0.5", "--set", "FILTER1CUTOFF=800",
                    "--set", "OSC2BYPASS=on", "--save-state", first)
        self.render(midi, self.path("2.wav"), "--state", first, "--save-state", second)
        with open(first, "rb") as a, open(second, "rb") as b:
            saved, again = a.read(), b.read()
        self.assertEqual(saved, again)
        self.assertEqual(saved[:4], bytes([0x56, 0x43, 0x32, 0x21]))
        self.assertIn(b'id="FILTER1CUTOFF" value="800.0"', saved)

    def test_saved_state_holds_the_routes_and_the_custom_cycle(self):
        midi = self.path("held.mid")
        write_midi(midi, [(0, mido.Message("note_on", channel=1, note=57)), (1, mido.Message("note_off", channel=1, note=57))])
        cycle = self.path("tri.wav")
        with wave.open(cycle, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(48000)
            tri = 1.0 - 2.0 * np.abs(np.arange(1024) / 512.0 - 1.0)
            w.writeframes((tri * 30000).astype("<i2").tobytes())
        state = self.path("routed.state")
        first, second = self.path("routed.wav"), self.path("restored.wav")
        self.render(midi, first, "--set", "OSC1TYPE=Custom", "--mod", "LFO1:FILTER1CUTOFF=0.5",
                    "--mod", "MPE Slider:OSC1SEMI=-0.25", "--custom", cycle, "--save-state", state)
        with open(state, "rb") as f:
            saved = f.read()
        self.assertIn(b'<ROUTE source="LFO1" target="FILTER1CUTOFF" amount="0.5"/>', saved)
        self.assertIn(b'<ROUTE source="MPE Slider" target="OSC1SEMI" amount="-0.25"/>', saved)
        self.assertIn(b'<CUSTOMCYCLE samples="', saved)

        # The state alone plays the same sound: routes and the custom cycle included.
        self.render(midi, second, "--state", state)
        a, _, _ = read_wav(first)
        b, _, _ = read_wav(second)
        self.assertGreater(float(np.max(np.abs(a))), 0.01)
        self.assertTrue(np.array_equal(a, b))

    def test_formats_and_mono(self):
        midi = self.path("n.mid")
        write_midi(midi, [(0, mido.Message("note_on", channel=1, note=57)), (1, mido.Message("note_off", channel=1, note=57))])
        out = self.path("mono16.wav")
        self.render(midi, out, "--mono", "--bits", "16", "--rate", "44100", "--tail", "0.25")
        audio, rate, width = read_wav(out)
        self.assertEqual((rate, width, audio.shape[0]), (44100, 2, 1))
        self.assertEqual(audio.shape[1], int(44100 * 0.75))   # 0.5 s of notes and the fixed tail

    def test_bad_input_gives_one_line_and_no_output(self):
        good = self.path("good.mid")
        write_midi(good, [(0, mido.Message("note_on", channel=1, note=60)), (1, mido.Message("note_off", channel=1, note=60))])
        not_midi = self.path("notes.txt")
        with open(not_midi, "w") as f:
            f.write("this is not a MIDI file")
        foreign_state = self.path("foreign.state")
        with open(foreign_state, "wb") as f:
            f.write(b"VC2!" + (30).to_bytes(4, "little") + b"<OtherSynth a=\"1\"/>".ljust(30) + b"\0")

        cases = [
            ("missing input", [self.path("missing.mid")], "no such file"),
            ("not MIDI", [not_midi], "not a Standard MIDI File"),
            ("unknown parameter", [good, "--set", "NOPE=1"], "unknown parameter ID NOPE"),
            ("out of range", [good, "--set", "FILTER1CUTOFF=50000"], "out of range"),
            ("just below a range", [good, "--set", "ENV1ATTACK=0.00099"], "out of range (0.001 to 2)"),
            ("just above a printed end", [good, "--set", "LFO1PHASE=6.2832"], "out of range (0 to 6.28319)"),
            ("not a number", [good, "--set", "ENV1ATTACK=soon"], "not a number"),
            ("unknown source", [good, "--mod", "LFO9:OSC1PAN=0.5"], "unknown modulation source"),
            ("not a target", [good, "--mod", "lfo1:OSC1TYPE=0.5"], "not a modulation target"),
            ("amount out of range", [good, "--mod", "LFO1:OSC1PAN=1.5"], "from -1 to 1"),
            ("foreign state", [good, "--state", foreign_state], "would ignore it"),
            ("missing custom", [good, "--custom", self.path("none.wav")], "cannot read a cycle"),
            ("unwritable output", [good, "-o", "/nonexistent-folder/out.wav"], "does not exist"),
        ]
        for name, args, message in cases:
            with self.subTest(name):
                out = self.path(name.replace(" ", "_") + ".wav")
                command = [RENDER, *args, "--waves", WAVES, "--quiet"]
                if "-o" not in args:
                    command += ["-o", out]
                result = subprocess.run(command, capture_output=True, text=True, timeout=60)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
                self.assertFalse(os.path.exists(out))
                self.assertEqual([f for f in os.listdir(self.dir.name) if f.endswith(".wav")], [])

    def test_parameter_list_names_every_parameter_with_its_range(self):
        result = subprocess.run([RENDER, "--list-parameters", "--waves", WAVES], capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = [line.split("\t") for line in result.stdout.splitlines()]
        self.assertEqual(len(rows), 81)
        by_id = {row[0]: row for row in rows}
        self.assertEqual(len(by_id), 81)
        self.assertEqual(by_id["FILTER1CUTOFF"][1], "Filter 1 Cutoff")
        for row in rows:
            low, high, default = map(float, row[2:5])
            self.assertTrue(low <= default <= high, row)
        # The wave types follow the folder: one choice per wave, and "Custom".
        waves = sum(1 for root, _, files in os.walk(WAVES) for f in files if f.endswith(".wav"))
        self.assertEqual(float(by_id["OSC1TYPE"][3]), waves)

        missing = subprocess.run([RENDER, "--list-parameters", "--waves", self.path("none")], capture_output=True, text=True, timeout=60)
        self.assertEqual(missing.returncode, 1)
        self.assertIn("does not exist", missing.stderr)

    def test_every_value_the_parameter_list_prints_can_be_set(self):
        listed = subprocess.run([RENDER, "--list-parameters", "--waves", WAVES], capture_output=True, text=True, timeout=60)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        rows = [line.split("\t") for line in listed.stdout.splitlines()]
        midi = self.path("short.mid")
        write_midi(midi, [(0, mido.Message("note_on", channel=1, note=60)), (0.25, mido.Message("note_off", channel=1, note=60))])

        # Every parameter at once at its lowest, highest and default value, exactly as printed.
        for column, name in ((2, "lowest"), (3, "highest"), (4, "default")):
            with self.subTest(name):
                state = self.path(name + ".state")
                settings = [arg for row in rows for arg in ("--set", f"{row[0]}={row[column]}")]
                self.render(midi, self.path(name + ".wav"), "--tail", "0.05", "--save-state", state, *settings)
                with open(state, "rb") as f:
                    saved = dict(re.findall(r'id="(\w+)" value="([^"]+)"', f.read().decode("utf-8", "replace")))
                # Parameters keep their values on a grid of steps of 0.001 or coarser, whose ends lie on
                # it; 2 pi does not, and the phases keep 6.283 for it.
                for row in rows:
                    expected = float(row[column])
                    self.assertAlmostEqual(float(saved[row[0]]), expected, delta=0.0005 + 1e-6 * abs(expected), msg=row[0])

    def test_help_explains_with_examples(self):
        result = subprocess.run([RENDER, "--help"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        for word in ("--set", "--mod", "--waves", "--custom", "--bits", "--save-state", "Examples"):
            self.assertIn(word, result.stdout)


class HostileInputTest(RenderCase):
    """Hostile or unlucky inputs: nothing the user had is lost, nothing hangs, and a failure is
    never reported as success."""

    def setUp(self):
        super().setUp()
        self.midi = self.path("tune.mid")
        write_midi(self.midi, [(0, mido.Message("note_on", channel=1, note=60)), (1, mido.Message("note_off", channel=1, note=60))])

    def snapshot(self):
        """Every file of the test folder and its bytes (folders as None)."""
        found = {}
        for root, dirs, files in os.walk(self.dir.name):
            for name in dirs:
                found[os.path.join(root, name)] = None
            for name in files:
                path = os.path.join(root, name)
                if os.path.isfile(path):
                    with open(path, "rb") as f:
                        found[path] = f.read()
                else:
                    found[path] = "not a regular file"
        return found

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def test_outputs_that_would_lose_a_file_are_refused_before_rendering(self):
        old_wav = self.write("old.wav", b"the user's earlier render")
        state = self.path("s.state")
        self.render(self.midi, self.path("for-state.wav"), "--save-state", state)
        os.remove(self.path("for-state.wav"))
        os.mkdir(self.path("folder"))
        os.mkdir(self.path("empty"))
        os.symlink(self.midi, self.path("link-to-tune.mid"))
        os.mkfifo(self.path("pipe.wav"))
        cases = [
            ("--save-state names a folder", ["-o", old_wav, "--save-state", self.path("folder")], "--save-state names a folder"),
            ("-o names an empty folder", ["-o", self.path("empty")], "-o names a folder"),
            ("-o and --save-state the same", ["-o", old_wav, "--save-state", old_wav], "name the same file"),
            ("-o names the MIDI file", ["-o", self.midi], "-o names the MIDI file"),
            ("-o names the MIDI file by a link", ["-o", self.path("link-to-tune.mid")], "-o names the MIDI file"),
            ("-o names the --state file", ["-o", state, "--state", state], "-o names --state"),
            ("--save-state names the MIDI file", ["-o", old_wav, "--save-state", self.midi], "--save-state names the MIDI file"),
            ("-o names a FIFO", ["-o", self.path("pipe.wav")], "not a regular file"),
        ]
        before = self.snapshot()
        for name, args, message in cases:
            with self.subTest(name):
                result = subprocess.run([RENDER, self.midi, *args, "--waves", WAVES, "--quiet"],
                                        capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
                self.assertEqual(self.snapshot(), before)

    @unittest.skipUnless(NOSPACE_SHIM, "needs the full-disk shim (not built under sanitizers)")
    def test_a_full_disk_fails_and_leaves_the_old_files(self):
        old_wav = self.write("song.wav", b"the user's earlier render")
        old_state = self.write("song.state", b"the user's earlier state")
        for full in ("song.wav", "song.state"):
            with self.subTest(full_disk_for=full):
                before = self.snapshot()
                result = subprocess.run([RENDER, self.midi, "-o", old_wav, "--save-state", old_state, "--waves", WAVES, "--quiet"],
                                        capture_output=True, text=True, timeout=60,
                                        env={**os.environ, "LD_PRELOAD": NOSPACE_SHIM, "OSTREL_NOSPACE_MATCH": full})
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("cannot write " + self.path(full) + ": No space left on device", result.stderr)
                self.assertEqual(self.snapshot(), before)

    def test_an_interrupted_render_leaves_no_temporary_file(self):
        old_wav = self.write("long.wav", b"the user's earlier render")
        for stop in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=stop.name):
                before = self.snapshot()
                process = subprocess.Popen([RENDER, self.midi, "-o", old_wav, "--tail", "600", "--waves", WAVES, "--quiet"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    # Wait until a new file (the hidden temporary) holds audio, then stop the render.
                    for _ in range(600):
                        partial = [f for f in os.listdir(self.dir.name) if self.path(f) not in before]
                        if partial and os.path.getsize(self.path(partial[0])) > 1 << 20:
                            break
                        time.sleep(0.05)
                    self.assertTrue(partial, "no temporary file appeared")
                    process.send_signal(stop)
                    self.assertEqual(process.wait(timeout=30), -stop)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                self.assertEqual(self.snapshot(), before)

    def test_hostile_midi_files(self):
        note = [(0, b"\x90\x3c\x64"), (480, b"\x80\x3c\x00")]          # half a second at 120 bpm
        cases = [
            # name, file bytes, error (None: renders), frames expected with --tail 0
            ("time division 0", smf((0, 0), note), "invalid MIDI time division", None),
            ("SMPTE with 0 ticks per frame", smf((0xe7, 0), note), "invalid MIDI time division", None),
            ("SMPTE 25 fps, 40 ticks per frame", smf((0xe7, 40), [(0, b"\x90\x3c\x64"), (500, b"\x80\x3c\x00")]), None, RATE // 2),
            ("sysex in an F0 packet and an F7 continuation",
             smf((1, 0xe0), [(0, b"\x90\x3c\x64"), (0, b"\xf0\x03\x43\x12\x00"), (0, b"\xf7\x02\x34\xf7"), (480, b"\x80\x3c\x00")]),
             None, RATE // 2),
            # A tick apart, each a microsecond a quarter: a quarter of a millisecond, then 120 bpm again.
            ("120000 tempo changes", smf((1, 0xe0), [(1, b"\xff\x51\x03\x00\x00\x01")] * 120000
                                     + [(0, b"\xff\x51\x03\x07\xa1\x20")] + note),
             None, int(np.ceil((0.5 / 480 + 119999e-6 / 480 + 0.5) * RATE))),
            ("an event beyond a day", smf((0, 1), [(0, b"\xff\x51\x03\xff\xff\xff"), (0x0fffffff, b"\x90\x3c\x64")]),
             "lies beyond 24 hours", None),
        ]
        for name, data, error, frames in cases:
            with self.subTest(name):
                midi = self.write("case.mid", data)
                out = self.path("case.wav")
                result = self.render(midi, out, "--tail", "0", expect_ok=error is None)
                if error is None:
                    audio, _, _ = read_wav(out)
                    self.assertEqual(audio.shape[1], frames)
                    os.remove(out)
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(error, result.stderr)
                    self.assertFalse(os.path.exists(out))

    def test_devices_and_inputs_too_large_are_refused(self):
        """Devices are refused outright; a file or a pipe is read no further than its input's limit,
        so a pipe that never ends fails at once."""
        huge = self.write("huge.state", b"VC2!" + (3 << 20).to_bytes(4, "little") + b"<Parameters" + b" " * (3 << 20) + b"/>\0")
        cases = [
            ("MIDI file is /dev/zero", '/dev/zero', "not a regular file or a pipe"),
            ("state is /dev/zero", '"$MIDI" --state /dev/zero', "not a regular file or a pipe"),
            ("custom cycle is /dev/zero", '"$MIDI" --custom /dev/zero', "not a regular file or a pipe"),
            ("MIDI file is a folder", '"$DIR"', "a folder, not a file"),
            ("state far larger than any real one", f'"$MIDI" --state "{huge}"', "larger than 2.0 MB"),
            ("endless pipe as the MIDI file", '<(cat /dev/zero)', "larger than 200.0 MB"),
            ("endless pipe as the state", '"$MIDI" --state <(cat /dev/zero)', "larger than 2.0 MB"),
            ("endless pipe as the custom cycle", '"$MIDI" --custom <(cat /dev/zero)', "larger than 64.0 MB"),
        ]
        for name, args, message in cases:
            with self.subTest(name):
                out = self.path("out.wav")
                result = subprocess.run(["bash", "-c", f'"$RENDER" {args} -o "$OUT" --waves "$WAVES" --quiet'],
                                        capture_output=True, text=True, timeout=120,
                                        env={**os.environ, "RENDER": RENDER, "WAVES": WAVES, "MIDI": self.midi,
                                             "DIR": self.dir.name, "OUT": out})
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
                self.assertFalse(os.path.exists(out))

    def test_wave_folder_oddities(self):
        """A FIFO among the waves is skipped; a folder that cannot be read is an error; a wave file
        named Custom does not take the name of the drawn cycle."""
        sine = np.sin(2 * np.pi * np.arange(2048) / 2048)
        tri = 1.0 - 2.0 * np.abs(np.arange(1024) / 512.0 - 1.0)
        cycle = self.path("drawn.wav")
        write_cycle(cycle, tri)
        plain, named = self.path("plain"), self.path("named")
        for folder, names in ((plain, ["Sine"]), (named, ["Sine", "Custom"])):
            os.makedirs(os.path.join(folder, "Set"))
            for name in names:
                write_cycle(os.path.join(folder, "Set", name + ".wav"), sine)
        os.mkfifo(os.path.join(plain, "Set", "Stuck.wav"))

        listed = subprocess.run([RENDER, "--list-parameters", "--waves", plain], capture_output=True, text=True, timeout=60)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertIn("OSC1TYPE\tOscillator 1 Type\t0\t1\t", listed.stdout)   # Sine and Custom only

        outputs = {}
        for folder in (plain, named):
            out = self.path(os.path.basename(folder) + ".wav")
            self.render(self.midi, out, "--waves", folder, "--custom", cycle, "--set", "OSC1TYPE=Custom", "--tail", "0")
            outputs[folder] = read_wav(out)[0]
        self.assertGreater(float(np.max(np.abs(outputs[plain]))), 0.01)
        self.assertTrue(np.array_equal(outputs[plain], outputs[named]))

        locked = self.path("locked")
        shutil.copytree(plain, locked, ignore=shutil.ignore_patterns("Stuck.wav"))
        os.chmod(locked, 0)
        os.chmod(self.dir.name, 0o777)
        os.chmod(self.midi, 0o644)
        # root reads any folder; the render runs as nobody then, as a user would meet the fault.
        as_user = (lambda: os.setuid(65534)) if os.geteuid() == 0 else None
        out = self.path("locked.wav")
        result = subprocess.run([RENDER, self.midi, "-o", out, "--waves", locked, "--quiet"],
                                capture_output=True, text=True, timeout=60, preexec_fn=as_user)
        os.chmod(locked, 0o755)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("waveform folder " + locked + " cannot be read", result.stderr)
        self.assertFalse(os.path.exists(out))

    def test_a_restored_state_saves_only_what_the_format_defines(self):
        clean = self.path("clean.state")
        self.render(self.midi, self.path("a.wav"), "--set", "FILTER1CUTOFF=800", "--mod", "LFO1:OSC1GAIN=0.5", "--save-state", clean)
        with open(clean, "rb") as f:
            text = f.read()[8:].rstrip(b"\0")
        extras = (b'<PARAM id="NOSUCHPARAM" value="1.0"/><PARAM value="2"/>'
                  b'<FOREIGN x="1"><PARAM id="ENV1ATTACK" value="1.5"/></FOREIGN>')
        # A duplicate before the real entry, which, coming later, counts.
        text = text.replace(b"<Parameters>", b'<Parameters vendor="other"><PARAM id="FILTER1CUTOFF" value="1234.0"/>', 1)
        text = text.replace(b"</Parameters>", extras + b"</Parameters>")
        dirty = self.write("dirty.state", b"VC2!" + (len(text) + 1).to_bytes(4, "little") + text + b"\0")
        again = self.path("again.state")
        self.render(self.midi, self.path("b.wav"), "--state", dirty, "--save-state", again)
        with open(clean, "rb") as a, open(again, "rb") as b:
            self.assertEqual(b.read(), a.read())


class PresetCommandLineTest(RenderCase):
    """--preset, --list-presets and --save-preset: presets by name or file, written under the same
    rules as states."""

    def setUp(self):
        super().setUp()
        self.midi = self.path("tune.mid")
        write_midi(self.midi, [(0, mido.Message("note_on", channel=1, note=60)), (1, mido.Message("note_off", channel=1, note=60))])

    snapshot = HostileInputTest.snapshot
    write = HostileInputTest.write

    def run_render(self, *args, env=None):
        return subprocess.run([RENDER, *args, "--waves", WAVES, "--quiet"], capture_output=True, text=True, timeout=120,
                              env={**os.environ, **(env or {})})

    def audio(self, *options):
        out = self.path("take.wav")
        self.render(self.midi, out, "--bits", "32f", *options)
        with open(out, "rb") as f:
            return f.read()

    def test_list_names_factory_presets_first_then_the_user_folder(self):
        users = self.path("users")
        os.makedirs(users)
        self.render(self.midi, self.path("x.wav"), "--save-preset", os.path.join(users, "Mine.ostrelpreset"),
                    "--preset-category", "Keys")
        self.write("users/Broken.ostrelpreset", b"<Parameters><PRESET")
        result = self.run_render("--list-presets", "--preset-folder", users)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        self.assertEqual(lines[0], "Init/Init")
        self.assertEqual(lines[-1], "Keys/Mine")
        self.assertIn("skipped " + os.path.join(users, "Broken.ostrelpreset") + ": not well-formed XML", result.stderr)

    def test_preset_by_name_or_file_plays_the_same_sound(self):
        by_name = self.audio("--preset", "init")
        self.assertEqual(self.audio("--preset", "INIT/init"), by_name)
        self.assertNotEqual(self.audio("--set", "OSC1TYPE=Sine"), by_name)

        # A sound saved as a preset plays back the same from the file.
        saved = self.path("Bright.ostrelpreset")
        sound = ("--set", "FILTER1BYPASS=1", "--set", "FILTER1CUTOFF=2500", "--mod", "LFO1:OSC1PAN=0.5")
        original = self.audio(*sound, "--save-preset", saved, "--preset-name", "Bright", "--preset-tags", "a, b")
        self.assertEqual(self.audio("--preset", saved), original)
        with open(saved, encoding="utf-8") as f:
            text = f.read()
        self.assertIn('<PRESET name="Bright" category="" author="" description="" tags="a, b"/>', text)
        self.assertEqual(text.count("<PARAM "), 81)
        self.assertIn('<WAVE osc="1" path="', text)

    def test_preset_errors_are_one_line(self):
        cases = [
            (("--preset", "Init", "--state", self.midi), 2, "--preset and --state"),
            (("--preset", "No Such Preset"), 1, 'no preset named "No Such Preset"'),
            (("--preset", self.write("bad.ostrelpreset", b"<Other/>")), 1, "not a preset"),
            (("--save-preset", self.path("x.wav"), "-o", self.path("x.wav")), 2, "name the same file"),
            (("--save-preset", self.path("a.ostrelpreset"), "--preset-name", "a/b"), 2, "is refused"),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                result = self.run_render(self.midi, "-o", self.path("out.wav"), *args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)

    @unittest.skipUnless(NOSPACE_SHIM, "needs the full-disk shim (not built under sanitizers)")
    def test_a_full_disk_keeps_the_old_preset(self):
        old = self.write("Mine.ostrelpreset", b"the user's earlier preset")
        before = self.snapshot()
        result = self.run_render(self.midi, "-o", self.path("out.wav"), "--save-preset", old,
                                 env={"LD_PRELOAD": NOSPACE_SHIM, "OSTREL_NOSPACE_MATCH": "Mine.ostrelpreset"})
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("No space left on device", result.stderr)
        self.assertEqual(self.snapshot(), before)


class PipeInputTest(RenderCase):
    """The MIDI file, --state and --custom through pipes render exactly as the same files do; a
    pipe that gives nothing fails within its bound, whether no writer came or the writer stalled."""

    def setUp(self):
        super().setUp()
        self.midi = self.path("tune.mid")
        write_midi(self.midi, [(0, mido.Message("note_on", channel=1, note=57)), (1, mido.Message("note_off", channel=1, note=57))])
        self.cycle = self.path("drawn.wav")
        write_cycle(self.cycle, 1.0 - 2.0 * np.abs(np.arange(1024) / 512.0 - 1.0))
        self.state = self.path("start.state")
        self.render(self.midi, self.path("for-state.wav"), "--set", "OSC1TYPE=Custom", "--set", "FILTER1CUTOFF=900",
                    "--mod", "LFO1:FILTER1CUTOFF=0.5", "--save-state", self.state)
        self.inputs = {}
        for name in ("midi", "state", "cycle"):
            with open(getattr(self, name), "rb") as f:
                self.inputs[name] = f.read()

    def options(self, out):
        return ["-o", out, "--waves", WAVES, "--quiet", "--tail", "0.2"]

    def feed(self, fifo, data, delay, stall=None):
        """A writer for a FIFO, in a thread: it opens the FIFO after a delay (the open waits for the
        renderer), writes the data in small pieces, then closes it, or, given an event, holds it
        open until the event is set. Returns a function that ends the writer whatever the renderer
        did."""
        def write():
            time.sleep(delay)
            try:
                with open(fifo, "wb", buffering=0) as f:
                    for at in range(0, len(data), 700):
                        f.write(data[at:at + 700])
                        time.sleep(0.002)
                    if stall is not None:
                        stall.wait()
            except BrokenPipeError:
                pass   # the renderer stopped reading
        writer = threading.Thread(target=write, daemon=True)
        writer.start()

        def finish():
            if stall is not None:
                stall.set()
            # A writer still waiting in open() (or yet to call it) because the renderer never
            # opened the FIFO meets a reader that leaves at once.
            for _ in range(100):
                if not writer.is_alive():
                    break
                os.close(os.open(fifo, os.O_RDONLY | os.O_NONBLOCK))
                writer.join(timeout=0.1)
            self.assertFalse(writer.is_alive())
        return finish

    def fifo(self, name):
        path = self.path(name)
        os.mkfifo(path)
        return path

    def test_pipes_render_as_the_files_do(self):
        expected = self.path("from-files.wav")
        self.render(self.midi, expected, "--state", self.state, "--custom", self.cycle, *self.options(expected)[2:])
        reference = read_wav(expected)[0]
        self.assertGreater(float(np.max(np.abs(reference))), 0.01)

        def fifos(out):
            paths = {name: self.fifo(name + ".fifo") for name in self.inputs}
            # Late writers: the renderer must wait for them, not take an empty pipe for the end.
            ends = [self.feed(paths[name], data, delay) for (name, data), delay in zip(self.inputs.items(), (0.5, 0.2, 0.0))]
            try:
                return subprocess.run([RENDER, paths["midi"], "--state", paths["state"], "--custom", paths["cycle"], *self.options(out)],
                                      capture_output=True, text=True, timeout=120, env={**os.environ, "OSTREL_PIPE_WAIT_SECONDS": "5"})
            finally:
                for end in ends:
                    end()

        def process_substitution(out):
            return subprocess.run(["bash", "-c", '"$0" <(cat "$1") --state <(sleep 0.3; cat "$2") --custom <(cat "$3") "${@:4}"',
                                   RENDER, self.midi, self.state, self.cycle, *self.options(out)],
                                  capture_output=True, text=True, timeout=120)

        def standard_input(out):
            return subprocess.run([RENDER, "/dev/stdin", "--state", self.state, "--custom", self.cycle, *self.options(out)],
                                  input=self.inputs["midi"], capture_output=True, timeout=120)

        for way in (fifos, process_substitution, standard_input):
            with self.subTest(way.__name__):
                out = self.path(way.__name__ + ".wav")
                result = way(out)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(np.array_equal(read_wav(out)[0], reference))

    def test_a_silent_pipe_fails_within_the_bound(self):
        cases = [
            # name, option naming the FIFO, what its writer sends before stalling (None: no writer),
            # the wait set, the message
            ("MIDI FIFO with no writer", None, None, "1", "nothing came through the pipe for 1 s (no writer?)"),
            ("state FIFO with no writer", "--state", None, "1", "nothing came through the pipe for 1 s (no writer?)"),
            ("custom FIFO with no writer", "--custom", None, "0.5", "nothing came through the pipe for 0.5 s (no writer?)"),
            ("state FIFO whose writer stalls", "--state", "state", "1", "nothing came through the pipe for 1 s (the writer has not closed it)"),
            ("MIDI FIFO with no writer, the default wait", None, None, None, "nothing came through the pipe for 10 s (no writer?)"),
        ]
        for name, option, sent, wait, message in cases:
            with self.subTest(name):
                fifo = self.fifo(name.replace(" ", "_").replace(",", "") + ".fifo")
                out = self.path("out.wav")
                args = [fifo] if option is None else [self.midi, option, fifo]
                env = {k: v for k, v in os.environ.items() if k != "OSTREL_PIPE_WAIT_SECONDS"}
                if wait is not None:
                    env["OSTREL_PIPE_WAIT_SECONDS"] = wait
                end = self.feed(fifo, self.inputs[sent][:500], 0.0, stall=threading.Event()) if sent else None
                started = time.monotonic()
                try:
                    result = subprocess.run([RENDER, *args, *self.options(out)], capture_output=True, text=True, timeout=120, env=env)
                finally:
                    if end is not None:
                        end()
                took = time.monotonic() - started
                bound = float(wait or 10)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
                self.assertFalse(os.path.exists(out))
                # It waits for a writer that may yet come, and gives up soon after the bound.
                self.assertGreaterEqual(took, bound * 0.9)
                self.assertLess(took, bound + 20)


if __name__ == "__main__":
    unittest.main()

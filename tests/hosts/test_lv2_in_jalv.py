#!/usr/bin/python3
"""The LV2 plug-in as Debian's own LV2 tools and host see it.

lv2ls and lv2info (lilv-utils) must find the bundle and read its metadata: name, ports, and the 81
parameters, with the IDs the processor has. Then jalv, a real LV2 host, runs it on a JACK server
with the dummy driver (no sound card needed): jack_midiseq plays A4 into it, jack_capture records its
outputs, and the recording must be a 440 Hz tone on both channels. Then jalv loads the factory preset
"Round Bass" by its LV2 preset URI, and its take must match ostrel-render's of the same preset in level
and brightness.

Environment: OSTREL_LV2 (the built bundle), OSTREL_LV2_URI (its URI), OSTREL_RENDER (ostrel-render, for
the parameter list).
"""
import os
import re
import subprocess
import sys
import tempfile
import time

from host_checks import (Report, energy_db, first_whole_note, held_part, pitch_of_loudest_stretch, read_wav, render_preset_reference, rms,
                         spectral_centroid)

URI = os.environ["OSTREL_LV2_URI"]
PRESET = "Round Bass"   # no unison: its pairs start at random phases, which would move the level from take to take
RATE = 48000
report = Report()
check = report.check


def run(args, env, **kwargs):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=60, **kwargs)


def lilv_checks(env):
    listed = run(["lv2ls"], env).stdout.split()
    check(URI in listed, f"lv2ls lists {URI}")

    info = run(["lv2info", URI], env).stdout
    check(re.search(r"Name:\s+OstrelSynth\n", info) is not None, "lv2info: name OstrelSynth")
    check("Author Email:      mailto:support@tavik.audio" in info, "lv2info: author e-mail is a mailto: URI")
    ports = re.findall(r"Port \d+:\n\t\tType:\s+(\S+)\n(?:\t\t\s+(\S+)\n)?", info)
    audio_out = sum(1 for a, b in ports if "AudioPort" in a + b and "OutputPort" in a + b)
    atom_in = sum(1 for a, b in ports if "AtomPort" in a + b and "InputPort" in a + b)
    check(audio_out == 2, f"lv2info: two audio outputs (found {audio_out})")
    check(atom_in == 1, f"lv2info: one atom input for MIDI (found {atom_in})")
    check("http://lv2plug.in/ns/ext/state#interface" in info, "lv2info: state interface")

    # The factory presets are the plug-in's LV2 presets, in program order.
    presets = re.search(r"Presets: \n((?:\t +.+\n)+)", info)
    shown = sorted(line.strip() for line in presets.group(1).splitlines()) if presets else []
    factory = factory_presets(env)
    check(len(factory) >= 1 and shown == sorted(factory), f"lv2info lists the {len(factory)} factory presets ({len(shown)} shown)")

    with tempfile.TemporaryDirectory() as tmp:
        described = os.path.join(tmp, "plugin.ttl")
        run(["lv2info", "-p", described, URI], env)
        with open(described) as f:
            turtle = f.read()
    writable = turtle.split("patch#writable>", 1)[1].split(";", 1)[0] if "patch#writable>" in turtle else ""
    ids = set(re.findall(re.escape(URI) + r":([A-Z0-9]+)>", writable))
    listing = run([os.environ["OSTREL_RENDER"], "--list-parameters"], env).stdout
    expected = {line.split("\t")[0] for line in listing.splitlines() if line}
    check(len(expected) == 81, f"ostrel-render lists 81 parameters (found {len(expected)})")
    check(ids == expected, f"lv2info: the plug-in's writable parameters are the processor's ({len(ids)} found)")


def factory_presets(env):
    """The factory presets' names in program order, as ostrel-render lists them (no user folder)."""
    with tempfile.TemporaryDirectory() as empty:
        listing = run([os.environ["OSTREL_RENDER"], "--list-presets", "--preset-folder", empty], env).stdout
    return [line.split("/", 1)[1] for line in listing.splitlines() if "/" in line]


def wait_for_port(env, port, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if port in run(["jack_lsp"], env).stdout.split():
            return True
        time.sleep(0.2)
    return False


def jalv_plays_a_note(env, preset=None):
    """Plays A4 through jalv and checks the take; with a preset, jalv first loads that factory preset
    (by its LV2 preset URI) and the take is compared with ostrel-render --preset."""
    server = f"ostrel-test-{os.getpid()}{'-preset' if preset else ''}"
    env = dict(env, JACK_DEFAULT_SERVER=server, JACK_NO_AUDIO_RESERVATION="1")
    processes = []

    def start(args, **kwargs):
        p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kwargs)
        processes.append(p)
        return p

    try:
        start(["jackd", "--no-realtime", "-n", server, "-d", "dummy", "-r", str(RATE), "-p", "512"])
        check(wait_for_port(env, "system:playback_1"), "jackd runs with the dummy driver")
        # jalv quits when its standard input closes: keep a pipe open for as long as it runs.
        # With a preset, jalv loads it by its LV2 preset URI, as its "preset" command does.
        jalv = start(["jalv", "-n", "ostrel", URI], stdin=subprocess.PIPE)
        check(wait_for_port(env, "ostrel:audio_out_1"), "jalv instantiates the plug-in and offers its ports")
        if preset:
            uri = f"{URI}:preset{factory_presets(env).index(preset) + 1}"
            jalv.stdin.write(f"preset {uri}\n".encode())
            jalv.stdin.flush()
            time.sleep(1.0)
        # One second loop: A4 held for three quarters of it, on MIDI channel 1. A preset's note may
        # ring on long after its release: then a four-second loop leaves silence between notes.
        loop = RATE * (4 if preset else 1)
        start(["jack_midiseq", "seq", str(loop), "0", "69", str(RATE * 3 // 4)])
        check(wait_for_port(env, "seq:out"), "jack_midiseq runs")
        with tempfile.TemporaryDirectory() as tmp:
            recording = os.path.join(tmp, "take.wav")
            # Recording starts before the sequencer is connected, so the take begins with a whole note.
            capture = subprocess.Popen(["jack_capture", "-b", "16", "-d", "9" if preset else "3", "--port", "ostrel:audio_out_1",
                                        "--port", "ostrel:audio_out_2", "-f", "wav", recording], env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            run(["jack_connect", "seq:out", "ostrel:in"], env)
            capture.wait(timeout=30)
            check(os.path.exists(recording), "jack_capture records the plug-in's outputs")
            if not os.path.exists(recording):
                return
            rate, audio = read_wav(recording)

        check(rate == RATE and audio.shape[1] == 2, f"recording is stereo at {RATE} Hz (got {audio.shape[1]} x {rate})")
        left, right = rms(audio[:, 0]), rms(audio[:, 1])
        check(left > (0.001 if preset else 0.005), f"the note sounds (RMS {left:.4f})")   # a preset's take is mostly silence
        check(abs(left - right) < 0.1 * left + 1e-6, f"both channels alike (RMS {left:.4f} / {right:.4f})")
        if not preset:
            pitch = pitch_of_loudest_stretch(audio[:, 0], rate)
            check(abs(pitch - 440.0) < 1.5, f"A4 sounds at {pitch:.2f} Hz (440 expected)")
            return audio.sum(axis=1)

        # The first whole note of the take against ostrel-render's, rounded to 16 bits as
        # jack_capture records it (a brightness weighted by magnitude counts the rounding's noise
        # floor: unrounded, the same sound measures 450 Hz against the take's 521).
        take = first_whole_note(audio.sum(axis=1), rate, 0.7)
        if not check(len(take) == int(rate * 0.7), "the take holds a whole note after silence"):
            return None
        # jack_midiseq plays its notes at velocity 64.
        reference = held_part(render_preset_reference(os.environ["OSTREL_RENDER"], preset, note_seconds=0.75,
                                                      total_seconds=2.0, rate=RATE, velocity=64, sixteen_bits=True), RATE, 0.7)
        take_db, ref_db = energy_db(take), energy_db(reference)
        take_c, ref_c = spectral_centroid(take, rate), spectral_centroid(reference, RATE)
        print(f"jalv {preset!r}: energy {take_db:.2f} dB, ostrel-render {ref_db:.2f} dB; "
              f"centroid {take_c:.0f} Hz, ostrel-render {ref_c:.0f} Hz")
        check(abs(take_db - ref_db) < 1.5, f"jalv {preset!r}: energy within 1.5 dB of ostrel-render's")
        check(abs(take_c - ref_c) < 0.05 * ref_c, f"jalv {preset!r}: brightness within 5 % of ostrel-render's "
                                                  f"({take_c:.0f} Hz against {ref_c:.0f} Hz)")
        return take
    finally:
        for p in reversed(processes):
            p.terminate()
        for p in reversed(processes):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
        jalv = processes[1] if len(processes) > 1 else None
        if jalv is not None and report.failures:
            print("jalv said:", jalv.stderr.read().decode(errors="replace")[-2000:])


def main():
    bundle = os.environ["OSTREL_LV2"]
    # Only the bundle under test: a copy installed in ~/.lv2 or /usr/lib/lv2 must not stand in for it.
    env = dict(os.environ, LV2_PATH=os.path.dirname(os.path.abspath(bundle)))
    lilv_checks(env)
    jalv_plays_a_note(env)
    jalv_plays_a_note(env, PRESET)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Both plug-ins in Debian's Ardour 7, headless.

ardour-vst3-scanner (the tool Ardour runs before it loads a VST3) must index the bundle as an
instrument with two outputs and a MIDI input. Then, for the LV2 and the VST3 plug-in in turn,
ardour7-lua runs ardour_record_note.lua: a session on Ardour's dummy audio backend, the plug-in on a
MIDI track, A4 played live into it and recorded on an audio track. The take must be a 440 Hz tone on
both channels.

Environment: OSTREL_VST3 and OSTREL_LV2 (the built bundles), OSTREL_LV2_URI (the LV2 plug-in's URI, which
the Lua script reads too).
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

from host_checks import (Report, energy_db, held_part, pitch_of_loudest_stretch, read_wav, render_preset_reference, rms,
                         spectral_centroid)

HERE = os.path.dirname(os.path.abspath(__file__))
ARDOUR_LIBS = "/usr/lib/ardour7"
PRESET = "Round Bass"   # no unison: its pairs start at random phases, which would move the level from take to take
report = Report()
check = report.check


def scan_vst3(env, bundle):
    result = subprocess.run([os.path.join(ARDOUR_LIBS, "ardour-vst3-scanner"), "-f", bundle], env=env,
                            capture_output=True, text=True, timeout=120)
    check("Found Plugin: OstrelSynth" in result.stdout + result.stderr, "ardour-vst3-scanner finds OstrelSynth")
    caches = glob.glob(os.path.join(env["HOME"], ".cache", "ardour7", "vst", "*.v3i"))
    index = open(caches[0]).read() if caches else ""
    for attribute in ('name="OstrelSynth"', 'vendor="Tavik"', 'category="Instrument|Synth"', 'n_outputs="2"',
                      'n_midi_inputs="1"'):
        check(attribute in index, f"Ardour's VST3 index says {attribute}")


def record_a_note(env, plugin_format, folder, preset=""):
    """Records A4 for 1.5 s through the plug-in, after loading a preset from Ardour's preset list
    when one is named. Returns (rate, mono sum of the take), or None."""
    session = os.path.join(folder, plugin_format + preset.replace(" ", "_"))
    result = subprocess.run(["ardour7-lua", os.path.join(HERE, "ardour_record_note.lua")],
                            env=dict(env, OSTREL_FORMAT=plugin_format, OSTREL_SESSION=session, OSTREL_PRESET=preset),
                            capture_output=True, text=True, timeout=180)
    said = result.stdout + result.stderr
    check(f"plugin {plugin_format} OstrelSynth" in said, f"Ardour instantiates the {plugin_format} plug-in on a MIDI track")
    if preset:
        listed = re.search(r"preset listed: .*", said)
        check(listed is not None, f"{plugin_format}: Ardour's preset menu lists {preset!r} ({listed.group(0) if listed else 'not found'})")
        check(f"preset loaded: {preset}" in said, f"{plugin_format}: Ardour loads the preset {preset!r}")
    if not check("recorded" in said, f"Ardour records the {plugin_format} plug-in"):
        print(said[-3000:])
        return None

    takes = {}
    for path in glob.glob(os.path.join(session, "interchange", "*", "audiofiles", "*.wav")):
        side = re.search(r"%([LR])\.wav$", path)
        if side:
            takes[side.group(1)] = read_wav(path)
    if not check(set(takes) == {"L", "R"}, f"{plugin_format}: a stereo take (files {sorted(takes)})"):
        return

    rate, left = takes["L"][0], takes["L"][1][:, 0]
    right = takes["R"][1][:, 0]
    check(rms(left) > 0.005, f"{plugin_format}: the note sounds (RMS {rms(left):.4f})")
    check(abs(rms(left) - rms(right)) < 0.1 * rms(left) + 1e-6, f"{plugin_format}: both channels alike")
    if not preset:   # a preset's loudest partial need not be the fundamental
        pitch = pitch_of_loudest_stretch(left, rate)
        check(abs(pitch - 440.0) < 1.5, f"{plugin_format}: A4 sounds at {pitch:.2f} Hz (440 expected)")
    return rate, left + right


def compare_with_renderer(plugin_format, preset, take, plain):
    """A factory preset loaded through the host's preset menu sounds as ostrel-render --preset plays
    it: the same energy within 1.5 dB and the same brightness within 10 %, where the plug-in's own
    default sound differs by more."""
    rate, host = take
    reference = render_preset_reference(os.environ["OSTREL_RENDER"], preset, note_seconds=1.5, total_seconds=3.0, rate=rate)
    # The held note, from its onset: how the host's take is placed in time does not matter.
    host, reference = held_part(host, rate, 1.4), held_part(reference, rate, 1.4)
    host_db, ref_db = energy_db(host), energy_db(reference)
    host_c, ref_c, plain_c = spectral_centroid(host, rate), spectral_centroid(reference, rate), spectral_centroid(plain[1], rate)
    check(abs(host_db - ref_db) < 1.5, f"{plugin_format} {preset!r}: energy {host_db:.2f} dB, ostrel-render {ref_db:.2f} dB")
    check(abs(host_c - ref_c) < 0.1 * ref_c,
          f"{plugin_format} {preset!r}: centroid {host_c:.0f} Hz, ostrel-render {ref_c:.0f} Hz (default sound {plain_c:.0f} Hz)")
    check(abs(plain_c - ref_c) > 0.1 * ref_c, f"{plugin_format}: the preset changes the sound, so the comparison means something")


def main():
    vst3 = os.path.abspath(os.environ["OSTREL_VST3"])
    lv2 = os.path.abspath(os.environ["OSTREL_LV2"])

    with tempfile.TemporaryDirectory() as home:
        # A home of its own: Ardour's settings and plug-in index start empty, and only the bundles
        # under test are found (through ~/.vst3 and LV2_PATH).
        os.makedirs(os.path.join(home, ".vst3"))
        os.symlink(vst3, os.path.join(home, ".vst3", "OstrelSynth.vst3"))
        env = dict(os.environ, HOME=home, LV2_PATH=os.path.dirname(lv2),
                   LD_LIBRARY_PATH=ARDOUR_LIBS + ":" + os.environ.get("LD_LIBRARY_PATH", ""))
        env.pop("DISPLAY", None)
        scan_vst3(env, os.path.join(home, ".vst3", "OstrelSynth.vst3"))

        with tempfile.TemporaryDirectory() as sessions:
            for plugin_format in ("LV2", "VST3"):
                plain = record_a_note(env, plugin_format, sessions)
                # Factory presets from Ardour's preset menu: the VST3 program list, the LV2 presets.
                take = record_a_note(env, plugin_format, sessions, PRESET)
                if plain is not None and take is not None:
                    compare_with_renderer(plugin_format, PRESET, take, plain)

    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Writes the factory presets (resources/presets/*.ostrelpreset) from the readable descriptions below.

Each preset is described by what it changes from a fresh instance: parameter settings (real values,
as `ostrel-render --list-parameters` prints them; wave types by their display name), modulation
routes and, for its words, a name, category, description and tags. The product's own renderer
writes the files (`--save-preset`), so they hold every parameter and name their waves exactly as a
preset saved by a musician does.

Usage: make_factory_presets.py OSTREL_RENDER WAVE_FOLDER [OUTPUT_FOLDER]
The program order of the bank is resources/presets/order.txt: a new preset is appended to it, never
inserted, because hosts save program numbers.
"""
import os
import subprocess
import sys
import tempfile

AUTHOR = "OstrelSynth Factory"

PRESETS = [
    dict(name="Init", category="Init", tags="init, basic",
         description="A plain saw through no filter: a starting point. Pressure sets the level.",
         settings={"OSC1TYPE": "Saw", "OSC1GAIN": 4.5, "FILTER1BYPASS": 0}),
    dict(name="Warm Pad", category="Pad", tags="warm, slow, wide",
         description="Two detuned soft saws under a slow filter; pressure opens the filter, slide brightens the second oscillator.",
         settings={"OSC1TYPE": "Soft Saw", "OSC1UNISONVOICES": 4, "OSC1UNISONDETUNE": 0.25, "OSC1UNISONSPREAD": 0.8,
                   "OSC1GAIN": 5, "OSC2BYPASS": 1, "OSC2TYPE": "Triangle", "OSC2SEMI": 12, "OSC2GAIN": -1,
                   "FILTER1BYPASS": 1, "FILTER1CUTOFF": 900, "FILTER1RESONANCE": 0.25,
                   "ENV1ATTACK": 0.8, "ENV1DECAY": 0.6, "ENV1SUSTAIN": 0.8, "ENV1RELEASE": 1.6,
                   "LFO1FREQ": 0.25, "LFO1DEPTH": 0.5},
         mods=[("MPE Pressure", "FILTER1CUTOFF", 0.35), ("MPE Timbre", "OSC2GAIN", 0.3), ("LFO1", "OSC1PAN", 0.2)]),
    dict(name="Round Bass", category="Bass", tags="bass, round, mono-ish",
         description="A sine and a square an octave down through a closing filter; pressure adds drive-like brightness.",
         settings={"OSC1TYPE": "Sine", "OSC1GAIN": 4.5, "OSC2BYPASS": 1, "OSC2TYPE": "Square", "OSC2SEMI": -12, "OSC2GAIN": -1,
                   "FILTER1BYPASS": 1, "FILTER1CUTOFF": 400, "FILTER1RESONANCE": 0.3, "FILTER1DRIVE": 2,
                   "ENV1ATTACK": 0.003, "ENV1DECAY": 0.3, "ENV1SUSTAIN": 0.7, "ENV1RELEASE": 0.12,
                   "ENV2ATTACK": 0.001, "ENV2DECAY": 0.25, "ENV2SUSTAIN": 0.1, "ENV2RELEASE": 0.1},
         mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.3), ("MPE Pressure", "FILTER1CUTOFF", 0.2)]),
    dict(name="Glass Pluck", category="Pluck", tags="pluck, bright, short",
         description="A bright FM tone that decays fast; slide lengthens the filter's opening.",
         settings={"OSC1TYPE": "FM Ratio3 Index2", "OSC1GAIN": 6.5, "FILTER1BYPASS": 1, "FILTER1CUTOFF": 1200,
                   "FILTER1RESONANCE": 0.35, "ENV1ATTACK": 0.001, "ENV1DECAY": 0.45, "ENV1SUSTAIN": 0.0, "ENV1RELEASE": 0.35,
                   "ENV2ATTACK": 0.001, "ENV2DECAY": 0.3, "ENV2SUSTAIN": 0.0, "ENV2RELEASE": 0.2},
         mods=[("Mod Envelope 1", "FILTER1CUTOFF", 0.4), ("MPE Timbre", "FILTER1CUTOFF", 0.25)]),
    dict(name="Pressure Lead", category="Expressive", tags="lead, mpe, pressure, vibrato",
         description="A pulse lead whose pressure opens the filter and whose slide adds vibrato depth.",
         settings={"OSC1TYPE": "Pulse 25", "OSC1UNISONVOICES": 2, "OSC1UNISONDETUNE": 0.1, "OSC1GAIN": 6,
                   "FILTER1BYPASS": 1, "FILTER1CUTOFF": 700, "FILTER1RESONANCE": 0.4,
                   "ENV1ATTACK": 0.01, "ENV1DECAY": 0.2, "ENV1SUSTAIN": 0.9, "ENV1RELEASE": 0.25,
                   "LFO1FREQ": 5.5, "LFO1DEPTH": 0, "LFO1POLARITY": 1},
         mods=[("MPE Pressure", "FILTER1CUTOFF", 0.45), ("MPE Timbre", "LFO1DEPTH", 0.6), ("LFO1", "OSC1DETUNE", 0.08)]),
]


def empty_midi(path):
    # A format 0 file with one track holding only its end: the renderer plays nothing.
    track = bytes([0x00, 0xFF, 0x2F, 0x00])
    with open(path, "wb") as f:
        f.write(b"MThd" + (6).to_bytes(4, "big") + (0).to_bytes(2, "big") + (1).to_bytes(2, "big") + (480).to_bytes(2, "big"))
        f.write(b"MTrk" + len(track).to_bytes(4, "big") + track)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    render, waves = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[3] if len(sys.argv) == 4 else os.path.join(here, "..", "resources", "presets")
    os.makedirs(out, exist_ok=True)
    order_file = os.path.join(out, "order.txt")
    order = open(order_file).read().splitlines() if os.path.exists(order_file) else [
        "# The factory bank in program order. Hosts number programs by this list, and saved sessions refer",
        "# to those numbers: add new presets at the end, never reorder or remove."]

    with tempfile.TemporaryDirectory() as tmp:
        midi = os.path.join(tmp, "empty.mid")
        empty_midi(midi)
        for preset in PRESETS:
            file_name = preset["name"] + ".ostrelpreset"
            args = [render, midi, "-o", os.path.join(tmp, "out.wav"), "--waves", waves, "--quiet", "--tail", "0",
                    "--save-preset", os.path.join(out, file_name), "--preset-name", preset["name"],
                    "--preset-category", preset["category"], "--preset-author", AUTHOR,
                    "--preset-description", preset["description"], "--preset-tags", preset["tags"]]
            for key, value in preset.get("settings", {}).items():
                args += ["--set", f"{key}={value}"]
            for source, target, amount in preset.get("mods", []):
                if amount:
                    args += ["--mod", f"{source}:{target}={amount}"]
            subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
            if file_name not in order:
                order.append(file_name)

    with open(order_file, "w") as f:
        f.write("\n".join(order) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

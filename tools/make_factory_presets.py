#!/usr/bin/python3
"""Writes the factory presets (resources/presets/*.ostrelpreset) from the readable descriptions in
tools/bank/factory_bank.py, each levelled to the bank's loudness.

The product's own renderer writes the files (`--save-preset`), so they hold every parameter and name
their waves exactly as a preset saved by a musician does. Levelling: every preset's sounding
oscillators are trimmed by one amount of decibels until the test phrase reaches TARGET_LUFS, or less
where eight notes at velocity 127 would otherwise pass PEAK_CEILING (libebur128 measures both).

Usage: make_factory_presets.py OSTREL_RENDER WAVE_FOLDER [OUTPUT_FOLDER] [--only NAME ...]
The program order of the bank is resources/presets/order.txt: a new preset is appended to it, never
inserted, because hosts save program numbers.
"""
import concurrent.futures
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "bank"))
import factory_bank  # noqa: E402
import measure  # noqa: E402
import phrases  # noqa: E402

TARGET_LUFS = -16.0
PEAK_CEILING = -1.25    # a quarter of a decibel under the bank's limit
GAIN_RANGE = (-42.0, 12.0)
RATE = 48000


def write_cycle(path, samples):
    data = struct.pack(f"<{len(samples)}f", *samples)
    fmt = struct.pack("<HHIIHH", 3, 1, 48000, 48000 * 4, 4, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)


def trimmed(settings, trim):
    out = dict(settings)
    for n in range(1, 5):
        key = f"OSC{n}GAIN"
        if out.get(f"OSC{n}BYPASS", 1 if n == 1 else 0) and (key in out or n == 1):
            out[key] = round(min(GAIN_RANGE[1], max(GAIN_RANGE[0], out.get(key, 0.0) + trim)), 2)
    return out


def save(render, waves, preset, trim, path, tmp, cycle):
    args = [render, os.path.join(tmp, "empty.mid"), "-o", os.path.join(tmp, f"{preset['name']}.out.wav"), "--waves", waves,
            "--quiet", "--tail", "0", "--save-preset", path, "--preset-name", preset["name"],
            "--preset-category", preset["category"], "--preset-author", factory_bank.AUTHOR,
            "--preset-description", preset["description"], "--preset-tags", preset["tags"]]
    if preset.get("custom"):
        args += ["--custom", cycle]
    for key, value in trimmed(preset["settings"], trim).items():
        args += ["--set", f"{key}={value}"]
    for source, target, amount in preset.get("mods", []):
        args += ["--mod", f"{source}:{target}={amount}"]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def level_of(render, waves, path, tmp, name):
    def take(midi, tail):
        out = os.path.join(tmp, f"{name}.take.wav")
        subprocess.run([render, midi, "-o", out, "--waves", waves, "--preset", path, "--rate", str(RATE), "--bits", "32f",
                        "--tail", str(tail), "--quiet"], check=True, stdout=subprocess.DEVNULL)
        return measure.read_wav(out)[0]
    loudness, _ = measure.loudness_and_peak(take(os.path.join(tmp, "phrase.mid"), 1.5), RATE)
    _, peak = measure.loudness_and_peak(take(os.path.join(tmp, "loudest.mid"), 1.0), RATE)
    return loudness, peak


def make(render, waves, preset, out, tmp, cycle):
    path = os.path.join(out, preset["name"] + ".ostrelpreset")
    trim = 0.0
    for _ in range(8):
        save(render, waves, preset, trim, path, tmp, cycle)
        loudness, peak = level_of(render, waves, path, tmp, preset["name"])
        step = min(TARGET_LUFS - loudness, PEAK_CEILING - peak)
        # Done when close, or when louder is wanted but every oscillator is already at its top.
        if abs(step) < 0.15 or (step > 0 and trimmed(preset["settings"], trim + step) == trimmed(preset["settings"], trim)):
            break
        trim += step
    return preset["name"], trim, loudness, peak


def main():
    args = sys.argv[1:]
    only = []
    if "--only" in args:
        only = args[args.index("--only") + 1:]
        args = args[:args.index("--only")]
    if len(args) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    render, waves = args[0], args[1]
    out = args[2] if len(args) == 3 else os.path.join(HERE, "..", "resources", "presets")
    os.makedirs(out, exist_ok=True)
    order_file = os.path.join(out, "order.txt")
    order = open(order_file).read().splitlines() if os.path.exists(order_file) else [
        "# The factory bank in program order. Hosts number programs by this list, and saved sessions refer",
        "# to those numbers: add new presets at the end, never reorder or remove."]

    presets = [p for p in factory_bank.PRESETS if not only or p["name"] in only]
    with tempfile.TemporaryDirectory() as tmp:
        phrases.write_midi(os.path.join(tmp, "empty.mid"), [])
        phrases.write_midi(os.path.join(tmp, "phrase.mid"), phrases.plain_phrase())
        phrases.write_midi(os.path.join(tmp, "loudest.mid"), phrases.loudest_chord())
        cycle = os.path.join(tmp, "drawn.wav")
        write_cycle(cycle, factory_bank.drawn_cycle())
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
            for name, trim, loudness, peak in pool.map(lambda p: make(render, waves, p, out, tmp, cycle), presets):
                print(f"{name:24} trim {trim:+6.1f} dB  {loudness:6.1f} LUFS  {peak:5.1f} dBTP  crest {peak - loudness:4.1f} dB")

    for preset in factory_bank.PRESETS:
        file_name = preset["name"] + ".ostrelpreset"
        if file_name not in order:
            order.append(file_name)
    with open(order_file, "w") as f:
        f.write("\n".join(order) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

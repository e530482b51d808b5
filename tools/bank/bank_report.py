#!/usr/bin/python3
"""Plays every factory preset through ostrel-render with the fixed test phrases and reports, per
preset: integrated loudness and true peak (EBU R128, libebur128), spectral centroid, attack and
decay times, and the MPE response (loudness and centroid between pressure 0.2 and 0.9, and between
timbre 0 and 1). Checks the bank as a whole: loudness -20 to -12 LUFS, true peak at most -1 dBTP
with eight notes at velocity 127, no NaN, no silence, no DC over 0.01, and no two presets nearer
than MIN_DISTANCE_DB. Exits 1 when a check fails.

Usage: bank_report.py OSTREL_RENDER WAVE_FOLDER [--docs DOCS_FOLDER] [--presets PRESET_FOLDER] [--jobs N]
With --docs it writes DOCS_FOLDER/presets.md and DOCS_FOLDER/presets-sonograms.png.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402
import phrases  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RATE = 48000

LOUDNESS_WINDOW = (-20.0, -12.0)
PEAK_LIMIT = -1.0
DC_LIMIT = 0.01
# Below 2 dB RMS over the level-free third-octave picture two presets are as alike as one preset and
# the same with its cutoff moved by a fifth (20 %): measured while the bank was made, that move
# takes Warm Pad, Square Lead and Saw Pluck 2.0 to 2.3 dB away, and one oscillator a semitone up
# takes Saw Lead 6.9 dB away. Renders are deterministic, so a copy is 0 dB away.
MIN_DISTANCE_DB = 2.0
# What counts as an audible MPE response: a centroid that moves by 10 % or more (about a sixth of
# an octave), or, for timbre (which leaves the level alone unless a route uses it), 1 LU.
RESPONSE_CENTROID = 0.10
RESPONSE_LOUDNESS = 1.0

CATEGORY_ORDER = ["Init", "Bass", "Lead", "Pad", "Pluck", "Keys", "Bell and Mallet", "Ensemble", "Texture and FX", "Expressive"]

TAKES = {
    "phrase": (phrases.plain_phrase, 1.5),
    "loudest": (phrases.loudest_chord, 1.0),
    "pressure_low": (lambda: phrases.held_chord(pressure_value=0.2), 0.5),
    "pressure_high": (lambda: phrases.held_chord(pressure_value=0.9), 0.5),
    "timbre_low": (lambda: phrases.held_chord(timbre_value=0.0), 0.5),
    "timbre_high": (lambda: phrases.held_chord(timbre_value=1.0), 0.5),
    "sweep": (phrases.expressive_sweep, 1.0),
}


def preset_files(folder):
    order = [line.strip() for line in open(os.path.join(folder, "order.txt")) if line.strip() and not line.startswith("#")]
    presets = []
    for file_name in order:
        path = os.path.join(folder, file_name)
        info = ET.parse(path).getroot().find("PRESET")
        presets.append(dict(file=path, name=info.get("name"), category=info.get("category"),
                            description=info.get("description", ""), tags=info.get("tags", "")))
    return presets


def render(render_tool, waves, preset_file, midi, out, tail):
    subprocess.run([render_tool, midi, "-o", out, "--waves", waves, "--preset", preset_file, "--rate", str(RATE),
                    "--bits", "32f", "--tail", str(tail), "--quiet"], check=True, stdout=subprocess.DEVNULL)
    audio, rate = measure.read_wav(out)
    return audio


def measure_preset(render_tool, waves, preset, midis, tmp):
    takes = {}
    base = os.path.join(tmp, os.path.basename(preset["file"]))
    for key, (_, tail) in TAKES.items():
        takes[key] = render(render_tool, waves, preset["file"], midis[key], f"{base}.{key}.wav", tail)

    result = dict(preset)
    phrase = takes["phrase"]
    result["finite"] = bool(np.all(np.isfinite(phrase)) and all(np.all(np.isfinite(t)) for t in takes.values()))
    mono = measure.mono(np.nan_to_num(phrase))
    result["peak_abs"] = float(np.abs(phrase).max()) if result["finite"] else float("nan")
    result["dc"] = float(abs(mono.mean()))
    result["loudness"], result["phrase_peak"] = measure.loudness_and_peak(np.nan_to_num(phrase), RATE)
    _, result["true_peak"] = measure.loudness_and_peak(np.nan_to_num(takes["loudest"]), RATE)
    result["centroid"] = measure.centroid(mono, RATE)
    result["attack"], result["decay"] = measure.attack_and_decay(mono[: int(phrases.MELODY_START * RATE)], RATE,
                                                                 phrases.CHORD_SECONDS)
    for dimension in ("pressure", "timbre"):
        low, high = takes[f"{dimension}_low"], takes[f"{dimension}_high"]
        lo_l, _ = measure.loudness_and_peak(low, RATE)
        hi_l, _ = measure.loudness_and_peak(high, RATE)
        lo_c, hi_c = measure.centroid(measure.mono(low), RATE), measure.centroid(measure.mono(high), RATE)
        result[f"{dimension}_loudness"] = hi_l - lo_l
        result[f"{dimension}_centroid"] = (hi_c / lo_c - 1.0) if lo_c > 0 else 0.0
    result["responds"] = (abs(result["pressure_centroid"]) >= RESPONSE_CENTROID
                          or abs(result["timbre_centroid"]) >= RESPONSE_CENTROID
                          or abs(result["timbre_loudness"]) >= RESPONSE_LOUDNESS)
    result["fingerprint"] = measure.fingerprint(mono, RATE)
    result["sonogram"] = np.concatenate([mono, measure.mono(takes["sweep"])])
    return result


def problems_of(r):
    found = []
    if not r["finite"]:
        found.append("not finite")
    elif r["peak_abs"] < 1e-4:
        found.append("silent")
    if r["dc"] > DC_LIMIT:
        found.append(f"DC {r['dc']:.3f}")
    if not LOUDNESS_WINDOW[0] <= r["loudness"] <= LOUDNESS_WINDOW[1]:
        found.append(f"loudness {r['loudness']:.1f} LUFS")
    if r["true_peak"] > PEAK_LIMIT:
        found.append(f"true peak {r['true_peak']:.1f} dBTP")
    return found


def category_rank(category):
    return CATEGORY_ORDER.index(category) if category in CATEGORY_ORDER else len(CATEGORY_ORDER)


def write_grid(results, path):
    from PIL import Image, ImageDraw, ImageFont
    cell_w, cell_h, label_h, pad = 150, 72, 14, 6
    columns = 8
    rows = []   # (category, [results])
    for r in sorted(results, key=lambda r: category_rank(r["category"])):
        if not rows or rows[-1][0] != r["category"]:
            rows.append((r["category"], []))
        rows[-1][1].append(r)
    heading_h = 18
    width = pad + columns * (cell_w + pad)
    height = pad + sum(heading_h + ((len(items) + columns - 1) // columns) * (cell_h + label_h + pad) for _, items in rows)
    image = Image.new("RGB", (width, height), (28, 30, 36))
    draw = ImageDraw.Draw(image)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
        bold = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 12)
    except OSError:
        font = bold = ImageFont.load_default()
    # From dark violet through pink to pale yellow: quiet to loud.
    stops = np.array([[10, 8, 30], [80, 20, 110], [200, 60, 120], [250, 160, 80], [252, 250, 200]], dtype=float)
    seconds = phrases.PHRASE_SECONDS + 1.5 + 5.0
    y = pad
    for category, items in rows:
        draw.text((pad, y + 2), category, fill=(235, 235, 235), font=bold)
        y += heading_h
        for i, r in enumerate(items):
            x = pad + (i % columns) * (cell_w + pad)
            if i and i % columns == 0:
                y += cell_h + label_h + pad
            level = measure.sonogram_image(r["sonogram"], RATE, cell_w, cell_h, seconds)
            position = level * (len(stops) - 1)
            index = np.minimum(position.astype(int), len(stops) - 2)
            frac = (position - index)[..., None]
            rgb = stops[index] * (1 - frac) + stops[index + 1] * frac
            image.paste(Image.fromarray(rgb.astype(np.uint8), "RGB"), (x, y))
            draw.text((x, y + cell_h + 1), r["name"], fill=(220, 220, 220), font=font)
        y += cell_h + label_h + pad
    image.save(path, optimize=True)


def write_markdown(results, nearest, path, picture):
    lines = [
        "# The factory bank",
        "",
        "Generated by `tools/bank/bank_report.py` (do not edit by hand): every factory preset played through",
        "`ostrel-render --preset` at 48 kHz with the same test phrase (a four-note chord held 2 s, then a melody",
        "across two octaves, velocities 40 to 127). Loudness is the phrase's integrated loudness (EBU R128);",
        "peak is the true peak of eight notes at velocity 127 at once; centroid is the phrase's spectral centroid;",
        "attack is the time to 90 % of the chord's peak level and decay the time from that peak to 20 dB below it",
        "(held part and release together). Pressure and timbre give the change from pressure 0.2 to 0.9 and",
        "from timbre (slide, CC74) 0 to 1 on the held chord: loudness in LU, centroid in percent. Pressure sets",
        "every note's level, so its loudness change is large for every preset; the centroid shows what else it does.",
        "",
        f"![Spectrograms of the test phrase, then one note whose pressure rises and whose timbre then sweeps, per preset]({picture})",
        "",
        f"Nearest pair: {nearest[0]} and {nearest[1]}, {nearest[2]:.1f} dB apart (level-free third-octave sonogram,",
        f"RMS over its cells; the bank keeps every pair at least {MIN_DISTANCE_DB:.0f} dB apart).",
        "",
        "| Category | Name | Description | Loudness (LUFS) | Peak (dBTP) | Centroid (Hz) | Attack (s) | Decay (s) | Pressure: LU, centroid | Timbre: LU, centroid |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    for r in sorted(results, key=lambda r: category_rank(r["category"])):
        lines.append(
            f"| {r['category']} | {r['name']} | {r['description']} | {r['loudness']:.1f} | {r['true_peak']:.1f} | "
            f"{r['centroid']:.0f} | {r['attack']:.2f} | {r['decay']:.2f} | "
            f"{r['pressure_loudness']:+.1f}, {100 * r['pressure_centroid']:+.0f} % | "
            f"{r['timbre_loudness']:+.1f}, {100 * r['timbre_centroid']:+.0f} % |")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def measure_bank(render_tool, waves, folder, jobs):
    presets = preset_files(folder)
    with tempfile.TemporaryDirectory() as tmp:
        midis = {}
        for key, (make, _) in TAKES.items():
            midis[key] = os.path.join(tmp, f"{key}.mid")
            phrases.write_midi(midis[key], make())
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            return list(pool.map(lambda p: measure_preset(render_tool, waves, p, midis, tmp), presets))


def nearest_pair(results):
    best = (None, None, float("inf"))
    for i, a in enumerate(results):
        for b in results[i + 1:]:
            d = measure.distance(a["fingerprint"], b["fingerprint"])
            if d < best[2]:
                best = (a["name"], b["name"], d)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("render")
    parser.add_argument("waves")
    parser.add_argument("--presets", default=os.path.join(ROOT, "resources", "presets"))
    parser.add_argument("--docs")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()

    results = measure_bank(args.render, args.waves, args.presets, args.jobs)
    print(f"{'preset':34} {'LUFS':>6} {'dBTP':>6} {'cent Hz':>8} {'att s':>6} {'dec s':>6} "
          f"{'prs LU':>7} {'prs c%':>7} {'tmb LU':>7} {'tmb c%':>7}  problems")
    failures = 0
    for r in results:
        problems = problems_of(r)
        failures += bool(problems)
        print(f"{r['category'] + '/' + r['name']:34} {r['loudness']:6.1f} {r['true_peak']:6.1f} {r['centroid']:8.0f} "
              f"{r['attack']:6.2f} {r['decay']:6.2f} {r['pressure_loudness']:7.1f} {100 * r['pressure_centroid']:7.0f} "
              f"{r['timbre_loudness']:7.1f} {100 * r['timbre_centroid']:7.0f}  {', '.join(problems)}")
    nearest = nearest_pair(results)
    responsive = sum(r["responds"] for r in results if r["category"] != "Init")
    categories = {r["category"] for r in results if r["category"] != "Init"}
    print(f"\n{len(results) - 1} presets besides Init in {len(categories)} categories; "
          f"{responsive} respond audibly to pressure or timbre beyond the level")
    print(f"nearest pair: {nearest[0]} / {nearest[1]}: {nearest[2]:.2f} dB (at least {MIN_DISTANCE_DB} dB wanted)")
    if nearest[2] < MIN_DISTANCE_DB:
        failures += 1
    if args.docs:
        os.makedirs(args.docs, exist_ok=True)
        write_grid(results, os.path.join(args.docs, "presets-sonograms.png"))
        write_markdown(results, nearest, os.path.join(args.docs, "presets.md"), "presets-sonograms.png")
    print(f"{failures} problem(s)" if failures else "the bank holds")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

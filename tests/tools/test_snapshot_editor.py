#!/usr/bin/python3
"""ostrel-snapshot paints the whole editor by default, and its component tree names the window's
parts by their member names, at the bounds the window's layout gives them. Run by CTest with
OSTREL_SNAPSHOT and OSTREL_WAVES set."""

import colorsys
import json
import os
import struct
import subprocess
import tempfile
import unittest

import numpy as np

from test_snapshot import read_png

SNAPSHOT = os.environ["OSTREL_SNAPSHOT"]
WAVES = os.environ["OSTREL_WAVES"]

AT_DEFAULT = {
    "waveformDrawing": (20, 20, 440, 200), "modMatrix": (20, 240, 440, 244),
    "tabbedFilter": (20, 504, 440, 178), "tabbedLFO": (20, 702, 440, 178),
    "tabbedOsc": (490, 10, 700, 279), "thumbnail": (490, 309, 700, 180),
    "tabbedADSR": (490, 509, 700, 381), "randomizeButton": (0, 0, 80, 20),
}

AT_SMALLEST = {
    "waveformDrawing": (20, 20, 280, 125), "modMatrix": (20, 165, 280, 154),
    "tabbedFilter": (20, 339, 280, 110), "tabbedLFO": (20, 469, 280, 111),
    "tabbedOsc": (330, 10, 460, 179), "thumbnail": (330, 209, 460, 113),
    "tabbedADSR": (330, 342, 460, 248), "randomizeButton": (0, 0, 80, 20),
}


def png_size(path):
    """(width, height) from a PNG's header."""
    with open(path, "rb") as f:
        data = f.read(24)
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
    return struct.unpack(">II", data[16:24])


def snapshot(directory, *args):
    png, tree = os.path.join(directory, "editor.png"), os.path.join(directory, "editor.json")
    result = subprocess.run([SNAPSHOT, "--waves", WAVES, "-o", png, "--tree", tree, *args],
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    with open(tree) as f:
        return png_size(png), json.load(f)


def parts(tree):
    return {o["id"]: o for o in tree if o["id"]}


class EditorSnapshotTest(unittest.TestCase):
    def test_default_is_the_editor_with_its_parts_named(self):
        for size, expected in (((1200, 900), AT_DEFAULT), ((800, 600), AT_SMALLEST)):
            with self.subTest(size=size), tempfile.TemporaryDirectory() as d:
                image_size, tree = snapshot(d, "--width", str(size[0]), "--height", str(size[1]))
                self.assertEqual(image_size, size)
                self.assertEqual(tree[0]["class"], "OstrelSynthAudioProcessorEditor")
                named = parts(tree)
                for name, bounds in expected.items():
                    o = named[name]
                    self.assertEqual((o["x"], o["y"], o["width"], o["height"]), bounds, name)
                    self.assertTrue(o["visible"], name)

                # The die is shown, clear of every panel; the MPE switch, which changes nothing, is not.
                self.assertTrue(named["diceButton"]["visible"])
                self.assertFalse(named["mpeButton"]["visible"])
                self.assertEqual(named["randomizeButton"]["text"], "Randomize")

    def test_the_oscillator_and_envelope_panels_are_in_the_tree(self):
        with tempfile.TemporaryDirectory() as d:
            _, tree = snapshot(d)
            classes = [o["class"] for o in tree]
            for name in ("TabbedOscComponent", "OscComponent", "TabbedADSRComponent", "ADSRComponent", "EnvelopeEditor"):
                self.assertIn(name, classes)
            self.assertEqual(classes.count("OscComponent"), 1, "only the shown tab's panel is a child")
            self.assertGreaterEqual(classes.count("LabeledSlider"), 7 + 4)

    def test_routes_show_as_rings_in_their_sources_colours(self):
        # "Marimba" routes MPE Timbre and Mod Envelope 1 to the cutoff; "Init" routes nothing.
        timbre = tuple(round(255 * c) for c in colorsys.hsv_to_rgb(0.62 + 0.08 * 0, 0.6, 0.72))
        flame = (0xEB, 0x65, 0x34)
        counts = {}
        for preset in ("Init", "Marimba"):
            with tempfile.TemporaryDirectory() as d:
                _, tree = snapshot(d, "--preset", preset)
                image = read_png(os.path.join(d, "editor.png"))[:, :, :3].astype(int)
                knob = None
                for o in tree:
                    if o["class"] == "LabeledSlider":
                        last = o
                    elif o["id"] == "label" and o.get("text") == "Cutoff":
                        knob = last
                self.assertIsNotNone(knob, "no Cutoff knob in the tree")
                area = image[knob["y"]:knob["y"] + knob["height"], knob["x"]:knob["x"] + knob["width"]]
                counts[preset] = [int((np.abs(area - np.array(c)).max(axis=2) <= 30).sum()) for c in (timbre, flame)]
        self.assertEqual(counts["Init"], [0, 0])
        self.assertTrue(all(n >= 5 for n in counts["Marimba"]), counts)


if __name__ == "__main__":
    unittest.main()

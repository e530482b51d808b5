#!/usr/bin/python3
"""End-to-end tests of ostrel-snapshot: the images are decoded here (zlib and numpy, not JUCE) and
checked by size and colour, the component trees by their content. Run by CTest with
OSTREL_SNAPSHOT and OSTREL_WAVES set."""

import json
import os
import struct
import subprocess
import tempfile
import unittest
import zlib

import numpy as np

SNAPSHOT = os.environ["OSTREL_SNAPSHOT"]
WAVES = os.environ["OSTREL_WAVES"]

PISTACHIO = (0x9A, 0xC9, 0x5D)


def read_png(path):
    """Returns an (height, width, channels) uint8 array of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type = header[:4]
    assert depth == 8 and colour_type in (2, 6), header
    channels = 4 if colour_type == 6 else 3
    raw = np.frombuffer(zlib.decompress(idat), dtype=np.uint8).reshape(height, 1 + width * channels)
    rows, prior = [], [0] * (width * channels)
    for y in range(height):
        kind, line = raw[y, 0], raw[y, 1:]
        if kind == 0:
            row = line.tolist()
        elif kind == 1:  # Sub: a running sum along each channel
            row = (np.cumsum(line.reshape(width, channels).astype(np.int64), axis=0) & 255).reshape(-1).tolist()
        elif kind == 2:
            row = ((line.astype(np.int32) + np.array(prior, dtype=np.int32)) & 255).tolist()
        else:  # Average and Paeth depend on the reconstructed left neighbour: byte by byte
            line, row = line.tolist(), [0] * len(prior)
            for x in range(len(line)):
                left = row[x - channels] if x >= channels else 0
                up = prior[x]
                if kind == 3:
                    predictor = (left + up) >> 1
                else:
                    upleft = prior[x - channels] if x >= channels else 0
                    p = left + up - upleft
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                    predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else upleft)
                row[x] = (line[x] + predictor) & 255
        rows.append(row)
        prior = row
    out = np.array(rows, dtype=np.uint8)
    return out.astype(np.uint8).reshape(height, width, channels)


def run(*args):
    return subprocess.run([SNAPSHOT, *args], capture_output=True, text=True, timeout=120)


class GalleryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.png = os.path.join(cls.dir.name, "gallery.png")
        cls.tree_file = os.path.join(cls.dir.name, "gallery.json")
        result = run("--component", "gallery", "-o", cls.png, "--tree", cls.tree_file)
        assert result.returncode == 0, result.stderr
        cls.image = read_png(cls.png)
        with open(cls.tree_file) as f:
            cls.tree = json.load(f)
        cls.by_id = {c["id"]: c for c in cls.tree if c["id"]}

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_default_size_and_palette_background(self):
        self.assertEqual(self.image.shape[:2], (900, 1200))
        self.assertEqual(tuple(self.image[450, 2][:3]), PISTACHIO)

    def test_every_state_is_on_the_page(self):
        wanted = ["knobMinimum", "knobCentre", "knobMaximum", "bipolarMinimum", "bipolarCentre", "bipolarMaximum",
                  "knobModulated", "knobDisabled", "bipolarDisabled", "knobHovered", "toggleOff", "toggleMidTravel",
                  "toggleOn", "diceAtRest", "diceMidJump", "thumbnailEmpty", "thumbnailSine", "textButton", "comboBox",
                  "popupMenu", "tooltip", "frameShort", "frameEmpty", "frameWide"]
        for name in wanted:
            with self.subTest(name):
                c = self.by_id[name]
                self.assertTrue(c["visible"])
                self.assertGreater(c["width"], 0)
                self.assertGreater(c["height"], 0)
                self.assertGreaterEqual(c["x"], 0)
                self.assertGreaterEqual(c["y"], 0)
                self.assertLessEqual(c["x"] + c["width"], 1200)
                self.assertLessEqual(c["y"] + c["height"], 900)

    def parts_of(self, name):
        """The entries after a component that lie within its bounds: depth first, its subtree."""
        knob = self.tree.index(self.by_id[name])
        k = self.tree[knob]
        parts = []
        for c in self.tree[knob + 1:]:
            inside = (c["x"] >= k["x"] and c["y"] >= k["y"] and c["x"] + c["width"] <= k["x"] + k["width"]
                      and c["y"] + c["height"] <= k["y"] + k["height"])
            if not inside:
                break
            parts.append(c)
        return parts

    def test_tree_is_depth_first_with_each_knobs_children_after_it(self):
        self.assertEqual(self.tree[0]["id"], "gallery")
        ids = [c["id"] for c in self.parts_of("knobHovered")]
        self.assertEqual(ids[0], "slider")
        self.assertIn("label", ids)
        self.assertLess(ids.index("slider"), ids.index("label"))

    def test_hovered_knob_shows_its_value_box_instead_of_its_label(self):
        children = self.parts_of("knobHovered")
        label = next(c for c in children if c["id"] == "label")
        box = next(c for c in children if c["class"].endswith("SliderLabelComp"))
        self.assertFalse(label["visible"])
        self.assertTrue(box["visible"])
        self.assertEqual(box["text"], "1200 Hz")
        self.assertEqual(label["text"], "Hover")

    def test_texts_and_tooltip_at_bottom_left(self):
        self.assertEqual(self.by_id["textButton"]["text"], "Randomize")
        self.assertEqual(self.by_id["comboBox"]["text"], "Saw")
        tip = self.by_id["tooltip"]
        self.assertEqual((tip["x"], tip["y"] + tip["height"]), (0, 900))

    def test_controls_draw_in_the_palette(self):
        def share_near(name, rgb, tolerance=6):
            c = self.by_id[name]
            area = self.image[c["y"]:c["y"] + c["height"], c["x"]:c["x"] + c["width"], :3].astype(int)
            return (np.abs(area - np.array(rgb)).max(axis=2) <= tolerance).mean()

        self.assertGreater(share_near("textButton", (0xC8, 0xE0, 0x70), 8), 0.3)      # juneBud at 0.9 saturation
        self.assertGreater(share_near("toggleOn", (0x48, 0x8B, 0x49)), 0.2)            # mayGreen pill
        self.assertGreater(share_near("thumbnailEmpty", (0xFD, 0xBD, 0x77), 40), 0.002)  # "No File Loaded"
        self.assertGreater(share_near("comboBox", (0x35, 0x45, 0x58)), 0.4)            # charcoal pill

    def test_small_sizes_still_paint(self):
        for width, height in [(400, 300), (120, 90), (1, 1)]:
            with self.subTest(size=(width, height)):
                with tempfile.TemporaryDirectory() as d:
                    png = os.path.join(d, "small.png")
                    result = run("--component", "gallery", "--width", str(width), "--height", str(height), "-o", png)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(read_png(png).shape[:2], (height, width))


class EditorTest(unittest.TestCase):
    def test_editor_of_a_processor_on_given_waves(self):
        with tempfile.TemporaryDirectory() as d:
            png, tree = os.path.join(d, "editor.png"), os.path.join(d, "editor.json")
            result = run("--component", "editor", "--waves", WAVES, "--width", "800", "--height", "600",
                         "-o", png, "--tree", tree)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(read_png(png).shape[:2], (600, 800))
            with open(tree) as f:
                root = json.load(f)[0]
            self.assertEqual((root["x"], root["y"], root["width"], root["height"]), (0, 0, 800, 600))


class PresetTest(unittest.TestCase):
    def test_editor_with_a_factory_preset_shows_its_name_and_sound(self):
        with tempfile.TemporaryDirectory() as d:
            png, tree = os.path.join(d, "editor.png"), os.path.join(d, "editor.json")
            result = run("--component", "editor", "--waves", WAVES, "--preset", "pad/warm pad", "-o", png, "--tree", tree)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(tree) as f:
                parts = json.load(f)
            texts = [c["text"] for c in parts if c["id"] == "waveChooser" and c["visible"]]
            self.assertIn("Soft_Saw", texts)   # oscillator 1 of "Warm Pad", not the first wave
            self.assertTrue(any(c["id"] == "presetNameButton" and c["visible"] and c["width"] > 0 for c in parts))


class PanelsTest(unittest.TestCase):
    """The LFO and filter panels on their own, at their size in the default window and in the
    smallest one, and in the editor."""

    def snapshot(self, component, width, height, *extra):
        with tempfile.TemporaryDirectory() as d:
            png, tree = os.path.join(d, "panel.png"), os.path.join(d, "panel.json")
            result = run("--component", component, "--waves", WAVES, "--width", str(width), "--height", str(height),
                         "-o", png, "--tree", tree, *extra)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(tree) as f:
                return read_png(png), json.load(f)

    def assertInside(self, part, width, height):
        self.assertTrue(part["visible"], part)
        self.assertGreater(part["width"], 0, part)
        self.assertGreaterEqual(part["x"], 0, part)
        self.assertLessEqual(part["x"] + part["width"], width, part)
        self.assertLessEqual(part["y"] + part["height"], height, part)

    def test_lfo_panel_shows_its_tabs_and_controls(self):
        for width, height in [(440, 178), (280, 111)]:
            with self.subTest(size=(width, height)):
                image, tree = self.snapshot("lfo", width, height)
                self.assertEqual(image.shape[:2], (height, width))
                by_id = {c["id"]: c for c in tree if c["id"] and c["visible"]}
                for name in ["waveChooser", "frequencyKnob", "depthKnob", "phaseKnob", "polaritySwitch"]:
                    self.assertInside(by_id[name], width, height)
                self.assertEqual(by_id["waveChooser"]["text"], "sine")
                self.assertEqual(by_id["polaritySwitch"]["text"], "Unipolar")
                tabs = sorted(c["text"] for c in tree if c["class"] == "juce::TabBarButton")
                self.assertEqual(tabs, ["LFO 1", "LFO 2", "LFO 3", "LFO 4"])

    def test_a_bipolar_lfo_is_painted_with_its_switch_at_bi(self):
        """The picture shows the switch where the window shows it once open: at "Bi" for a bipolar
        LFO, though the snapshot paints before any of the switch's animation has run."""
        xml = b'<?xml version="1.0" encoding="UTF-8"?><Parameters><PARAM id="LFO1POLARITY" value="1.0"/></Parameters>'
        with tempfile.TemporaryDirectory() as d:
            state = os.path.join(d, "bipolar.state")
            with open(state, "wb") as f:
                f.write(b"\x56\x43\x32\x21" + struct.pack("<I", len(xml) + 1) + xml + b"\0")
            image, tree = self.snapshot("lfo", 440, 178, "--state", state)
        switch = next(c for c in tree if c["id"] == "polaritySwitch" and c["visible"])
        self.assertEqual(switch["text"], "Bipolar")
        mid = switch["y"] + switch["height"] // 2
        left, right = (image[mid, switch["x"] + dx, :3].astype(int) for dx in (4, switch["width"] - 5))
        alabaster = np.array([0xDF, 0xE3, 0xD1])
        self.assertLess(np.abs(right - alabaster).max(), 12, "the knob at the right end, under \"Bi\"")
        self.assertGreater(np.abs(left - alabaster).max(), 40, "the pill's colour at the left end")

    def test_filter_panel_shows_its_knobs_and_display(self):
        # Drive sits in the display's corner at the window's default size, and beside the other two
        # knobs in the smallest window, whose display cannot hold it: it is there at every size.
        for width, height in [(440, 178), (280, 110)]:
            with self.subTest(size=(width, height)):
                image, tree = self.snapshot("filter", width, height)
                by_id = {c["id"]: c for c in tree if c["id"]}
                for name in ["cutoffKnob", "resonanceKnob", "driveKnob"]:
                    self.assertInside(by_id[name], width, height)
                panel = next(c for c in tree if c["class"] == "FilterComponent")
                # Just inside the display's top-left corner, above the curve: its near-grey charcoal.
                r, g, b = image[panel["y"] + 18, panel["x"] + 18, :3].astype(int)
                self.assertLess(max(r, g, b) - min(r, g, b), 6)
                self.assertLess(max(r, g, b), 90)

    def test_editor_holds_both_panels(self):
        _, tree = self.snapshot("editor", 1200, 900)
        by_id = {c["id"]: c for c in tree if c["id"]}
        self.assertEqual((by_id["tabbedFilter"]["x"], by_id["tabbedFilter"]["y"]), (20, 504))
        self.assertEqual((by_id["tabbedLFO"]["x"], by_id["tabbedLFO"]["y"]), (20, 702))
        classes = [c["class"] for c in tree if c["visible"]]
        self.assertIn("FilterComponent", classes)
        self.assertIn("LFOComponent", classes)


class ErrorTest(unittest.TestCase):
    def test_errors_are_one_line_with_no_file_left(self):
        with tempfile.TemporaryDirectory() as d:
            png, tree = os.path.join(d, "out.png"), os.path.join(d, "out.json")
            not_a_state = os.path.join(d, "state.bin")
            with open(not_a_state, "wb") as f:
                f.write(b"not a state at all")
            cases = {
                "no output": [],
                "not a png": ["-o", os.path.join(d, "out.jpg")],
                "zero width": ["--width", "0", "-o", png],
                "width not a number": ["--width", "wide", "-o", png],
                "height too large": ["--height", "100000", "-o", png],
                "missing value": ["-o", png, "--component"],
                "unknown option": ["--colour", "red", "-o", png],
                "unknown component": ["--component", "nothing", "-o", png, "--tree", tree],
                "missing waves": ["--component", "editor", "--waves", os.path.join(d, "none"), "-o", png, "--tree", tree],
                "missing state": ["--component", "editor", "--waves", WAVES, "--state", os.path.join(d, "none.state"),
                                  "-o", png, "--tree", tree],
                "not a state": ["--component", "editor", "--waves", WAVES, "--state", not_a_state, "-o", png, "--tree", tree],
                "no such preset": ["--component", "editor", "--waves", WAVES, "--preset", "No Such Preset", "-o", png, "--tree", tree],
                "no such folder": ["--component", "gallery", "-o", os.path.join(d, "missing", "out.png")],
                "tree folder missing": ["--component", "gallery", "-o", png, "--tree", os.path.join(d, "missing", "out.json")],
                "tree is the image": ["-o", png, "--tree", png],
            }
            for name, args in cases.items():
                with self.subTest(name):
                    result = run(*args)
                    self.assertNotEqual(result.returncode, 0)
                    lines = result.stderr.strip().splitlines()
                    self.assertEqual(len(lines), 1, result.stderr)
                    self.assertTrue(lines[0].startswith("ostrel-snapshot: "), lines[0])
                    self.assertEqual(sorted(os.listdir(d)), ["state.bin"])


if __name__ == "__main__":
    unittest.main(verbosity=2)

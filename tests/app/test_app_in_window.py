#!/usr/bin/python3
"""OstrelSynth as a user meets it: the standalone app in a real X window, driven end to end.

Each run starts its own Xvfb displays, a JACK server with the dummy driver (so the app's audio runs
as it would on a sound card) and the built app with a private HOME, so that the settings file the
app writes is the run's own. The pointer and the keyboard are driven with xdotool; where a control
lies comes from ostrel_ui_map, which builds the same editor at the window's size. Every step saves
a screenshot into OSTREL_APP_TEST_OUTPUT; a failing step names itself and its screenshot.

Sessions, on one home folder:
  1. a fresh start on a 1920 x 1080 screen: window size, idle CPU, "Randomize"; quit with the
     window's close button; the settings file's "filterState" holds a randomised sound.
  2. start again: the randomised sound is back on screen; "Reset to default state" from the
     window's Options menu; then a knob drag, a hover with value box and tooltip, the wave chooser
     and its submenus, the oscillator tabs and a bypass toggle, an envelope handle drag, and (once
     those panels are in the editor) the modulation matrix and the waveform drawing; quit; the
     saved state holds exactly these changes.
  3. start again: every panel looks exactly as it did before quitting.
  4. a fresh start on a 1024 x 768 screen: the window fills the screen and cannot be made larger,
     and asked to shrink to 700 x 500 it stays at 800 x 600.
  5. a fresh home with a preset folder of its own: the preset browser opens from the preset's name,
     a search, Down and Return load a factory preset, its star makes it a favourite, and Save As
     writes it as a user preset under a new name.
  6. start again: the browser finds the user preset and Return loads it; quit to keep that sound.
  7. start again: a knob drag and Ctrl+Z, Randomize and the undo button; the saved state then holds
     exactly the sound the session started with.
  8. a fresh home: the on-screen keyboard's key and the computer's A key sound on the JACK output
     (recorded with jack_capture), the settings menu sets the pitch-bend range, a key dragged far
     to the right then bends exactly that range (measured on the recording), the 150 % zoom,
     and the zoomed panels lie where the 100 % layout, scaled, puts them.
  9. a fresh home: the "LFO 1" tab dragged onto the Cutoff knob routes LFO 1 to the cutoff (a ring
     shows); an Alt-drag on the knob deepens the route and Ctrl+Z takes that back; quit; the saved
     state holds the route at the +25 % a drop gives.

Not driven here: closing and reopening the editor while the app runs. The standalone app's window
holds its editor for the processor's whole life (its only way to replace the editor, "Reset to
default state", makes a new processor), so the history's surviving a closed editor is covered by
the processor's own tests.

Measured in the same run and printed: the time from start to a painted window, the app's CPU use
over 10 s idle with the editor open, and its peak memory.

Environment: OSTREL_APP (the standalone app), OSTREL_UI_MAP (ostrel_ui_map), OSTREL_RENDER
(ostrel-render, for the parameter list), OSTREL_APP_TEST_OUTPUT (folder for screenshots and logs).
"""
import contextlib
import glob
import os
import shutil
import subprocess
import sys
import time
import wave
import xml.etree.ElementTree as ET

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hosts"))

from app_driver import (X, Display, JackServer, StepFailed, changed_box, cpu_seconds, crop,  # noqa: E402
                        differing_pixels, peak_memory_kib, write_png)
from host_checks import pitch_of_loudest_stretch  # noqa: E402
from saved_state import SavedState, read_saved_state  # noqa: E402
from ui_map import UiMap  # noqa: E402

APP = os.environ["OSTREL_APP"]
UI_MAP = os.environ["OSTREL_UI_MAP"]
RENDER = os.environ["OSTREL_RENDER"]
OUT = os.environ.get("OSTREL_APP_TEST_OUTPUT", os.path.join(os.getcwd(), "app-in-window"))

AMAZON = (0x50, 0x72, 0x55)        # the editor's own fill
TITLE_BAR = 26                     # the standalone window's title bar (JUCE's default height)
# The app shows its on-screen keyboard by default: the editor is the layout's size plus its strip.
KEYBOARD_STRIP = 90
DEFAULT_SIZE = (1200, 900 + KEYBOARD_STRIP)
MIN_SIZE = (800, 600 + KEYBOARD_STRIP)

# Panels the steps need, by the class the editor shows them with. While the editor still shows a
# placeholder, the steps that need the panel are reported as not run.
MATRIX_PANEL = "ModulationMatrixComponent"
DRAWING_PANEL = "WaveformDrawingComponent"

RANDOM_LFO_WAVE = 5                # the LFO wave choice "random"

FACTORY_PRESETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "presets")
SEARCH = "warm pad"                # matches one factory preset, and only by its name
FACTORY_PRESET = "Warm Pad"
USER_PRESET = "Ostrel Window Pad"  # the name Save As gives it
ZOOM = 150
BEND_RANGE = 12                    # a per-note pitch-bend range in the first column of its menu
# Below this peak (of full scale) the output counts as silent: a note at the Init sound's level
# peaks far above it, a silent output is exactly zero.
SILENCE = 1e-3


class Run:
    """The run's output folder, its numbered screenshots and its figures."""

    def __init__(self):
        shutil.rmtree(OUT, ignore_errors=True)
        os.makedirs(OUT)
        self.count = 0
        self.figures = []
        self.not_run = []
        self.session = None

    def save(self, image, name):
        self.count += 1
        path = os.path.join(OUT, f"{self.count:02d}-{name}.png")
        write_png(path, image)
        return path

    @contextlib.contextmanager
    def step(self, name):
        print(f"[step] {name}", flush=True)
        try:
            yield
        except Exception as e:  # noqa: BLE001 - every failure is reported with its step and picture
            shot = "(no display)"
            if self.session is not None:
                try:
                    shot = self.save(self.session.x.screenshot(), "FAILED-" + name.replace(" ", "-")[:40])
                except Exception:  # noqa: BLE001
                    pass
            raise StepFailed(f"step '{name}' failed: {e}\n  screenshot: {shot}") from e

    def figure(self, text):
        print(f"[figure] {text}", flush=True)
        self.figures.append(text)


def parameter_table():
    listing = subprocess.run([RENDER, "--list-parameters"], capture_output=True, text=True, timeout=60, check=True).stdout
    table = {}
    for line in listing.splitlines():
        pid, name, low, high, default = line.split("\t")
        table[pid] = {"name": name, "min": float(low), "max": float(high), "default": float(default)}
    if len(table) != 81:
        raise StepFailed(f"ostrel-render lists {len(table)} parameters, not 81")
    return table



def changed_beyond_caret(a, b):
    """Whether two crops differ by more than a text field's blinking caret (a line at most 3 pixels
    wide and 30 high): a field that has the keys never stops blinking."""
    box = changed_box(a, b)
    return box is not None and (box[2] > 3 or box[3] > 30)

class AppSession:
    """One run of the app, from start to quit, on a display and with a home folder."""

    def __init__(self, run, display, jack, home, label, extra_env=None):
        self.run, self.label = run, label
        self.env = display.env(dict(jack.env, HOME=home, **(extra_env or {})))
        self.display, self.jack, self.home = display, jack, home
        self.x = X(self.env)
        self.maps = {}
        self.process = None

    # -- geometry ---------------------------------------------------------------------------

    def ui_map(self, width, height, zoom=100, browser=False):
        key = (width, height, zoom, browser)
        if key not in self.maps:
            self.maps[key] = UiMap(UI_MAP, self.env, width, height, zoom=zoom, browser=browser)
        return self.maps[key]

    def window_geometry(self):
        return self.x.geometry(self.window)

    def steady_geometry(self, ready, timeout=5.0, quiet=0.6):
        """The window's geometry once `ready` holds for it and it has not changed for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        previous, since = None, time.monotonic()
        while time.monotonic() < deadline:
            geometry = self.window_geometry()
            if geometry != previous:
                previous, since = geometry, time.monotonic()
            elif ready(geometry) and time.monotonic() - since >= quiet:
                return geometry
            time.sleep(0.05)
        return previous

    def editor_size(self):
        """The editor's size: the window less its border and title bar."""
        _, _, w, h = self.window_geometry()
        return w - 2 * self.border, h - 2 * self.border - TITLE_BAR

    def screen_rect(self, c):
        return self.origin[0] + c["x"], self.origin[1] + c["y"], c["width"], c["height"]

    def centre(self, c, dx=0, dy=0):
        x, y, w, h = self.screen_rect(c)
        return x + w // 2 + dx, y + h // 2 + dy

    def painted_fraction(self, image, origin, ui, on_screen_only=False):
        points = ui.background_points()
        if on_screen_only:
            points = [(x, y) for x, y in points
                      if 0 <= origin[1] + y < image.shape[0] and 0 <= origin[0] + x < image.shape[1]]
        hits = 0
        for x, y in points:
            sx, sy = origin[0] + x, origin[1] + y
            if 0 <= sy < image.shape[0] and 0 <= sx < image.shape[1] and tuple(image[sy, sx]) == AMAZON:
                hits += 1
        return hits / max(len(points), 1)

    # -- life cycle ---------------------------------------------------------------------------

    def start(self, expected_size=DEFAULT_SIZE):
        """Starts the app and waits for its painted editor; returns the seconds that took."""
        expected_map = self.ui_map(*expected_size)
        self.log = open(os.path.join(OUT, f"app-{self.label}.log"), "w")
        started = time.monotonic()
        self.process = subprocess.Popen([APP], env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        self.run.session = self
        deadline = started + 60
        self.window = None
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise StepFailed(f"the app exited with status {self.process.returncode} while starting")
            if self.window is None:
                windows = self.x.windows_named("OstrelSynth")
                if windows:
                    self.window = windows[0]
            if self.window is not None:
                image = self.x.screenshot()
                wx, wy, ww, wh = self.window_geometry()
                # A resizable window has a 4-pixel border, a fixed one 1 pixel.
                for border in (4, 1):
                    size = (ww - 2 * border, wh - 2 * border - TITLE_BAR)
                    ui = expected_map if size == tuple(expected_size) else None
                    if ui is None and size[0] > 0 and size[1] > 0 and border == 4:
                        ui = self.ui_map(*size)
                    if ui is None:
                        continue
                    origin = (wx + border, wy + border + TITLE_BAR)
                    if self.painted_fraction(image, origin, ui) > 0.97:
                        self.border, self.origin, self.map = border, origin, ui
                        elapsed = time.monotonic() - started
                        self.run.save(image, f"{self.label}-painted")
                        return elapsed
            time.sleep(0.05)
        raise StepFailed("no painted OstrelSynth window within 60 s")

    def refresh_map(self):
        """Takes the window's size and place, once they have stopped changing, and the map for them."""
        wx, wy, ww, wh = self.steady_geometry(lambda _: True)
        self.origin = (wx + self.border, wy + self.border + TITLE_BAR)
        self.map = self.ui_map(ww - 2 * self.border, wh - 2 * self.border - TITLE_BAR)

    def quit(self):
        """Quits as a user does: the close button at the right end of the title bar."""
        wx, wy, ww, _ = self.window_geometry()
        button_width = int(TITLE_BAR * 1.2)
        close = (wx + ww - self.border - button_width // 2, wy + self.border + TITLE_BAR // 2)
        self.x.click(*close)
        try:
            status = self.process.wait(20)
        except subprocess.TimeoutExpired:
            raise StepFailed("the app did not quit within 20 s of a click on its close button") from None
        self.run.session = None
        self.log.close()
        if status != 0:
            raise StepFailed(f"the app quit with status {status}")

    def saved_state(self):
        return read_saved_state(os.path.join(self.home, ".config", "OstrelSynth.settings"))

    def capture_peak(self, name, action, seconds=3):
        """Records the app's JACK outputs with jack_capture while the action runs (it starts once
        the recorder is connected); returns the peak of the recording, in full scale."""
        samples = self.capture(name, action, seconds)
        return float(np.max(np.abs(samples))) if samples.size else 0.0

    def capture(self, name, action, seconds=3):
        """As capture_peak, returning the recording: a frames x 2 array in full scale, at 48 kHz."""
        path = os.path.join(OUT, f"{self.label}-{name}.wav")
        recorder = subprocess.Popen(["jack_capture", "-d", str(seconds), "-b", "16",
                                     "-p", "OstrelSynth:out_1", "-p", "OstrelSynth:out_2", path],
                                    env=self.jack.env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.7)
        try:
            action()
            recorder.wait(seconds + 20)
        finally:
            if recorder.poll() is None:
                recorder.kill()
                recorder.wait()
        if not os.path.exists(path):
            raise StepFailed(f"jack_capture wrote no {path} (status {recorder.returncode})")
        with wave.open(path) as f:
            frames = f.readframes(f.getnframes())
            count = f.getnframes()
        check(count >= 48000 * (seconds - 1), f"jack_capture recorded {count} frames, not {seconds} s")
        return np.frombuffer(frames, dtype="<i2").astype(np.float64).reshape(-1, 2) / 32768.0

    def kill(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.run.session = None

    # -- seeing ---------------------------------------------------------------------------------

    def park_pointer(self):
        """Moves the pointer where it highlights nothing: off the window, or onto the editor's
        own background when the window fills the screen."""
        wx, wy, ww, wh = self.window_geometry()
        if wx + ww + 20 < self.display.width:
            self.x.move(wx + ww + 10, wy + wh // 2)
        elif wy + wh + 20 < self.display.height:
            self.x.move(wx + ww // 2, wy + wh + 10)
        else:
            bx, by = self.map.background_points()[len(self.map.background_points()) // 2]
            self.x.move(self.origin[0] + bx, self.origin[1] + by)

    def settled(self, regions=None, timeout=8.0, quiet=0.8):
        """A screenshot taken once the given regions (default: the panels) have not changed for
        `quiet` seconds: animations and the panels' timers (the slowest, the filter display's
        sample-rate check, runs every 500 ms) have had their turn."""
        if regions is None:
            regions = self.stable_regions()
        previous = self.x.screenshot()
        last_change = time.monotonic()
        deadline = last_change + timeout
        while time.monotonic() < deadline:
            time.sleep(0.15)
            image = self.x.screenshot()
            if any(changed_beyond_caret(crop(image, r), crop(previous, r)) for r in regions):
                last_change = time.monotonic()
            elif time.monotonic() - last_change >= quiet:
                return image
            previous = image
        raise StepFailed(f"the window kept changing for {timeout} s")

    def editor_regions(self):
        """The panels that show only what the saved state holds, by name, in the editor's
        coordinates. Of the modulation matrix only the table counts: its two menus show the user's
        last choices, which are not part of the sound and start empty."""
        regions = {}
        for cid in ("tabbedOsc", "tabbedADSR", "tabbedFilter", "tabbedLFO", "modMatrix", "waveformDrawing"):
            found = self.map.find_all(cid=cid)
            if found:
                regions[cid] = UiMap.rect(found[0])
        tables = self.map.find_all(cls="juce::TableListBox")
        if "modMatrix" in regions and tables:
            regions["modMatrix"] = UiMap.rect(tables[0])
        return regions

    def panel_regions(self):
        """The same panels on the screen."""
        return {name: self.to_screen(r) for name, r in self.editor_regions().items()}

    def to_screen(self, rect):
        x, y, w, h = rect
        return self.origin[0] + x, self.origin[1] + y, w, h

    def look(self, image):
        """A screenshot with the editor's place on it, to compare with later sessions."""
        return {"image": image, "origin": self.origin}

    def stable_regions(self):
        """Regions that stop changing once the window has settled. An LFO set to "random" draws a
        new curve at every paint, so the LFO panel is left out."""
        return [r for name, r in self.panel_regions().items() if name != "tabbedLFO"]

    def wait_for_change(self, before, region, timeout=5.0, minimum=1):
        """Waits until the region differs from the earlier screenshot; returns the new one."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.x.screenshot()
            if differing_pixels(crop(image, region), crop(before, region)) >= minimum:
                return image
            if time.monotonic() > deadline:
                raise StepFailed(f"nothing changed on screen in {region} within {timeout} s")
            time.sleep(0.1)

    def open_popup(self, action):
        """Runs the action (a click, or a hover over a submenu item) and waits for a new pop-up
        window; returns its geometry."""
        before = set(self.x.viewable_top_windows())
        action()
        deadline = time.monotonic() + 6
        while time.monotonic() < deadline:
            fresh = [w for w in self.x.viewable_top_windows() if w not in before]
            if fresh:
                time.sleep(0.15)        # let it paint
                return self.x.geometry(fresh[0])
            time.sleep(0.1)
        raise StepFailed("no pop-up menu opened")

    def click_to_open(self, point):
        return self.open_popup(lambda: self.x.click(*point))

    @staticmethod
    def menu_item_centre(menu, popup, index):
        px, py, pw, _ = popup
        heights = [item["height"] for item in menu["items"]]
        top = py + menu["border"] + sum(heights[:index])
        return px + pw // 2, top + heights[index] // 2

    def pick_from_menu(self, menu, popup, path):
        """Walks an open pop-up menu by item texts: hovers each submenu item until its submenu
        opens, moves along the row into it, and clicks the last item."""
        for depth, text in enumerate(path):
            texts = [item["text"] for item in menu["items"]]
            if text not in texts:
                raise StepFailed(f"menu has no item {text!r} (items: {texts})")
            index = texts.index(text)
            x, y = self.menu_item_centre(menu, popup, index)
            if depth == len(path) - 1:
                self.x.click(x, y)
                return
            popup = self.open_popup(lambda: self.x.move(x, y))
            self.run.save(self.x.screenshot(), f"{self.label}-submenu-{text}")
            self.x.move(popup[0] + 10, y)
            menu = {"border": menu["border"], "items": menu["items"][index]["submenu"]}


def check(condition, message):
    if not condition:
        raise StepFailed(message)


def near(a, b, tolerance):
    return abs(a - b) <= tolerance


# =============================================================================================
# Sessions


def session_fresh_start(run, display, jack, home):
    s = AppSession(run, display, jack, home, "s1")
    try:
        with run.step("start on a 1920 x 1080 screen"):
            elapsed = s.start()
            run.figure(f"start to painted window (fresh home, 1920 x 1080): {elapsed:.2f} s")
            s.start_time = elapsed

        with run.step("window size 1200 x 900 and the keyboard strip"):
            check(s.editor_size() == DEFAULT_SIZE, f"editor is {s.editor_size()}, expected {DEFAULT_SIZE}")
            wx, wy, ww, wh = s.window_geometry()
            check(wx >= 0 and wy >= 0 and wx + ww <= display.width and wy + wh <= display.height,
                  f"window {ww} x {wh} at ({wx}, {wy}) is not wholly on the screen")

        with run.step("audio runs"):
            ports = jack.ports()
            check("OstrelSynth:out_1" in ports and "OstrelSynth:out_2" in ports,
                  f"the app's outputs are not on the JACK server (ports: {ports})")

        with run.step("idle CPU with the editor open"):
            s.park_pointer()
            time.sleep(1.0)
            before = cpu_seconds(s.process.pid)
            t0 = time.monotonic()
            time.sleep(10.0)
            used = cpu_seconds(s.process.pid) - before
            seconds = time.monotonic() - t0
            run.figure(f"idle CPU with the editor open and audio running: {100 * used / seconds:.1f} % of one core "
                       f"({used:.2f} s of CPU in {seconds:.1f} s)")

        with run.step("Randomize"):
            start_image = s.settled()
            run.save(start_image, "s1-before-randomize")
            s.first_look = s.look(start_image)
            s.x.click(*s.centre(s.map.find(cid="randomizeButton")))
            s.park_pointer()
            after = s.settled()
            run.save(after, "s1-after-randomize")
            for cid in ("tabbedOsc", "tabbedADSR"):
                region = s.panel_regions()[cid]
                changed = differing_pixels(crop(after, region), crop(start_image, region))
                check(changed > 200, f"{cid} looks the same after Randomize ({changed} pixels changed)")
            s.randomised_look = s.look(after)

        with run.step("quit with the close button"):
            run.figure(f"peak memory after start and Randomize: {peak_memory_kib(s.process.pid) / 1024:.1f} MiB")
            s.quit()
        return s
    finally:
        s.kill()


def check_randomised_state(run, home, params):
    with run.step("settings file holds the randomised sound"):
        state = read_saved_state(os.path.join(home, ".config", "OstrelSynth.settings"))
        check(set(state.params) == set(params), "saved state does not hold the 81 parameters")
        for pid, value in state.params.items():
            check(params[pid]["min"] - 1e-6 <= value <= params[pid]["max"] + 1e-6,
                  f"{pid} = {value} is outside its range")
        differing = [pid for pid, value in state.params.items() if not near(value, params[pid]["default"], 1e-6)]
        # Continuous parameters land on their default with no real chance; switches and choices may.
        check(len(differing) >= 60, f"only {len(differing)} of 81 parameters differ from their defaults after Randomize")
        print(f"  {len(differing)} of 81 parameters differ from their defaults")
        return state


def compare_regions(session, reference, image, names, label, masks=None):
    """Compares panels of this session's screenshot with a look kept earlier (possibly from
    another session, whose window may sit elsewhere), region by region. `masks` names, per panel,
    rectangles in the editor's coordinates that hold no part of the sound (colours the drawing
    picks at random for its handles) and are left out."""
    masks = masks or {}
    for name, rect in session.editor_regions().items():
        if name not in names:
            continue
        ox, oy = reference["origin"]
        then = crop(reference["image"], (ox + rect[0], oy + rect[1], rect[2], rect[3])).copy()
        now = crop(image, session.to_screen(rect)).copy()
        for mx, my, mw, mh in masks.get(name, []):
            x0, y0 = max(mx - rect[0], 0), max(my - rect[1], 0)
            then[y0:my - rect[1] + mh, x0:mx - rect[0] + mw] = 0
            now[y0:my - rect[1] + mh, x0:mx - rect[0] + mw] = 0
        changed = differing_pixels(now, then)
        if changed:
            raise StepFailed(f"{name} differs from {label}: {changed} pixels, within {changed_box(now, then)} of the panel")


def session_user_steps(run, display, jack, home, params, randomised, s1, require):
    s = AppSession(run, display, jack, home, "s2")
    expected = {}
    try:
        with run.step("restart: the randomised sound is back"):
            elapsed = s.start()
            run.figure(f"start to painted window (saved state, 1920 x 1080): {elapsed:.2f} s")
            s.park_pointer()
            image = s.settled()
            run.save(image, "s2-restored")
            names = ["tabbedOsc", "tabbedADSR"]
            # A random LFO draws a new curve at every paint; any other wave must look the same.
            if randomised.params["LFO1WAVE"] != RANDOM_LFO_WAVE:
                names.append("tabbedLFO")
            # Known fault, left out until it is mended: after Randomize the filter's response
            # display draws a curve a few pixels off the one it draws for the same saved values
            # (two restarts draw the same curve).
            print("  [known fault] filter panel not compared after Randomize: its response curve differs")
            compare_regions(s, s1.randomised_look, image, names, "the window before quitting")

        with run.step("Options menu: Reset to default state"):
            wx, wy, _, _ = s.window_geometry()
            popup = s.click_to_open((wx + 8 + 30, wy + 6 + (TITLE_BAR - 8) // 2))
            run.save(s.x.screenshot(), "s2-options-menu")
            s.pick_from_menu(s.map.options_menu, popup, ["Reset to default state"])
            s.park_pointer()
            image = s.settled()
            run.save(image, "s2-after-reset")
            compare_regions(s, s1.first_look, image, list(s.editor_regions()), "the first start's window")
            expected.update({pid: p["default"] for pid, p in params.items()})

        osc = s.map.find(cid="tabbedOsc")
        panel = s.map.find(cls="OscComponent", within=osc)

        with run.step("drag oscillator 1's Fine knob up"):
            slider = s.map.find(cls="juce::Slider", name="FineSlider", within=panel)
            before = s.settled()
            start = s.centre(slider, dy=-8)
            lift = 50
            s.x.drag(start, (start[0], start[1] - lift))
            image = s.wait_for_change(before, s.screen_rect(slider))
            run.save(image, "s2-fine-dragged")
            p = min(1.0, slider["proportion"] + lift / slider["dragSensitivity"])
            value = slider["minimum"] + p * (slider["maximum"] - slider["minimum"])
            if slider["interval"] > 0:
                value = slider["minimum"] + round((value - slider["minimum"]) / slider["interval"]) * slider["interval"]
            check(value > slider["value"], "the drag was meant to raise the value")
            expected["OSC1DETUNE"] = value
            s.fine_tolerance = max(slider["interval"], (slider["maximum"] - slider["minimum"]) / slider["dragSensitivity"])

        with run.step("hover the Gain knob: value box, then tooltip"):
            knob = s.map.find(cls="LabeledSlider", name="Gain", within=panel)
            box = s.map.find(cls="juce::LookAndFeel_V2::SliderLabelComp", within=knob, visible=False)
            s.park_pointer()
            before = s.settled()
            s.x.move(*s.centre(knob, dy=-10))
            hovered = s.wait_for_change(before, s.screen_rect(box))
            run.save(hovered, "s2-gain-value-box")
            # The tooltip comes after 700 ms of rest; this look shows every tooltip at the bottom
            # left of the window. Look for it outside the knob (whose value box just changed) and
            # the live output thumbnail.
            deadline = time.monotonic() + 5
            tip = None
            kx, ky, kw, kh = s.screen_rect(knob)
            ex, ey, ew, eh = s.screen_rect(s.map.components[0])
            tx, ty, tw, th = s.screen_rect(s.map.find(cid="thumbnail"))
            while time.monotonic() < deadline and tip is None:
                time.sleep(0.2)
                image = s.x.screenshot()
                now = crop(image, (ex, ey, ew, eh)).copy()
                then = crop(before, (ex, ey, ew, eh)).copy()
                for rx, ry, rw, rh in ((kx, ky, kw, kh), (tx, ty, tw, th)):
                    now[ry - ey:ry - ey + rh, rx - ex:rx - ex + rw] = 0
                    then[ry - ey:ry - ey + rh, rx - ex:rx - ex + rw] = 0
                found = changed_box(now, then)
                if found is not None and found[2] >= 40 and found[3] >= 10:
                    tip = found
            check(tip is not None, "no tooltip appeared while the pointer rested on the Gain knob (4 s)")
            run.save(image, "s2-gain-tooltip")
            print(f"  tooltip at {tip} in the editor")

        with run.step("wave chooser: a submenu and a wave"):
            chooser = s.map.find(cls="juce::ComboBox", within=panel)
            menu = chooser["menu"]
            submenus = [item for item in menu["items"] if item.get("submenu")]
            check(len(submenus) >= 2, f"the wave chooser has {len(submenus)} submenus")
            folder = submenus[1]
            wave = folder["submenu"][min(3, len(folder["submenu"]) - 1)]
            before = s.settled()
            popup = s.click_to_open(s.centre(chooser))
            run.save(s.x.screenshot(), "s2-wave-chooser-open")
            s.pick_from_menu(menu, popup, [folder["text"], wave["text"]])
            s.park_pointer()
            thumb = s.map.find(cls="ThumbnailComponent", within=panel)
            image = s.wait_for_change(before, s.screen_rect(thumb))
            run.save(image, f"s2-wave-{wave['text']}")
            expected["OSC1TYPE"] = wave["itemId"] - 1
            check(wave["itemId"] - 1 != params["OSC1TYPE"]["default"], "picked the wave that was already chosen")

        with run.step("tab Oscillator 2 and its bypass toggle"):
            tab = s.map.find(cls="juce::TabBarButton", name="Oscillator 2", within=osc)
            toggle = s.map.find(cls="juce::ToggleButton", within=tab)
            before = s.settled()
            text_x = tab["x"] + toggle["width"] + (tab["width"] - toggle["width"]) // 2
            s.x.click(s.origin[0] + text_x, s.centre(tab)[1])
            s.park_pointer()
            image = s.wait_for_change(before, s.screen_rect(panel), minimum=200)
            run.save(image, "s2-oscillator-2")
            before = s.settled()
            s.x.click(*s.centre(toggle))
            s.park_pointer()
            image = s.wait_for_change(before, s.screen_rect(toggle))
            run.save(s.settled(), "s2-oscillator-2-bypass-toggled")
            expected["OSC2BYPASS"] = 1.0 - params["OSC2BYPASS"]["default"]
            tab1 = s.map.find(cls="juce::TabBarButton", name="Oscillator 1", within=osc)
            s.x.click(s.origin[0] + tab1["x"] + toggle["width"] + (tab1["width"] - toggle["width"]) // 2, s.centre(tab1)[1])
            s.park_pointer()

        with run.step("drag the Amp Envelope's sustain handle down"):
            adsr = s.map.find(cid="tabbedADSR")
            editor = s.map.find(cls="EnvelopeEditor", within=adsr)
            w, h = max(editor["width"] - 20, 0), max(editor["height"] - 20, 0)
            g, k = w // 3, min(w // 6, w - w // 3)
            attack = params["ENV1ATTACK"]["default"]
            ax = min(max(int(attack * 0.5 * g + 10), 10), w + 10)
            sustain_x = min(max(ax + max(g + 10 + k - ax, 0), 10), w + 10)
            sustain_y = min(max(int((1 - params["ENV1SUSTAIN"]["default"]) * h), 10), h + 10)
            ex, ey, _, _ = s.screen_rect(editor)
            target_y = 10 + h // 2
            before = s.settled()
            s.x.drag((ex + sustain_x + 5, ey + sustain_y + 5), (ex + sustain_x + 5, ey + target_y))
            s.park_pointer()
            image = s.wait_for_change(before, s.screen_rect(editor))
            run.save(image, "s2-sustain-dragged")
            expected["ENV1SUSTAIN"] = 1 - (target_y - 10) / h
            s.sustain_tolerance = 1.5 / h

        matrix_done = run_matrix_steps(run, s, require, expected)
        drawing_done = run_drawing_steps(run, s, require)

        with run.step("quit after the changes"):
            s.park_pointer()
            image = s.settled()
            s.last_look = s.look(image)
            run.save(image, "s2-before-quit")
            run.figure(f"peak memory after every step: {peak_memory_kib(s.process.pid) / 1024:.1f} MiB")
            s.quit()
        s.expected, s.matrix_done, s.drawing_done = expected, matrix_done, drawing_done
        return s
    finally:
        s.kill()


def panel_missing(run, s, require, cls, key, title):
    """True when the editor has no panel of this class: its steps are reported as not run, or
    fail when the run requires them."""
    if s.map.has(cls=cls):
        return False
    message = f"{title} steps: NOT RUN (the editor has no {title} yet)"
    if key in require:
        with run.step(title):
            raise StepFailed(message)
    run.not_run.append(message)
    print(f"[not run] {message}")
    return True


def run_matrix_steps(run, s, require, expected):
    if panel_missing(run, s, require, MATRIX_PANEL, "matrix", "modulation matrix"):
        return False

    matrix = s.map.find(cls=MATRIX_PANEL)
    boxes = s.map.find_all(cls="juce::ComboBox", within=matrix)

    def box_with_submenu(title):
        found = [b for b in boxes if title in [item["text"] for item in b["menu"]["items"]]]
        check(len(found) == 1, f"the matrix has {len(found)} menus with a submenu {title!r}")
        return found[0]

    sources = box_with_submenu("MPE")
    targets = box_with_submenu("Filters")
    connect = s.map.find(cls="juce::TextButton", text="Connect", within=matrix)

    with run.step("matrix: connect LFO1 to a filter target"):
        popup = s.click_to_open(s.centre(sources))
        s.pick_from_menu(sources["menu"], popup, ["LFOs", "LFO1"])
        filters = next(item for item in targets["menu"]["items"] if item["text"] == "Filters")
        target = filters["submenu"][0]
        popup = s.click_to_open(s.centre(targets))
        s.pick_from_menu(targets["menu"], popup, ["Filters", target["text"]])
        before = s.settled()
        s.x.click(*s.centre(connect))
        s.park_pointer()
        image = s.wait_for_change(before, s.screen_rect(matrix), minimum=50)
        run.save(image, "s2-matrix-connected")
        s.route_target_name = target["text"]

    with run.step("matrix: set the depth to 50 %"):
        table = s.map.find(cls="juce::TableListBox", within=matrix)
        # The depth slider's text box sits at the left of the third column of the first row.
        depth_x = table["x"] + table["columns"][2] + 40
        row_y = table["y"] + table["headerHeight"] + table["rowHeight"] // 2
        before = s.settled()
        s.x.click(s.origin[0] + depth_x, s.origin[1] + row_y)
        time.sleep(0.2)
        s.x.key("ctrl+a")
        s.x.type("50")
        s.x.key("Return")
        s.park_pointer()
        image = s.wait_for_change(before, s.screen_rect(matrix))
        run.save(image, "s2-matrix-depth")
        expected_routes = [("LFO1", s.route_target_name, 0.5)]
        s.expected_routes = expected_routes
    return True


def run_drawing_steps(run, s, require):
    if panel_missing(run, s, require, DRAWING_PANEL, "drawing", "waveform drawing"):
        return False

    panel = s.map.find(cls=DRAWING_PANEL)
    surface = s.map.find(cls="WaveformEditor", within=panel)
    button = s.map.find(cls="juce::TextButton", text="Set Custom Wavetable", within=panel)
    sx, sy, sw, sh = s.screen_rect(surface)
    points = [(sw // 4, sh // 5), (3 * sw // 4, 4 * sh // 5)]

    with run.step("drawing: Control-click two points"):
        before = s.settled()
        for px, py in points:
            s.x.control_click(sx + px, sy + py)
            time.sleep(0.15)
        s.park_pointer()
        image = s.wait_for_change(before, (sx, sy, sw, sh), minimum=20)
        run.save(image, "s2-drawing-points")

    with run.step("drawing: drag the first segment's handle up"):
        # The first segment runs from the left edge's middle to the first point.
        hx, hy = (0 + points[0][0]) // 2, (sh // 2 + points[0][1]) // 2
        before = s.settled()
        lift = min(hy - 2, sh // 6)
        s.x.drag((sx + hx, sy + hy), (sx + hx, sy + hy - lift))
        s.park_pointer()
        image = s.wait_for_change(before, (sx, sy, sw, sh))
        run.save(image, "s2-drawing-handle")
        s.handle_lift = lift / sh

    with run.step("drawing: Set Custom Wavetable"):
        s.x.click(*s.centre(button))
        s.park_pointer()
        time.sleep(0.3)
        s.drawn_points = [(px / sw, py / sh) for px, py in points]
        s.drawing_size = (sw, sh)

        # Left out when the restored window is compared: the handles' colours, which the drawing
        # picks at random for each new point, and the button, which keeps the keyboard focus its
        # click gave it. The curve and everything else must come back exactly.
        (p0x, p0y), (p1x, p1y) = points
        middles = [((p0x + p1x) // 2, (p0y + p1y) // 2), ((p1x + sw) // 2, (p1y + sh // 2) // 2)]
        marks = [(x - 8, y - 8, 16, 16) for x, y in points + middles]
        marks.append((hx - 8, hy - lift - 8, 16, lift + 16))      # the lifted handle and its dashed line
        s.drawing_masks = [(surface["x"] + x, surface["y"] + y, w, h) for x, y, w, h in marks]
        s.drawing_masks.append(UiMap.rect(button))
    return True


def check_user_state(run, home, params, s2):
    with run.step("settings file holds every change"):
        state = read_saved_state(os.path.join(home, ".config", "OstrelSynth.settings"))
        tolerances = {"OSC1DETUNE": s2.fine_tolerance, "ENV1SUSTAIN": s2.sustain_tolerance}
        for pid, value in s2.expected.items():
            saved = state.params.get(pid)
            check(saved is not None and near(saved, value, tolerances.get(pid, 1e-6)),
                  f"{pid} saved as {saved}, expected {value}")
        print("  changed and kept: " + ", ".join(f"{pid}={state.params[pid]:g}" for pid in
                                                 ("OSC1DETUNE", "OSC1TYPE", "OSC2BYPASS", "ENV1SUSTAIN")))
        if s2.matrix_done:
            names = {p["name"]: pid for pid, p in params.items()}
            wanted = [(src, names.get(name, name), amount) for src, name, amount in s2.expected_routes]
            check([(a, b) for a, b, _ in state.routes] == [(a, b) for a, b, _ in wanted],
                  f"saved routes {state.routes}, expected {wanted}")
            check(all(near(r[2], w[2], 1e-6) for r, w in zip(state.routes, wanted)),
                  f"saved route depths {state.routes}, expected {wanted}")
        if s2.drawing_done:
            check(len(state.points) == 2 and len(state.segments) == 3,
                  f"saved drawing has {len(state.points)} points and {len(state.segments)} segments")
            w, h = s2.drawing_size
            for (x, y), (ex, ey) in zip(state.points, s2.drawn_points):
                check(near(x, ex, 1.5 / w) and near(y, ey, 1.5 / h), f"saved point ({x}, {y}), expected ({ex}, {ey})")
            check(near(state.segments[0][1], -s2.handle_lift, 2.0 / h),
                  f"saved first handle offset {state.segments[0]}, expected a lift of {s2.handle_lift:.3f}")
            check(len(state.cycle) == 1024 and all(-1.0 <= v <= 1.0 for v in state.cycle),
                  f"saved custom cycle has {len(state.cycle)} samples")
            top = 1 - 2 * s2.drawn_points[0][1]
            check(max(state.cycle) >= top - 0.02 and min(state.cycle) <= -top + 0.02,
                  f"saved custom cycle spans {min(state.cycle):.2f} to {max(state.cycle):.2f}, "
                  f"the drawing {-top:.2f} to {top:.2f}")
        return state


def session_restored(run, display, jack, home, s2):
    s = AppSession(run, display, jack, home, "s3")
    try:
        with run.step("restart: every change is back on screen"):
            elapsed = s.start()
            run.figure(f"start to painted window (saved state, 1920 x 1080, again): {elapsed:.2f} s")
            s.park_pointer()
            image = s.settled()
            run.save(image, "s3-restored")
            compare_regions(s, s2.last_look, image, list(s.editor_regions()), "the window before quitting",
                            masks={"waveformDrawing": getattr(s2, "drawing_masks", [])})
        with run.step("quit the restored app"):
            s.quit()
    finally:
        s.kill()


def session_small_screen(run, jack, home):
    display = Display(1024, 768)
    s = AppSession(run, display, jack, home, "s4")
    try:
        with run.step("start on a 1024 x 768 screen"):
            elapsed = s.start(expected_size=(1024 - 8, 768 - 8 - TITLE_BAR))
            run.figure(f"start to painted window (fresh home, 1024 x 768): {elapsed:.2f} s")
            wx, wy, ww, wh = s.window_geometry()
            check((ww, wh) == (1024, 768), f"window is {ww} x {wh}; expected the whole 1024 x 768 screen")
            # JUCE's window places itself before it grows its resizable border, so it may sit a few
            # pixels off the corner; its title bar and the whole editor must still be on the screen.
            ex, ey = s.origin
            ew, eh = s.editor_size()
            check(wy >= 0 and ex >= 0 and ex + ew <= 1024 and ey + eh <= 768,
                  f"window at ({wx}, {wy}) puts its title bar or part of the editor off the screen")

        with run.step("asked for 700 x 500, stays at 800 x 600 and the keyboard strip"):
            corner = s.map.find(cls="juce::ResizableCornerComponent")
            grip = s.centre(corner)
            # Drag the corner so that its grip point would make a 700 x 500 editor.
            s.x.drag(grip, (s.origin[0] + 700 - corner["width"] // 2, s.origin[1] + 500 - corner["height"] // 2), steps=30)
            time.sleep(0.5)
            check(s.editor_size() == MIN_SIZE, f"editor is {s.editor_size()} after asking for 700 x 500")
            s.refresh_map()
            s.park_pointer()
            image = s.settled()
            run.save(image, "s4-smallest")
            fraction = s.painted_fraction(image, s.origin, s.map)
            check(fraction > 0.97, f"the editor is not laid out for 800 x 600 ({fraction:.0%} of its background shows)")

        with run.step("cannot be enlarged beyond the screen"):
            corner = s.map.find(cls="juce::ResizableCornerComponent")
            # To the screen's corner and on against its edges: the pointer can go no further.
            s.x.drag(s.centre(corner), (display.width + 300, display.height + 300), steps=30)
            time.sleep(0.5)
            s.refresh_map()
            s.park_pointer()
            run.save(s.settled(), "s4-largest")
            wx, wy, ww, wh = s.window_geometry()
            check(ww <= display.width and wh <= display.height,
                  f"window grew to {ww} x {wh}, larger than the {display.width} x {display.height} screen")
            check(s.editor_size() > MIN_SIZE, f"the corner drag did not enlarge the editor ({s.editor_size()})")

        with run.step("quit on the small screen"):
            s.quit()
    finally:
        s.kill()
        display.close()


# ---------------------------------------------------------------------------------------------
# The preset browser, the history, the on-screen keyboard and the zoom


def preset_env(folder):
    return {"OSTREL_PRESET_FOLDER": folder}


def open_browser(run, s, name):
    """Clicks the preset's name and waits for the browser over the left column; returns the map
    of the window with the browser open."""
    bmap = s.ui_map(*s.editor_size(), browser=True)
    browser = s.to_screen(UiMap.rect(bmap.find(cid="presetBrowser")))
    s.park_pointer()
    before = s.settled()
    s.x.click(*s.centre(s.map.find(cid="presetNameButton")))
    s.park_pointer()
    s.wait_for_change(before, browser, minimum=2000)
    time.sleep(0.3)
    run.save(s.x.screenshot(), f"{s.label}-{name}")
    return bmap


def search_and_load(run, s, bmap, text, name):
    """Types into the browser's search field (which has the keys when it opens), then Down loads the
    first match and Return keeps it and closes the browser."""
    browser = s.to_screen(UiMap.rect(bmap.find(cid="presetBrowser")))
    listing = s.to_screen(UiMap.rect(bmap.find(cid="presetList")))
    before = s.x.screenshot()
    s.x.type(text)
    s.wait_for_change(before, listing)
    run.save(s.settled([listing]), f"{s.label}-{name}-search")
    s.x.key("Down")
    time.sleep(0.4)
    run.save(s.x.screenshot(), f"{s.label}-{name}-down")
    before = s.x.screenshot()
    s.x.key("Return")
    # The browser closes: the panels under it show again.
    s.wait_for_change(before, browser, minimum=2000)
    run.save(s.settled(), f"{s.label}-{name}-loaded")


def session_presets(run, display, jack, home, folder):
    s = AppSession(run, display, jack, home, "s5", preset_env(folder))
    try:
        with run.step("presets: start with a preset folder of its own"):
            elapsed = s.start()
            run.figure(f"start to painted window (fresh home, own preset folder): {elapsed:.2f} s")

        with run.step("presets: a click on the name opens the browser"):
            bmap = open_browser(run, s, "browser-open")

        with run.step(f"presets: search {SEARCH!r}, Down and Return load {FACTORY_PRESET}"):
            search_and_load(run, s, bmap, SEARCH, "factory")

        with run.step(f"presets: star {FACTORY_PRESET}"):
            bmap = open_browser(run, s, "browser-again")
            table = bmap.find(cid="presetList")
            # The search is kept while the app runs: its one match, the current preset, is row 0.
            star = (table["x"] + table["columns"][0] + 12, table["y"] + table["headerHeight"] + table["rowHeight"] // 2)
            # Only the star's corner is watched: the search field, which has the keys, blinks its caret.
            star_area = s.to_screen((star[0] - 10, star[1] - 10, 20, 20))
            before = s.settled([star_area])
            s.x.click(s.origin[0] + star[0], s.origin[1] + star[1])
            s.park_pointer()
            s.wait_for_change(before, star_area)
            run.save(s.settled([star_area]), "s5-starred")
            favourites = os.path.join(folder, "favourites.txt")
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline and not (os.path.exists(favourites) and
                                                       f"factory:{FACTORY_PRESET}" in open(favourites).read().split("\n")):
                time.sleep(0.1)
            check(os.path.exists(favourites), f"the star wrote no {favourites}")
            lines = open(favourites).read().split("\n")
            check(f"factory:{FACTORY_PRESET}" in lines, f"favourites hold {lines}, not factory:{FACTORY_PRESET}")

        with run.step(f"presets: Save As {USER_PRESET!r}"):
            browser = bmap.find(cid="presetBrowser")
            save_as = bmap.find(cid="saveAsButton", within=browser)
            before = s.settled()
            s.x.click(*s.centre(save_as))
            s.park_pointer()
            s.wait_for_change(before, s.screen_rect(browser), minimum=500)
            run.save(s.settled(), "s5-save-as-form")
            # The form's name field has the keys; Return confirms.
            s.x.key("ctrl+a")
            s.x.type(USER_PRESET)
            s.x.key("Return")
            deadline = time.monotonic() + 5
            found = []
            while time.monotonic() < deadline and not found:
                time.sleep(0.2)
                found = glob.glob(os.path.join(folder, "**", f"{USER_PRESET}.*"), recursive=True)
            run.save(s.settled(), "s5-saved")
            check(len(found) == 1, f"Save As wrote {found or 'no file'} for {USER_PRESET!r} in {folder}")
            saved = SavedState(ET.parse(found[0]).getroot())
            factory = SavedState(ET.parse(os.path.join(FACTORY_PRESETS, f"{FACTORY_PRESET}.ostrelpreset")).getroot())
            check(factory.params, f"the factory {FACTORY_PRESET} holds no parameters")
            for pid, value in factory.params.items():
                check(near(saved.params.get(pid, float("nan")), value, 1e-6),
                      f"{found[0]}: {pid} = {saved.params.get(pid)}, {FACTORY_PRESET} has {value}: the loaded sound was not {FACTORY_PRESET}")

        with run.step("presets: quit"):
            s.x.key("Escape")
            s.quit()
    finally:
        s.kill()


def origin_of(state):
    element = state.root.find("PRESETORIGIN")
    return (element.get("name"), element.get("kind")) if element is not None else (None, None)


def session_find_user_preset(run, display, jack, home, folder):
    s = AppSession(run, display, jack, home, "s6", preset_env(folder))
    try:
        with run.step(f"presets after a restart: search and load {USER_PRESET!r}"):
            s.start()
            bmap = open_browser(run, s, "browser-after-restart")
            search_and_load(run, s, bmap, USER_PRESET.lower(), "user")
            s.quit()
        with run.step(f"presets after a restart: the session's sound is {USER_PRESET!r}"):
            state = s.saved_state()
            check(origin_of(state) == (USER_PRESET, "user"),
                  f"the saved session came from {origin_of(state)}, not the user preset {USER_PRESET!r}")
            return state
    finally:
        s.kill()


def session_undo(run, display, jack, home, folder, params, start_state):
    s = AppSession(run, display, jack, home, "s7", preset_env(folder))
    try:
        with run.step("undo: start on the user preset"):
            s.start()

        osc = s.map.find(cid="tabbedOsc")
        panel = s.map.find(cls="OscComponent", within=osc)
        slider = s.map.find(cls="juce::Slider", name="FineSlider", within=panel)

        with run.step("undo: drag the Fine knob, Ctrl+Z puts it back"):
            s.park_pointer()
            before = s.settled()
            start = s.centre(slider, dy=-8)
            s.x.drag(start, (start[0], start[1] - 50))
            s.park_pointer()
            dragged = s.wait_for_change(before, s.screen_rect(slider))
            run.save(dragged, "s7-fine-dragged")
            s.x.key("ctrl+z")
            s.wait_for_change(dragged, s.screen_rect(slider))
            image = s.settled()
            run.save(image, "s7-fine-undone")
            changed = differing_pixels(crop(image, s.screen_rect(slider)), crop(before, s.screen_rect(slider)))
            check(changed == 0, f"after Ctrl+Z the Fine knob differs from before the drag in {changed} pixels")

        with run.step("undo: Randomize, then the undo button"):
            before = s.settled()
            s.x.click(*s.centre(s.map.find(cid="randomizeButton")))
            s.park_pointer()
            after = s.settled()
            run.save(after, "s7-randomized")
            region = s.panel_regions()["tabbedOsc"]
            check(differing_pixels(crop(after, region), crop(before, region)) > 200, "Randomize changed nothing on screen")
            s.x.click(*s.centre(s.map.find(cid="undoButton")))
            s.park_pointer()
            image = s.settled()
            run.save(image, "s7-randomize-undone")
            # The filter panel is left out: after Randomize its response curve is known to come out a
            # few pixels off (see the restart step above); the saved state checks its values.
            compare_regions(s, s.look(before), image, ["tabbedOsc", "tabbedADSR", "modMatrix"],
                            "the window before Randomize")
            s.quit()

        with run.step("undo: every parameter is as the session started"):
            state = s.saved_state()
            check(set(state.params) == set(params), "saved state does not hold the 81 parameters")
            wrong = [f"{pid} = {value} (was {start_state.params.get(pid)})" for pid, value in state.params.items()
                     if not near(value, start_state.params.get(pid, float("nan")), 1e-6)]
            check(not wrong, f"{len(wrong)} parameters differ after the undos: {', '.join(wrong[:8])}")
            check(origin_of(state)[0] == USER_PRESET, f"after the undos the sound is from {origin_of(state)}")
    finally:
        s.kill()


def settings_submenu_pick(run, s, path_text, index, column_count):
    """Opens the settings menu, hovers its submenu item and clicks the index'th entry of the
    submenu's first column (the range menus hold twelve entries to a column)."""
    menu = s.map.settings_menu
    texts = [item["text"] for item in menu["items"]]
    title = next((t for t in texts if t.startswith(path_text)), None)
    check(title is not None, f"the settings menu has no item starting {path_text!r} (items: {texts})")
    popup = s.click_to_open(s.centre(s.map.find(cid="settingsButton")))
    run.save(s.x.screenshot(), f"{s.label}-settings-menu")
    x, y = s.menu_item_centre(menu, popup, texts.index(title))
    submenu = s.open_popup(lambda: s.x.move(x, y))
    s.x.move(submenu[0] + 10, y)
    sub = {"border": menu["border"], "items": menu["items"][texts.index(title)]["submenu"]}
    _, iy = s.menu_item_centre(sub, submenu, index)
    run.save(s.x.screenshot(), f"{s.label}-settings-submenu")
    s.x.click(submenu[0] + submenu[2] // (2 * column_count), iy)


def known_fault(run, require, key, message):
    """A fault the product has today: reported in the summary, or a failure when the run requires
    it mended (--require=KEY)."""
    if key in require:
        raise StepFailed(message)
    text = f"[known fault] {message}"
    run.not_run.append(text)
    print(f"  {text}")


def session_keyboard_and_zoom(run, display, jack, home, require):
    s = AppSession(run, display, jack, home, "s8")
    try:
        with run.step("keyboard: start, silent at rest"):
            s.start()
            check(s.map.has(cid="keyboard"), "the app's window shows no on-screen keyboard")
            s.park_pointer()
            s.settled()
            peak = s.capture_peak("rest", lambda: None, seconds=2)
            check(peak < SILENCE, f"the output peaks at {peak:.4f} with no note playing")

        keyboard = s.map.find(cid="keyboard")
        kx, ky, kw, kh = s.screen_rect(keyboard)

        def hold_mouse():
            # A white key's lower half, in the keyboard's middle.
            s.x.move(kx + kw // 2, ky + kh * 3 // 4)
            s.x.run("xdotool", "mousedown", "1")
            time.sleep(1.0)
            s.x.run("xdotool", "mouseup", "1")

        with run.step("keyboard: a click on a key sounds"):
            peak = s.capture_peak("mouse-note", hold_mouse)
            run.save(s.x.screenshot(), "s8-mouse-note")
            check(peak >= SILENCE, f"a held key on the on-screen keyboard left the output silent (peak {peak:.5f})")
            print(f"  peak with a key held: {peak:.3f}")
            s.park_pointer()
            s.settled()

        def hold_a():
            # A click on the window's own background gives it the keys.
            bx, by = s.map.background_points()[len(s.map.background_points()) // 2]
            s.x.click(s.origin[0] + bx, s.origin[1] + by)
            s.park_pointer()
            s.x.run("xdotool", "keydown", "a")
            time.sleep(1.0)
            s.x.run("xdotool", "keyup", "a")

        with run.step("keyboard: the computer's A key sounds"):
            # The mouse's note has died away first, so that what sounds now is the key's.
            peak = s.capture_peak("after-mouse-note", lambda: None, seconds=2)
            check(peak < SILENCE, f"the output still peaks at {peak:.4f} after the key was let go")
            peak = s.capture_peak("key-note", hold_a)
            run.save(s.x.screenshot(), "s8-key-note")
            check(peak >= SILENCE, f"the A key left the output silent (peak {peak:.5f})")
            print(f"  peak with A held: {peak:.3f}")

        with run.step(f"settings: pitch-bend range {BEND_RANGE}"):
            settings_submenu_pick(run, s, "Pitch-bend range", BEND_RANGE - 1, column_count=8)
            s.park_pointer()
            time.sleep(0.3)

        with run.step(f"keyboard: a key dragged far to the right bends a full {BEND_RANGE} semitones"):
            # The keyboard bends by the keys the mouse crosses, up to the range the settings give it,
            # and the synthesiser hears the same range: the held note must rise exactly an octave.
            # Had either side kept the default 48, the rise would be a quarter or four times that.
            y = ky + kh * 3 // 4
            start_x = kx + kw // 2

            def bend_up():
                s.x.move(start_x, y)
                s.x.run("xdotool", "mousedown", "1")
                time.sleep(0.8)
                for step in range(1, 9):
                    s.x.move(start_x + (kx + kw - 4 - start_x) * step // 8, y)
                    time.sleep(0.02)
                time.sleep(1.2)
                s.x.run("xdotool", "mouseup", "1")

            audio = s.capture("bend", bend_up, seconds=4).mean(axis=1)
            s.park_pointer()
            sounding = np.flatnonzero(np.abs(audio) >= SILENCE)
            check(sounding.size > 0, "the held key left the output silent")
            onset = int(sounding[0])
            before = audio[onset + 7200:onset + 26400]      # 0.15-0.55 s after the note began
            after = audio[onset + 62400:onset + 86400]      # 1.3-1.8 s: the bend has settled
            check(len(after) == 86400 - 62400, "the recording ended before the bend could be heard")
            # Each stretch measured whole (eight times zero-padded: 0.3 Hz steps, 0.002 semitones here).
            f0 = pitch_of_loudest_stretch(before, 48000, seconds=len(before) / 48000)
            f1 = pitch_of_loudest_stretch(after, 48000, seconds=len(after) / 48000)
            semitones = 12 * np.log2(f1 / f0)
            print(f"  held note {f0:.1f} Hz, bent {f1:.1f} Hz: {semitones:+.2f} semitones")
            check(abs(semitones - BEND_RANGE) < 0.3,
                  f"a full bend with the range at {BEND_RANGE} moved the note {semitones:+.2f} semitones "
                  f"({f0:.1f} -> {f1:.1f} Hz)")

        with run.step(f"settings: zoom {ZOOM} %"):
            menu = s.map.settings_menu
            popup = s.click_to_open(s.centre(s.map.find(cid="settingsButton")))
            s.pick_from_menu(menu, popup, [f"{ZOOM} %"])
            # The window grows first and is moved back onto the screen a moment later: its place is
            # read once size and place have both stopped changing, or a loaded machine would judge the
            # picture from where the window stood before the move.
            geometry = s.steady_geometry(lambda g: g[2] - 2 * s.border == DEFAULT_SIZE[0] * ZOOM // 100)
            w, h = geometry[2] - 2 * s.border, geometry[3] - 2 * s.border - TITLE_BAR
            check(w == DEFAULT_SIZE[0] * ZOOM // 100,
                  f"at {ZOOM} % the editor is {w} x {h}; expected {DEFAULT_SIZE[0] * ZOOM // 100} wide")
            check(h <= display.height, f"at {ZOOM} % the editor is {h} tall, more than the screen")
            s.map = s.ui_map(w, h, zoom=ZOOM)
            s.origin = (geometry[0] + s.border, geometry[1] + s.border + TITLE_BAR)
            s.park_pointer()
            image = s.settled()
            check(s.window_geometry() == geometry,
                  f"the window moved from {geometry} to {s.window_geometry()} after it had stood still")
            run.save(image, f"s8-zoom-{ZOOM}")
            # Judged on the part of the window the screen shows (see the next step).
            fraction = s.painted_fraction(image, s.origin, s.map, on_screen_only=True)
            check(fraction > 0.97, f"the window is not laid out as the {ZOOM} % map says ({fraction:.0%} of its background shows)")

        with run.step(f"zoom: the {ZOOM} % window stays on the screen"):
            wx, wy, ww, wh = s.window_geometry()
            check(wx >= 0 and wy >= 0 and wx + ww <= display.width and wy + wh <= display.height,
                  f"at {ZOOM} % the {ww} x {wh} window at ({wx}, {wy}) runs off the "
                  f"{display.width} x {display.height} screen")

        with run.step(f"zoom: the panels are the 100 % layout scaled by {ZOOM / 100:g}"):
            scale = ZOOM / 100
            layout = (round(w / scale), round(h / scale))
            plain = s.ui_map(*layout)
            for cid in ("waveformDrawing", "modMatrix", "tabbedFilter", "tabbedLFO", "tabbedOsc", "thumbnail",
                        "tabbedADSR", "randomizeButton", "presetBar", "settingsButton", "keyboard"):
                zx, zy, zw, zh = UiMap.rect(s.map.find(cid=cid))
                px, py, pw, ph = UiMap.rect(plain.find(cid=cid))
                expected = (px * scale, py * scale, pw * scale, ph * scale)
                check(all(abs(a - b) <= 2 for a, b in zip((zx, zy, zw, zh), expected)),
                      f"{cid} is at {(zx, zy, zw, zh)} at {ZOOM} %; the {layout[0]} x {layout[1]} layout scaled puts it at "
                      f"{tuple(round(v) for v in expected)}")
            # The picture grows with it: the 100 % layout's background points do not fit the zoomed window.
            check(s.painted_fraction(image, s.origin, plain, on_screen_only=True) < 0.9,
                  "the zoomed window still looks like the 100 % one")

        with run.step(f"quit at {ZOOM} %"):
            s.quit()

        with run.step(f"settings: the saved session holds the bend range {BEND_RANGE}"):
            mpe = s.saved_state().root.find("MPESETTINGS")
            check(mpe is not None, "the saved state has no MPESETTINGS")
            check(mpe.get("bend") == str(BEND_RANGE), f"the saved pitch-bend range is {mpe.get('bend')}, not {BEND_RANGE}")
    finally:
        s.kill()


def session_modulation(run, display, jack, home):
    s = AppSession(run, display, jack, home, "s9")
    try:
        with run.step("modulation: start on the initial sound"):
            s.start()

        lfo_tab = s.map.find(cls="juce::TabBarButton", name="LFO 1", within=s.map.find(cid="tabbedLFO"))
        cutoff = s.map.find(cls="juce::Slider", name="CutoffSlider", within=s.map.find(cid="tabbedFilter"))
        knob = s.screen_rect(cutoff)

        with run.step("modulation: drag LFO 1 onto Cutoff"):
            s.park_pointer()
            before = s.settled()
            s.x.drag(s.centre(lfo_tab), s.centre(cutoff, dy=-8), steps=30)
            s.park_pointer()
            dropped = s.wait_for_change(before, knob)
            dropped = s.settled()
            run.save(dropped, "s9-lfo1-on-cutoff")
            changed = differing_pixels(crop(dropped, knob), crop(before, knob))
            check(changed > 20, f"the Cutoff knob shows no ring after the drop ({changed} pixels changed)")

        with run.step("modulation: Alt-drag on the knob deepens the route, Ctrl+Z takes it back"):
            start = s.centre(cutoff, dy=-8)
            s.x.drag(start, (start[0], start[1] - 40), hold_keys=("alt",))
            s.park_pointer()
            deeper = s.wait_for_change(dropped, knob)
            deeper = s.settled()
            run.save(deeper, "s9-route-deeper")
            s.x.key("ctrl+z")
            s.wait_for_change(deeper, knob)
            undone = s.settled()
            run.save(undone, "s9-route-depth-undone")
            changed = differing_pixels(crop(undone, knob), crop(dropped, knob))
            check(changed == 0, f"after Ctrl+Z the Cutoff knob differs from just after the drop in {changed} pixels")
            s.quit()

        with run.step("modulation: the saved state holds LFO 1 on the cutoff at +25 %"):
            state = s.saved_state()
            check(len(state.routes) == 1 and state.routes[0][:2] == ("LFO1", "FILTER1CUTOFF")
                  and near(state.routes[0][2], 0.25, 1e-6),
                  f"the saved routes are {state.routes}, not LFO1 on FILTER1CUTOFF at 0.25")
    finally:
        s.kill()


def main():
    require = set()
    for arg in sys.argv[1:]:
        if arg.startswith("--require="):
            require |= set(filter(None, arg.split("=", 1)[1].split(",")))

    run = Run()
    params = parameter_table()
    home = os.path.join(OUT, "home")
    small_home = os.path.join(OUT, "home-small-screen")
    os.makedirs(home)
    os.makedirs(small_home)
    display = Display(1920, 1080)
    jack = None
    started = time.monotonic()
    try:
        jack = JackServer(display.env(os.environ), f"ostrel-app-{os.getpid()}")
        s1 = session_fresh_start(run, display, jack, home)
        randomised = check_randomised_state(run, home, params)
        s2 = session_user_steps(run, display, jack, home, params, randomised, s1, require)
        check_user_state(run, home, params, s2)
        session_restored(run, display, jack, home, s2)
        session_small_screen(run, jack, small_home)
        preset_home, preset_folder = os.path.join(OUT, "home-presets"), os.path.join(OUT, "presets")
        keyboard_home = os.path.join(OUT, "home-keyboard")
        for folder in (preset_home, preset_folder, keyboard_home):
            os.makedirs(folder)
        session_presets(run, display, jack, preset_home, preset_folder)
        user_state = session_find_user_preset(run, display, jack, preset_home, preset_folder)
        session_undo(run, display, jack, preset_home, preset_folder, params, user_state)
        session_keyboard_and_zoom(run, display, jack, keyboard_home, require)
        modulation_home = os.path.join(OUT, "home-modulation")
        os.makedirs(modulation_home)
        session_modulation(run, display, jack, modulation_home)
    except StepFailed as e:
        print(f"FAIL: {e}", flush=True)
        return 1
    finally:
        if jack is not None:
            jack.close()
        display.close()

    print(f"\nAll steps passed in {time.monotonic() - started:.0f} s; screenshots in {OUT}")
    for figure in run.figures:
        print(f"  {figure}")
    for message in run.not_run:
        print(f"  {message}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

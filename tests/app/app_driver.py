"""Running the standalone app on an X display of its own and acting on it as a person would.

Xvfb gives each run a private display; xdotool moves the real pointer and presses real keys (XTEST
events, the same the app gets from a mouse and a keyboard); xwd takes screenshots, which are kept
as PNG files for a person to look at.
"""
import os
import struct
import subprocess
import time
import zlib

import numpy as np


class StepFailed(Exception):
    """A step of the test did not do what a user would see it do."""


# ---------------------------------------------------------------------------------------------
# Images


def read_xwd(data):
    """An XWD dump of a true-colour screen (24 or 32 bits per pixel) as an RGB array."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if bits_per_pixel not in (24, 32):
        raise StepFailed(f"screenshot has {bits_per_pixel} bits per pixel; the test reads 24 or 32")
    start = header_size + ncolors * 12
    step = bits_per_pixel // 8
    rows = np.frombuffer(data, dtype=np.uint8, count=height * bytes_per_line, offset=start)
    rows = rows.reshape(height, bytes_per_line)[:, :width * step].reshape(height, width, step).astype(np.uint32)
    order = range(step) if byte_order == 0 else reversed(range(step))
    pixels = sum(rows[:, :, i] << (8 * n) for n, i in enumerate(order))

    def channel(mask):
        shift = (mask & -mask).bit_length() - 1
        return ((pixels & mask) >> shift).astype(np.uint8)

    return np.dstack([channel(red_mask), channel(green_mask), channel(blue_mask)])


def write_png(path, rgb):
    height, width, _ = rgb.shape
    raw = b"".join(b"\x00" + rgb[y].tobytes() for y in range(height))

    def chunk(kind, payload):
        return (struct.pack(">I", len(payload)) + kind + payload
                + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def crop(image, rect):
    x, y, w, h = rect
    return image[max(y, 0):max(y + h, 0), max(x, 0):max(x + w, 0)]


# Redrawing the same picture may move an anti-aliased edge pixel by a level or two; a change a
# person can see moves some channel by more than this.
TOLERANCE = 16


def differs(a, b, tolerance=TOLERANCE):
    return np.any(np.abs(a.astype(np.int16) - b.astype(np.int16)) > tolerance, axis=2)


def differing_pixels(a, b, tolerance=TOLERANCE):
    return int(np.count_nonzero(differs(a, b, tolerance)))


def changed_box(a, b, tolerance=TOLERANCE):
    """The bounding box (x, y, w, h) of the pixels that differ between two equal-sized images."""
    ys, xs = np.nonzero(differs(a, b, tolerance))
    if len(xs) == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max() - xs.min() + 1), int(ys.max() - ys.min() + 1)


# ---------------------------------------------------------------------------------------------
# Processes


def stop(process):
    """Asks a server to stop and waits for it; kills it only if it will not. (A JACK server killed
    leaves its entry in JACK's registry of servers.)"""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


class Display:
    """A private Xvfb display of the given size; the server picks a free display number."""

    def __init__(self, width, height):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            piece = os.read(read_end, 16)
            if not piece:
                break
            number += piece
        os.close(read_end)
        if not number.strip():
            self.close()
            raise StepFailed("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.width, self.height = width, height

    def env(self, base):
        return dict(base, DISPLAY=self.name)

    def close(self):
        stop(self.process)


class JackServer:
    """A JACK server with the dummy driver, so that the app runs its audio as on a sound card."""

    def __init__(self, env, name):
        self.env = dict(env, JACK_DEFAULT_SERVER=name, JACK_NO_AUDIO_RESERVATION="1")
        self.process = subprocess.Popen(
            ["jackd", "--no-realtime", "-n", name, "-d", "dummy", "-r", "48000", "-p", "512"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 15
        while time.time() < deadline:
            if "system:playback_1" in self.ports():
                return
            time.sleep(0.2)
        self.close()
        raise StepFailed("jackd did not start with the dummy driver")

    def ports(self):
        return subprocess.run(["jack_lsp"], env=self.env, capture_output=True, text=True, timeout=10).stdout.split()

    def close(self):
        stop(self.process)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


# ---------------------------------------------------------------------------------------------
# The X side: windows, pointer, keyboard, screenshots


class X:
    """xdotool, xwininfo and xwd on one display."""

    def __init__(self, env):
        self.env = env

    def run(self, *args, timeout=20):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=timeout)
        return result.stdout

    def windows_named(self, name):
        out = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$")
        return [int(w) for w in out.split()]

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        info = self.run("xwininfo", "-id", str(window))
        values = {}
        for line in info.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key.strip()] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def viewable_top_windows(self):
        """Top-level windows that are mapped, with their geometry: {id: (x, y, w, h)}."""
        tree = self.run("xwininfo", "-root", "-children")
        found = {}
        for line in tree.splitlines():
            line = line.strip()
            if not line.startswith("0x"):
                continue
            window = int(line.split()[0], 16)
            info = self.run("xwininfo", "-id", str(window))
            if "IsViewable" in info:
                found[window] = self.geometry(window)
        return found

    def screenshot(self):
        data = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True,
                              timeout=20, check=True).stdout
        return read_xwd(data)

    def move(self, x, y):
        self.run("xdotool", "mousemove", "--sync", str(int(x)), str(int(y)))

    def click(self, x, y, button=1, repeat=1):
        self.move(x, y)
        time.sleep(0.05)
        self.run("xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button))

    def drag(self, start, end, steps=20, hold_keys=()):
        """Presses at start, moves in small steps to end and releases, as a hand does."""
        self.move(*start)
        for key in hold_keys:
            self.run("xdotool", "keydown", key)
        time.sleep(0.05)
        self.run("xdotool", "mousedown", "1")
        time.sleep(0.05)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self.run("xdotool", "mousemove", str(int(round(x))), str(int(round(y))))
            time.sleep(0.015)
        time.sleep(0.05)
        self.run("xdotool", "mouseup", "1")
        for key in reversed(hold_keys):
            self.run("xdotool", "keyup", key)

    def control_click(self, x, y):
        self.move(x, y)
        self.run("xdotool", "keydown", "ctrl")
        time.sleep(0.05)
        self.run("xdotool", "click", "1")
        time.sleep(0.05)
        self.run("xdotool", "keyup", "ctrl")

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "40", *keys)

    def type(self, text):
        self.run("xdotool", "type", "--delay", "40", text)

"""Measures of a rendered preset: loudness and true peak (EBU R128, through libebur128), spectral
centroid, attack and decay times, and a level-free sonogram used to tell presets apart.

Needs numpy and libebur128 (Debian: python3-numpy, libebur128-1), both installed by
tools/install-deps.sh. Run with /usr/bin/python3, where Debian's numpy lives.
"""
import ctypes
import ctypes.util
import struct

import numpy as np

# libebur128's modes (ebur128.h): integrated loudness, and true peak (which includes the sample peak).
_MODE_M = 1 << 0
_MODE_I = (1 << 2) | _MODE_M
_MODE_SAMPLE_PEAK = (1 << 4) | _MODE_M
_MODE_TRUE_PEAK = (1 << 5) | _MODE_M | _MODE_SAMPLE_PEAK
_lib = None


def _ebur128():
    global _lib
    if _lib is None:
        name = ctypes.util.find_library("ebur128") or "libebur128.so.1"
        _lib = ctypes.CDLL(name)
        _lib.ebur128_init.restype = ctypes.c_void_p
        _lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        _lib.ebur128_add_frames_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_size_t]
        _lib.ebur128_loudness_global.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
        _lib.ebur128_true_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
        _lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
    return _lib


def read_wav(path):
    """A WAV file of 32-bit float samples, as ostrel-render writes with --bits 32f:
    (frames x channels array, rate)."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    code, channels, rate, _, _, bits = fmt
    if code not in (3, 0xFFFE) or bits != 32:
        raise ValueError(f"{path}: not 32-bit float (format {code}, {bits} bits)")
    return np.frombuffer(samples, dtype="<f4").reshape(-1, channels), rate


def loudness_and_peak(audio, rate):
    """Integrated loudness (LUFS) and true peak (dBTP) of a (frames x channels) float array."""
    lib = _ebur128()
    frames, channels = audio.shape
    state = ctypes.c_void_p(lib.ebur128_init(channels, rate, _MODE_I | _MODE_TRUE_PEAK))
    if not state.value:
        raise RuntimeError("libebur128 could not start a meter")
    try:
        interleaved = np.ascontiguousarray(audio, dtype=np.float32)
        lib.ebur128_add_frames_float(state, interleaved.ctypes.data_as(ctypes.POINTER(ctypes.c_float)), frames)
        loudness = ctypes.c_double()
        lib.ebur128_loudness_global(state, ctypes.byref(loudness))
        peak = 0.0
        for c in range(channels):
            value = ctypes.c_double()
            lib.ebur128_true_peak(state, c, ctypes.byref(value))
            peak = max(peak, value.value)
    finally:
        lib.ebur128_destroy(ctypes.byref(state))
    return loudness.value, (20.0 * np.log10(peak) if peak > 0 else -np.inf)


def mono(audio):
    return audio.mean(axis=1)


def power_spectrum(signal, rate, size=4096):
    """The mean power spectrum over Hann windows, and its frequencies."""
    hop = size // 2
    if len(signal) < size:
        signal = np.pad(signal, (0, size - len(signal)))
    window = np.hanning(size)
    frames = np.lib.stride_tricks.sliding_window_view(signal, size)[::hop]
    spectrum = (np.abs(np.fft.rfft(frames * window, axis=1)) ** 2).mean(axis=0)
    return spectrum, np.fft.rfftfreq(size, 1.0 / rate)


def centroid(signal, rate):
    """Spectral centroid in Hz: the power-weighted mean frequency of the whole signal."""
    spectrum, freqs = power_spectrum(signal, rate)
    total = spectrum.sum()
    return float((spectrum * freqs).sum() / total) if total > 0 else 0.0


def envelope(signal, rate, window_seconds=0.01):
    """RMS in consecutive windows of 10 ms: (values, seconds per value)."""
    n = max(1, int(rate * window_seconds))
    usable = len(signal) // n * n
    return np.sqrt((signal[:usable].reshape(-1, n) ** 2).mean(axis=1)), n / rate


def attack_and_decay(signal, rate, held_seconds):
    """Attack: seconds from the start until the level first reaches 90 % of its peak while the notes
    are held. Decay: seconds from that peak until the level has fallen 20 dB below it, held part
    and release together (the whole signal's length when it never does)."""
    env, step = envelope(signal, rate)
    held = env[: max(1, int(held_seconds / step))]
    peak_index = int(np.argmax(held))
    peak = held[peak_index]
    if peak <= 0:
        return 0.0, 0.0
    attack = int(np.argmax(held >= 0.9 * peak)) * step
    after = env[peak_index:]
    below = np.nonzero(after < peak * 0.1)[0]
    decay = (below[0] if len(below) else len(after)) * step
    return attack, decay


def fingerprint(signal, rate, frame_seconds=0.1):
    """A level-free picture of the sound: dB in third-octave bands (50 Hz to 16 kHz) per 100 ms,
    less the picture's mean, floored 60 dB below its loudest cell. Two presets that share it sound
    alike; their distance is the RMS of the cells' differences, in dB."""
    size = 4096
    hop = int(rate * frame_seconds)
    window = np.hanning(size)
    padded = np.pad(signal, (0, size))
    starts = range(0, len(signal), hop)
    frames = np.stack([padded[s:s + size] * window for s in starts])
    power = np.abs(np.fft.rfft(frames, axis=1)) ** 2
    freqs = np.fft.rfftfreq(size, 1.0 / rate)
    edges = 50.0 * 2.0 ** (np.arange(0, 25) / 3.0)   # 50 Hz .. 12.7 kHz in thirds, 24 bands
    bands = np.stack([power[:, (freqs >= lo) & (freqs < hi)].sum(axis=1) for lo, hi in zip(edges[:-1], edges[1:])], axis=1)
    db = 10.0 * np.log10(bands + 1e-20)
    db = np.maximum(db, db.max() - 60.0)
    return db - db.mean()


def distance(a, b):
    n = min(len(a), len(b))
    return float(np.sqrt(((a[:n] - b[:n]) ** 2).mean()))


def sonogram_image(signal, rate, width, height, seconds):
    """A sonogram as a (height x width) array of 0..1 brightness: log frequency 40 Hz to 16 kHz
    upward, time to the right, 70 dB of range below the picture's loudest cell."""
    size = 2048
    total = int(seconds * rate)
    signal = np.pad(signal[:total], (0, max(0, total - len(signal)) + size))
    starts = np.linspace(0, total - 1, width).astype(int)
    frames = np.stack([signal[s:s + size] * np.hanning(size) for s in starts])
    power = np.abs(np.fft.rfft(frames, axis=1)) ** 2
    freqs = np.fft.rfftfreq(size, 1.0 / rate)
    rows = 40.0 * (16000.0 / 40.0) ** (np.arange(height + 1) / height)
    image = np.stack([power[:, (freqs >= lo) & (freqs < hi)].max(axis=1) if np.any((freqs >= lo) & (freqs < hi))
                      else power[:, np.searchsorted(freqs, lo) - 1]
                      for lo, hi in zip(rows[:-1], rows[1:])], axis=0)
    db = 10.0 * np.log10(image + 1e-20)
    db = np.clip((db - (db.max() - 70.0)) / 70.0, 0.0, 1.0)
    return db[::-1]

"""Reading what the standalone app keeps when it quits: its settings file and the state in it.

The wrapper writes a properties file ~/.config/OstrelSynth.settings holding, under "filterState",
the processor's saved state in JUCE's own base-64 form ("<size>.<characters>", six bits per
character, least significant bit first). The state is JUCE's binary XML container: the magic number
56 43 32 21, a little-endian length, the XML text and a zero byte.
"""
import struct
import xml.etree.ElementTree as ET

ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
MAGIC = b"\x56\x43\x32\x21"


class StateError(Exception):
    pass


def settings_values(path):
    """The <VALUE name=... val=...> entries of a properties file, as a dict."""
    root = ET.parse(path).getroot()
    if root.tag != "PROPERTIES":
        raise StateError(f"{path}: root element is {root.tag}, not PROPERTIES")
    return {v.get("name"): v.get("val") for v in root.iter("VALUE")}


def decode_juce_base64(text):
    size_text, dot, chars = text.partition(".")
    if not dot or not size_text.isdigit():
        raise StateError("filterState is not '<size>.<characters>'")
    size = int(size_text)
    bits = 0
    for i, c in enumerate(chars):
        value = ALPHABET.find(c)
        if value < 0:
            raise StateError(f"filterState holds the character {c!r}")
        bits |= value << (6 * i)
    if len(chars) * 6 < size * 8:
        raise StateError(f"filterState is too short for {size} bytes")
    return (bits & ((1 << (8 * size)) - 1)).to_bytes(size, "little")


def xml_from_binary(data):
    if len(data) <= 8 or data[:4] != MAGIC:
        raise StateError("saved state does not start with the magic number 56 43 32 21")
    length = struct.unpack("<I", data[4:8])[0]
    if length != len(data) - 9 or data[-1] != 0:
        raise StateError(f"saved state's length field {length} does not match its {len(data)} bytes")
    return ET.fromstring(data[8:8 + length].decode("utf-8"))


class SavedState:
    """The parameters and the extra elements (routes, custom cycle, drawing) of one saved state."""

    def __init__(self, root):
        if root.tag.lower() != "parameters":
            raise StateError(f"saved state's root is {root.tag}, not Parameters")
        self.root = root
        self.params = {p.get("id"): float(p.get("value")) for p in root.findall("PARAM")}
        self.routes = [(r.get("source"), r.get("target"), float(r.get("amount")))
                       for r in root.findall("MODROUTES/ROUTE")]
        cycle = root.find("CUSTOMCYCLE")
        self.cycle = [float(v) for v in cycle.get("samples").split()] if cycle is not None else []
        self.points = [(float(p.get("x")), float(p.get("y"))) for p in root.findall("DRAWING/POINT")]
        self.segments = [(float(s.get("dx")), float(s.get("dy"))) for s in root.findall("DRAWING/SEGMENT")]


def read_saved_state(settings_path):
    values = settings_values(settings_path)
    if "filterState" not in values:
        raise StateError(f"{settings_path} has no filterState (keys: {', '.join(sorted(values))})")
    return SavedState(xml_from_binary(decode_juce_base64(values["filterState"])))

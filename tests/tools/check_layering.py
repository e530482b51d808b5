#!/usr/bin/python3
"""The engine never depends on the window.

Every file under SOURCE/core, SOURCE/engine and SOURCE/presets must include nothing from SOURCE/editor or SOURCE/style
(written from source/, or through a relative path) and none of JUCE's GUI modules. Each offending
include is printed with its file and line; the exit status is 1 when there is one.

Usage: check_layering.py SOURCE_DIR
"""
import os
import re
import sys

LOWER_LAYERS = ("core", "engine", "presets")
UPPER_LAYERS = ("editor", "style")
GUI_MODULES = ("juce_gui_basics", "juce_gui_extra", "juce_opengl", "juce_audio_utils", "juce_video")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def offends(source_dir, including_file, included):
    module = included.split("/")[0]
    if module in GUI_MODULES:
        return f"JUCE's GUI module {module}"
    # Resolve the include as the compiler may: from source/, or relative to the including file.
    candidates = [os.path.normpath(os.path.join(source_dir, included)),
                  os.path.normpath(os.path.join(os.path.dirname(including_file), included))]
    for candidate in candidates:
        relative = os.path.relpath(candidate, source_dir).split(os.sep)
        if relative[0] in UPPER_LAYERS:
            return f"source/{relative[0]}"
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    source_dir = os.path.abspath(sys.argv[1])
    checked, faults = 0, []
    for layer in LOWER_LAYERS:
        for folder, _, names in os.walk(os.path.join(source_dir, layer)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp", ".h.in")):
                    continue
                path = os.path.join(folder, name)
                checked += 1
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        reason = match and offends(source_dir, path, match.group(1))
                        if reason:
                            faults.append(f"{os.path.relpath(path, source_dir)}:{number}: includes {match.group(1)} ({reason})")
    for fault in faults:
        print(fault)
    print(f"layering: {checked} files of source/core and source/engine checked, {len(faults)} forbidden includes")
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())

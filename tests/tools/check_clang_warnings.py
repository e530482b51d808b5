#!/usr/bin/python3
"""The project's own code compiles without warnings under Clang too.

The GCC build of the test command fails on a warning (-Werror on the project's files). This check
runs Clang over the same files, with the same flags as the build's compile_commands.json and
-Wall -Wextra -Wshadow -Werror, syntax only (no code is generated, so it takes minutes, not a
second build). JUCE's own sources and files the build generates are not the project's and are
skipped. Each warning is printed; the exit status is 1 when there is one.

Usage: check_clang_warnings.py BUILD_DIR SOURCE_ROOT [CLANG]
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def commands(build, root, clang):
    seen = set()
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    for entry in entries:
        source = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
        if (not source.startswith(root + os.sep) or source.startswith(os.path.abspath(build) + os.sep)
                or not source.endswith((".cpp", ".cc")) or source in seen):
            continue
        seen.add(source)
        args = shlex.split(entry["command"])
        kept, skip = [clang], False
        for arg in args[1:]:
            if skip:
                skip = False
                continue
            if arg == "-o":
                skip = True
                continue
            if arg in ("-c", "-Werror") or arg.startswith("-fdiagnostics"):
                continue
            kept.append(arg)
        # GCC-only warning names in JUCE's recommended flags are not Clang's to judge.
        kept += ["-fsyntax-only", "-Wall", "-Wextra", "-Wshadow", "-Werror", "-Wno-unknown-warning-option"]
        yield source, kept, entry["directory"]


def check(job):
    source, args, directory = job
    result = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    return source, result.returncode, result.stderr


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    build, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    clang = sys.argv[3] if len(sys.argv) == 4 else "clang++-14"
    jobs = list(commands(build, root, clang))
    failed = 0
    with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for source, status, errors in pool.map(check, jobs):
            if status != 0:
                failed += 1
                print("\n".join(line for line in errors.splitlines() if "error" in line or "warning" in line))
    print(f"{len(jobs)} files checked with {clang}, {failed} with warnings")
    return 1 if failed or not jobs else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The standalone app started where no JACK server runs (and no sound card answers): libjack's
"Cannot connect to server" lines stay off the terminal, and the app says once, in one line, which
audio system it chose (here: that none could be opened).

Environment: OSTREL_APP (the standalone app)."""
import os
import signal
import subprocess
import sys
import tempfile


def stop_group(process):
    """Stops a process group (politely first) and returns what it wrote."""
    for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, None)):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
        try:
            return process.communicate(timeout=grace)
        except subprocess.TimeoutExpired:
            continue
    return "", ""


def main():
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, JACK_DEFAULT_SERVER=f"no-such-server-{os.getpid()}")
        # xvfb-run is a script whose children (the app and its display) outlive it when it alone is
        # stopped: run it as a process group of its own and stop the whole group.
        process = subprocess.Popen(["xvfb-run", "-a", os.environ["OSTREL_APP"]], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True, start_new_session=True)
        try:
            out, err = process.communicate(timeout=12)
        except subprocess.TimeoutExpired:
            out, err = stop_group(process)
    said = out + err
    lines = [line for line in said.splitlines() if line.strip()]
    report = [line for line in lines if line.startswith("OstrelSynth: ")]
    failures = []
    if "Cannot connect to server" in said or "jack server is not running" in said:
        failures.append("libjack's connection messages reached the terminal")
    if len(report) != 1:
        failures.append(f"expected one line saying which audio system was chosen, got {len(report)}")
    print("\n".join(lines[:20]))
    for failure in failures:
        print("FAIL  " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

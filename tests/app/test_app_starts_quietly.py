#!/usr/bin/python3
"""The standalone app started where no JACK server runs (and no sound card answers): libjack's
"Cannot connect to server" lines stay off the terminal, and the app says once, in one line, which
audio system it chose (here: that none could be opened).

Environment: OSTREL_APP (the standalone app)."""
import os
import subprocess
import sys
import tempfile


def main():
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, JACK_DEFAULT_SERVER=f"no-such-server-{os.getpid()}")
        try:
            result = subprocess.run(["xvfb-run", "-a", os.environ["OSTREL_APP"]], env=env, capture_output=True,
                                    text=True, timeout=12)
            out, err = result.stdout, result.stderr
        except subprocess.TimeoutExpired as stopped:
            out = (stopped.stdout or b"").decode(errors="replace") if isinstance(stopped.stdout, bytes) else (stopped.stdout or "")
            err = (stopped.stderr or b"").decode(errors="replace") if isinstance(stopped.stderr, bytes) else (stopped.stderr or "")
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

#!/usr/bin/python3
"""The soak tool's command line: --help prints usage, values that are not numbers or not above 0
are refused with exit 2 before anything plays, and a soak that loads no wave fails. Run by CTest
with OSTREL_SOAK and OSTREL_WAVES set."""

import os
import subprocess
import unittest

SOAK = os.environ["OSTREL_SOAK"]
WAVES = os.environ["OSTREL_WAVES"]


class SoakCommandLineTest(unittest.TestCase):
    def run_soak(self, *args):
        return subprocess.run([SOAK, *args], capture_output=True, text=True, timeout=60)

    def test_help_and_refused_values(self):
        cases = [
            # arguments, exit status, text expected on stdout + stderr
            (["--help"], 0, "usage: ostrel_soak"),
            (["-h"], 0, "--seconds N"),
            (["--seconds", "abc"], 2, "--seconds needs a number"),
            (["--seconds", "-5"], 2, "--seconds needs a number"),
            (["--seconds", "0"], 2, "--seconds needs a number"),
            (["--seconds", "nan"], 2, "--seconds needs a number"),
            (["--seconds"], 2, "--seconds needs a value"),
            (["--seed", "x1"], 2, "--seed needs a whole number"),
            (["--bogus", "1"], 2, "unknown option --bogus"),
        ]
        for args, status, text in cases:
            with self.subTest(args=args):
                result = self.run_soak(*args)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                self.assertIn(text, result.stdout + result.stderr)
                self.assertNotIn("passed", result.stdout)

    def test_a_soak_without_waves_fails(self):
        result = self.run_soak("--seconds", "0.1", "--waves", "/nonexistent-ostrel-soak-waves")
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("no waves loaded", result.stdout)
        self.assertNotIn("passed", result.stdout)

    def test_a_short_soak_renders_blocks(self):
        result = self.run_soak("--seconds", "0.5", "--waves", WAVES)
        self.assertRegex(result.stdout, r"soak: [1-9]\d* blocks")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Soak: the autoplay bot plays STAGES stages (default 1000) in one process of the sanitizer
build, from a fresh data folder, and the resident memory is printed at the first stage, at the
middle and at the last. Fails when the game fails, a sanitizer reports anything, or the last
stage is not reached.

Usage: soak.py PROGRAM [--stages N]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

STAGE = re.compile(rb"^stage (\d+) customers=")


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--stages", type=int, default=1000)
    args = parser.parse_args()
    marks = {1: "start", max(args.stages // 2, 1): "middle", args.stages: "end"}

    with tempfile.TemporaryDirectory(prefix="td-soak-") as data:
        started = time.monotonic()
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=0")
        game = subprocess.Popen(
            [args.program, "--headless", "--autoplay", str(args.stages), "--data-dir", data,
             "--seed", "1", "--break-after", "8"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        played = 0
        readings = []
        for line in game.stdout:
            match = STAGE.match(line)
            if not match:
                continue
            played += 1
            if played in marks:
                rss = rss_kib(game.pid)
                readings.append((marks[played], played, rss))
                print(f"soak: {marks[played]}: stage {played}, RSS {rss / 1024:.1f} MiB, "
                      f"{time.monotonic() - started:.0f} s", flush=True)
        errors = game.stderr.read().decode("utf-8", "replace")
        status = game.wait()

    reports = [l for l in errors.splitlines()
               if "ERROR: AddressSanitizer" in l or "runtime error" in l
               or "ERROR: LeakSanitizer" in l]
    ok = status == 0 and played >= args.stages and not reports
    if not ok:
        print(f"soak: FAILED: exit {status}, {played} of {args.stages} stages")
        for line in (reports or errors.splitlines())[:20]:
            print(f"soak:   {line}")
        return 1
    growth = readings[-1][2] - readings[0][2] if readings[0][2] and readings[-1][2] else 0
    print(f"soak: {played} stages clean in {time.monotonic() - started:.0f} s; RSS grew "
          f"{growth / 1024:.1f} MiB from the first stage to the last")
    return 0


if __name__ == "__main__":
    sys.exit(main())

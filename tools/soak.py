#!/usr/bin/env python3
"""Soak: the autoplay bot plays STAGES stages (default 1000) in one process of the sanitizer
build, from a fresh data folder, and the resident memory is printed at the first stage, at the
middle and at the last, then the peak resident memory of the whole run and the growth a stage
(the slope of the resident memory read at every stage, from a tenth of the way in to the end).
Fails when the game fails, a sanitizer reports anything, or the last stage is not reached.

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
        every = []  # (stage, KiB) at every stage the process could still be read
        for line in game.stdout:
            match = STAGE.match(line)
            if not match:
                continue
            played += 1
            rss = rss_kib(game.pid)
            if rss is not None:
                every.append((played, rss))
            if played in marks:
                # The process may end right after its last stage: the last reading stands in.
                shown = rss if rss is not None else (every[-1][1] if every else 0)
                readings.append((marks[played], played, shown))
                print(f"soak: {marks[played]}: stage {played}, RSS {shown / 1024:.1f} MiB, "
                      f"{time.monotonic() - started:.0f} s", flush=True)
        errors = game.stderr.read().decode("utf-8", "replace")
        _, wait_status, usage = os.wait4(game.pid, 0)
        status = os.waitstatus_to_exitcode(wait_status)
        game.returncode = status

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
    tail = [r for r in every if r[0] >= max(played // 10, 1)]
    slope = 0.0
    if len(tail) >= 2:
        mx = sum(x for x, _ in tail) / len(tail)
        my = sum(y for _, y in tail) / len(tail)
        den = sum((x - mx) ** 2 for x, _ in tail)
        slope = sum((x - mx) * (y - my) for x, y in tail) / den if den else 0.0
    print(f"soak: {played} stages clean in {time.monotonic() - started:.0f} s; RSS grew "
          f"{growth / 1024:.1f} MiB from the first stage to the last, {slope:.2f} KiB a stage; "
          f"peak RSS {usage.ru_maxrss / 1024:.1f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())

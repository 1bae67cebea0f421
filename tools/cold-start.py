#!/usr/bin/env python3
"""Cold start of the headless game: from exec to the title over the shop, ready for a tap (30
frames, half a second of game time, with a fresh data folder each run). Prints the median wall
time of several runs, and the peak memory of the median run.
Usage: tools/cold-start.py path/to/tumblerden [runs]"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def one(exe):
    with tempfile.TemporaryDirectory() as data:
        start = time.perf_counter()
        subprocess.run([exe, "--headless", "--frames", "30", "--data-dir", data], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return (time.perf_counter() - start) * 1000


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else "build/release/tumblerden"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    one(exe)  # the binary and its libraries into the page cache
    times = sorted(one(exe) for _ in range(runs))
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    print(f"cold start to the title: median {statistics.median(times):.1f} ms "
          f"(best {times[0]:.1f} ms, {runs} runs, peak RSS {peak:.1f} MB)")


if __name__ == "__main__":
    main()

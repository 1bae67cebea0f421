#!/usr/bin/env python3
"""Cold start of the headless game: from exec to the title over the shop, ready for a tap (30
frames, half a second of game time, with a fresh data folder each run). Prints the median wall
and CPU times of several runs, and the peak memory of the runs.
Usage: tools/cold-start.py path/to/tumblerden [runs]"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def cpu_seconds():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def one(exe):
    """Wall and CPU milliseconds of one run (CPU time says more on a busy machine)."""
    with tempfile.TemporaryDirectory() as data:
        start, cpu = time.perf_counter(), cpu_seconds()
        subprocess.run([exe, "--headless", "--frames", "30", "--data-dir", data], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return (time.perf_counter() - start) * 1000, (cpu_seconds() - cpu) * 1000


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else "build/release/tumblerden"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    one(exe)  # the binary and its libraries into the page cache
    results = [one(exe) for _ in range(runs)]
    wall = sorted(w for w, _ in results)
    cpu = sorted(c for _, c in results)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    print(f"cold start to the title: median {statistics.median(wall):.1f} ms wall, "
          f"{statistics.median(cpu):.1f} ms CPU (best {wall[0]:.1f} ms wall, {runs} runs, "
          f"peak RSS {peak:.1f} MB)")


if __name__ == "__main__":
    main()

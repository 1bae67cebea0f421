#!/usr/bin/env python3
"""Prints our physics figures beside Bullet's from a Google Benchmark JSON report (medians when
the report has aggregates): ours, Bullet's, and how many times faster ours is."""
import json
import sys

PAIRS = [
    ("pin ray", "BM_PinRaysOneFrame", "BM_BulletPinRaysOneFrame", "time_per_ray"),
    ("blown pins step", "BM_BlownPinsSettle", "BM_BulletBlownPinsSettle", "time_per_step"),
]


def medians(report):
    found = {}
    for b in report.get("benchmarks", []):
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            continue
        found[name] = b
    return found


def show(seconds):
    for unit, scale in (("s", 1), ("ms", 1e-3), ("us", 1e-6), ("ns", 1e-9)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def main(path):
    with open(path) as f:
        runs = medians(json.load(f))
    print(f"{'figure':<18}{'ours':>12}{'Bullet':>12}{'Bullet/ours':>14}")
    for label, ours, theirs, counter in PAIRS:
        if ours not in runs or theirs not in runs:
            print(f"{label:<18}{'missing':>12}")
            continue
        a, b = runs[ours][counter], runs[theirs][counter]
        print(f"{label:<18}{show(a):>12}{show(b):>12}{b / a:>13.2f}x")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/release/bench.json")

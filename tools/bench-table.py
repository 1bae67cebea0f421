#!/usr/bin/env python3
"""Prints our physics figures beside Bullet's from a Google Benchmark JSON report (medians when
the report has aggregates): ours, Bullet's, and how many times faster ours is. When the report
holds the single repetitions too, the ratio is the median of the ratios of paired repetitions
(the n-th of ours against the n-th of Bullet's), not the ratio of the two medians."""
import json
import sys

PAIRS = [
    ("pin ray", "BM_PinRaysMeshCuts", "BM_BulletPinRaysMeshCuts", "time_per_ray"),
    ("pin ray (boxes)", "BM_PinRaysOneFrame", "BM_BulletPinRaysOneFrame", "time_per_ray"),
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


def repetitions(report):
    found = {}
    for b in report.get("benchmarks", []):
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        found.setdefault(b.get("run_name", b["name"]), {})[b.get("repetition_index", 0)] = b
    return found


def paired_ratio(reps, ours, theirs, counter):
    a, b = reps.get(ours, {}), reps.get(theirs, {})
    ratios = sorted(b[i][counter] / a[i][counter] for i in a if i in b)
    if len(ratios) < 2:
        return None
    n = len(ratios)
    return ratios[n // 2] if n % 2 else (ratios[n // 2 - 1] + ratios[n // 2]) / 2


def show(seconds):
    for unit, scale in (("s", 1), ("ms", 1e-3), ("us", 1e-6), ("ns", 1e-9)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def main(path):
    with open(path) as f:
        report = json.load(f)
    runs = medians(report)
    reps = repetitions(report)
    print(f"{'figure':<18}{'ours':>12}{'Bullet':>12}{'Bullet/ours':>14}")
    for label, ours, theirs, counter in PAIRS:
        if ours not in runs or theirs not in runs:
            print(f"{label:<18}{'missing':>12}")
            continue
        a, b = runs[ours][counter], runs[theirs][counter]
        ratio = paired_ratio(reps, ours, theirs, counter)
        print(f"{label:<18}{show(a):>12}{show(b):>12}{(ratio or b / a):>13.2f}x")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/release/bench.json")

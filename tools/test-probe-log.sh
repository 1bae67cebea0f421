#!/usr/bin/env bash
# The autoplay bot plays eight stages headless at four screen sizes (two phones, a tablet, a
# desktop) with the ad placeholders on, buying skins and taking every rewarded video, and logs the
# game's probe at every change of screen (--probe-log). The check fails when the bot does not get
# through, or when any line of any log lists a button (one smaller than half the screen) that
# overlaps a banner or a rectangle ad, or an ad that is not wholly on the screen. A last run
# presses the break button at once on every lock (--break-after 0) at the smallest phone.
# Usage: tools/test-probe-log.sh path/to/tumblerden folder
set -uo pipefail
exe="$1"
out="$2"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

run() {  # name size extra...
  local name="$1" size="$2"
  shift 2
  local data
  data="$(mktemp -d)"
  rm -f "$out/probe-$name.jsonl"
  "$exe" --window-size "$size" --data-dir "$data" --seed 5 --probe-log "$out/probe-$name.jsonl" \
    "$@" >"$out/probe-$name.txt" 2>&1
  echo $? >"$out/probe-$name.status"
  rm -rf "$data"
}

for size in 360x640 390x844 768x1024 1280x800; do
  run "$size" "$size" --autoplay 8 --buy-skins --watch-rewarded &
done
run break-360x640 360x640 --autoplay 3 --break-after 0 &
wait

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
passed = failed = 0
for name in ["360x640", "390x844", "768x1024", "1280x800", "break-360x640"]:
    problems = []
    status = open(f"{out}/probe-{name}.status").read().strip()
    if status != "0":
        tail = open(f"{out}/probe-{name}.txt").read().splitlines()[-3:]
        problems.append(f"the bot stopped with status {status}: {' / '.join(tail)}")
    lines = []
    try:
        lines = [json.loads(l) for l in open(f"{out}/probe-{name}.jsonl")]
    except (OSError, ValueError) as e:
        problems.append(f"no probe log ({e})")
    kinds = set()
    for n, p in enumerate(lines, 1):
        sw, sh = p["screen"]
        ads = [a for a in p["ads"] if a["kind"] in ("banner", "rectangle")]
        for a in p["ads"]:
            kinds.add(a["kind"])
            if a["x"] < -0.5 or a["y"] < -0.5 or a["x"] + a["w"] > sw + 0.5 or a["y"] + a["h"] > sh + 0.5:
                problems.append(f"line {n}: the {a['kind']} runs off the screen {a}")
        for b in p["buttons"]:
            if b["w"] * b["h"] >= sw * sh / 2:
                continue
            for a in ads:
                if (b["x"] < a["x"] + a["w"] - 0.5 and a["x"] < b["x"] + b["w"] - 0.5 and
                        b["y"] < a["y"] + a["h"] - 0.5 and a["y"] < b["y"] + b["h"] - 0.5):
                    problems.append(f"line {n} ({p['scene']} status {p['status']} modals "
                                    f"{p['modals']}): {b['name']} {b} under the {a['kind']} {a}")
    if not name.startswith("break") and not {"banner", "rectangle"} <= kinds:
        problems.append(f"the log never showed a banner and a rectangle (only {sorted(kinds)})")
    if problems:
        failed += 1
        print(f"FAIL {name}: {len(lines)} lines")
        for p in problems[:12]:
            print(f"  {p}")
        if len(problems) > 12:
            print(f"  ... {len(problems) - 12} more")
    else:
        passed += 1
        print(f"ok {name}: {len(lines)} lines, ads seen: {', '.join(sorted(kinds))}")
print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
PY

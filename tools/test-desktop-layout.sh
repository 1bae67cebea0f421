#!/usr/bin/env bash
# The game in the desktop window at four screen sizes (two phones, a tablet, a desktop) under a
# virtual X server: the title, play and the clear screen of stage 1, played by the autoplay bot.
# Each picture is written to the folder with the game's probe beside it (shot.png.json), and the
# check fails when a button lies outside the window, the picture is not the window's size or a
# screen is not the one expected.
# Usage: tools/test-desktop-layout.sh path/to/tumblerden folder
set -uo pipefail
exe="$1"
out="$2"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

shoot() {  # size name frames extra...
  local size="$1" name="$2" frames="$3"
  shift 3
  local data
  data="$(mktemp -d)"
  xvfb-run -a -s "-screen 0 1920x1920x24" "$exe" --window-size "$size" --data-dir "$data" \
    --seed 3 "$@" --screenshot "$out/desktop-$name-$size.png" --frames "$frames" >/dev/null 2>&1
  rm -rf "$data"
}

for size in 360x640 390x844 768x1024 1280x800; do
  (
    shoot "$size" title 120
    shoot "$size" play 260 --autoplay 1
    shoot "$size" clear 1000 --autoplay 1 --linger 30
  ) &
done
wait

python3 - "$out" <<'PY'
import json, os, struct, sys
out = sys.argv[1]
# Title 2; play 3 to 5 (the bot may have the lock turning by then); clear 9.
expect = {"title": {2}, "play": {3, 4, 5}, "clear": {9}}
passed = failed = 0
for size in ["360x640", "390x844", "768x1024", "1280x800"]:
    w, h = map(int, size.split("x"))
    for name, statuses in expect.items():
        png = f"{out}/desktop-{name}-{size}.png"
        problems = []
        try:
            with open(png, "rb") as f:
                head = f.read(24)
            pw, ph = struct.unpack(">II", head[16:24])
            if (pw, ph) != (w, h):
                problems.append(f"picture {pw}x{ph}")
            probe = json.load(open(png + ".json"))
            sw, sh = probe["screen"]
            for b in probe["buttons"]:
                if b["x"] < -0.5 or b["y"] < -0.5 or b["x"] + b["w"] > sw + 0.5 or b["y"] + b["h"] > sh + 0.5:
                    problems.append(f"{b['name']} off the screen")
            if probe["status"] not in statuses:
                problems.append(f"status {probe['status']}")
            if name != "play" and not probe["buttons"]:
                problems.append("no buttons")
        except (OSError, ValueError, KeyError) as e:
            problems.append(f"no picture or probe ({e})")
        ok = not problems
        passed, failed = passed + ok, failed + (not ok)
        print(f"{'ok  ' if ok else 'FAIL'} {name} at {size}" + ("" if ok else ": " + ", ".join(problems)))
print(f"desktop layout: {passed} passed, {failed} failed")
sys.exit(0 if failed == 0 else 1)
PY

#!/usr/bin/env bash
# Small text at the pixels it is seen at: the desktop window under a virtual X server shows the
# engine test scene, which draws as the game does (the scene at 0.8 of the screen, scaled up; the
# UI at the screen's own resolution), and its strip of one-pixel stems ("illi" six times, black on
# white, 29 canvas units high: 12 pixels on the 450-pixel stage of a 1280x800 window, 10 on the
# 390 and 360 ones) is checked column by column: every stem is found, apart from its neighbours,
# and each holds its ink in two pixels (its darkest two neighbouring columns add up to at least
# 1.1: a stem about a pixel wide, pushed out a quarter of a pixel either side, lies within two
# pixels wherever it falls). Text drawn at the lowered resolution and scaled up spreads each stem
# over three pixels (its faintest pair 0.83 to 1.00 at these sizes, and at 360x640 one stem lost);
# drawn at the screen's resolution the faintest pair is 1.19 to 1.38.
# Usage: tools/test-desktop-text.sh path/to/tumblerden folder
set -uo pipefail
exe="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

sizes="1280x800 390x844 360x640"
for size in $sizes; do
  (
    data="$(mktemp -d)"
    rm -f "$out/text-$size.png"
    xvfb-run -a -s "-screen 0 1920x1920x24" "$exe" --scene EngineTest --window-size "$size" \
      --data-dir "$data" --screenshot "$out/text-$size.png" --frames 30 >/dev/null 2>&1
    rm -rf "$data"
  ) &
done
wait

python3 - "$here" "$out" $sizes <<'PY'
import importlib.util, sys
here, out, sizes = sys.argv[1], sys.argv[2], sys.argv[3:]
spec = importlib.util.spec_from_file_location("pngc", f"{here}/png-colours.py")
pngc = importlib.util.module_from_spec(spec)
spec.loader.exec_module(pngc)

# The strip as content/benches/EngineTestScene.h places it (kStemsTop, kStemsHeight, 30 units in
# from either side) on a canvas 1080 units wide.
TOP, HEIGHT, MARGIN, STEMS = 460, 50, 30, 4 * 6
# A stem is a run of columns at least half dark; its darkest two neighbouring columns must add
# up to this much.
FOUND, PAIR = 0.5, 1.1
passed = failed = 0
for size in sizes:
    w, h = map(int, size.split("x"))
    problems = []
    try:
        pw, ph, ch, rows = pngc.decode(open(f"{out}/text-{size}.png", "rb").read())
        if (pw, ph) != (w, h):
            problems.append(f"picture {pw}x{ph}")
        stage = min(w, round(h * 9 / 16))
        left, k = (w - stage) // 2, stage / 1080
        y0, y1 = round(TOP * k) + 2, round((TOP + HEIGHT) * k) - 2
        x0, x1 = left + round(MARGIN * k) + 2, left + stage - round(MARGIN * k) - 2
        dark = []
        for x in range(x0, x1):
            lum = min(sum(rows[y][x * ch:x * ch + 3]) / 3 for y in range(y0, y1))
            dark.append(1 - lum / 255)
        pairs, x = [], 0
        while x < len(dark):
            if dark[x] < FOUND:
                x += 1
                continue
            end = x
            while end < len(dark) and dark[end] >= FOUND:
                end += 1
            around = dark[max(0, x - 1):end + 1]
            pairs.append(max(a + b for a, b in zip(around, around[1:])))
            x = end
        if len(pairs) != STEMS:
            problems.append(f"{len(pairs)} stems of {STEMS}")
        if pairs and min(pairs) < PAIR:
            problems.append(f"a stem spread out: its darkest pair of columns {min(pairs):.2f}, below {PAIR}")
        detail = f"{len(pairs)} stems, the faintest pair of columns {min(pairs, default=0):.2f}"
    except (OSError, ValueError, IndexError) as e:
        problems.append(f"no picture ({e})")
        detail = ""
    ok = not problems
    passed, failed = passed + ok, failed + (not ok)
    print(f"{'ok  ' if ok else 'FAIL'} small text at {size}: " + (detail if ok else ", ".join(problems)))
print(f"desktop text: {passed} passed, {failed} failed")
sys.exit(0 if failed == 0 else 1)
PY

#!/usr/bin/env bash
# Small text at the pixels it is seen at: the desktop window under a virtual X server shows the
# engine test scene, which draws as the game does (the scene at 0.8 of the screen, scaled up; the
# UI at the screen's own resolution), and its strip of one-pixel stems ("illi" six times, black on
# white, 29 canvas units high: 12 pixels on the 450-pixel stage of a 1280x800 window, 10 on the
# 390 and 360 ones) is checked column by column: every stem is found, apart from its neighbours,
# and the stems reach near full contrast on average (a stem that falls across two pixels is half
# dark in each, wherever it is drawn). Text drawn at the lowered resolution and scaled up spreads
# each stem over a third more pixels: the stems average 0.73 to 0.76 dark and at 1280x800 the "i"
# of one "illi" is lost; drawn at the screen's resolution they average 0.84 to 0.97.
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
# A stem counts where a column is at least half dark; the stems' darkest columns must average
# this darkness.
FOUND, CONTRAST = 0.5, 0.8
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
        runs, peak = [], 0.0
        for d in dark + [0.0]:
            if d >= FOUND:
                peak = max(peak, d)
            elif peak > 0:
                runs.append(peak)
                peak = 0.0
        if len(runs) != STEMS:
            problems.append(f"{len(runs)} stems of {STEMS}")
        mean = sum(runs) / len(runs) if runs else 0.0
        if mean < CONTRAST:
            problems.append(f"stems {mean:.2f} dark on average, below {CONTRAST}")
        detail = f"{len(runs)} stems, {mean:.2f} dark on average, the faintest {min(runs, default=0):.2f}"
    except (OSError, ValueError, IndexError) as e:
        problems.append(f"no picture ({e})")
        detail = ""
    ok = not problems
    passed, failed = passed + ok, failed + (not ok)
    print(f"{'ok  ' if ok else 'FAIL'} small text at {size}: " + (detail if ok else ", ".join(problems)))
print(f"desktop text: {passed} passed, {failed} failed")
sys.exit(0 if failed == 0 else 1)
PY

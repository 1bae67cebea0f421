#!/usr/bin/env bash
# The autoplay bot plays eight stages headless in each of the game's ten languages (as the
# device's language would pick them), buying skins and taking every rewarded video, and logs the
# game's probe at every change of screen (--probe-log). The check fails when the bot does not get
# through, when any line counts a glyph drawn with the missing-glyph box, when a text on screen is
# one of the text files' keys (a text that was never looked up), or when the title's words of the
# language never showed (the run was not in that language).
# Usage: tools/test-languages.sh path/to/tumblerden folder
set -uo pipefail
exe="$1"
out="$2"
texts="$(cd "$(dirname "$0")/.." && pwd)/resources/Text"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# The device language and the text file it picks.
languages="en:us ja:jp zh-CN:zh-cn zh-TW:zh-tw ko:kr de:de fr:fr es:es pt-BR:pt ru:ru"
for pair in $languages; do
  tag="${pair%%:*}"
  (
    data="$(mktemp -d)"
    rm -f "$out/lang-$tag.jsonl"
    LANG="${tag/-/_}.UTF-8" LC_ALL= LC_MESSAGES= "$exe" --headless --window-size 360x640 \
      --data-dir "$data" --seed 5 --autoplay 8 --buy-skins --watch-rewarded \
      --probe-log "$out/lang-$tag.jsonl" >"$out/lang-$tag.txt" 2>&1
    echo $? >"$out/lang-$tag.status"
    rm -rf "$data"
  ) &
done
wait

python3 - "$out" "$texts" $languages <<'PY'
import json, sys
out, texts = sys.argv[1], sys.argv[2]
def read(code):
    entries = {}
    for line in open(f"{texts}/{code}.txt", encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        if len(fields) >= 2:
            entries[fields[0]] = fields[1].replace("\\n", "\n")
    return entries
keys = set(read("us"))
passed = failed = 0
for pair in sys.argv[3:]:
    tag, code = pair.split(":")
    problems = []
    status = open(f"{out}/lang-{tag}.status").read().strip()
    if status != "0":
        tail = open(f"{out}/lang-{tag}.txt").read().splitlines()[-3:]
        problems.append(f"the bot stopped with status {status}: {' / '.join(tail)}")
    try:
        lines = [json.loads(l) for l in open(f"{out}/lang-{tag}.jsonl", encoding="utf-8")]
    except (OSError, ValueError) as e:
        lines = []
        problems.append(f"no probe log ({e})")
    seen = set()
    for n, p in enumerate(lines, 1):
        if p.get("missing_glyphs", 1) != 0:
            problems.append(f"line {n}: {p.get('missing_glyphs')} glyphs drawn missing")
        for t in p.get("texts", []):
            seen.add(t)
            if t in keys:
                problems.append(f"line {n}: the text {t!r} is a key")
    title = read(code)["title_tap_to_start"]
    if title not in seen:
        problems.append(f"the title's {title!r} never showed")
    if problems:
        failed += 1
        print(f"FAIL {tag} ({code}): {len(lines)} lines")
        for p in sorted(set(problems))[:12]:
            print(f"  {p}")
    else:
        passed += 1
        print(f"ok {tag} ({code}): {len(lines)} lines, {len(seen)} texts, no glyph missing")
print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
PY

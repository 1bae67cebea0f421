#!/usr/bin/env bash
# Prints the download size of each file of the web build, raw and gzip-compressed: the first
# download (what every device fetches) and its total, then each language's font pack, which only
# a device in that language fetches beside the first download.
set -euo pipefail
dir="$1"
size() {
  local raw gz
  raw=$(stat -c %s "$1")
  gz=$(gzip -9 -c "$1" | wc -c)
  printf 'web: %-18s %9d bytes, %9d gzip\n' "$(basename "$1")" "$raw" "$gz" >&2
  echo "$raw $gz"
}
total=0
gztotal=0
for f in "$dir"/index.html "$dir"/shell.js "$dir"/tumblerden.js "$dir"/tumblerden.wasm "$dir"/tumblerden.data; do
  [ -f "$f" ] || continue
  read -r raw gz < <(size "$f")
  total=$((total + raw))
  gztotal=$((gztotal + gz))
done
for f in "$dir"/Text/us.txt; do
  [ -f "$f" ] || continue
  read -r raw gz < <(size "$f")
  total=$((total + raw))
  gztotal=$((gztotal + gz))
done
printf 'web: %-18s %9d bytes, %9d gzip\n' "first download" "$total" "$gztotal"
for js in "$dir"/fonts-*.js; do
  [ -f "$js" ] || continue
  pack="${js%.js}"
  read -r raw1 gz1 < <(size "$js")
  read -r raw2 gz2 < <(size "$pack.data")
  text="$dir/Text/${pack##*/fonts-}.txt"
  read -r raw3 gz3 < <(size "$text")
  printf 'web: %-18s %9d bytes, %9d gzip (its script, data and text file)\n' \
    "pack $(basename "$pack")" "$((raw1 + raw2 + raw3))" "$((gz1 + gz2 + gz3))"
done

#!/usr/bin/env bash
# Prints the download size of each file of the web build, raw and gzip-compressed.
set -euo pipefail
dir="$1"
total=0
gztotal=0
for f in "$dir"/index.html "$dir"/shell.js "$dir"/tumblerden.js "$dir"/tumblerden.wasm "$dir"/tumblerden.data; do
  [ -f "$f" ] || continue
  raw=$(stat -c %s "$f")
  gz=$(gzip -9 -c "$f" | wc -c)
  total=$((total + raw))
  gztotal=$((gztotal + gz))
  printf 'web: %-16s %9d bytes, %9d gzip\n' "$(basename "$f")" "$raw" "$gz"
done
printf 'web: %-16s %9d bytes, %9d gzip\n' "total" "$total" "$gztotal"

#!/usr/bin/env python3
"""Writes the web build's service worker: OUT/sw.js is TEMPLATE (web/offline/sw.js) after two
lines naming every file in OUT (but sw.js itself and the deployer's settings.json) with its
SHA-256 - FILES, kept at install, and LATER, the packs a page fetches only on some devices (the
CJK font packs), kept once a page uses them - and the build's version, the hash of both lists.
Run by the build after everything else has been written into OUT, so a file any part of the
build adds is kept for offline play too. Leaves an unchanged sw.js untouched.

Usage: tools/web-offline.py OUT TEMPLATE
"""

import fnmatch
import hashlib
import json
import os
import sys

LEFT_OUT = {"sw.js", "settings.json"}
# Fetched only for a device in the language: a Japanese face is no download for everyone else.
LATER = ["fonts-*"]


def main():
    out, template = sys.argv[1], sys.argv[2]
    files, later = {}, {}
    for folder, dirs, names in os.walk(out):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(names):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, out).replace(os.sep, "/")
            if rel in LEFT_OUT or name.startswith("."):
                continue
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            (later if any(fnmatch.fnmatch(rel, p) for p in LATER) else files)[rel] = digest
    if "index.html" not in files:
        sys.exit(f"web-offline: no index.html in {out}")
    listing = json.dumps(files, sort_keys=True)
    later_listing = json.dumps(later, sort_keys=True)
    build = hashlib.sha256((listing + later_listing).encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as f:
        body = f.read()
    text = (f"const FILES = {listing};\nconst LATER = {later_listing};\n"
            f"const BUILD = '{build}';\n{body}")
    target = os.path.join(out, "sw.js")
    try:
        with open(target, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(target + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs a Ninja build (through `cmake --build`) and says how far it has come: a line such as
"build asan: step 312 of 845, 2 min 10 s" at least every 20 seconds while it runs, and how long
it took at the end. Everything else the build prints (warnings, errors, a failed command and its
output) comes through as it would without the progress lines; a build with nothing to do says
nothing.

Usage: tools/build-progress.py NAME -- COMMAND...
"""

import os
import re
import subprocess
import sys
import threading
import time

EVERY = 20  # seconds between progress lines
MARK = "[build-progress "
STATUS = re.compile(re.escape(MARK) + r"(\d+)/(\d+)\] ")


def took(seconds):
    seconds = int(seconds)
    return f"{seconds // 60} min {seconds % 60} s" if seconds >= 60 else f"{seconds} s"


def main():
    argv = sys.argv[1:]
    if len(argv) < 3 or argv[1] != "--":
        sys.exit(__doc__.strip().splitlines()[-1])
    name, command = argv[0], argv[2:]
    env = dict(os.environ, NINJA_STATUS=MARK + "%f/%t] ")
    start = time.monotonic()
    state = {"done": 0, "total": 0, "said": start, "worked": False}
    lock = threading.Lock()

    def say(final=False):
        with lock:
            if not state["total"]:
                return
            elapsed = time.monotonic() - start
            if final:
                print(f"build {name}: {state['total']} steps in {took(elapsed)}", flush=True)
            else:
                print(f"build {name}: step {state['done']} of {state['total']}, {took(elapsed)}",
                      flush=True)
            state["said"] = time.monotonic()

    stop = threading.Event()

    def ticker():
        while not stop.wait(1):
            if time.monotonic() - state["said"] >= EVERY:
                say()

    thread = threading.Thread(target=ticker, daemon=True)
    thread.start()
    build = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                             text=True, errors="replace", bufsize=1)
    for line in build.stdout:
        m = STATUS.match(line)
        if m:
            with lock:
                state["done"], state["total"] = int(m.group(1)), int(m.group(2))
                state["worked"] = True
            continue
        if line.strip() == "ninja: no work to do.":
            continue
        sys.stdout.write(line)
        sys.stdout.flush()
    status = build.wait()
    stop.set()
    thread.join()
    if status == 0 and state["worked"]:
        say(final=True)
    return status


if __name__ == "__main__":
    sys.exit(main())

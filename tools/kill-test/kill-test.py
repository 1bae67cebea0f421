#!/usr/bin/env python3
"""Kill test: SIGKILLs the headless autoplay bot at random moments and checks, after every kill,
that the player's data survived.

Half of the kills aim inside a store write: a small preloaded library (slow_store_writes.c)
makes each sync of prefs.json.tmp wait 10 ms, the test waits until that file appears and kills
the game during the wait. A kill counts as inside a write when it leaves prefs.json.tmp behind.
A quarter aim inside an open present box: the test waits until the stored box appears and kills
the game a few writes later. The rest land at a random moment of play.

After each kill:
  - prefs.json is a valid store (a JSON object of "int" and "string" sections, every int a 32-bit
    integer, every string a string, no key of both types);
  - no committed progress went backwards: the coin balance never decreases (the bot buys
    nothing) and a cleared stage stays cleared;
  - the next start resumes: the first stage that run plays is the first stage not stored as
    cleared;
  - no present is lost: a present box left open is a whole box (nine presents, each either shown
    in an open box or still to come, one top prize, at most three keys used); the next start
    shows it again before it plays a stage, with every box that was open still open on the same
    present and the same presents to come, and the box leaves the store only when it is closed.

Usage: kill-test.py PROGRAM [--kills N] [--seed S] [--work DIR]
Exit status 0 when every check held, 1 otherwise.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

INT_MIN, INT_MAX = -(2**31), 2**31 - 1
STAGE_LINE = re.compile(rb"^customer stage=(\d+) ")


def build_preload(work):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "slow_store_writes.c")
    library = os.path.join(work, "slow_store_writes.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", library, source, "-ldl"], check=True)
    return library


def read_store(path):
    """The store's (ints, strings), or a reason why the file is no valid store."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except FileNotFoundError:
        return {}, {}
    try:
        doc = json.loads(raw.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as error:
        return f"not JSON: {error}"
    if not isinstance(doc, dict) or set(doc) - {"int", "string"}:
        return "not a store object"
    ints, strings = doc.get("int", {}), doc.get("string", {})
    if not isinstance(ints, dict) or not isinstance(strings, dict):
        return "a section is not an object"
    for key, value in ints.items():
        if type(value) is not int or not INT_MIN <= value <= INT_MAX:
            return f"int {key!r} is {value!r}"
    for key, value in strings.items():
        if not isinstance(value, str):
            return f"string {key!r} is {value!r}"
        if key in ints:
            return f"{key!r} is of both types"
    return ints, strings


OPEN_BOX_KEY = "open_present_box"
SHOWN_AGAIN = re.compile(rb"^present box stage=\d+ shown again: ")
BOX_CLOSED = re.compile(rb"^present box stage=\d+ keys=")


def check_box(text):
    """The open box's (opened, to_come, used), or a reason why it is no whole box."""
    try:
        box = json.loads(text)
    except ValueError as error:
        return f"not JSON: {error}"
    if not isinstance(box, dict):
        return "not an object"
    boxes, to_come, used, top = box.get("boxes"), box.get("presents"), box.get("used"), box.get("top")
    if not isinstance(boxes, list) or not isinstance(to_come, list) or len(boxes) != 9:
        return "not nine boxes"
    opened = {i: p for i, p in enumerate(boxes) if p is not None}
    if len(opened) + len(to_come) != 9:
        return f"{len(opened)} open and {len(to_come)} to come"
    if type(used) is not int or not 0 <= used <= 3:
        return f"{used!r} keys used"
    everything = list(opened.values()) + to_come
    if everything.count(top) != 1 and top != {"coin": 500}:
        return "the top prize is not in exactly one box"
    if sorted(p["coin"] for p in everything if "coin" in p and p != top) != \
            [10, 10, 20, 20, 30, 30, 40, 50]:
        return f"the coin presents are {everything}"
    return opened, to_come, used


def cleared(ints):
    return {int(k[len("is_clear_"):]) for k, v in ints.items()
            if k.startswith("is_clear_") and v == 1}


def first_uncleared(stages):
    n = 1
    while n in stages:
        n += 1
    return n


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--work", default=None)
    args = parser.parse_args()

    seed = args.seed if args.seed is not None else random.randrange(2**32)
    rng = random.Random(seed)
    work = args.work or tempfile.mkdtemp(prefix="td-kill-test-")
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    # The sanitizer runtime wants to come first; the preloaded library does no harm before it.
    env = dict(os.environ, LD_PRELOAD=build_preload(work),
               ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=0")
    store = os.path.join(data, "prefs.json")
    temporary = store + ".tmp"
    print(f"kill-test: {args.kills} kills, seed {seed}, data in {data}", flush=True)

    failures = []
    coins, stages = 0, set()
    inside_writes = resumed_checked = 0
    open_boxes = reshown = 0
    pending_box = None
    started = time.monotonic()
    for kill in range(1, args.kills + 1):
        expected_first = first_uncleared(stages)
        log_path = os.path.join(work, "run.log")
        with open(log_path, "wb") as log:
            # Line-buffered, so that a killed run's lines are in the log.
            game = subprocess.Popen(
                ["stdbuf", "-oL", args.program, "--headless", "--autoplay", "100000", "--data-dir", data,
                 "--seed", str(rng.randrange(2**31)), "--break-after", "8"],
                stdout=log, stderr=subprocess.STDOUT, env=env)
            in_write = kill % 2 == 0
            in_box = kill % 4 == 3
            if in_box:
                # Wait for a present box to open, then kill within its next few writes.
                deadline = time.monotonic() + 20
                while game.poll() is None and time.monotonic() < deadline:
                    try:
                        with open(store, "rb") as f:
                            if OPEN_BOX_KEY.encode() in f.read():
                                break
                    except FileNotFoundError:
                        pass
                    time.sleep(0.0005)
                time.sleep(rng.uniform(0, 0.04))
            elif in_write:
                # Wait for a store write to begin, then kill during its pause.
                deadline = time.monotonic() + 20
                while not os.path.exists(temporary) and game.poll() is None \
                        and time.monotonic() < deadline:
                    time.sleep(0.0005)
                time.sleep(rng.uniform(0, 0.006))
            else:
                time.sleep(rng.uniform(0.05, 2.5))
            if game.poll() is not None:
                failures.append(f"kill {kill}: the game ended by itself (exit {game.returncode})")
                continue
            game.send_signal(signal.SIGKILL)
            game.wait()
        # A temporary file left behind: the kill came between its creation and the rename.
        inside_writes += os.path.exists(temporary)

        result = read_store(store)
        if isinstance(result, str):
            failures.append(f"kill {kill}: prefs.json is no valid store: {result}")
            shutil.copy(store, os.path.join(work, f"broken-store-{kill}.json"))
            break
        ints, strings = result
        now_coins, now_stages = ints.get("has_coin", 0), cleared(ints)
        with open(log_path, "rb") as log:
            lines = log.read().splitlines()
        box = strings.get(OPEN_BOX_KEY)
        if box is not None:
            box = check_box(box)
            if isinstance(box, str):
                failures.append(f"kill {kill}: the open present box is no whole box: {box}")
                box = None
            else:
                open_boxes += 1
        if pending_box is not None:
            # The box left open by the kill before: shown again before any stage is played,
            # and either still open with what it showed, or closed by the player.
            shown = next((i for i, l in enumerate(lines) if SHOWN_AGAIN.match(l)), None)
            played = next((i for i, l in enumerate(lines) if STAGE_LINE.match(l)), None)
            if played is not None and (shown is None or shown > played):
                failures.append(f"kill {kill}: a stage was played before the open present box "
                                "was shown again")
            closed = any(BOX_CLOSED.match(l) for l in lines)
            if box is None:
                if not closed:
                    failures.append(f"kill {kill}: the open present box left the store unclosed")
            elif not closed:
                # Still the same box (once the player has closed it, an open box in the store is
                # a later stage's, with presents of its own).
                opened, to_come, used = box
                before_opened, before_to_come, before_used = pending_box
                if any(opened.get(i) != p for i, p in before_opened.items()):
                    failures.append(f"kill {kill}: an open present box closed again or changed")
                if len(opened) == len(before_opened) and to_come != before_to_come:
                    failures.append(f"kill {kill}: the presents to come changed")
            reshown += shown is not None
        pending_box = box
        if now_coins < coins:
            failures.append(f"kill {kill}: coins went back from {coins} to {now_coins}")
        if not stages <= now_stages:
            failures.append(f"kill {kill}: cleared stages lost: {sorted(stages - now_stages)}")
        for line in lines:
            match = STAGE_LINE.match(line)
            if match:
                resumed_checked += 1
                if int(match.group(1)) != expected_first:
                    failures.append(f"kill {kill}: the run played stage {match.group(1)} "
                                    f"first, not the first uncleared stage {expected_first}")
                break
        coins, stages = max(coins, now_coins), stages | now_stages
        if kill % 50 == 0 or kill == args.kills:
            print(f"kill-test: {kill} kills ({inside_writes} inside a store write, "
                  f"{open_boxes} inside an open present box), "
                  f"{len(stages)} stages cleared, {coins} coins, "
                  f"{time.monotonic() - started:.0f} s", flush=True)
        if len(failures) > 20:
            break

    # The next start after the last kill resumes and finishes a stage.
    expected_first = first_uncleared(stages)
    finish = subprocess.run([args.program, "--headless", "--autoplay", "1", "--data-dir", data],
                            capture_output=True, env=env, timeout=600)
    first = next((m.group(1) for m in map(STAGE_LINE.match, finish.stdout.splitlines()) if m),
                 None)
    if finish.returncode != 0:
        failures.append(f"the final start failed (exit {finish.returncode})")
    elif first is None or int(first) != expected_first:
        failures.append(f"the final start played stage {first}, not {expected_first}")

    if inside_writes < args.kills // 4:
        failures.append(f"only {inside_writes} of {args.kills} kills landed inside a store write")
    if open_boxes < args.kills // 20:
        failures.append(f"only {open_boxes} of {args.kills} kills landed inside an open present box")
    print(f"kill-test: {args.kills} kills, {inside_writes} inside a store write, "
          f"{open_boxes} inside an open present box ({reshown} shown again), "
          f"{resumed_checked} resumes checked, {len(stages)} stages cleared, {coins} coins")
    for failure in failures:
        print(f"kill-test: FAILED {failure}")
    if not failures and args.work is None:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

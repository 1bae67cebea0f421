#!/usr/bin/env python3
"""Kill test: SIGKILLs the headless autoplay bot at random moments and checks, after every kill,
that the player's data survived.

Half of the kills aim inside a store write: a small preloaded library (slow_store_writes.c)
makes each sync of prefs.json.tmp wait 10 ms, the test waits until that file appears and kills
the game during the wait. A kill counts as inside a write when it leaves prefs.json.tmp behind. The other half land at a random moment of play.

After each kill:
  - prefs.json is a valid store (a JSON object of "int" and "string" sections, every int a 32-bit
    integer, every string a string, no key of both types);
  - no committed progress went backwards: the coin balance never decreases (the bot buys
    nothing) and a cleared stage stays cleared;
  - the next start resumes: the first stage that run plays is the first stage not stored as
    cleared.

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
            if in_write:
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
        ints, _ = result
        now_coins, now_stages = ints.get("has_coin", 0), cleared(ints)
        if now_coins < coins:
            failures.append(f"kill {kill}: coins went back from {coins} to {now_coins}")
        if not stages <= now_stages:
            failures.append(f"kill {kill}: cleared stages lost: {sorted(stages - now_stages)}")
        with open(log_path, "rb") as log:
            for line in log:
                match = STAGE_LINE.match(line)
                if match:
                    resumed_checked += 1
                    if int(match.group(1)) != expected_first:
                        failures.append(f"kill {kill}: the run played stage {match.group(1)} "
                                        f"first, not the first uncleared stage {expected_first}")
                    break
        coins, stages = max(coins, now_coins), stages | now_stages
        if kill % 50 == 0 or kill == args.kills:
            print(f"kill-test: {kill} kills ({inside_writes} inside a store write), "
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
    print(f"kill-test: {args.kills} kills, {inside_writes} inside a store write, "
          f"{resumed_checked} resumes checked, {len(stages)} stages cleared, {coins} coins")
    for failure in failures:
        print(f"kill-test: FAILED {failure}")
    if not failures and args.work is None:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""make test's runner: runs each suite with its whole output going to one log file, and prints a
short run: one line per suite (per ctest test), a failing suite's output in full, and a closing
total. Usage: tools/run-tests.py LOG -- NAME COMMAND... [-- NAME COMMAND...]"""
import re
import subprocess
import sys
import time


def suites(argv):
    chunk = []
    for a in argv + ["--"]:
        if a == "--":
            if chunk:
                yield chunk[0], chunk[1:]
            chunk = []
        else:
            chunk.append(a)


def ctest_lines(output):
    """ctest -V: each test's lines start with "N: "; its result line is "N/M Test #N: ..."."""
    results, by_test = [], {}
    for line in output.splitlines():
        m = re.match(r"\s*\d+/\d+ Test\s+#(\d+): (\S+) \.+\**\s*(\S.*?)\s+([\d.]+ sec)", line)
        if m:
            results.append((m.group(1), m.group(2), m.group(3), m.group(4)))
            continue
        m = re.match(r"(\d+): (.*)", line)
        if m:
            by_test.setdefault(m.group(1), []).append(m.group(2))
    return results, by_test


def tally(lines):
    """A suite's own count: gtest's closing lines, or a closing 'N passed, N failed' line."""
    text = "\n".join(lines)
    m = re.search(r"\[==========\] (\d+) tests? from \d+ test suites? ran", text)
    if m:
        f = re.search(r"\[  FAILED  \] (\d+) tests?, listed below", text)
        return f"{m.group(1)} tests, {f.group(1) if f else 0} failed"
    found = re.findall(r"(\d+) passed, (\d+) failed", text)
    return f"{found[-1][0]} passed, {found[-1][1]} failed" if found else ""


def main():
    log_path, argv = sys.argv[1], sys.argv[2:]
    if argv and argv[0] == "--":
        argv = argv[1:]
    passed = failed = 0
    with open(log_path, "w") as log:
        for name, command in suites(argv):
            start = time.monotonic()
            run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True, errors="replace")
            seconds = time.monotonic() - start
            log.write(f"==== {name}: {' '.join(command)}\n{run.stdout}\n")
            log.flush()
            results, by_test = ctest_lines(run.stdout) if name == "ctest" else ([], {})
            if results:
                for number, test, verdict, took in results:
                    ok = verdict == "Passed"
                    passed, failed = passed + ok, failed + (not ok)
                    own = tally(by_test.get(number, []))
                    print(f"{'ok  ' if ok else 'FAIL'} {test:<24} {took:>10}"
                          f"{'  ' + own if own else ''}")
                    if not ok:
                        print("\n".join(by_test.get(number, [])))
                if run.returncode != 0 and all(v == "Passed" for _, _, v, _ in results):
                    failed += 1
                    print(f"FAIL {name}: exit {run.returncode}\n{run.stdout}")
                continue
            ok = run.returncode == 0
            passed, failed = passed + ok, failed + (not ok)
            own = tally(run.stdout.splitlines())
            print(f"{'ok  ' if ok else 'FAIL'} {name:<24} {seconds:>6.1f} sec"
                  f"{'  ' + own if own else ''}")
            if not ok:
                print(run.stdout)
    print(f"full log: {log_path}")
    print(f"test: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

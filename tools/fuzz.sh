#!/usr/bin/env bash
# Runs every libFuzzer target (fuzz/*.cpp, built by the fuzz preset with clang, ASan and UBSan)
# for SECONDS each over its seed corpus in fuzz/corpus/<name>, at most JOBS targets at a time.
# Fails when any target finds a crash, a sanitizer report, a leak, a time-out or an invariant
# broken; the input that did it is kept in build/fuzz/findings/<name>/.
#
#   tools/fuzz.sh [SECONDS] [JOBS]      (defaults 60 and 4)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-4}
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${TD_BUILD_JOBS:-6}" >/dev/null

run_one() {
    local name=$1 seconds=$2 build=$3
    local work=$build/corpus/$name findings=$build/findings/$name
    mkdir -p "$work" "$findings"
    # -timeout: one input taking this long counts as a finding (a freeze).
    if "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" \
        >"$build/fuzz_$name.log" 2>&1; then
        echo "fuzz: $name clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
            "$build/fuzz_$name.log" | grep -o '[0-9]*$') runs in ${seconds} s)"
    else
        echo "fuzz: $name FOUND A FAULT; see $build/fuzz_$name.log and $findings/"
        grep -m3 -E 'ERROR|runtime error|invariant|deadly|timeout' "$build/fuzz_$name.log" || true
        return 1
    fi
}
export -f run_one

names=()
for source in fuzz/*.cpp; do names+=("$(basename "$source" .cpp)"); done
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"

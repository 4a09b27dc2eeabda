#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in a folder of their own and runs each for a
# bounded time from its seeds in fuzz/corpus/<target>/. What the fuzzers find along the way stays
# in the build folder; an input that crashes one is kept in BUILD_DIR/artifacts/.
#   scripts/fuzz.sh [BUILD_DIR] [SECONDS_PER_TARGET]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative BUILD_DIR is the caller's, the default the checkout's.
build=$(realpath -m "${1:-$root/build-fuzz}")
cd "$root"
seconds=${2:-60}
targets=(loader get_key_value explain_search)

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DGRYMKA_BUILD_GUI=OFF -DGRYMKA_BUILD_TESTS=OFF -DGRYMKA_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j"${JOBS:-2}"

status=0
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    found="$build/corpus/$target"
    log="$build/$target.log"
    mkdir -p "$found"
    if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$found" "fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "fuzz: $target failed; the input is in $build/artifacts/, the log in $log" >&2
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target: ${runs:-?} executions in ${seconds} s"
done
exit $status

#!/usr/bin/env bash
# make bench: builds a Release tree with the benchmarks, makes the dictionaries, and measures in
# one run, on the same files:
#   - the Google Benchmark programs (bench/benchmarks.cpp; from bench/text_commands_bench.cpp
#     explaining a chat full of emoji and a megabyte of mixed chat; bench/emoji_rows_bench.cpp
#     painting the emoji rows a screen at a time), median of $REPS repetitions;
#   - the tools a user would reach for instead, median of $REPS hyperfine runs:
#       wc -l FILE
#       awk -F'##' 'NF>1{n++} END{print n+0}' FILE      (mawk, Debian's awk)
#       grep -c '^:-' FILE
#     all under LC_ALL=C, without a shell in between (hyperfine -N);
#   - explaining with grymka-cli -w beside grep -oFf with the dictionary's emoticons, on a few MB
#     of Polish manual pages and of mixed chat (MB/s of each and their ratio);
#   - the whole program under a private Xvfb with openbox: start to main window mapped, and peak
#     resident memory, with 10 lines, with the shipped grymy.dat (emoticons and emoji, made by
#     target grymy_dat), with the shipped grymy.dat and a user's own file of 1,000 entries, and
#     with 1,000,000 lines, $START_REPS runs each (25 unless set), taking turns: a start varies by
#     some 10 ms from run to run, so nine runs cannot tell 5 % apart.
# Then it prints one table of medians, ratios and targets (bench/report.py) and draws the plot
# (bench/plot.gp). Everything lands in $BENCH_DIR/bench/results.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A relative BENCH_DIR is the caller's, the default the checkout's.
build=$(realpath -m "${BENCH_DIR:-$root/build-bench}")
cd "$root"
reps=${REPS:-9}
start_reps=${START_REPS:-25}
jobs=${JOBS:-2}
sizes=(10000 100000 1000000)

scripts/install-deps.sh bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DGRYMKA_BUILD_BENCH=ON -DGRYMKA_BUILD_TESTS=OFF \
    >/dev/null
cmake --build "$build" -j"$jobs" --target grymka grymka_bench text_commands_bench emoji_rows_bench own_file_bench window_probe popup_start_bench grymy_dat \
    grymka-cli grymka-search-provider grymka-copy desktop_search_bench

data="$build/bench/data"
results="$build/bench/results"
rm -rf "$results"
mkdir -p "$results"

# The same generator and seed as the benchmarks use; a file is made again when the generator
# has changed since.
dictionary() {
    local lines=$1 file="$data/$1/grymy.dat"
    if [[ ! -s "$file" || tools/gen_dictionary.py -nt "$file" ]]; then
        mkdir -p "$data/$lines"
        python3 tools/gen_dictionary.py --lines "$lines" -o "$file" >/dev/null
    fi
    echo "$file"
}
for lines in 10 "${sizes[@]}"; do
    dictionary "$lines" >/dev/null
done

source scripts/x-session.sh
runtime_dir=
program_dir=
cleanup() {
    x_session_stop
    if [[ -n $program_dir ]]; then rm -rf "$program_dir"; fi
    if [[ -n $runtime_dir ]]; then rm -rf "$runtime_dir"; fi
}
trap cleanup EXIT
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    runtime_dir=$(mktemp -d)
    export XDG_RUNTIME_DIR=$runtime_dir
fi
export LC_ALL=C

# Benchmarks and tools take turns size by size, so a busy spell on the machine hits both sides.
for lines in "${sizes[@]}"; do
    file=$(dictionary "$lines")
    echo "== $lines lines ($(stat -c %s "$file") bytes)"
    "$build/bench/grymka_bench" --data="$data" --benchmark_filter="/$lines\$" \
        --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
        --benchmark_out="$results/bench-$lines.json" --benchmark_out_format=json \
        2> >(grep -v XDG_RUNTIME_DIR >&2)
    hyperfine -N --style basic --warmup 3 --runs "$reps" --export-json "$results/tools-$lines.json" \
        -n wc "wc -l $file" \
        -n awk "awk -F## 'NF>1{n++} END{print n+0}' $file" \
        -n grep "grep -c ^:- $file" | grep -E '^(Benchmark|  Time)'
done

# Explaining a chat full of emoji and a megabyte of mixed chat in the shipped dictionary, and
# marking the emoji pictures, beside the emoticon chat of about the same length in the
# 10,000-line one.
echo "== explaining a chat"
"$build/bench/text_commands_bench" --data="$data" \
    --benchmark_filter='BM_ExplainEmojiChat|BM_ExplainMixedChat|BM_EmojiRunsChat|BM_Explain/10000$' \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/text-commands.json" --benchmark_out_format=json

# Explaining beside grep, on the same texts (bench/explain_texts.py: Polish manual pages as the
# manual pages test renders them, and some 4 MB of mixed chat): grymka-cli -w with the shipped
# dictionary, its whole run (reading, the variants, the context rules, printing), against
# grep -oFf with the dictionary's emoticons as fixed strings, counting its matches (written to
# /dev/null grep would stop at the first). grep finds only the exact strings: it is the anchor of
# a plain multi-string matcher. Target: explaining at a third of grep's throughput or better.
echo "== explaining beside grep"
texts="$data/explain"
python3 bench/explain_texts.py "$build/data/grymy.dat" tests/data/explain_labelled.txt "$texts"
for name in manpages chat; do
    hyperfine --style basic --warmup 2 --runs "$reps" --export-json "$results/explain-$name.json" \
        -n grymka-cli "$build/cli/grymka-cli -d $build/data/grymy.dat -w < $texts/$name.txt > /dev/null" \
        -n grep "grep -oFf $texts/emoticons.txt $texts/$name.txt | wc -l > /dev/null" |
        grep -E '^(Benchmark|  Time)'
done
# On a busy machine the wall time counts the waits for a core too: the CPU time (user and
# system, means) is given beside it.
python3 - "$results" "$texts" <<'PY'
import json, os, statistics, sys
results, texts = sys.argv[1:3]
for name in ("manpages", "chat"):
    size = os.path.getsize(os.path.join(texts, name + ".txt")) / 1e6
    explain, grep = json.load(open(os.path.join(results, f"explain-{name}.json")))["results"]
    wall = [size / statistics.median(run["times"]) for run in (explain, grep)]
    cpu = [size / (run["user"] + run["system"]) for run in (explain, grep)]
    print(f"{name} ({size:.1f} MB): grymka-cli -w {wall[0]:.0f} MB/s ({cpu[0]:.0f} MB/s of CPU "
          f"time), grep -oFf {wall[1]:.0f} MB/s ({cpu[1]:.0f}): {wall[0] / wall[1]:.2f} of grep "
          f"({cpu[0] / cpu[1]:.2f} in CPU time; target at least 0.33)")
PY

# The user's own file: a save into 10,000 entries, and the load with 1,000 own entries.
echo "== own file"
"$build/bench/own_file_bench" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/own-file.json" --benchmark_out_format=json

# The desktop search service: a search and twenty metas in the service's own code; then, with
# the service installed where a private session bus starts it, a question to the running service
# and the first answer of a service that D-Bus starts for it, beside grymka-cli's whole run on the
# same files asking the same (-s placz), $START_REPS runs.
echo "== desktop search"
search_prefix=$(mktemp -d)
cmake --install "$build" --prefix "$search_prefix" >/dev/null
mkdir -p "$search_prefix/data/grymka"
python3 - "$search_prefix/data/grymka/grymy.dat" <<'PY'
import sys
with open(sys.argv[1], "w", encoding="utf-8") as out:
    for i in range(1000):
        out.write(f":-{i} ## własna grymka numer {i} – uśmiech\n")
PY
XDG_DATA_DIRS="$search_prefix/share:/usr/share" XDG_DATA_HOME="$search_prefix/data" \
    dbus-run-session -- "$build/bench/desktop_search_bench" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/desktop-search.json" --benchmark_out_format=json
XDG_DATA_HOME="$search_prefix/data" hyperfine -N --style basic --warmup 3 --runs "$start_reps" \
    --export-json "$results/cli-start.json" -n grymka-cli "$search_prefix/bin/grymka-cli -s placz" |
    grep -E '^(Benchmark|  Time)'
python3 - "$results/desktop-search.json" "$results/cli-start.json" <<'PY'
import json, statistics, sys
bench = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
         if b.get("aggregate_name") == "median"}
activation = bench["BM_ActivationToFirstAnswer/real_time"]["real_time"]
cli = statistics.median(json.load(open(sys.argv[2]))["results"][0]["times"]) * 1000
print(f"activation to first answer {activation:.1f} ms, grymka-cli -s {cli:.1f} ms: "
      f"{activation / cli:.2f}x (target at most 1.5x)")
PY
rm -rf "$search_prefix"

# Scrolling the emoji section a screen at a time: rows from the pictures and from the font.
echo "== painting emoji rows"
"$build/bench/emoji_rows_bench" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/emoji-rows.json" --benchmark_out_format=json

# The whole program, copied beside each dictionary as a user would run it.
echo "== whole program, start to window mapped"
x_session_start
# "shipped" is the dictionary the program comes with: the one real users start on; "own" is the
# same program with a user's own file of 1,000 entries. Every other run gets an empty data folder,
# so an own file of whoever runs the benchmark stays out of it.
program_dir=$(mktemp -d)
runs=(10 shipped own 1000000)
for lines in 10 shipped 1000000; do
    mkdir -p "$program_dir/$lines"
    cp "$build/app/grymka" "$program_dir/$lines/"
    if [[ $lines == shipped ]]; then
        cp "$build/data/grymy.dat" "$program_dir/$lines/grymy.dat"
    else
        cp "$(dictionary "$lines")" "$program_dir/$lines/grymy.dat"
    fi
done
mkdir -p "$program_dir/no-data" "$program_dir/own-data/grymka"
python3 - "$program_dir/own-data/grymka/grymy.dat" <<'PY'
import sys
with open(sys.argv[1], "w", encoding="utf-8") as out:
    for i in range(1000):
        if i % 100 == 0:
            out.write(f"\n# grupa {i // 100}\n")
        out.write(f":-{i} ## własna grymka numer {i} – uśmiech\n")
PY
probe() {
    local program=$1 data=no-data
    if [[ $1 == own ]]; then
        program=shipped data=own-data
    fi
    XDG_DATA_HOME="$program_dir/$data" \
        "$build/bench/window_probe" 'Grymka ++' "$program_dir/$program/grymka"
}
probe 10 >/dev/null  # warm the caches
probe shipped >/dev/null
probe own >/dev/null
for _ in $(seq "$start_reps"); do
    for lines in "${runs[@]}"; do
        echo "$lines $(probe "$lines" 2>/dev/null)" | tee -a "$results/program.txt"
    done
done
# The explanation popup's start beside the main window's, on the shipped dictionary.
"$build/bench/popup_start_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    | tee "$results/popup_start.txt"
x_session_stop

python3 bench/report.py "$results" "$data" | tee "$results/table.md"
gnuplot -e "data='$results/plot.dat'; out='$results/load-filter.png'" bench/plot.gp
echo "Plot: $results/load-filter.png"

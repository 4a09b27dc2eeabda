#!/usr/bin/env python3
"""Turns one `make bench` run into a table of medians, ratios and targets (Markdown on stdout)
and the data file for bench/plot.gp.

    bench/report.py RESULTS_DIR DATA_DIR

RESULTS_DIR holds bench-<lines>.json (Google Benchmark), tools-<lines>.json (hyperfine) and
program.txt (window_probe lines: "<lines> mapped_ms <ms> maxrss_kb <kB>", where <lines> is
"shipped" for the program's own grymy.dat, "own" for that with a user's own file of 1,000 entries);
DATA_DIR holds the dictionaries, <lines>/grymy.dat.
"""

import json
import os
import statistics
import sys

SIZES = [10_000, 100_000, 1_000_000]
SHIPPED = "shipped"  # program.txt's name for the program's own grymy.dat
OWN = "own"  # the shipped grymy.dat and a user's own file of 1,000 entries
UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def benchmarks(results, lines):
    """Median wall time in ms of each benchmark, by name without the size."""
    with open(os.path.join(results, f"bench-{lines}.json")) as f:
        report = json.load(f)
    medians = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "median" and not run.get("error_occurred"):
            name = run["run_name"].split("/")[0]
            medians[name] = run["real_time"] * UNIT_MS[run["time_unit"]]
    return medians


def tools(results, lines):
    with open(os.path.join(results, f"tools-{lines}.json")) as f:
        report = json.load(f)
    return {run["command"]: run["median"] * 1e3 for run in report["results"]}


def program(results):
    """Median start and peak memory by dictionary: a line count, or SHIPPED."""
    runs = {}
    with open(os.path.join(results, "program.txt")) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 5:
                key = fields[0] if fields[0] in (SHIPPED, OWN) else int(fields[0])
                runs.setdefault(key, []).append((float(fields[2]), int(fields[4])))
    return {lines: (statistics.median(m for m, _ in got), statistics.median(r for _, r in got))
            for lines, got in runs.items()}


def ms(value):
    if value is None:
        return "–"
    if value < 0.001:  # the filter that shows a group of the index takes nanoseconds
        return f"{value * 1e6:.0f} ns"
    return f"{value:.3f} ms" if value < 1 else f"{value:.1f} ms" if value < 100 else f"{value:.0f} ms"


def main():
    results, data = sys.argv[1], sys.argv[2]
    bench = {lines: benchmarks(results, lines) for lines in SIZES}
    tool = {lines: tools(results, lines) for lines in SIZES}
    whole = program(results)
    size = {lines: os.path.getsize(os.path.join(data, str(lines), "grymy.dat"))
            for lines in SIZES + [10]}

    rows = [
        ("BM_Load (both passes, list model ready)", lambda n: bench[n].get("BM_Load")),
        ("wc -l", lambda n: tool[n]["wc"]),
        ("awk -F'##' 'NF>1{n++} END{print n+0}'", lambda n: tool[n]["awk"]),
        ("BM_Filter (\":-\" over the tables, list model rebuilt)",
         lambda n: bench[n].get("BM_Filter")),
        ("BM_FilterEmpty (empty filter, every entry listed)",
         lambda n: bench[n].get("BM_FilterEmpty")),
        ("BM_FirstFilter (the first \":-\" after a load, index built)",
         lambda n: bench[n].get("BM_FirstFilter")),
        ("BM_FilterClick (Filtr \":-\", click to meaning shown)",
         lambda n: bench[n].get("BM_FilterClick")),
        ("LC_ALL=C grep -c '^:-'", lambda n: tool[n]["grep"]),
        ("BM_Lookup (row selected to meaning shown)", lambda n: bench[n].get("BM_Lookup")),
        ("BM_WindowShown (created, loaded, shown offscreen)",
         lambda n: bench[n].get("BM_WindowShown")),
    ]
    print(f"Medians; dictionaries of {', '.join(f'{n:,} lines {size[n] / 1e6:.2f} MB' for n in SIZES)}.")
    print()
    print("| measure | 10,000 lines | 100,000 lines | 1,000,000 lines | 1M / 100k |")
    print("|---|---:|---:|---:|---:|")
    plot = {n: {} for n in SIZES}
    for label, value in rows:
        values = [value(n) for n in SIZES]
        growth = f"{values[2] / values[1]:.1f}x" if None not in values[1:] else "–"
        print(f"| {label} | {' | '.join(ms(v) for v in values)} | {growth} |")
        for n, v in zip(SIZES, values):
            plot[n][label] = v

    print()
    # Columns for whichever dictionaries the run started the program on.
    columns = [(key, label) for key, label in
               [(10, "10 lines"), (SHIPPED, "shipped grymy.dat"),
                (OWN, "shipped + 1,000 own entries"), (1_000_000, "1,000,000 lines")]
               if key in whole]
    if columns:
        print(f"| whole program under Xvfb | {' | '.join(label for _, label in columns)} |")
        print(f"|---|{'---:|' * len(columns)}")
        print(f"| start to main window mapped | {' | '.join(ms(whole[k][0]) for k, _ in columns)} |")
        print(f"| peak resident memory | "
              f"{' | '.join(f'{whole[k][1] / 1024:.1f} MiB' for k, _ in columns)} |")
        print()

    def b(name, n):
        return bench[n].get(name) or float("nan")

    big = 1_000_000
    targets = [
        ("load 1M / awk", b("BM_Load", big) / tool[big]["awk"], 1.0),
        ("load 1M / wc -l", b("BM_Load", big) / tool[big]["wc"], 8.0),
        ("filter \":-\" 1M / grep -c", b("BM_Filter", big) / tool[big]["grep"], 0.5),
        ("empty filter 1M / grep -c", b("BM_FilterEmpty", big) / tool[big]["grep"], 0.5),
        ("lookup 1M / 10k", b("BM_Lookup", big) / b("BM_Lookup", 10_000), 2.0),
        ("load 1M / 100k", b("BM_Load", big) / b("BM_Load", 100_000), 11.0),
        ("filter \":-\" 1M / 100k", b("BM_Filter", big) / b("BM_Filter", 100_000), 11.0),
        ("empty filter 1M / 100k",
         b("BM_FilterEmpty", big) / b("BM_FilterEmpty", 100_000), 11.0),
    ]
    if 10 in whole and big in whole:
        targets.append(("start to mapped, 1M / 10 lines", whole[big][0] / whole[10][0], 1.5))
        extra = (whole[big][1] - whole[10][1]) * 1024
        targets.append(("peak memory above the 10-line run / file size",
                        extra / size[big], 3.0))
    if 10 in whole and SHIPPED in whole:
        targets.append(("start to mapped, shipped grymy.dat / 10 lines",
                        whole[SHIPPED][0] / whole[10][0], 1.1))
    if SHIPPED in whole and OWN in whole:
        targets.append(("start to mapped, with 1,000 own entries / without",
                        whole[OWN][0] / whole[SHIPPED][0], 1.05))
    print("| target | measured | at most | |")
    print("|---|---:|---:|---|")
    for label, ratio, limit in targets:
        verdict = "met" if ratio <= limit else "**missed**"
        print(f"| {label} | {ratio:.2f}x | {limit:g}x | {verdict} |")

    with open(os.path.join(results, "plot.dat"), "w") as out:
        out.write("# lines load_ms filter_ms filter_empty_ms wc_ms awk_ms grep_ms click_ms\n")
        for n in SIZES:
            p = plot[n]
            columns = [p[rows[0][0]], p[rows[3][0]], p[rows[4][0]], p[rows[1][0]], p[rows[2][0]],
                       p[rows[6][0]], p[rows[5][0]]]
            out.write(f"{n} " + " ".join("NaN" if c is None else f"{c:.6g}" for c in columns) + "\n")


if __name__ == "__main__":
    main()

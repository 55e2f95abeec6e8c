#!/usr/bin/env python3
"""Turns one run of tessera_benchmarks (JSON, repetitions with aggregates) and of
tessera_bench_memory into one Markdown table of medians and of ratios between rows
measured side by side in that run.

usage: table.py BENCH_JSON MEMORY_JSON [MACHINE_LINE...]
"""

import json
import sys

LOAD_TARGET = 1.25   # Pass::fromData against the floor, for the sample passes
IMAGE_TARGET = 1.10  # Pass::image against QImage::fromData on the same bytes
GROWTH_FLAG = 1.25   # cost per unit rising by more than this from one size to the next

UNITS = {"Entries": "entry", "Fields": "field", "Catalogue": "byte"}


def read_medians(path):
    with open(path) as f:
        data = json.load(f)
    medians, cvs, counters = {}, {}, {}
    for run in data.get("benchmarks", []):
        name = run.get("run_name", run["name"])
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run.get("time_unit", "ns")]
        aggregate = run.get("aggregate_name")
        if aggregate == "median":
            medians[name] = run["real_time"] * scale
            if "n" in run:
                counters[name] = run["n"]
        elif aggregate == "cv":
            cvs[name] = run["real_time"]
        elif run.get("run_type") == "iteration" and aggregate is None and name not in medians:
            # A run without repetitions: its single figure stands in for the median.
            medians[name] = run["real_time"] * scale
            if "n" in run:
                counters[name] = run["n"]
    return data.get("context", {}), medians, cvs, counters


def duration(ns):
    if ns is None:
        return ""
    for unit, size in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= size:
            return "%.3g %s" % (ns / size, unit) if ns < 100 * size else "%.0f %s" % (ns / size, unit)
    return "%.3g ns" % ns


def amount(value, unit):
    if unit == "B":
        for name, size in (("MiB", 1 << 20), ("KiB", 1 << 10)):
            if abs(value) >= size:
                return "%.1f %s" % (value / size, name)
        return "%.0f B" % value
    if unit == "ns":
        return duration(value)
    return "%g%s" % (value, " " + unit if unit else "")


def spread(cvs, name):
    cv = cvs.get(name)
    return "±%.0f%%" % (100 * cv) if cv is not None else ""


def verdict(ratio, target):
    return "≤ %.2f: %s" % (target, "met" if ratio <= target else "MISSED")


class Table:
    def __init__(self):
        self.lines = ["| Row | Median | Against (median) | Ratio | Per unit | Notes |",
                      "|---|---:|---:|---:|---:|---|"]

    def section(self, title):
        self.lines.append("| **%s** | | | | | |" % title)

    def row(self, name, median="", against="", ratio=None, per_unit="", notes=""):
        self.lines.append("| %s | %s | %s | %s | %s | %s |" % (
            name, median, against, "" if ratio is None else "%.2f" % ratio, per_unit, notes))


def loading(table, medians, cvs):
    table.section("Loading: Pass::fromData against the floor (libzip from memory, pass.json and the chosen catalogue read, QJsonDocument::fromJson)")
    for name in sorted(n for n in medians if n.startswith("Load/")):
        package = name[len("Load/"):]
        floor = medians.get("Floor/" + package)
        if floor is None:
            continue
        ratio = medians[name] / floor
        notes = spread(cvs, name)
        if package.startswith("examples/"):
            notes = (notes + "; " if notes else "") + "sample, target " + verdict(ratio, LOAD_TARGET)
        table.row(package, duration(medians[name]), "floor " + duration(floor), ratio, "", notes)


def scaling(table, medians, cvs, counters):
    series = {}
    for name in medians:
        group = name.split("/", 1)[0]
        if group not in UNITS or name not in counters:
            continue
        base = name.rsplit("/", 1)[0]
        series.setdefault(base, []).append(name)
    if not series:
        return
    table.section("Scaling: cost per entry, field or byte; growth is the change of that cost from the size before")
    order = ["Entries/load", "Entries/floor", "Entries/hasImage, missing", "Entries/image",
             "Entries/findFile, missing", "Fields/fields()", "Fields/field(key), missing",
             "Fields/field map property", "Catalogue/load", "Catalogue/floor", "Catalogue/delete"]
    for base in sorted(series, key=lambda b: (order.index(b) if b in order else len(order), b)):
        unit = UNITS[base.split("/", 1)[0]]
        previous = None
        for name in sorted(series[base], key=lambda n: counters[n]):
            n = counters[name]
            per_unit = medians[name] / n
            against, ratio = "", None
            floor_name = name.replace("/load/", "/floor/")
            if floor_name != name and floor_name in medians:
                against, ratio = "floor " + duration(medians[floor_name]), medians[name] / medians[floor_name]
            notes = [spread(cvs, name)]
            if previous is not None:
                growth = per_unit / previous
                notes.append("growth ×%.2f%s" % (growth, " FASTER THAN LINEAR" if growth > GROWTH_FLAG else ""))
            previous = per_unit
            label = "%s, n = %s" % (base.replace("/", ": ", 1), "{:,}".format(int(n)))
            table.row(label, duration(medians[name]), against, ratio,
                      "%s/%s" % (duration(per_unit), unit), "; ".join(x for x in notes if x))


def reading(table, medians, cvs):
    meta = sorted(n for n in medians if n.startswith("Properties/meta-object/"))
    if meta:
        table.section("Reading: all properties through the meta-object system against the C++ accessors")
        for name in meta:
            package = name[len("Properties/meta-object/"):]
            accessors = medians.get("Properties/accessors/" + package)
            if accessors is not None:
                table.row(package, duration(medians[name]), "accessors " + duration(accessors),
                          medians[name] / accessors, "", spread(cvs, name))
    images = sorted(n for n in medians if n.startswith("Image/"))
    if images:
        table.section("Images: Pass::image against QImage::fromData on the entry's bytes, and against libzip reading the entry plus QImage::fromData")
        for name in images:
            entry = name[len("Image/"):]
            decode = medians.get("QImage::fromData/" + entry)
            floor = medians.get("Image floor/" + entry)
            if decode is None:
                continue
            ratio = medians[name] / decode
            notes = [spread(cvs, name), "target " + verdict(ratio, IMAGE_TARGET)]
            if floor is not None:
                notes.append("%.2f × (libzip read + fromData, %s)" % (medians[name] / floor, duration(floor)))
            table.row(entry, duration(medians[name]), "fromData " + duration(decode), ratio, "",
                      "; ".join(x for x in notes if x))


def memory(table, path):
    try:
        with open(path) as f:
            rows = json.load(f).get("memory", [])
    except (OSError, ValueError):
        rows = []
    if not rows:
        return
    table.section("Memory: %s" % "1,000 passes held open; images left unread by loading")
    for row in rows:
        table.row(row["row"], amount(row["value"], row["unit"]), "", None, "", row.get("note", ""))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    context, medians, cvs, counters = read_medians(sys.argv[1])
    table = Table()
    loading(table, medians, cvs)
    scaling(table, medians, cvs, counters)
    reading(table, medians, cvs)
    memory(table, sys.argv[2])

    for line in sys.argv[3:]:
        print(line)
    if context.get("library_build_type") == "debug":
        print("Warning: Google Benchmark reports a debug build of itself.")
    print()
    print("\n".join(table.lines))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns one run of tessera_benchmarks (JSON, repetitions with aggregates) and of
tessera_bench_memory into one Markdown table of medians and of ratios between rows
measured side by side in that run.

usage: table.py BENCH_JSON MEMORY_JSON [--instructions FILE] [HEADER_LINE...]

FILE holds lines "PACKAGE load|floor|front|renderfloor INSTRUCTIONS" (callgrind counts for
one load, or for one card's front at ratio 2 and its floor).
"""

import json
import re
import sys

LOAD_TARGET = 1.25   # Pass::fromData against the floor, for the sample passes
CORPUS_MEDIAN_TARGET = 1.05  # the median of the real packages' ratios
CORPUS_WORST_TARGET = 1.15   # every real package whose pass.json the floor parses
IMAGE_TARGET = 1.10  # Pass::image against QImage::fromData on the same bytes
RENDER_TARGET = 3.0  # a sample's front at ratio 2 against decoding its images and encoding its barcode
STORE_ADD_TARGET = 1.5  # PassStore::addData against loading, verifying and writing the bytes once, flushed
LIST_TARGET = 20e6      # ns: listing 10,000 stored passes, from a fresh open or again
RELEVANT_TARGET = 5e6   # ns: relevantAt over 10,000 stored passes
UPDATE_CHECK_TARGET = 1e9  # ns: checking 100 stored passes that the local test server answers 304
UPDATE_TARGET = 1.25  # one update by a 200 reply against loading, verifying and adding its package
GROWTH_FLAG = 1.25   # cost per unit rising by more than this from one size to the next

UNITS = {"Entries": "entry", "Fields": "field", "Catalogue": "byte"}
COUNTERS = ("n", "repaired")


def read_medians(path):
    with open(path) as f:
        data = json.load(f)
    medians, cvs, counters, counter_cvs = {}, {}, {}, {}
    for run in data.get("benchmarks", []):
        name = run.get("run_name", run["name"])
        # A row with a fixed iteration count carries it in its name.
        name = re.sub(r"/iterations:\d+$", "", name)
        # A row timed in real time carries that in its name too.
        name = re.sub(r"/real_time$", "", name)
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run.get("time_unit", "ns")]
        aggregate = run.get("aggregate_name")
        extra = {k: v for k, v in run.items() if k in COUNTERS}
        if aggregate == "median":
            medians[name] = run["real_time"] * scale
            counters[name] = extra
        elif aggregate == "cv":
            cvs[name] = run["real_time"]
            counter_cvs[name] = extra
        elif run.get("run_type") == "iteration" and aggregate is None and name not in medians:
            # A run without repetitions: its single figure stands in for the median.
            medians[name] = run["real_time"] * scale
            counters[name] = extra
    return data.get("context", {}), medians, cvs, counters, counter_cvs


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


def read_instructions(path):
    counts = {}
    if not path:
        return counts
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3:
                counts.setdefault(parts[0], {})[parts[1]] = int(parts[2])
    return counts


def instructions(table, counts):
    rows = [(package, c["load"], c["floor"]) for package, c in sorted(counts.items())
            if c.get("load") and c.get("floor")]
    if not rows:
        return
    table.section("Loading, counted in instructions (callgrind, one load with its deletion against one floor): "
                  "free of the machine's noise, blind to time spent in the kernel")
    for package, load, floor in rows:
        table.row(package, "{:,} instr.".format(load), "floor {:,}".format(floor), load / floor, "", "")
    rows = [(package, c["front"], c["renderfloor"]) for package, c in sorted(counts.items())
            if c.get("front") and c.get("renderfloor")]
    if rows:
        table.section("Rendering, counted in instructions (callgrind, one front at ratio 2 against one "
                      "render floor, all threads)")
    for package, front, floor in rows:
        table.row(package, "{:,} instr.".format(front), "floor {:,}".format(floor), front / floor, "",
                  "target " + verdict(front / floor, RENDER_TARGET))


def rendering(table, medians, cvs):
    fronts = sorted(n for n in medians if n.startswith("Render/front/"))
    if not fronts:
        return
    table.section("Rendering: a PassRenderer made and toImage(Front) at ratio 2, against the floor "
                  "(the images the style shows decoded at that ratio, the first barcode encoded)")
    for name in fronts:
        package = name[len("Render/front/"):]
        floor = medians.get("Render/floor/" + package)
        if floor is None:
            continue
        ratio = medians[name] / floor
        table.row(package, duration(medians[name]), "floor " + duration(floor), ratio, "",
                  "; ".join(x for x in [spread(cvs, name), "sample, target " + verdict(ratio, RENDER_TARGET)] if x))
    for name in sorted(n for n in medians if n.startswith("Render/") and not n.startswith(("Render/front/", "Render/floor/"))):
        table.row(name[len("Render/"):], duration(medians[name]), "", None, "", spread(cvs, name))


def median_of(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


def loading(table, medians, cvs, counters):
    table.section("Loading: Pass::fromData and deleting the pass, against the floor (libzip from memory, "
                  "pass.json and the chosen catalogue read, QJsonDocument::fromJson, archive closed)")
    corpus = []
    for name in sorted(n for n in medians if n.startswith("Load/")):
        package = name[len("Load/"):]
        floor = medians.get("Floor/" + package)
        if floor is None:
            continue
        ratio = medians[name] / floor
        notes = [spread(cvs, name)]
        repaired = counters.get(name, {}).get("repaired")
        if repaired:
            notes.append("pass.json repaired: the floor stops at its parse error; exempt")
        if package.startswith("examples/"):
            notes.append("sample, target " + verdict(ratio, LOAD_TARGET))
        elif package.startswith("corpus/") and not repaired:
            corpus.append((ratio, package))
        table.row(package, duration(medians[name]), "floor " + duration(floor), ratio, "",
                  "; ".join(x for x in notes if x))
    if corpus:
        worst_ratio, worst_package = max(corpus)
        table.row("corpus: median of %d packages" % len(corpus), "", "", median_of(r for r, _ in corpus), "",
                  "target " + verdict(median_of(r for r, _ in corpus), CORPUS_MEDIAN_TARGET))
        table.row("corpus: worst, " + worst_package, "", "", worst_ratio, "",
                  "target " + verdict(worst_ratio, CORPUS_WORST_TARGET))


def repeated_keys(table, medians):
    rows = [(medians[name] / medians["Load/" + name[len("RepeatedKeyScan/"):]], name[len("RepeatedKeyScan/"):], medians[name])
            for name in sorted(medians) if name.startswith("RepeatedKeyScan/")
            and "Load/" + name[len("RepeatedKeyScan/"):] in medians]
    if not rows:
        return
    table.section("Finding repeated container keys in pass.json (what avoiding Qt 5.15's leak of their "
                  "earlier values adds to a load), against the load of the same package")
    for share, package, scan in rows:
        table.row(package, duration(scan), "load " + duration(medians["Load/" + package]), share, "",
                  "%.1f %% of the load" % (100 * share))
    share = median_of(r for r, _, _ in rows)
    table.row("corpus: median share of the load", "", "", share, "",
              "%.1f %%; worth avoiding at 2 %% or less: %s" % (100 * share, "yes" if share <= 0.02 else "no"))


def scaling(table, medians, cvs, counters):
    counters = {name: values["n"] for name, values in counters.items() if "n" in values}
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
             "Fields/field map property", "Catalogue/load", "Catalogue/load and first translation",
             "Catalogue/floor", "Catalogue/delete"]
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


def store(table, medians, cvs):
    adds = sorted(n for n in medians if n.startswith("StoreAdd/"))
    goals = [("StoreList/cold", "listing 10,000 passes, cold: the first passes() after open() (untimed)", LIST_TARGET),
             ("StoreList/open+cold", "open() and the first passes() (for comparison)", None),
             ("StoreList/warm", "listing 10,000 passes, warm: passes() again", LIST_TARGET),
             ("StoreRelevantAt/dates", "relevantAt over 10,000 passes, by dates", RELEVANT_TARGET),
             ("StoreRelevantAt/position", "relevantAt over 10,000 passes, with a position", RELEVANT_TARGET)]
    if not adds and not any(name in medians for name, _, _ in goals):
        return
    table.section("Store: PassStore::addData (its removal untimed) against the floor (Pass::fromData, "
                  "PassVerifier::verifyData, the bytes written once to a file and fdatasync), real time")
    for name in adds:
        package = name[len("StoreAdd/"):]
        floor = medians.get("StoreAddFloor/" + package)
        if floor is None:
            continue
        ratio = medians[name] / floor
        table.row(package, duration(medians[name]), "floor " + duration(floor), ratio, "",
                  "; ".join(x for x in [spread(cvs, name), "target " + verdict(ratio, STORE_ADD_TARGET)] if x))
    for name, label, goal in goals:
        if name in medians:
            notes = [spread(cvs, name)]
            if goal is not None:
                notes.append("goal ≤ %s: %s" % (duration(goal), "met" if medians[name] <= goal else "MISSED"))
            table.row(label, duration(medians[name]), "", None, "", "; ".join(x for x in notes if x))


def updates(table, medians, cvs):
    checks = sorted(n for n in medians if n.startswith("UpdateCheck/"))
    updated = sorted(n for n in medians if n.startswith("Update/"))
    if not checks and not updated:
        return
    table.section("Updates: PassStoreUpdater against the local test server (Python, TLS on 127.0.0.1), "
                  "real time; a 200 reply against its floor (Pass::fromData, PassVerifier::verifyData, "
                  "PassStore::addData replacing the stored version)")
    for name in checks:
        notes = [spread(cvs, name),
                 "goal ≤ %s: %s" % (duration(UPDATE_CHECK_TARGET),
                                    "met" if medians[name] <= UPDATE_CHECK_TARGET else "MISSED")]
        table.row("checking " + name[len("UpdateCheck/"):], duration(medians[name]), "", None, "",
                  "; ".join(x for x in notes if x))
    for name in updated:
        package = name[len("Update/"):]
        floor = medians.get("UpdateFloor/" + package)
        if floor is None:
            continue
        ratio = medians[name] / floor
        table.row("updating " + package, duration(medians[name]), "floor " + duration(floor), ratio, "",
                  "; ".join(x for x in [spread(cvs, name), "target " + verdict(ratio, UPDATE_TARGET)] if x))
        fetch = "UpdateFetch/" + package
        if fetch in medians:
            table.row("fetching only (the client's share: the reply, its load and verification)",
                      duration(medians[fetch]), "", None, "", spread(cvs, fetch))


def memory(table, path):
    try:
        with open(path) as f:
            rows = json.load(f).get("memory", [])
    except (OSError, ValueError):
        rows = []
    if not rows:
        return
    table.section("Memory: %s" % "1,000 passes held open; images left unread by loading; the store's listing")
    for row in rows:
        table.row(row["row"], amount(row["value"], row["unit"]), "", None, "", row.get("note", ""))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    arguments = sys.argv[3:]
    instructions_file = None
    if arguments[:1] == ["--instructions"]:
        instructions_file, arguments = arguments[1], arguments[2:]
    context, medians, cvs, counters, _ = read_medians(sys.argv[1])
    table = Table()
    loading(table, medians, cvs, counters)
    instructions(table, read_instructions(instructions_file))
    repeated_keys(table, medians)
    scaling(table, medians, cvs, counters)
    reading(table, medians, cvs)
    rendering(table, medians, cvs)
    store(table, medians, cvs)
    updates(table, medians, cvs)
    memory(table, sys.argv[2])

    for line in arguments:
        print(line)
    caches = ", ".join("L%d%s %s" % (c["level"], {"Data": "d", "Instruction": "i"}.get(c["type"], ""),
                                      amount(c["size"], "B").replace(".0 ", " "))
                       for c in context.get("caches", []))
    load = context.get("load_avg")
    print("Clock: %s MHz%s%s" % (context.get("mhz_per_cpu", "?"), "; caches " + caches if caches else "",
                                "; load average at the start %.1f" % load[0] if load else ""))
    if context.get("library_build_type") == "debug":
        print("Google Benchmark itself is a build with assertions (Debian's package); this touches"
              " its bookkeeping between iterations, not the code measured.")
    print()
    print("\n".join(table.lines))


if __name__ == "__main__":
    main()

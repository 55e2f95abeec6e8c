#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a file of the core library includes a header of a layer above its own.

The core's sources live in one folder per layer under src/, lowest first in LAYERS; an include
may point down or sideways (the same layer), never up, so the include graph has no cycle
between layers. Internal headers are included by their path under src/ ("archive/zipreader_p.h");
public headers (<Tessera/...>) belong to the layer that implements them. Names each offending
line. The libraries above the core (render/, network/, store/, qml/, tools/) are checked to include
only its public headers. Changes nothing.

    scripts/check-layers.py
"""
import pathlib
import re
import sys

# Lowest first: each layer may include its own and the ones before it.
LAYERS = ["archive", "catalogue", "format", "values", "pass", "loading", "verify"]

# The layer each public header belongs to; the generated export and version headers belong to
# none, so any layer may include them. The rendering, web service client and store libraries'
# headers sit above the core.
PUBLIC_HEADER_LAYERS = {
    "barcode.h": "values",
    "beacon.h": "values",
    "field.h": "values",
    "location.h": "values",
    "nfc.h": "values",
    "relevantdate.h": "values",
    "semantictags.h": "values",
    "pass.h": "pass",
    "passchanges.h": "pass",
    "boardingpass.h": "pass",
    "passbundle.h": "loading",
    "passreader.h": "loading",
    "verification.h": "verify",
    "tessera_export.h": None,
    "version.h": None,
}
RENDER_HEADERS = {"barcodeimage.h", "passrenderer.h", "tesserarender_export.h"}
STORE_HEADERS = {"passstore.h", "passstoreentry.h", "passstoreupdater.h", "tesserastore_export.h"}
NETWORK_HEADERS = {"passwebservice.h", "passwebservicereply.h", "tesseranetwork_export.h"}
CALENDAR_HEADERS = {"passcalendar.h", "passevent.h", "tesseracalendar_export.h"}
# The folders built on the core's public headers only: their quoted includes name files of
# their own folder, never a private header of src/.
ABOVE_CORE = ["render", "network", "store", "calendar", "qml", "tools"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def rank(layer):
    return LAYERS.index(layer)


def layer_of_include(delimiter, target):
    """The layer @p target belongs to, None for one of no layer, or an error text."""
    if delimiter == "<":
        if not target.startswith("Tessera/"):
            return None  # Qt, the standard library, ICU, OpenSSL, libzip
        name = target[len("Tessera/"):]
        if name in RENDER_HEADERS:
            return f"{target} is of the rendering library, which is built on the core"
        if name in STORE_HEADERS:
            return f"{target} is of the store library, which is built on the core"
        if name in NETWORK_HEADERS:
            return f"{target} is of the web service client library, which is built on the core"
        if name in CALENDAR_HEADERS:
            return f"{target} is of the calendar library, which is built on the core"
        if name not in PUBLIC_HEADER_LAYERS:
            return f"public header {name} has no layer in scripts/check-layers.py"
        return PUBLIC_HEADER_LAYERS[name]
    folder = target.split("/", 1)[0]
    if "/" not in target or folder not in LAYERS:
        return f'"{target}" is not a path under a layer folder of src/'
    return folder


def check(path, own_layer, root):
    problems = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target_layer = layer_of_include(match.group(1), match.group(2))
            if target_layer is None:
                continue
            where = f"{path.relative_to(root)}:{number}"
            if target_layer not in LAYERS:
                problems.append(f"{where}: {target_layer}")
            elif rank(target_layer) > rank(own_layer):
                problems.append(
                    f"{where}: {own_layer} includes {match.group(2)} of {target_layer}, a layer above it")
    return problems


def check_above_core(path, root):
    problems = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match and match.group(1) == '"' and "/" in match.group(2):
                problems.append(f"{path.relative_to(root)}:{number}: \"{match.group(2)}\" is not "
                                "a file of its own folder; the libraries above the core include "
                                "its public headers only")
    return problems


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    src = root / "src"
    problems = []
    for path in sorted(src.rglob("*")):
        if path.is_dir() or path.suffix not in (".cpp", ".h", ".in"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in LAYERS:
            problems.append(f"{path.relative_to(root)}: not in a layer folder ({', '.join(LAYERS)})")
            continue
        problems += check(path, folder, root)
    for folder in ABOVE_CORE:
        for path in sorted((root / folder).rglob("*")):
            if path.is_dir() or path.suffix not in (".cpp", ".h"):
                continue
            problems += check_above_core(path, root)
    for path in sorted((root / "include" / "Tessera").glob("*.h")):
        if path.name in RENDER_HEADERS | STORE_HEADERS | NETWORK_HEADERS | CALENDAR_HEADERS:
            continue
        own_layer = PUBLIC_HEADER_LAYERS.get(path.name)
        if own_layer is None:
            if path.name not in PUBLIC_HEADER_LAYERS:
                problems.append(f"{path.relative_to(root)}: has no layer in scripts/check-layers.py")
            continue
        problems += check(path, own_layer, root)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} problem(s) with the layer order "
              f"{' < '.join(LAYERS)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

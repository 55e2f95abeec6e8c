#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Counts, for each key of pass.json, how many packages of a corpus use it.

    scripts/corpus-keys.py [CORPUS_DIR]        (default: ../shared/corpus)

Top-level keys are counted as they are; keys of fields (in any of the five groups of the
style object) are counted as "field.KEY", keys of the style object as "style.KEY". A package
counts once per key. pass.json files that are not strict JSON (trailing commas) are read
after removing those commas; packages without a readable pass.json are listed as skipped.
"""
import collections
import json
import pathlib
import re
import sys
import zipfile

STYLES = ("boardingPass", "coupon", "eventTicket", "generic", "storeCard")
GROUPS = ("auxiliaryFields", "backFields", "headerFields", "primaryFields", "secondaryFields")


def pass_json(path):
    with zipfile.ZipFile(path) as archive:
        text = archive.read("pass.json").decode("utf-8", "replace")
    return json.loads(re.sub(r",\s*([}\]])", r"\1", text))


def main():
    corpus = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "../shared/corpus")
    counts = collections.Counter()
    packages = 0
    for path in sorted(corpus.rglob("*.pkpass")):
        try:
            document = pass_json(path)
        except (KeyError, ValueError, zipfile.BadZipFile):
            print(f"skipped: {path.relative_to(corpus)}", file=sys.stderr)
            continue
        packages += 1
        keys = set(document)
        for style in STYLES:
            structure = document.get(style)
            if isinstance(structure, dict):
                keys.update("style." + key for key in structure)
                for group in GROUPS:
                    for field in structure.get(group) or []:
                        if isinstance(field, dict):
                            keys.update("field." + key for key in field)
        counts.update(keys)
    print(f"{packages} packages")
    for key, count in sorted(counts.items()):
        print(f"{count:4d}  {key}")


if __name__ == "__main__":
    main()

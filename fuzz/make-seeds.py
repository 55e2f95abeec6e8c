#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed corpora of the fuzz targets from existing packages.

    make-seeds.py OUT_DIR PACKAGE_OR_FOLDER...

Every *.pkpass found under the arguments becomes seeds for fuzz_pass: the package itself
when it is small, and a slimmed copy (entries stored uncompressed, large images and the
signature dropped) that mutations can reach into. Its catalogues seed fuzz_catalogue; its
colour and date texts seed fuzz_texts; its "semantics" objects, of the pass and of its
fields, seed fuzz_semantics; its slimmed copies, three to a bundle, seed fuzz_bundle; its manifest and signature seed fuzz_verify. A few
hand-made inputs cover what real packages lack, and are all that fuzz_webservicereply (a web
service's answers) starts from.
"""

import hashlib
import io
import json
import os
import struct
import sys
import warnings
import zipfile
import zlib

MAX_SEED = 256 * 1024   # the -max_len that run.sh uses
MAX_IMAGE = 8 * 1024    # larger images are dropped from the slimmed copies
MAX_BUNDLE = 1024 * 1024  # the -max_len of fuzz_bundle
PASSES_PER_BUNDLE = 3

# What reading a broken archive can raise; the hostile test fixtures are full of them.
BROKEN_ARCHIVE = (zipfile.BadZipFile, zlib.error, OSError, ValueError, RuntimeError, EOFError,
                  NotImplementedError, KeyError)

TEXT_MEMBERS = ("backgroundColor", "foregroundColor", "labelColor", "relevantDate", "expirationDate")


def write(folder, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def packages(paths):
    for path in paths:
        if os.path.isfile(path) and path.endswith(".pkpass"):
            yield path
        for root, _, files in os.walk(path):
            for name in sorted(files):
                if name.endswith(".pkpass"):
                    yield os.path.join(root, name)


def slimmed(archive, compression):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression) as slim:
        for info in archive.infolist():
            name = info.filename
            if name in ("signature", "manifest.json") or name.endswith("/"):
                continue
            if name.endswith(".png") and info.file_size > MAX_IMAGE:
                continue
            slim.writestr(name, archive.read(name))
    return out.getvalue()


def texts_of(pass_json):
    try:
        doc = json.loads(pass_json.decode("utf-8", "replace"))
    except ValueError:
        return
    if not isinstance(doc, dict):
        return
    for member in TEXT_MEMBERS:
        if isinstance(doc.get(member), str):
            yield doc[member]
    for style in ("boardingPass", "coupon", "eventTicket", "generic", "storeCard"):
        structure = doc.get(style)
        if not isinstance(structure, dict):
            continue
        for group in structure.values():
            if not isinstance(group, list):
                continue
            for field in group:
                if isinstance(field, dict) and "dateStyle" in field and isinstance(field.get("value"), str):
                    yield field["value"]


def bundles(members):
    for start in range(0, len(members), PASSES_PER_BUNDLE):
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as bundle:
            for index, member in enumerate(members[start:start + PASSES_PER_BUNDLE]):
                bundle.writestr(f"pass{index}.pkpass", member)
        if out.tell() <= MAX_BUNDLE:
            yield out.getvalue()


def semantics_of(pass_json):
    try:
        doc = json.loads(pass_json.decode("utf-8", "replace"))
    except ValueError:
        return
    if not isinstance(doc, dict):
        return
    if isinstance(doc.get("semantics"), dict):
        yield doc["semantics"]
    for style in ("boardingPass", "coupon", "eventTicket", "generic", "storeCard"):
        structure = doc.get(style)
        if not isinstance(structure, dict):
            continue
        for group in structure.values():
            for field in group if isinstance(group, list) else []:
                if isinstance(field, dict) and isinstance(field.get("semantics"), dict):
                    yield field["semantics"]


# One tag of every kind, well formed, then the same names holding the wrong JSON types.
HAND_MADE_SEMANTICS = [
    {"transitProvider": "Gate", "airlineCode": "HL", "performerNames": ["Gate", "Band"],
     "passengerCapabilities": ["PKPassengerCapabilityPreboarding"], "flightNumber": 77,
     "silenceRequested": True, "departureDate": "2025-06-14T07:35:00+01:00",
     "eventStartDate": "2025-06-14T19:30Z", "departureLocation": {"latitude": 53.5, "longitude": 9.9},
     "passengerName": {"givenName": "Ada", "familyName": "Lovelace"},
     "totalPrice": {"amount": "12.50", "currencyCode": "EUR"}, "balance": {"amount": 3.5, "currencyCode": "USD"},
     "seats": [{"seatNumber": "12A", "seatRow": "12", "seatSection": "B"}],
     "wifiAccess": [{"ssid": "Harbour", "password": "secret"}]},
    {"transitProvider": 1, "airlineCode": ["HL"], "performerNames": "Band", "flightNumber": "77",
     "silenceRequested": "yes", "departureDate": "tomorrow", "departureLocation": {"latitude": "53"},
     "passengerName": {"givenName": 1}, "totalPrice": {"amount": 1e309, "currencyCode": 5},
     "seats": [1, "2", {"seatNumber": None}], "wifiAccess": {}},
    {"eventEndDate": "2025-02-30T10:00:00Z", "venueLocation": {"latitude": 1e300, "longitude": -1e300},
     "duration": -0.0, "balance": {"amount": "", "currencyCode": ""}, "noSuchTag": {"deep": [[[]]]}},
]

HAND_MADE_CATALOGUES = [
    '"GATE" = "Porte";\n"LOGO" = "Logo";\n',
    '/* comment */\n"FROM"="De";"TO" "A"\n"GATE_CHANGED" = "Nouvelle porte %@";',
    '"ALT" = "a\\"b\\\\c\\nd\\re\\t";',
    '"TERMS_TEXT" = "";\n"" = "empty key";',
    '"Gate""Seat"',
    '"GATE" = "unterminated',
]
HAND_MADE_TEXTS = [
    "rgb(23, 187, 82)", "RGB(23,187,82)", "rgb( 0 ,0, 255 )", "rgb(256, 0, 0)", "rgb(,,)",
    "rgb(1.5, 2, 3)", "rgb(1,2,3", "rgb(", "#ff0000", "#80ff0000", "red", "transparent",
    "2024-03-01T10:15:00+01:00", "2024-03-01T10:15Z", "2024-02-29", "2024-03-01T24:00:00",
    "9999-12-31T23:59:59.999-14:00", "20240301T101500",
]

HAND_MADE_MANIFESTS = [
    '{"pass.json":"0000000000000000000000000000000000000000","icon.png":"x"}',
    '{"pass.json":"a","pass.json":"b"}',
    '{"de.lproj\\/x":"\\ud83d\\ude00"}',
    '{}',
]


# What a pass's web service answers besides packages: serial-number lists, Retry-After and
# Last-Modified values.
HAND_MADE_ANSWERS = [
    '{"serialNumbers":["S-1","S-2"],"lastUpdated":"1718386800"}',
    '{"serialNumbers":[],"lastUpdated":""}',
    '{"serialNumbers":["a/b?c#d",""],"lastUpdated":"tag with spaces"}',
    '{"serialNumbers":[1,null],"lastUpdated":7}',
    '{"serialNumbers":"S-1"}',
    '[]',
    '{"serialNumbers":["S-1"],"lastUpdated":"x","serialNumbers":[]}',
    "120", "0", "86401", "99999999999999999999", "-5", " 30 ",
    "Sun, 06 Nov 1994 08:49:37 GMT", "Wed, 31 Dec 2036 23:59:59 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
    "Sun Nov  6 08:49:37 1994", "Thu, 30 Feb 2026 10:00:00 GMT", "Mon, 01 Jun 2026 12:00:00 UTC",
    "Sat, 01 Jan 2000 00:00:00 GMT\r\nSet-Cookie: x=y",
]

HAND_MADE_NUMBERS = [
    (0, 21.75, "USD"), (1, 21.75, "USD"), (2, 1200, "JPY"), (3, 0.25, ""), (4, -1e300, "EUR"),
    (5, 1234567.891, "INR"), (6, 1e-300, "TWD"), (7, 0.0, "usd"), (200, 42, "de-CH"),
    (0, float("nan"), "XYZ"), (1, float("inf"), "€€€"), (2, 1718386800000.0, "BHD"),
]


def main():
    # The hostile fixtures hold duplicate names on purpose; the slimmed copies keep them.
    warnings.filterwarnings("ignore", "Duplicate name", UserWarning)
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = sys.argv[1]
    counts = {"fuzz_pass": 0, "fuzz_catalogue": 0, "fuzz_texts": 0, "fuzz_format": 0, "fuzz_semantics": 0,
              "fuzz_bundle": 0, "fuzz_verify": 0, "fuzz_webservicereply": 0}
    slim_copies = []

    def add(target, data):
        write(os.path.join(out, target), data)
        counts[target] += 1

    for path in packages(sys.argv[2:]):
        with open(path, "rb") as f:
            raw = f.read()
        if len(raw) <= MAX_SEED:
            add("fuzz_pass", raw)
        try:
            archive = zipfile.ZipFile(io.BytesIO(raw))
            names = archive.namelist()
        except BROKEN_ARCHIVE:
            continue
        for compression in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED):
            try:
                slim = slimmed(archive, compression)
                add("fuzz_pass", slim)
                if compression == zipfile.ZIP_STORED:
                    slim_copies.append(slim)
            except BROKEN_ARCHIVE:
                pass
        if "manifest.json" in names and "signature" in names:
            try:
                manifest = archive.read("manifest.json")[:0xffff]
                add("fuzz_verify", len(manifest).to_bytes(2, "big") + manifest + archive.read("signature"))
            except BROKEN_ARCHIVE:
                pass
        for name in names:
            try:
                if name.endswith(".lproj/pass.strings"):
                    add("fuzz_catalogue", archive.read(name))
                elif name == "pass.json":
                    pass_json = archive.read(name)
                    for text in texts_of(pass_json):
                        add("fuzz_texts", text)
                    for semantics in semantics_of(pass_json):
                        add("fuzz_semantics", json.dumps(semantics, ensure_ascii=False))
            except BROKEN_ARCHIVE:
                pass

    for text in HAND_MADE_CATALOGUES:
        add("fuzz_catalogue", text)
        add("fuzz_catalogue", b"\xfe\xff" + text.encode("utf-16-be"))
    for text in HAND_MADE_TEXTS:
        add("fuzz_texts", text)
    for bundle in bundles(slim_copies):
        add("fuzz_bundle", bundle)
    for semantics in HAND_MADE_SEMANTICS:
        add("fuzz_semantics", json.dumps(semantics))
    # fuzz_format: a locale byte, a little-endian double, a currency code.
    for locale, number, code in HAND_MADE_NUMBERS:
        add("fuzz_format", bytes([locale]) + struct.pack("<d", number) + code.encode())
    for answer in HAND_MADE_ANSWERS:
        add("fuzz_webservicereply", answer)
    for manifest in HAND_MADE_MANIFESTS:
        data = manifest.encode("utf-8")
        add("fuzz_verify", len(data).to_bytes(2, "big") + data)

    for target, count in counts.items():
        print(f"{target}: {len(os.listdir(os.path.join(out, target)))} seeds ({count} written)")


if __name__ == "__main__":
    main()

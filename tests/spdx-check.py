#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a bill of materials, an SPDX 2.3 document in JSON, against the
files it describes.

  spdx-check.py DOCUMENT [--package FILE]... [--contents DIR]...
                [--components ID,ID,...]

It must parse and carry the fields SPDX 2.3 requires; every licence
expression must be made of ids on the SPDX licence list (the one reuse
ships), its exceptions, or LicenseRef-s the document defines with their
text. Each --package FILE is a package the document names by its file name,
with the file's checksums; each --contents DIR holds the files the document
lists, as shipped (each must be there, with the same checksums). With
--components, the document's third-party entries (those the program links
statically, Qt aside) must be exactly those ids.
"""

import argparse
import glob
import hashlib
import importlib.util
import json
import os
import re
import sys

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}", file=sys.stderr)


reported = 0


def passed(message):
    """Prints a pass for the checks since the last call, if none failed."""
    global reported
    if len(failures) == reported:
        print(f"PASS: {message}")
    reported = len(failures)


def license_list():
    """Licence and exception ids of the SPDX licence list that reuse ships."""
    found = importlib.util.find_spec("reuse")
    folders = [os.path.join(os.path.dirname(found.origin), "resources")] if found else []
    folders += glob.glob("/usr/lib/python3/dist-packages/reuse/resources")
    for folder in folders:
        licenses = os.path.join(folder, "licenses.json")
        exceptions = os.path.join(folder, "exceptions.json")
        if os.path.isfile(licenses) and os.path.isfile(exceptions):
            with open(licenses, encoding="utf-8") as stream:
                data = json.load(stream)
            ids = {entry["licenseId"] for entry in data["licenses"]
                   if not entry.get("isDeprecatedLicenseId")}
            with open(exceptions, encoding="utf-8") as stream:
                data = json.load(stream)
            exception_ids = {entry["licenseExceptionId"] for entry in data["exceptions"]
                             if not entry.get("isDeprecatedLicenseId")}
            return ids, exception_ids, data.get("licenseListVersion", "?")
    print("FAIL: the SPDX licence list of reuse is not installed", file=sys.stderr)
    sys.exit(1)


# A reader of its own: Debian 12's python3-license-expression (30.1) passes
# "MIT AND ISC AND" and "(MIT) ISC AND" as valid, and fails with an IndexError
# on "()".
TOKEN = re.compile(r"\s*(\(|\)|[A-Za-z0-9.+:-]+)")


def check_expression(expression, ids, exception_ids, refs):
    """None if EXPRESSION is a valid SPDX licence expression, else why not."""
    if expression in ("NONE", "NOASSERTION"):
        return None
    tokens = []
    position = 0
    while position < len(expression):
        match = TOKEN.match(expression, position)
        if not match:
            return f"cannot read {expression[position:]!r}"
        tokens.append(match.group(1))
        position = match.end()
        while position < len(expression) and expression[position].isspace():
            position += 1

    def term(i):
        if i >= len(tokens):
            return i, "ends too early"
        if tokens[i] == "(":
            i, error = compound(i + 1)
            if error:
                return i, error
            if i >= len(tokens) or tokens[i] != ")":
                return i, "unbalanced parenthesis"
            return i + 1, None
        name = tokens[i]
        if name.startswith("LicenseRef-"):
            if name not in refs:
                return i, f"{name} is not defined in the document"
        elif name.rstrip("+") not in ids:
            return i, f"{name} is no current id on the SPDX licence list"
        i += 1
        if i < len(tokens) and tokens[i] == "WITH":
            if i + 1 >= len(tokens) or tokens[i + 1] not in exception_ids:
                return i, f"WITH {tokens[i + 1] if i + 1 < len(tokens) else ''}: no SPDX exception"
            i += 2
        return i, None

    def compound(i):
        i, error = term(i)
        while not error and i < len(tokens) and tokens[i] in ("AND", "OR"):
            i, error = term(i + 1)
        return i, error

    end, error = compound(0)
    if not error and end != len(tokens):
        error = f"unexpected {tokens[end]!r}"
    return error


def sha(data, algorithm):
    return hashlib.new(algorithm.lower().replace("-", ""), data).hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("document")
    parser.add_argument("--package", action="append", default=[])
    parser.add_argument("--contents", action="append", default=[])
    parser.add_argument("--components")
    args = parser.parse_args()

    try:
        with open(args.document, encoding="utf-8") as stream:
            doc = json.load(stream)
    except (OSError, ValueError) as error:
        print(f"FAIL: {args.document} is no JSON document: {error}", file=sys.stderr)
        sys.exit(1)
    name = os.path.basename(args.document)
    passed(f"{name} parses as JSON")

    # The document's own fields.
    expected = {"spdxVersion": "SPDX-2.3", "dataLicense": "CC0-1.0", "SPDXID": "SPDXRef-DOCUMENT"}
    for field, value in expected.items():
        if doc.get(field) != value:
            fail(f"{field} is {doc.get(field)!r}, not {value!r}")
    if not doc.get("name"):
        fail("the document has no name")
    if not re.fullmatch(r"[a-z][a-z0-9+.-]*://[^\s#]+", doc.get("documentNamespace", "")):
        fail(f"documentNamespace {doc.get('documentNamespace')!r} is no URI without #")
    info = doc.get("creationInfo", {})
    if not re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", info.get("created", "")):
        fail(f"creationInfo.created {info.get('created')!r} is no UTC time")
    creators = info.get("creators") or []
    if not creators or not all(re.match(r"(Person|Organization|Tool): \S", c) for c in creators):
        fail(f"creationInfo.creators {creators!r}")
    passed(f"document fields: {doc.get('spdxVersion')}, created {info.get('created')}")

    # Elements: ids unique and well formed, and the fields each needs.
    refs = {entry.get("licenseId"): entry.get("extractedText")
            for entry in doc.get("hasExtractedLicensingInfos", [])}
    for ref, text in refs.items():
        if not re.fullmatch(r"LicenseRef-[A-Za-z0-9.-]+", ref or "") or not (text or "").strip():
            fail(f"extracted licence {ref!r} without a proper id or text")
    elements = {}
    packages = doc.get("packages") or []
    files = doc.get("files") or []
    if not packages:
        fail("no packages")
    for element in packages + files:
        element_id = element.get("SPDXID", "")
        if not re.fullmatch(r"SPDXRef-[A-Za-z0-9.-]+", element_id):
            fail(f"bad SPDXID {element_id!r}")
        if element_id in elements:
            fail(f"SPDXID {element_id} twice")
        elements[element_id] = element
    for package in packages:
        label = package.get("name", package.get("SPDXID"))
        for field in ("name", "SPDXID", "downloadLocation", "licenseConcluded",
                      "licenseDeclared", "copyrightText", "versionInfo"):
            if not package.get(field):
                fail(f"package {label} has no {field}")
        if package.get("filesAnalyzed", True):
            if not package.get("packageVerificationCode", {}).get("packageVerificationCodeValue"):
                fail(f"package {label}: files analysed, but no verification code")
            if not package.get("hasFiles"):
                fail(f"package {label}: files analysed, but none listed")
    for entry in files:
        algorithms = {c.get("algorithm") for c in entry.get("checksums", [])}
        if not entry.get("fileName", "").startswith("./") or "SHA1" not in algorithms:
            fail(f"file {entry.get('fileName')!r} lacks a ./ name or a SHA1 checksum")
    relationships = doc.get("relationships") or []
    for rel in relationships:
        for end in ("spdxElementId", "relatedSpdxElement"):
            if rel.get(end) != "SPDXRef-DOCUMENT" and rel.get(end) not in elements:
                fail(f"relationship {rel} names an element the document lacks")
    if not any(r.get("spdxElementId") == "SPDXRef-DOCUMENT" and r.get("relationshipType")
               == "DESCRIBES" for r in relationships):
        fail("the document DESCRIBES nothing")
    passed(f"{len(packages)} packages and {len(files)} files with the fields SPDX 2.3 asks for")

    # Licence expressions.
    ids, exception_ids, list_version = license_list()
    count = 0
    for element in packages + files:
        for field in ("licenseConcluded", "licenseDeclared"):
            if field in element:
                count += 1
                error = check_expression(element[field], ids, exception_ids, refs)
                if error:
                    fail(f"{element['SPDXID']} {field} {element[field]!r}: {error}")
    passed(f"{count} licence expressions use SPDX licence list {list_version} ids"
           f" and {len(refs)} licences the document defines")

    # Checksums against the shipped files.
    for path in args.package:
        base = os.path.basename(path)
        package = next((p for p in packages if p.get("packageFileName") == base), None)
        if package is None:
            fail(f"no package for {base}")
            continue
        with open(path, "rb") as stream:
            data = stream.read()
        for checksum in package.get("checksums", []):
            if sha(data, checksum["algorithm"]) != checksum["checksumValue"]:
                fail(f"{base}: {checksum['algorithm']} differs from the document's")
        if not any(c["algorithm"] == "SHA256" for c in package.get("checksums", [])):
            fail(f"{base}: no SHA256 in the document")
        passed(f"{base}: its checksums match")
    for folder in args.contents:
        for entry in files:
            path = os.path.join(folder, entry["fileName"])
            if not os.path.isfile(path):
                fail(f"{entry['fileName']} is not in {folder}")
                continue
            with open(path, "rb") as stream:
                data = stream.read()
            for checksum in entry["checksums"]:
                if sha(data, checksum["algorithm"]) != checksum["checksumValue"]:
                    fail(f"{entry['fileName']} in {folder}: {checksum['algorithm']} differs")
        listed = {os.path.normpath(e["fileName"]) for e in files}
        for root, _, names in os.walk(folder):
            for file_name in names:
                relative = os.path.normpath(os.path.relpath(os.path.join(root, file_name), folder))
                if relative not in listed:
                    fail(f"{relative} is shipped but not in the document")
        passed(f"the {len(files)} files of the document, and no others, as shipped in"
               f" {os.path.basename(folder)}")

    if args.components is not None:
        wanted = set(filter(None, args.components.split(",")))
        linked = {r["relatedSpdxElement"] for r in relationships
                  if r.get("relationshipType") == "STATIC_LINK"}
        found = set()
        for element_id in linked - {"SPDXRef-Package-Qt"}:
            found.add(re.sub(r"^SPDXRef-Package-(qt|qt-debian|runtime)-", "", element_id))
        wanted_ids = {re.sub(r"[^A-Za-z0-9.-]", "-", w) for w in wanted}
        if found != wanted_ids:
            fail(f"the document lists {sorted(found - wanted_ids)} that the link lacks,"
                 f" and lacks {sorted(wanted_ids - found)}")
        if "SPDXRef-Package-Qt" not in linked:
            fail("the document does not list Qt")
        passed(f"the program's entries: Qt and the {len(wanted)} components of the link")

    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()

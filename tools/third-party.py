#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds the third-party code in the Windows .exe from its link map.

  third-party.py list MAP RULES
      prints the id of each component the link contains, one a line
  third-party.py notices MAP RULES QTBASE QT_VERSION BITS NOTICES FACTS
      writes the notices file (Windows line ends) and, as JSON, what the
      bill of materials needs to know of each component

The rules (data/windows/third-party.toml) say which objects carry which
component; names, versions, licences and texts come from Qt's
qt_attribution.json files and Debian's copyright files, which Debian's
python3-debian reads.
"""

import fnmatch
import functools
import json
import os
import re
import subprocess
import sys
import tomllib

import debian.copyright

# Sections that every object has or that never reach the program's code and
# data: the compiler's ident string and debugging information.
IGNORED_SECTIONS = re.compile(r"^(\.rdata\$zzz|\.debug.*|\.comment|\.stab.*)$")
INPUT_SECTION = re.compile(r"^ (\S+)\s+0x([0-9a-fA-F]+)\s+0x([0-9a-fA-F]+)\s+(\S.*)$")
SECTION_NAME_ONLY = re.compile(r"^ (\S+)$")
CONTINUED = re.compile(r"^\s+0x([0-9a-fA-F]+)\s+0x([0-9a-fA-F]+)\s+(\S.*)$")
OBJECT_FILE = re.compile(r"(\.o|\.obj|\))$")
MEMBER = re.compile(r"^(.*)\(([^()]*)\)$")


def fail(message):
    print(f"third-party: {message}", file=sys.stderr)
    sys.exit(1)


def kept_objects(map_path):
    """The objects that give the program code or data, as {object: path}.

    An object is written ARCHIVE(MEMBER) or OBJECT, by base names; path is
    the archive's or object's path as the map names it. Objects that are only
    import stubs of a DLL are left out.
    """
    with open(map_path, encoding="utf-8", errors="replace") as stream:
        lines = stream.read().splitlines()
    try:
        start = lines.index("Linker script and memory map")
    except ValueError:
        fail(f"{map_path} has no memory map")
    sections = {}
    pending = None
    for line in lines[start + 1:]:
        match = INPUT_SECTION.match(line)
        if match:
            name, size, source = match.group(1), int(match.group(3), 16), match.group(4)
            pending = None
        else:
            match = SECTION_NAME_ONLY.match(line)
            if match:
                pending = None if match.group(1).startswith("*") else match.group(1)
                continue
            match = CONTINUED.match(line) if pending else None
            if not match:
                pending = None
                continue
            name, size, source = pending, int(match.group(2), 16), match.group(3)
            pending = None
        # Fill, and what the linker script adds itself (LONG 0x0 and the like).
        if name.startswith("*") or name == "LOAD" or not OBJECT_FILE.search(source):
            continue
        sections.setdefault(source.strip(), []).append((name, size))
    kept = {}
    for source, entries in sections.items():
        if any(name.startswith(".idata$") for name, _ in entries):
            continue
        if not any(size > 0 and not IGNORED_SECTIONS.match(name) for name, size in entries):
            continue
        match = MEMBER.match(source)
        if match:
            path = match.group(1)
            key = f"{os.path.basename(path)}({match.group(2)})"
        else:
            path = source
            key = os.path.basename(source)
        kept[key] = os.path.normpath(path)
    if not kept:
        fail(f"no object in the memory map of {map_path}")
    return kept


def matches(obj, patterns):
    return any(fnmatch.fnmatchcase(obj, pattern) for pattern in patterns)


def load_rules(rules_path):
    with open(rules_path, "rb") as stream:
        return tomllib.load(stream)


def components_in(rules, kept):
    """The rules whose objects the link kept, each with those objects, in
    the rules' order; fails on code no rule accounts for."""
    found = []
    claimed = set()
    for kind in ("qt", "qt-debian", "runtime"):
        for rule in rules.get(kind, []):
            objects = sorted(obj for obj in kept if matches(obj, rule["objects"]))
            claimed.update(objects)
            if objects:
                found.append((kind, rule, objects))
    own = rules["own"]["qt"] + rules["own"]["game"]
    unclaimed = sorted(obj for obj in kept if obj not in claimed and not matches(obj, own))
    if unclaimed:
        fail("the link takes code from objects no rule in the rules file accounts for: "
             + ", ".join(unclaimed[:20]))
    return found


# --- Qt's attributions -----------------------------------------------------

def attribution(qtbase, relative, component_id):
    path = os.path.join(qtbase, relative)
    with open(path, encoding="utf-8") as stream:
        # Some of Qt's files carry raw tabs inside strings.
        entries = json.loads(stream.read(), strict=False)
    if isinstance(entries, dict):
        entries = [entries]
    for entry in entries:
        if entry.get("Id") == component_id:
            return entry, os.path.dirname(path)
    fail(f"{relative} has no entry {component_id}")


def read_text(path):
    with open(path, "rb") as stream:
        data = stream.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("latin-1")
    lines = [line.rstrip() for line in text.replace("\r\n", "\n").replace("\r", "\n").split("\n")]
    while lines and not lines[0]:
        lines.pop(0)
    while lines and not lines[-1]:
        lines.pop()
    return "\n".join(lines)


def spdx_expression(expression, renamed):
    # Qt writes some operators in lower case; SPDX wants them in upper case.
    tokens = re.split(r"(\s+|\(|\))", expression.strip())
    out = []
    for token in tokens:
        if token.lower() in ("and", "or", "with"):
            out.append(token.upper())
        else:
            out.append(renamed.get(token, token))
    return re.sub(r"\s+", " ", "".join(out)).strip()


def qt_component(rule, qtbase, qt_upstream, renamed):
    entry, folder = attribution(qtbase, rule["attribution"], rule["id"])
    license_file = entry.get("LicenseFile")
    if "license-files" in rule:
        license_text = "\n\n".join(read_text(os.path.join(qtbase, f))
                                    for f in rule["license-files"])
    elif license_file:
        path = os.path.normpath(os.path.join(folder, license_file))
        if not path.startswith(os.path.normpath(qtbase) + os.sep) or not os.path.isfile(path):
            fail(f"{rule['id']}: no licence file {license_file}")
        license_text = read_text(path)
    else:
        license_text = None
    copyright_text = entry.get("Copyright", "")
    if isinstance(copyright_text, list):
        copyright_text = "\n".join(copyright_text)
    copyright_text = "\n".join(line.strip() for line in copyright_text.strip().splitlines())
    if "license" in rule:
        expression = rule["license"]
    elif entry.get("LicenseId") and entry["LicenseId"] != "NONE":
        expression = spdx_expression(entry["LicenseId"], renamed)
    else:
        # No licence id: public-domain code, whose statement is its copyright
        # field.
        expression = f"LicenseRef-{rule['id']}"
    if license_text is None:
        license_text = f"{entry.get('License', 'No licence')}.\n\n{copyright_text}"
    version = entry.get("Version") or f"as in Qt {qt_upstream}"
    if "credit" in rule:
        license_text = rule["credit"] + "\n\n" + license_text
    return {
        "id": rule["id"],
        "name": entry["Name"],
        "version": version,
        "license": expression,
        "copyright": copyright_text,
        "license_text": license_text,
        "origin": f"Qt {qt_upstream}, {os.path.relpath(folder, qtbase)}",
        "homepage": entry.get("Homepage"),
    }


# --- Debian's copyright files ----------------------------------------------

def dep5_expression(short_name, table):
    parts = re.split(r"\s+(or|and)\s+", short_name.strip())
    out = []
    for part in parts:
        if part in ("or", "and"):
            out.append(part.upper())
        elif part in table:
            out.append(table[part])
        else:
            fail(f"Debian licence name '{part}' has no entry in [debian-licenses]")
    return " ".join(out)


def debian_stanzas(copyright_path, wanted, table):
    """Copyright, licence expression, notice text and LicenseRef texts of the
    paragraphs whose Files field starts with one of WANTED."""
    with open(copyright_path, encoding="utf-8") as stream:
        try:
            document = debian.copyright.Copyright(stream)
        except debian.copyright.Error as error:
            fail(f"{copyright_path}: {error}")
    standalone = {p.license.synopsis: p.license.text for p in document.all_license_paragraphs()}
    copyrights, expressions, notices, refs = [], [], [], {}
    for first in wanted:
        stanza = next((p for p in document.all_files_paragraphs() if p.files[:1] == (first,)),
                      None)
        if stanza is None:
            fail(f"{copyright_path} has no paragraph for {first}")
        name = stanza.license.synopsis
        text = stanza.license.text or "\n\n".join(
            standalone.get(part, "") for part in re.split(r"\s+(?:or|and)\s+", name))
        if not text.strip():
            fail(f"{copyright_path}: no text for licence {name}")
        expression = dep5_expression(name, table)
        for ref in re.findall(r"LicenseRef-[A-Za-z0-9.-]+", expression):
            refs[ref] = text
        owners = "\n".join(line.strip() for line in stanza.copyright.splitlines() if line.strip())
        copyrights.append(owners)
        expressions.append(expression)
        patterns = stanza.files
        files = " ".join(patterns[:3]) + (f" and {len(patterns) - 3} more" if len(patterns) > 3 else "")
        notices.append(f"Files: {files}\nCopyright: {owners}\nLicence: {name}\n\n{text}")
    unique = []
    for expression in expressions:
        wrapped = f"({expression})" if " OR " in expression and len(expressions) > 1 else expression
        if wrapped not in unique:
            unique.append(wrapped)
    return "\n".join(dict.fromkeys(copyrights)), " AND ".join(unique), "\n\n".join(notices), refs


# Many objects come from one archive, and each dpkg -S reads the whole file
# database: one look-up per archive.
@functools.cache
def debian_package(path):
    """The Debian package that installed PATH, its version, and its source
    package's name."""
    result = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
    if result.returncode != 0:
        result = subprocess.run(["dpkg", "-S", os.path.realpath(path)],
                                capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"no Debian package installed {path}")
    package = result.stdout.split(":")[0].split(",")[0].strip()
    version, source = subprocess.run(
        ["dpkg-query", "-W", "-f=${Version}\n${source:Package}", package],
        capture_output=True, text=True, check=True).stdout.split("\n")
    return package, version.strip(), source.strip()


def excerpts(path, ranges):
    with open(path, encoding="utf-8") as stream:
        lines = stream.read().splitlines()
    parts = []
    for start, end in ranges:
        first = next((i for i, line in enumerate(lines) if line.strip().startswith(start)), None)
        if first is None:
            fail(f"{path} has no line starting with {start!r}")
        last = next((i for i in range(first + 1, len(lines))
                     if lines[i].startswith(end)), None)
        if last is None:
            fail(f"{path} has no line starting with {end!r} after {start!r}")
        parts.append("\n".join(line.rstrip() for line in lines[first:last]).strip())
    return parts


def runtime_component(rule, objects, kept, table):
    # One component is one Debian source package (gcc-mingw-w64 gives
    # libstdc++ and libgcc in two binary packages of one version).
    packages = sorted({debian_package(kept[obj]) for obj in objects})
    if len({(version, source) for _, version, source in packages}) != 1:
        names = ", ".join(f"{p} {v}" for p, v, _ in packages)
        fail(f"{rule['id']}: objects from more than one Debian source package: {names}")
    package, version, source = packages[0]
    copyright_path = f"/usr/share/doc/{package}/copyright"
    refs = {}
    if "stanzas" in rule:
        owners, expression, text, refs = debian_stanzas(copyright_path, rule["stanzas"], table)
    else:
        parts = excerpts(copyright_path, rule["excerpts"])
        owners = " ".join(parts[0].split("\n\n")[0].split())
        owners = re.sub(r"^.*?Copyright \(C\) ", "", owners)
        expression = rule["license"]
        text = "\n\n".join(parts)
        if "license-text-note" in rule:
            text += "\n\n" + rule["license-text-note"]
    return {
        "id": rule["id"],
        "name": rule["name"],
        "version": version,
        "license": expression,
        "copyright": owners,
        "license_text": text,
        "origin": f"Debian's {', '.join(p for p, _, _ in packages)} {version}",
        "debian_packages": [p for p, _, _ in packages],
        "debian_source": source,
        "license_refs": refs,
    }


def qt_debian_component(rule, qtbase, qt_version, table):
    owners, expression, text, refs = debian_stanzas(
        os.path.join(qtbase, "debian", "copyright"), [rule["stanza"]], table)
    return {
        "id": rule["id"],
        "name": rule["name"],
        "version": qt_version,
        "license": expression,
        "copyright": owners,
        "license_text": text,
        "origin": f"Qt {qt_version.split('+')[0]}, Debian's copyright file of qtbase",
        "license_refs": refs,
    }


def qt_itself(qtbase, qt_version, table):
    owners, expression, _, _ = debian_stanzas(
        os.path.join(qtbase, "debian", "copyright"), ["*"], table)
    with open(os.path.join(qtbase, "debian", "control"), encoding="utf-8") as stream:
        source = re.search(r"^Source:\s*(\S+)", stream.read(), re.M).group(1)
    return {"name": "Qt", "version": qt_version, "license": expression,
            "copyright": owners, "debian_source": source}


# --- The notices file ------------------------------------------------------

RULE = "-" * 76


def notices_text(components, bits):
    lines = [
        f"Third-party notices for truth-or-dare.exe ({bits}-bit)",
        "=" * 60,
        "",
        "truth-or-dare.exe is the game (LICENSE.txt) with the Qt toolkit linked",
        "in (its licences are in the folder qt beside this file). Together with",
        "them it contains the following code by others, each under its own",
        "licence, as found in the program when it was linked. Each one's",
        "copyright notice and licence follow, in this order:",
        "",
    ]
    for number, component in enumerate(components, 1):
        lines.append(f"{number:3d}. {component['name']} ({component['license']})")
    for component in components:
        lines += [
            "",
            RULE,
            f"[{component['id']}] {component['name']}",
            f"Version: {component['version']}",
            f"Licence: {component['license']}",
            f"From: {component['origin']}",
            "Copyright:",
        ]
        lines += ["    " + line for line in component["copyright"].splitlines()]
        lines += ["", component["license_text"]]
    lines += ["", RULE, ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) >= 3 and argv[0] == "list":
        rules = load_rules(argv[2])
        for _, rule, _ in components_in(rules, kept_objects(argv[1])):
            print(rule["id"])
        return
    if len(argv) != 8 or argv[0] != "notices":
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    map_path, rules_path, qtbase, qt_version, bits, notices_path, facts_path = argv[1:]
    rules = load_rules(rules_path)
    kept = kept_objects(map_path)
    qt_upstream = qt_version.split("+")[0].split("-")[0]
    renamed = rules.get("spdx-renamed", {})
    table = rules["debian-licenses"]
    components = []
    for kind, rule, objects in components_in(rules, kept):
        if kind == "qt":
            component = qt_component(rule, qtbase, qt_upstream, renamed)
        elif kind == "qt-debian":
            component = qt_debian_component(rule, qtbase, qt_version, table)
        else:
            component = runtime_component(rule, objects, kept, table)
        component["kind"] = kind
        component["objects"] = objects
        components.append(component)
    # A LicenseRef- is defined by the text of the component that names it,
    # unless Debian's copyright file gave one.
    refs = {}
    for component in components:
        refs.update(component.pop("license_refs", {}))
    for component in components:
        for ref in re.findall(r"LicenseRef-[A-Za-z0-9.-]+", component["license"]):
            refs.setdefault(ref, component["license_text"])
    os.makedirs(os.path.dirname(os.path.abspath(notices_path)), exist_ok=True)
    with open(notices_path, "w", encoding="utf-8", newline="\r\n") as stream:
        stream.write(notices_text(components, bits))
    facts = {
        "bits": int(bits),
        "qt": qt_itself(qtbase, qt_version, table),
        "components": components,
        "license_refs": dict(sorted(refs.items())),
    }
    with open(facts_path, "w", encoding="utf-8") as stream:
        json.dump(facts, stream, indent=1, sort_keys=True, ensure_ascii=False)
        stream.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the bill of materials of a release as an SPDX 2.3 document (JSON).

  spdx.py windows BUILD_DIR
      for a Windows build: reads BUILD_DIR/program.json and third-party.json
      (tools/third-party.py), the zip and installer in BUILD_DIR/package, and
      writes BUILD_DIR/package/<package>.spdx.json
  spdx.py deb PACKAGE.deb FOLDER
      for the Debian package: writes PACKAGE.spdx.json into FOLDER

The document is the same for the same commit: its time is the last commit's
(or SOURCE_DATE_EPOCH), and it names files only by their place in the
package. Only the standard library is used.
"""

import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import time
import zipfile

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME_LICENSE = "GPL-3.0-or-later"
GAME_COPYRIGHT = "2026 Truth or Dare developers"
NAMESPACE = "https://truth-or-dare.invalid/spdx"


def fail(message):
    print(f"spdx: {message}", file=sys.stderr)
    sys.exit(1)


def git(*args):
    result = subprocess.run(["git", "-C", SOURCE_DIR, *args], capture_output=True, text=True)
    if result.returncode != 0:
        fail("no commit to name: build from a git checkout")
    return result.stdout.strip()


def created():
    epoch = os.environ.get("SOURCE_DATE_EPOCH") or git("log", "-1", "--format=%ct")
    if not epoch.isdigit():
        fail(f"SOURCE_DATE_EPOCH is not a number of seconds: {epoch!r}")
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(int(epoch)))


def spdx_id(kind, name):
    return f"SPDXRef-{kind}-" + re.sub(r"[^A-Za-z0-9.-]", "-", name)


def checksums(data):
    return [{"algorithm": "SHA1", "checksumValue": hashlib.sha1(data).hexdigest()},
            {"algorithm": "SHA256", "checksumValue": hashlib.sha256(data).hexdigest()}]


def file_entry(name, data, license_concluded="NOASSERTION", copyright_text="NOASSERTION"):
    return {
        "SPDXID": spdx_id("File", name),
        "fileName": "./" + name,
        "checksums": checksums(data),
        "licenseConcluded": license_concluded,
        "copyrightText": copyright_text,
    }


def verification_code(files):
    sha1s = sorted(next(c["checksumValue"] for c in f["checksums"] if c["algorithm"] == "SHA1")
                   for f in files)
    return {"packageVerificationCodeValue": hashlib.sha1("".join(sha1s).encode()).hexdigest()}


def document(name, commit, describes, packages, files, relationships, refs=None):
    doc = {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": name,
        "documentNamespace": f"{NAMESPACE}/{name}-{commit}",
        "creationInfo": {
            "created": created(),
            "creators": ["Organization: Truth or Dare developers", "Tool: truth-or-dare-spdx"],
        },
        "documentDescribes": describes,
        "packages": packages,
        "files": files,
        "relationships": [{"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                           "relatedSpdxElement": element} for element in describes] + relationships,
    }
    if refs:
        doc["hasExtractedLicensingInfos"] = [
            {"licenseId": ref, "name": ref[len("LicenseRef-"):], "extractedText": text}
            for ref, text in sorted(refs.items())]
    return doc


def write(doc, path):
    with open(path, "w", encoding="utf-8") as stream:
        json.dump(doc, stream, indent=2, ensure_ascii=False)
        stream.write("\n")
    print(f"wrote {os.path.basename(path)}")


def all_of(expressions):
    # Conjunctions are split into their terms, so that each licence is named
    # once; expressions with a choice stay whole.
    terms = []
    for expression in expressions:
        terms += [expression] if " OR " in expression else expression.split(" AND ")
    unique = list(dict.fromkeys(terms))
    return " AND ".join(f"({e})" if " OR " in e and len(unique) > 1 else e for e in unique)


def relationship(a, kind, b):
    return {"spdxElementId": a, "relationshipType": kind, "relatedSpdxElement": b}


# --- Windows -------------------------------------------------------------

def windows(build):
    with open(os.path.join(build, "program.json"), encoding="utf-8") as stream:
        program = json.load(stream)
    with open(os.path.join(build, "third-party.json"), encoding="utf-8") as stream:
        facts = json.load(stream)
    commit = git("rev-parse", "HEAD")
    package_name = program["package"]
    zip_path = os.path.join(build, "package", package_name + ".zip")
    installer_path = os.path.join(build, "package", package_name + ".exe")

    # The files as shipped: the zip's, read from the zip itself.
    with zipfile.ZipFile(zip_path) as archive:
        shipped = {info.filename.split("/", 1)[1]: archive.read(info)
                   for info in archive.infolist() if not info.is_dir()}
    exe_name = "truth-or-dare.exe"
    if exe_name not in shipped:
        fail(f"no {exe_name} in {zip_path}")

    qt = facts["qt"]
    components = facts["components"]
    everything = all_of([GAME_LICENSE, qt["license"]] + [c["license"] for c in components])
    owners = "\n".join(dict.fromkeys(
        [GAME_COPYRIGHT, qt["copyright"]]
        + [line for c in components for line in c["copyright"].splitlines()]))
    files = []
    for name in sorted(shipped):
        if name == exe_name:
            files.append(file_entry(name, shipped[name], everything, owners))
        elif name in ("README.txt", "LICENSE.txt"):
            files.append(file_entry(name, shipped[name], GAME_LICENSE, GAME_COPYRIGHT))
        else:
            files.append(file_entry(name, shipped[name]))
    exe_id = spdx_id("File", exe_name)
    exe_sha256 = hashlib.sha256(shipped[exe_name]).hexdigest()

    game_id = "SPDXRef-Package-truth-or-dare"
    game = {
        "SPDXID": game_id,
        "name": "truth-or-dare",
        "versionInfo": program["version"],
        "supplier": "Organization: Truth or Dare developers",
        "downloadLocation": "NOASSERTION",
        "sourceInfo": f"built from commit {commit}",
        "primaryPackagePurpose": "APPLICATION",
        "filesAnalyzed": True,
        "hasFiles": [f["SPDXID"] for f in files],
        "packageVerificationCode": verification_code(files),
        "licenseConcluded": GAME_LICENSE,
        "licenseDeclared": GAME_LICENSE,
        "copyrightText": GAME_COPYRIGHT,
        "comment": f"The game for {facts['bits']}-bit Windows: its program, read-me and licences,"
                   " as the zip and the installer ship them.",
    }
    packages = [game]
    relationships = []
    for path, purpose in ((zip_path, "ARCHIVE"), (installer_path, "INSTALL")):
        with open(path, "rb") as stream:
            data = stream.read()
        name = os.path.basename(path)
        packages.append({
            "SPDXID": spdx_id("Package", name),
            "name": name,
            "versionInfo": program["version"],
            "packageFileName": name,
            "supplier": "Organization: Truth or Dare developers",
            "downloadLocation": "NOASSERTION",
            "primaryPackagePurpose": purpose,
            "filesAnalyzed": False,
            "checksums": checksums(data),
            "licenseConcluded": everything,
            "licenseDeclared": "NOASSERTION",
            "copyrightText": owners,
        })
        relationships.append(relationship(spdx_id("Package", name), "CONTAINS", game_id))

    qt_id = "SPDXRef-Package-Qt"
    packages.append({
        "SPDXID": qt_id,
        "name": "Qt (qtbase)",
        "versionInfo": qt["version"],
        "downloadLocation": "NOASSERTION",
        "sourceInfo": f"Debian's source package {qt['debian_source']} {qt['version']},"
                      f" built as static libraries for {facts['bits']}-bit Windows",
        "filesAnalyzed": False,
        "licenseConcluded": qt["license"],
        "licenseDeclared": qt["license"],
        "copyrightText": qt["copyright"],
        "externalRefs": [purl(qt["debian_source"], qt["version"])],
        "comment": f"Linked into {exe_name} (SHA-256 {exe_sha256}); its licences are in"
                   " licenses/qt.",
    })
    relationships.append(relationship(exe_id, "STATIC_LINK", qt_id))
    for component in components:
        component_id = spdx_id("Package", f"{component['kind']}-{component['id']}")
        entry = {
            "SPDXID": component_id,
            "name": component["name"],
            "versionInfo": component["version"],
            "downloadLocation": "NOASSERTION",
            "sourceInfo": component["origin"],
            "filesAnalyzed": False,
            "licenseConcluded": component["license"],
            "licenseDeclared": component["license"],
            "copyrightText": component["copyright"],
            "comment": f"Linked into {exe_name} (SHA-256 {exe_sha256}) from "
                       + ", ".join(component["objects"])
                       + f"; its notice is [{component['id']}] in"
                         " licenses/THIRD-PARTY-NOTICES.txt.",
        }
        if component.get("homepage"):
            entry["homepage"] = component["homepage"]
        if component.get("debian_source"):
            entry["externalRefs"] = [purl(component["debian_source"], component["version"])]
        packages.append(entry)
        relationships.append(relationship(exe_id, "STATIC_LINK", component_id))
        if component["kind"].startswith("qt"):
            relationships.append(relationship(qt_id, "CONTAINS", component_id))
    describes = [spdx_id("Package", os.path.basename(p)) for p in (zip_path, installer_path)]
    doc = document(package_name, commit, describes, packages, files, relationships,
                   facts["license_refs"])
    write(doc, os.path.join(build, "package", package_name + ".spdx.json"))


def purl(source, version):
    escaped = version.replace("+", "%2B").replace(":", "%3A")
    return {"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
            "referenceLocator": f"pkg:deb/debian/{source}@{escaped}?arch=source"}


# --- Debian ----------------------------------------------------------------

def dependencies(depends):
    """[(name, constraint text)] of a Depends field, alternatives included."""
    out = []
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            alternative = alternative.strip()
            if not alternative:
                continue
            name = re.match(r"[a-z0-9][a-z0-9+.-]*(:[a-z0-9-]+)?", alternative)
            if not name:
                fail(f"cannot read the dependency {alternative!r}")
            out.append((name.group(0), alternative, clause.strip()))
    return out


def deb(deb_path, folder):
    def dpkg_deb(*args):
        return subprocess.run(["dpkg-deb", *args, deb_path], capture_output=True,
                              check=True).stdout

    fields = {}
    for line in dpkg_deb("-f").decode("utf-8").splitlines():
        if line[:1] not in (" ", "\t") and ":" in line:
            key, value = line.split(":", 1)
            fields[key] = value.strip()
    commit = git("rev-parse", "HEAD")
    with tarfile.open(fileobj=io.BytesIO(dpkg_deb("--fsys-tarfile"))) as archive:
        contents = {member.name[2:] if member.name.startswith("./") else member.name:
                    archive.extractfile(member).read()
                    for member in archive.getmembers() if member.isfile()}
    name = fields["Package"]
    copyright_path = f"usr/share/doc/{name}/copyright"
    owners = GAME_COPYRIGHT
    if copyright_path in contents:
        found = re.search(r"^Copyright:\s*(.+)$", contents[copyright_path].decode("utf-8"), re.M)
        owners = found.group(1).strip() if found else owners
    files = [file_entry(path, data, GAME_LICENSE, owners) for path, data in sorted(contents.items())]
    with open(deb_path, "rb") as stream:
        data = stream.read()
    maintainer = re.match(r"(.*?)\s*<(.*)>", fields.get("Maintainer", ""))
    supplier = (f"Organization: {maintainer.group(1)} ({maintainer.group(2)})" if maintainer
                else "NOASSERTION")
    package_id = spdx_id("Package", name)
    packages = [{
        "SPDXID": package_id,
        "name": name,
        "versionInfo": fields["Version"],
        "packageFileName": os.path.basename(deb_path),
        "supplier": supplier,
        "downloadLocation": "NOASSERTION",
        "sourceInfo": f"built from commit {commit}",
        "primaryPackagePurpose": "APPLICATION",
        "filesAnalyzed": True,
        "hasFiles": [f["SPDXID"] for f in files],
        "packageVerificationCode": verification_code(files),
        "checksums": checksums(data),
        "licenseConcluded": GAME_LICENSE,
        "licenseDeclared": GAME_LICENSE,
        "copyrightText": owners,
        "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                          "referenceLocator": f"pkg:deb/{name}@{fields['Version']}"
                                              f"?arch={fields['Architecture']}"}],
    }]
    relationships = []
    for dep_name, text, clause in dependencies(fields.get("Depends", "")):
        dep_id = spdx_id("Package", "dep-" + dep_name)
        if any(p["SPDXID"] == dep_id for p in packages):
            continue
        constraint = re.search(r"\((.*)\)", text)
        packages.append({
            "SPDXID": dep_id,
            "name": dep_name,
            "versionInfo": constraint.group(1) if constraint else "NOASSERTION",
            "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False,
            "licenseConcluded": "NOASSERTION",
            "licenseDeclared": "NOASSERTION",
            "copyrightText": "NOASSERTION",
            "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                              "referenceLocator": f"pkg:deb/debian/{dep_name.split(':')[0]}"
                                                  f"?arch={fields['Architecture']}"}],
            "comment": f"Depends: {clause} (the version is the least the package accepts;"
                       " its licence is in its own package's copyright file)",
        })
        relationships.append(relationship(package_id, "DEPENDS_ON", dep_id))
    stem = os.path.splitext(os.path.basename(deb_path))[0]
    doc = document(stem, commit, [package_id], packages, files, relationships)
    write(doc, os.path.join(folder, stem + ".spdx.json"))


def main(argv):
    if len(argv) == 2 and argv[0] == "windows":
        windows(argv[1])
    elif len(argv) == 3 and argv[0] == "deb":
        deb(argv[1], argv[2])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv[1:])

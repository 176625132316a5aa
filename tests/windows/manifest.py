#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads an application manifest as taken out of a Windows program and checks
# what Windows does with it at the program's start: run as the user who
# starts it (asInvoker, no UI access), as a program made for Windows 7, 8,
# 8.1 and 10 (and 11), and, where it declares a DPI awareness, the one that
# Qt 5.15's Windows platform sets itself (per monitor on 8.1 and later,
# system on 7 and 8: "true/pm"). Prints one line for each thing found;
# exits with status 1, naming what is wrong on standard error.
#
#   manifest.py MANIFEST.xml

import sys
import xml.etree.ElementTree as ElementTree

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
# Windows reads the trust information and the settings in either namespace.
ASM_V2_V3 = ("urn:schemas-microsoft-com:asm.v2", "urn:schemas-microsoft-com:asm.v3")
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"

SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
# What Qt 5.15 asks for with SetProcessDpiAwareness (8.1 and later) or
# SetProcessDPIAware (7, 8); Windows 10 reads dpiAwareness before dpiAware.
QT_DPI_AWARE = "true/pm"
QT_DPI_AWARENESS = "permonitor"


def children(parent, namespaces, name):
    return [child for namespace in namespaces
            for child in parent.findall(f"{{{namespace}}}{name}")]


def check(root):
    """The lines found and the faults, each a list of strings."""
    found, faults = [], []
    if root.tag != f"{{{ASM_V1}}}assembly":
        return found, [f"the root is {root.tag}, not an assembly of {ASM_V1}"]

    levels = [level for trust in children(root, ASM_V2_V3, "trustInfo")
              for security in children(trust, ASM_V2_V3, "security")
              for privileges in children(security, ASM_V2_V3, "requestedPrivileges")
              for level in children(privileges, ASM_V2_V3, "requestedExecutionLevel")]
    if len(levels) != 1:
        faults.append(f"{len(levels)} requestedExecutionLevel elements, not one")
    else:
        level, ui_access = levels[0].get("level"), levels[0].get("uiAccess")
        if level != "asInvoker":
            faults.append(f"requestedExecutionLevel is {level!r}, not 'asInvoker'")
        if ui_access not in (None, "false"):
            faults.append(f"uiAccess is {ui_access!r}, not 'false'")
        if not faults:
            found.append("runs as the invoker (asInvoker), no UI access")

    ids = {os.get("Id", "").lower()
           for compatibility in children(root, (COMPATIBILITY,), "compatibility")
           for application in children(compatibility, (COMPATIBILITY,), "application")
           for os in children(application, (COMPATIBILITY,), "supportedOS")}
    missing = [name for guid, name in SUPPORTED_OS.items() if guid not in ids]
    if missing:
        faults.append("no supportedOS for " + ", ".join(missing))
    else:
        found.append("supported: " + ", ".join(SUPPORTED_OS.values()))

    settings = [element for application in children(root, ASM_V2_V3, "application")
                for element in children(application, ASM_V2_V3, "windowsSettings")]
    aware = [element.text.strip() for each in settings
             for element in children(each, (SETTINGS_2005,), "dpiAware")]
    awareness = [element.text.strip() for each in settings
                 for element in children(each, (SETTINGS_2016,), "dpiAwareness")]
    dpi_faults = []
    if any(value.lower() != QT_DPI_AWARE for value in aware):
        dpi_faults.append(f"dpiAware {aware}, where Qt 5.15 sets {QT_DPI_AWARE!r}")
    if any(value.split(",")[0].strip().lower() != QT_DPI_AWARENESS for value in awareness):
        dpi_faults.append(f"dpiAwareness {awareness}, where Qt 5.15 sets 'PerMonitor'")
    faults += dpi_faults
    if aware or awareness:
        if not dpi_faults:
            found.append("DPI awareness as Qt 5.15 sets it: " + ", ".join(aware + awareness))
    else:
        found.append("no DPI awareness: Qt 5.15 sets it at its start")
    return found, faults


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: manifest.py MANIFEST.xml")
    try:
        root = ElementTree.parse(sys.argv[1]).getroot()
    except ElementTree.ParseError as error:
        print(f"the manifest is no well-formed XML, which Windows refuses to start: {error}",
              file=sys.stderr)
        return 1
    found, faults = check(root)
    for line in found:
        print(line)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

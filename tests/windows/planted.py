#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The DLLs that wineplanted.sh plants beside a Windows program.

  planted.py names FILE...          the DLLs the files may load that are no
                                    KnownDLLs, one a line
  planted.py build FOLDER PROGRAM INSTALLER
                                    into FOLDER: for each of those names of
                                    both files a DLL that forwards every
                                    function to the system's copy and
                                    records that it ran (planted.c), the
                                    control programs and the canary
                                    (plantcontrol.c), and names.txt

What a program may load is read from the file itself: the DLLs its import
table names, and every DLL name its image holds as text (ASCII or UTF-16),
which covers the delay imports (whose header entry GNU ld leaves empty) and
the names handed to LoadLibrary. All files must be of one kind, 32- or
64-bit; the DLLs are built with MinGW-w64 of that kind.
"""

import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import pefile

HERE = Path(__file__).resolve().parent

# The KnownDLLs that Windows 7 and Windows 10 and 11 have in common
# (HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs): Windows
# maps these from the system folder whatever lies beside a program. ntdll
# is in every process before any program's DLL is looked for.
KNOWN_DLLS = {
    "advapi32", "clbcatq", "comdlg32", "difxapi", "gdi32", "imagehlp", "imm32", "kernel32",
    "msctf", "msvcrt", "normaliz", "nsi", "ole32", "oleaut32", "psapi", "rpcrt4", "sechost",
    "setupapi", "shell32", "shlwapi", "user32", "wldap32", "ws2_32", "ntdll",
}

ASCII_NAME = re.compile(rb"(?<![A-Za-z0-9_.-])[A-Za-z][A-Za-z0-9_-]{1,31}\.dll(?![A-Za-z0-9_])",
                        re.IGNORECASE)
UTF16_NAME = re.compile(rb"(?<![A-Za-z0-9_.-])(?:[A-Za-z]\x00)(?:[A-Za-z0-9_-]\x00){1,31}\.\x00[dD]\x00[lL]\x00[lL]\x00")

# Where the system's copies are read from, by machine: Wine's own PE DLLs,
# the same files a prefix's system folder has.
MACHINES = {
    pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]:
        ("i686-w64-mingw32", Path("/usr/lib/i386-linux-gnu/wine/i386-windows")),
    pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
        ("x86_64-w64-mingw32", Path("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows")),
}
RT_MANIFEST = 24


def fail(message):
    print(f"planted: {message}", file=sys.stderr)
    sys.exit(1)


def names_in(path):
    """The lowercase base names (no .dll) of the DLLs the file may load."""
    pe = pefile.PE(str(path))
    names = set()
    for directory in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        for entry in getattr(pe, directory, []):
            names.add(entry.dll.decode("ascii").lower())
    # The image alone: an installer's payload after it is no code of its own.
    end = pe.get_overlay_data_start_offset() or len(pe.__data__)
    image = pe.__data__[:end]
    names.update(m.group().decode("ascii").lower() for m in ASCII_NAME.finditer(image))
    names.update(m.group().decode("utf-16-le").lower() for m in UTF16_NAME.finditer(image))
    return {name[:-len(".dll")] for name in names if name.endswith(".dll")}, pe.FILE_HEADER.Machine


def planted_names(files):
    names = set()
    machines = set()
    for path in files:
        found, machine = names_in(path)
        names |= found
        machines.add(machine)
    if len(machines) != 1 or next(iter(machines)) not in MACHINES:
        fail(f"the files are not all 32-bit or all 64-bit Windows programs: {files}")
    return sorted(names - KNOWN_DLLS), MACHINES[machines.pop()]


def forwarding_def(name, system_copy):
    """A .def that exports what the system's copy exports, each forwarded to
    it by its full path in the system folder, under the same ordinal."""
    lines = [f"LIBRARY {name}.dll", "EXPORTS"]
    if system_copy.exists():
        pe = pefile.PE(str(system_copy), fast_load=True)
        pe.parse_data_directories(
            directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]])
        target = f"C:\\windows\\system32\\{name}"
        exports = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
        for symbol in exports.symbols if exports else []:
            if symbol.name:
                export = symbol.name.decode("ascii")
                lines.append(f'{export} = "{target}.{export}" @{symbol.ordinal}')
            else:
                lines.append(f'ordinal{symbol.ordinal} = "{target}.#{symbol.ordinal}" '
                             f"@{symbol.ordinal} NONAME")
    return "\n".join(lines) + "\n"


def manifest_of(path):
    """The application manifest in the file's resources."""
    pe = pefile.PE(str(path))
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id == RT_MANIFEST:
            for name in kind.directory.entries:
                for language in name.directory.entries:
                    data = language.data.struct
                    return pe.get_data(data.OffsetToData, data.Size)
    fail(f"{path} has no manifest")


def compile_program(compiler, source, output, *options):
    subprocess.run([compiler, "-O2", "-Wall", "-Wextra", "-Werror", "-nostdlib", "-mwindows",
                    "-o", str(output), str(source), *options, "-lkernel32"], check=True)


def build(folder, program, installer):
    names, (triple, system_folder) = planted_names([program, installer])
    compiler = f"{triple}-gcc"
    if shutil.which(compiler) is None:
        fail(f"no {compiler} (MinGW-w64) to build the planted DLLs with")
    folder.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name in names:
            system_copy = system_folder / f"{name}.dll"
            definition = Path(scratch) / f"{name}.def"
            definition.write_text(forwarding_def(name, system_copy), encoding="ascii")
            compile_program(compiler, HERE / "planted.c", folder / f"{name}.dll", "-shared",
                            str(definition))
            if not system_copy.exists():
                print(f"planted: {name}.dll: no system copy in {system_folder}; "
                      "planted without exports", file=sys.stderr)
        compile_program(compiler, HERE / "plantcontrol.c", folder / "control.exe", "-luser32")
        # The installer's control, with the installer's own manifest.
        manifest = Path(scratch) / "installer.manifest"
        manifest.write_bytes(manifest_of(installer))
        resources = Path(scratch) / "installer-control.rc"
        resources.write_text(f'1 24 "{manifest}"\n', encoding="ascii")
        resource_object = Path(scratch) / "installer-control.o"
        subprocess.run([f"{triple}-windres", str(resources), str(resource_object)], check=True)
        compile_program(compiler, HERE / "plantcontrol.c", folder / "installer-control.exe",
                        "-DCOMMON_CONTROLS", str(resource_object), "-lcomctl32", "-luser32")
    compile_program(compiler, HERE / "plantcontrol.c", folder / "canary.exe", "-DCANARY")
    (folder / "names.txt").write_text("".join(f"{name}\n" for name in names), encoding="ascii")
    return names


def main(argv):
    if len(argv) >= 3 and argv[1] == "names":
        names, _ = planted_names([Path(a) for a in argv[2:]])
        print("\n".join(names))
    elif len(argv) == 5 and argv[1] == "build":
        build(Path(argv[2]), Path(argv[3]), Path(argv[4]))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

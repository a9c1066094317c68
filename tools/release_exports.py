#!/usr/bin/python3
"""The names libApp exports in a build without tests (app/release_exports.map).

In such a build only the programs link against the library: the host program and the
widget gallery. Exporting just what they take from it keeps the rest of the library's
names out of its dynamic symbol table, which the loader otherwise reads at every start.

    tools/release_exports.py write LIBRARY PROGRAM...   writes app/release_exports.map
    tools/release_exports.py check MAP LIBRARY PROGRAM...

`check` fails, naming what is missing, when a program takes a name from the library that
the map does not export; the test build runs it on its own library and programs, so a
program that starts using another part of the library fails the tests, not the release
link. Write the map from a build with tests (it links the programs against a library that
exports everything): `tools/release_exports.py write build/test/lib/libApp.so
build/test/runner/Zelvane build/test/gallery/zelvane_gallery`.
"""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
MAP = ROOT / 'app' / 'release_exports.map'

HEADER = """\
/* Written by tools/release_exports.py: what libApp exports in a build without tests, where
   only the host program and the gallery link against it. First the names they take from
   it, then what stays one per process whoever uses it: Qt's meta-type and bindable records
   and the static variables of inline functions (with their guards). The rest is local. */
{
  global:
"""
KEPT_PATTERNS = [
    '_ZN9QtPrivate25QMetaTypeInterfaceWrapper*;',
    '_ZN9QtPrivate16QMetaTypeForType*;',
    '_ZN9QtPrivate28QBindableInterfaceForProperty*;',
    '_ZZ*;',
    '_ZGVZ*;',
]
FOOTER = """\
  local:
    *;
};
"""


def dynamic_names(path, defined):
    flag = '--defined-only' if defined else '--undefined-only'
    out = subprocess.run(['nm', '-D', flag, str(path)], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split()
        if fields:
            names.add(fields[-1].split('@')[0])
    return names


def names_taken(library, programs):
    offered = dynamic_names(library, defined=True)
    taken = set()
    for program in programs:
        taken |= dynamic_names(program, defined=False) & offered
    return taken


def exported_in(map_path):
    names = set()
    in_global = False
    for line in map_path.read_text().splitlines():
        line = line.strip()
        if line == 'global:':
            in_global = True
        elif line == 'local:':
            in_global = False
        elif in_global and line.endswith(';') and '*' not in line:
            names.add(line[:-1])
    return names


def covered(name, exported):
    if name in exported:
        return True
    prefixes = [pattern[:-2] for pattern in KEPT_PATTERNS]
    return any(name.startswith(prefix) for prefix in prefixes)


def main(argv):
    if len(argv) >= 3 and argv[0] == 'write':
        taken = names_taken(argv[1], argv[2:])
        lines = [f'    {name};' for name in sorted(taken) if not covered(name, set())]
        MAP.write_text(HEADER + '\n'.join(lines + ['    ' + p for p in KEPT_PATTERNS]) + '\n' + FOOTER)
        print(f'{MAP}: {len(lines)} names')
        return 0
    if len(argv) >= 4 and argv[0] == 'check':
        exported = exported_in(pathlib.Path(argv[1]))
        missing = sorted(name for name in names_taken(argv[2], argv[3:]) if not covered(name, exported))
        if not missing:
            return 0
        demangled = subprocess.run(['c++filt'], input='\n'.join(missing), capture_output=True, text=True).stdout
        print('The programs take names from libApp that a build without tests would not export:')
        print(demangled.rstrip())
        print('Write the list again: tools/release_exports.py write <build>/lib/libApp.so '
              '<build>/runner/Zelvane <build>/gallery/zelvane_gallery')
        return 1
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

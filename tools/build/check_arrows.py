#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a folder its own folder may not include.

    check_arrows.py SRC_FOLDER 'core:' 'replay:core' 'physics:objects,core' ...

Each argument after the source folder names a folder and, after the colon, the folders its files
may include. Includes are followed whatever path they are written with ("boss/X.hpp",
"../boss/X.hpp", <boss/X.hpp>); an include that names no folder of src/ is not an arrow. A file
in a folder that no argument names fails too: a new folder gets its line before its first file.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = os.path.abspath(sys.argv[1])
    allowed = {}
    for arrow in sys.argv[2:]:
        area, _, uses = arrow.partition(':')
        allowed[area] = {used for used in uses.split(',') if used}
    folders = {name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name))}
    wrong = []
    for folder in sorted(folders):
        if folder not in allowed:
            wrong.append(f'src/{folder}/ is no folder the arrows name')
            continue
        for directory, _, files in os.walk(os.path.join(src, folder)):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.hpp')):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding='utf-8') as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = reach(src, directory, match.group(1), folders)
                        if target and target != folder and target not in allowed[folder]:
                            shown = os.path.relpath(path, os.path.dirname(src))
                            wrong.append(f'{shown}:{number}: {folder} may not include {target} ({match.group(1)})')
    if wrong:
        print('Include arrows that the table in CMakeLists.txt does not allow:', file=sys.stderr)
        for line in wrong:
            print('  ' + line, file=sys.stderr)
        return 1
    return 0


def reach(src, directory, written, folders):
    """The folder of src/ an include lands in, or None."""
    if '/' not in written:
        return None
    first = written.split('/')[0]
    if first in folders:
        return first
    landed = os.path.normpath(os.path.join(directory, written))
    inside = os.path.relpath(landed, src)
    if inside.startswith('..'):
        return None
    top = inside.split(os.sep)[0]
    return top if top in folders else None


if __name__ == '__main__':
    sys.exit(main())

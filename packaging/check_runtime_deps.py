# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the Debian package names everything the installed program uses at run time:
check_runtime_deps.py PACKAGE.deb PROGRAM. It starts PROGRAM in a private X server, reads the
files the running process has mapped (libraries, Qt plugins, fonts) and asks dpkg which package
owns each. Every owner must be brought by the package's Depends and Recommends (apt installs
both by default), followed through the installed packages' own Depends as apt would on a machine
that has never built this project."""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.dont_write_bytecode = True

from xsession import Failure, Session, wait_until  # noqa: E402

FONT = re.compile(r"\.(ttf|otf|pfb|pcf(\.gz)?)$")


def query(*arguments):
    return subprocess.run(["dpkg-query", *arguments], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True).stdout


def relations(text):
    """Alternatives of each relation of a Depends field, names only: [["a", "b"], ["c"]]."""
    groups = []
    for relation in filter(None, (part.strip() for part in text.split(","))):
        groups.append([re.sub(r"[\s(:].*", "", alternative.strip()) for alternative in relation.split("|")])
    return groups


def installed_packages():
    """name -> (Depends + Pre-Depends, Provides, Essential) of every installed package."""
    packages = {}
    text = query("-W", "-f", "${Package}\t${db:Status-Abbrev}\t${Depends}, ${Pre-Depends}\t${Provides}\t${Essential}\n")
    for line in text.splitlines():
        name, status, depends, provides, essential = line.split("\t")
        if status.startswith("ii"):
            packages[name] = (relations(depends), [p[0] for p in relations(provides)], essential == "yes")
    return packages


def closure(depends, packages):
    """The installed packages that apt brings for these relations: the first installed
    alternative of each, a virtual name standing for its installed providers."""
    providers = {}
    for name, (_, provides, _) in packages.items():
        for virtual in provides:
            providers.setdefault(virtual, []).append(name)
    brought = {name for name, (_, _, essential) in packages.items() if essential}
    pending = list(depends)
    while pending:
        alternatives = pending.pop()
        for alternative in alternatives:
            names = [alternative] if alternative in packages else providers.get(alternative, [])
            if names:
                for name in names:
                    if name not in brought:
                        brought.add(name)
                        pending.extend(packages[name][0])
                break
    return brought


def mapped_files(pid):
    files = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split(None, 5)
            if len(fields) == 6 and fields[5].startswith("/") and not fields[5].endswith("(deleted)\n"):
                files.add(fields[5].strip())
    return files


def owners(files):
    """file -> owning package; dpkg records the paths a package ships, which on a merged /usr
    may be the /lib form of a /usr/lib file."""
    owned = {}
    for path in files:
        candidates = {path, os.path.realpath(path)}
        candidates |= {c[len("/usr"):] for c in list(candidates) if c.startswith("/usr/")}
        for candidate in sorted(candidates):
            text = query("-S", candidate).strip()
            match = re.match(r"([^:,\s]+)(?::[^:\s]+)?(?:, [^:]+)?: ", text)
            if match:
                owned[path] = match.group(1)
                break
    return owned


def main(deb, program):
    fields = subprocess.run(["dpkg-deb", "-f", deb, "Package", "Depends", "Recommends"],
                            stdout=subprocess.PIPE, text=True, check=True).stdout
    name = re.search(r"^Package: (.*)$", fields, re.M).group(1).strip()
    wanted = []
    for field in ("Depends", "Recommends"):
        value = re.search(rf"^{field}: (.*)$", fields, re.M)
        wanted += relations(value.group(1)) if value else []
    packages = installed_packages()
    brought = closure(wanted, packages) | {name}

    with Session(window_manager=False) as session:
        running = session.start_program(os.path.abspath(program), ROOT)
        running.find_window()

        def fonts_open():
            # Fonts are opened by the first paint of the window's texts.
            files = mapped_files(running.pid)
            return files if any(FONT.search(path) for path in files) else None

        files = wait_until(fonts_open, 30.0, "the program to open its fonts")
        files |= mapped_files(running.pid)
    if not any("/platforms/" in path for path in files):
        raise Failure("the program has no Qt platform plugin mapped; is it running on X11?")

    owned = owners(files)
    missing = sorted({(package, path) for path, package in owned.items() if package not in brought})
    for path, package in sorted(owned.items()):
        if FONT.search(path) or "/plugins/" in path:
            print(f"runtime-deps: {path} from {package}")
    if missing:
        for package, path in missing:
            print(f"runtime-deps: {path} comes from {package}, which the Depends and Recommends of {name} do not bring")
        return 1
    print(f"runtime-deps: all {len(owned)} packaged files the program maps are brought by its Depends and Recommends")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: check_runtime_deps.py PACKAGE.deb PROGRAM", file=sys.stderr)
        sys.exit(2)
    try:
        sys.exit(main(*sys.argv[1:]))
    except Failure as error:
        print(f"runtime-deps: FAILED: {error}")
        sys.exit(1)

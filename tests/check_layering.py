#!/usr/bin/env python3
"""The layering check: every include of every C++ file of the tree, and every
link of every target, against the build's own description of its layers.

The build writes that description when it is configured (build/layering.txt,
cmake/layering.cmake): the layers are the folders the top-level
CMakeLists.txt adds, bottom-up in that order; each target has its folder, its
files, its links and whether it must do without Qt (CORVANE_QT_FREE). Nothing
of the order is written here. The rules:

Links
  - A target links only targets of its own layer and of the layers before it.
  - A target without Qt reaches no Qt target through its links.

Files: a file belongs to the targets that list it; a file no target lists
belongs to the targets of its folder (or of the nearest folder above that has
targets), and where some of those are without Qt, to those alone: a header
a window target does not list is the core's. A C++ file in no target's
folder, the root included, is an error.

Includes, read as the compiler reads them (comments removed, lines joined at
a backslash):
  - a project header by its path from the root in quotes, never in angle
    brackets, never with "..", never a bare file name;
  - only headers of the file's own targets or of targets they link
    (transitively); a header-only interface target's headers wherever what it
    links is linked;
  - a header of tests/X/ only from tests/ and only where X is linked;
  - Qt (in any spelling: <QString>, <qstring.h>, <QtCore/...>, <qt6/...>)
    only where a target links Qt and none of the file's targets is without
    Qt; nor may a file without Qt forward-declare a Qt class or use a Qt
    macro;
  - any other header in angle brackets: the standard library's, the
    system's, or a third-party header whose library the file's targets link.

Usage: check_layering.py --root ROOT --layers BUILD/layering.txt
           [--plant PATH=FILE ...] [--only]
--plant checks the contents of FILE as if it were the file PATH of the tree;
--only checks the planted files alone (and the links), not the whole tree.
"""

import argparse
import fnmatch
import os
import re
import sys
from dataclasses import dataclass, field

# Every suffix a C++ source or header of this tree may have.
CXX_SUFFIXES = {
    ".h", ".hh", ".hpp", ".hxx", ".h++", ".inc", ".inl", ".ipp", ".tpp", ".tcc",
    ".c", ".cc", ".cpp", ".cxx", ".c++", ".cppm", ".ixx",
}

STD_HEADERS = set("""
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
    cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp
    csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception
    execution expected filesystem format forward_list fstream functional future initializer_list iomanip
    ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource mutex new
    numbers numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
    shared_mutex source_location span sstream stack stdexcept stop_token streambuf string string_view
    syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
    utility valarray variant vector version
""".split())
SYSTEM_HEADER = re.compile(r"^(sys/[a-z_]+\.h|unistd\.h|fcntl\.h|dlfcn\.h|signal\.h|errno\.h|poll\.h)$")
QT_HEADER = re.compile(r"^(Q|Qt|qt6/|q[a-z0-9_]*\.h$)")
QT_TARGET = re.compile(r"^Qt6?::")

# Third-party headers and the imported targets that provide them.
THIRD_PARTY = [
    ("sqlite3.h", ["SQLite::SQLite3"]),
    ("zip.h", ["PkgConfig::LIBZIP"]),
    ("zipconf.h", ["PkgConfig::LIBZIP"]),
    ("pugixml.hpp", ["pugixml::pugixml", "pugixml::shared", "pugixml::static", "pugixml"]),
    ("pugiconfig.hpp", ["pugixml::pugixml", "pugixml::shared", "pugixml::static", "pugixml"]),
    ("nlohmann/*", ["nlohmann_json::nlohmann_json"]),
    ("gsl/*", ["GSL::gsl"]),
    ("CLI/*", ["CLI11::CLI11"]),
    ("pybind11/*", ["pybind11::*"]),
    ("Python.h", ["pybind11::*", "Python::*"]),
    ("benchmark/*", ["benchmark::benchmark", "benchmark::benchmark_main"]),
    ("gtest/*", ["GTest::gtest", "GTest::GTest", "GTest::gtest_main", "GTest::Main"]),
    ("gmock/*", ["GTest::gmock", "GTest::gmock_main"]),
]

# In a file without Qt: a forward declaration of a Qt class, or a Qt macro.
QT_DECLARATION = re.compile(r"\b(?:class|struct)\s+(Q[A-Z]\w*)\s*;|\b(QT_[A-Z_]+|Q_[A-Z_]+)\b")
INCLUDE = re.compile(r"^\s*#\s*include\b\s*(.*)$")


@dataclass
class Target:
    name: str
    kind: str
    folder: str
    qt_free: bool
    sources: set = field(default_factory=set)


@dataclass
class Build:
    layers: list = field(default_factory=list)
    targets: dict = field(default_factory=dict)
    links: dict = field(default_factory=dict)  # name -> [linked names], imported targets too
    owners_of: dict = field(default_factory=dict)  # path -> [target names]
    folders: dict = field(default_factory=dict)  # folder -> [target names]

    def add_link(self, name, linked):
        self.links.setdefault(name, []).append(linked)

    def finish(self):
        self.owners_of = {}
        self.folders = {}
        for target in self.targets.values():
            self.folders.setdefault(target.folder, []).append(target.name)
            for path in target.sources:
                self.owners_of.setdefault(path, []).append(target.name)
        self._reach = {}

    def reach(self, name):
        """Every target NAME links, directly or through others, NAME included."""
        if name not in self._reach:
            seen = {name}
            todo = [name]
            while todo:
                for linked in self.links.get(todo.pop(), []):
                    if linked not in seen:
                        seen.add(linked)
                        todo.append(linked)
            self._reach[name] = seen
        return self._reach[name]

    def rank(self, folder):
        """The position of FOLDER's layer, bottom-up; -1 for the root."""
        top = folder.split("/", 1)[0]
        if folder == "":
            return -1
        return self.layers.index(top) if top in self.layers else None

    def owners(self, path):
        """The targets PATH belongs to, or [] if it is in no target's folder."""
        if path in self.owners_of:
            return self.owners_of[path]
        folder = os.path.dirname(path)
        while folder and folder not in self.folders:
            folder = os.path.dirname(folder)
        if not folder:
            return []
        names = self.folders[folder]
        # Targets of generated files alone (Qt's resources) own no source.
        names = [name for name in names if self.targets[name].sources] or names
        qt_free = [name for name in names if self.targets[name].qt_free]
        return qt_free or names


def read_layers(path):
    build = Build()
    with open(path, encoding="utf-8") as text:
        for line in text:
            parts = line.rstrip("\n").split("\t")
            if parts[0] == "layer":
                build.layers.append(parts[1])
            elif parts[0] == "target":
                build.targets[parts[1]] = Target(parts[1], parts[2], parts[3], parts[4] == "1")
            elif parts[0] == "source":
                build.targets[parts[1]].sources.add(parts[2])
            elif parts[0] == "link":
                build.add_link(parts[1], parts[2])
    build.finish()
    return build


def logical_lines(text):
    """The lines of TEXT as the preprocessor sees its directives: physical
    lines joined at a backslash before the newline, comments replaced by a
    space. Yields (first physical line number, text)."""
    physical = text.split("\n")
    joined = []  # (line number, text)
    number = 0
    while number < len(physical):
        start = number
        line = physical[number]
        while line.endswith("\\") and number + 1 < len(physical):
            number += 1
            line = line[:-1] + physical[number]
        joined.append((start + 1, line))
        number += 1

    in_block = False
    for line_number, line in joined:
        out = []
        i = 0
        quote = None
        while i < len(line):
            c = line[i]
            if in_block:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                    continue
                in_block = False
                out.append(" ")
                i = end + 2
                continue
            if quote:
                out.append(c)
                if c == "\\" and i + 1 < len(line):
                    out.append(line[i + 1])
                    i += 2
                    continue
                if c == quote:
                    quote = None
                i += 1
                continue
            if line.startswith("//", i):
                break
            if line.startswith("/*", i):
                in_block = True
                i += 2
                continue
            if c in "\"'":
                # A digit separator (1'000) is no character literal.
                if c == "'" and i > 0 and line[i - 1].isalnum():
                    out.append(c)
                    i += 1
                    continue
                quote = c
            out.append(c)
            i += 1
        yield line_number, "".join(out)


def without_strings(line):
    return re.sub(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'', '""', line)


def is_cxx(path):
    return os.path.splitext(path)[1] in CXX_SUFFIXES


def tree_files(root):
    """Every C++ file of the tree, build folders and hidden folders left out."""
    for folder, subfolders, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel == ".":
            rel = ""
            subfolders[:] = [s for s in subfolders if not s.startswith("build")]
        subfolders[:] = [s for s in subfolders if not s.startswith(".")]
        for name in files:
            if is_cxx(name):
                yield os.path.join(rel, name) if rel else name


class Checker:
    def __init__(self, root, build):
        self.root = root
        self.build = build
        self.problems = []
        top_folders = {t.folder.split("/", 1)[0] for t in build.targets.values() if t.folder}
        self.project_folders = top_folders | set(build.layers)

    def fail(self, where, message):
        self.problems.append(f"{where}: {message}")

    # -- links -----------------------------------------------------------
    def check_links(self):
        build = self.build
        for target in build.targets.values():
            rank = build.rank(target.folder)
            for linked in build.links.get(target.name, []):
                other = build.targets.get(linked)
                if other is None:
                    continue
                other_rank = build.rank(other.folder)
                if rank is not None and other_rank is not None and other_rank > rank:
                    self.fail(f"target {target.name} ({target.folder}/)",
                              f"links {linked} of {other.folder}/, a layer above it")
            if target.qt_free:
                for reached in sorted(build.reach(target.name)):
                    if QT_TARGET.match(reached):
                        self.fail(f"target {target.name} ({target.folder}/)",
                                  f"is without Qt but links {reached}")
                        break
                    other = build.targets.get(reached)
                    if other is not None and other is not target and not other.qt_free and \
                            other.kind != "INTERFACE_LIBRARY":
                        self.fail(f"target {target.name} ({target.folder}/)",
                                  f"is without Qt but links {reached}, which may use Qt")
                        break

    # -- includes --------------------------------------------------------
    def reaches(self, owners, wanted):
        """Whether one of OWNERS links a target matching one of the patterns WANTED."""
        for owner in owners:
            for reached in self.build.reach(owner):
                if any(fnmatch.fnmatchcase(reached, pattern) for pattern in wanted):
                    return True
        return False

    def reaches_qt(self, owners):
        return any(QT_TARGET.match(reached) for owner in owners for reached in self.build.reach(owner))

    def may_include(self, owners, header_owners):
        build = self.build
        for owner in owners:
            reach = build.reach(owner)
            for target in header_owners:
                if target in reach:
                    return True
                # A header-only target: where what it links is linked.
                info = build.targets[target]
                if info.kind == "INTERFACE_LIBRARY" and \
                        all(linked in reach for linked in build.links.get(target, [])):
                    return True
        return False

    def check_file(self, path, text):
        build = self.build
        if "/" not in path:
            self.fail(path, "a C++ file at the root of the tree, in no layer")
            return
        owners = build.owners(path)
        if not owners:
            self.fail(path, "a C++ file in a folder that is no layer of the build "
                      "(add the folder to CMakeLists.txt and its files to a target)")
            return
        qt_free = any(build.targets[o].qt_free for o in owners)
        in_tests = path.startswith("tests/")
        for number, line in logical_lines(text):
            where = f"{path}:{number}"
            if qt_free:
                found = QT_DECLARATION.search(without_strings(line))
                if found:
                    self.fail(where, f"Qt in a file without Qt ({found.group(0).strip()}): {line.strip()}")
            match = INCLUDE.match(line)
            if not match:
                continue
            spelled = match.group(1).strip()
            shown = line.strip()
            quoted = re.match(r'^"([^"]*)"', spelled)
            angled = re.match(r"^<([^>]*)>", spelled)
            if quoted:
                self.check_project_include(where, shown, quoted.group(1), owners, in_tests)
            elif angled:
                self.check_angle_include(where, shown, angled.group(1), owners, qt_free)
            else:
                self.fail(where, f'an include that is neither "..." nor <...>: {shown}')

    def check_project_include(self, where, shown, header, owners, in_tests):
        build = self.build
        if ".." in header.split("/"):
            self.fail(where, f'an include path with "..": {shown}')
            return
        if "/" not in header:
            self.fail(where, f"project headers are included by their path from the root: {shown}")
            return
        top = header.split("/", 1)[0]
        if top not in self.project_folders:
            self.fail(where, f"no layer {top}/: {shown}")
            return
        header_owners = build.owners(header)
        if not header_owners:
            self.fail(where, f"{os.path.dirname(header)}/ is in no target: {shown}")
            return
        if top == "tests" and not header.startswith("tests/support/"):
            # A test folder's helpers: from the tests of what links that layer.
            mirrored = header.split("/")[1]
            if not in_tests:
                self.fail(where, f"only tests include the test helpers of tests/{mirrored}/: {shown}")
                return
            if self.may_include(owners, header_owners):
                return
            if any(build.targets[t].folder.split("/", 1)[0] == mirrored
                   for owner in owners for t in build.reach(owner) if t in build.targets):
                return
            self.fail(where, f"tests/{mirrored}/ is not below {self.describe(owners)}: {shown}")
            return
        if not self.may_include(owners, header_owners):
            self.fail(where, f"{self.describe(owners)} must not include {self.describe(header_owners)}: {shown}")

    def check_angle_include(self, where, shown, header, owners, qt_free):
        top = header.split("/", 1)[0]
        if ".." in header.split("/"):
            self.fail(where, f'an include path with "..": {shown}')
        elif "/" in header and (top in self.project_folders or top == "tests"):
            self.fail(where, f"a project header in angle brackets (use quotes): {shown}")
        elif QT_HEADER.match(header):
            if qt_free:
                self.fail(where, f"{self.describe(owners)} must not use Qt: {shown}")
            elif not self.reaches_qt(owners):
                self.fail(where, f"{self.describe(owners)} does not link Qt: {shown}")
        elif header in STD_HEADERS or SYSTEM_HEADER.match(header):
            pass
        else:
            for pattern, libraries in THIRD_PARTY:
                if fnmatch.fnmatchcase(header, pattern):
                    if not self.reaches(owners, libraries):
                        self.fail(where, f"{self.describe(owners)} does not link the library of: {shown}")
                    break
            else:
                self.fail(where, f"neither a standard, a system nor a known third-party header: {shown}")

    def describe(self, names):
        build = self.build
        shown = [f"{n} ({build.targets[n].folder}/{', without Qt' if build.targets[n].qt_free else ''})"
                 for n in sorted(names)]
        return " or ".join(shown)


def check(root, build, planted=None, only=False):
    """The problems found; PLANTED maps paths of the tree to contents that
    replace or add to its files; ONLY checks the planted files alone."""
    planted = planted or {}
    checker = Checker(root, build)
    checker.check_links()
    paths = set(planted)
    if not only:
        paths |= set(tree_files(root))
    for path in sorted(paths):
        if not is_cxx(path):
            continue
        if path in planted:
            text = planted[path]
        else:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                text = source.read()
        checker.check_file(path, text)
    return checker.problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--layers", required=True, help="layering.txt of a configured build")
    parser.add_argument("--plant", action="append", default=[], metavar="PATH=FILE")
    parser.add_argument("--only", action="store_true")
    args = parser.parse_args()
    planted = {}
    for item in args.plant:
        path, _, source = item.partition("=")
        with open(source, encoding="utf-8") as text:
            planted[path] = text.read()
    problems = check(args.root, read_layers(args.layers), planted, args.only)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("layering: every link and every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The help texts the guide's command-line page quotes, from the program.

    guide_help.py CORVANE_CALC docs/guide/command-line.md           checks the page
    guide_help.py CORVANE_CALC docs/guide/command-line.md --write   rewrites its help blocks

A help block of the page is a ```text block right after a marker line:

    <!-- help: corvane-calc --help -->          the start of the program's help,
                                                up to the first command's
    <!-- help: corvane-calc COMMAND --help -->  the command's help
    <!-- help: corvane-calc --help, end -->     the end of the program's help,
                                                after the last command's

It also checks that `corvane-calc --help` is those parts in that order, each
command's help after a blank line, so that the page, the program's help and
the manual page made from it tell one story. The check fails (status 1) with
a diff of each block that differs.
"""

import difflib
import re
import subprocess
import sys

MARKER = re.compile(r"^<!-- help: corvane-calc (.*?) -->\n```text\n(.*?)```\n", re.M | re.S)


def run(program, *args):
    done = subprocess.run([program, *args], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"{program} {' '.join(args)} ended with status {done.returncode}: {done.stderr}")
    return done.stdout


def expected_blocks(program, page):
    """The text each marker of the page should quote, by its marker."""
    whole = run(program, "--help")
    commands = [m.group(1).split()[0] for m in MARKER.finditer(page) if not m.group(1).startswith("--help")]
    helps = {name: run(program, name, "--help") for name in commands}
    blocks = {f"{name} --help": text for name, text in helps.items()}
    if not commands:
        return blocks
    at = {}
    for name in commands:
        at[name] = whole.find("\n" + helps[name])
        if at[name] < 0:
            sys.exit(f"`corvane-calc --help` does not hold the help of {name}")
    commands.sort(key=at.get)
    start = whole[: at[commands[0]] + 1]
    rest = whole[at[commands[0]] :]
    for name in commands:
        part = "\n" + helps[name]
        if not rest.startswith(part):
            sys.exit(f"`corvane-calc --help` holds more than the commands' helps before that of {name}")
        rest = rest[len(part) :]
    blocks["--help"] = start.rstrip("\n") + "\n"
    blocks["--help, end"] = rest.lstrip("\n")
    return blocks


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] != "--write"):
        sys.exit(__doc__)
    program, path = argv[1], argv[2]
    with open(path, encoding="utf-8") as f:
        page = f.read()
    blocks = expected_blocks(program, page)

    differ = []

    def replace(match):
        key, quoted = match.group(1), match.group(2)
        want = blocks.get(key)
        if want is None:
            sys.exit(f"{path}: no help text for the marker 'corvane-calc {key}'")
        if quoted != want:
            differ.append(
                "".join(
                    difflib.unified_diff(
                        quoted.splitlines(True), want.splitlines(True), f"{path}: corvane-calc {key}", "program"
                    )
                )
            )
        return f"<!-- help: corvane-calc {key} -->\n```text\n{want}```\n"

    written = MARKER.sub(replace, page)
    missing = {"--help", "--help, end"} - {m.group(1) for m in MARKER.finditer(page)}
    if missing:
        sys.exit(f"{path}: no block marked for {', '.join(sorted(missing))}")
    if len(argv) == 4:
        if written != page:
            with open(path, "w", encoding="utf-8") as f:
                f.write(written)
        return 0
    if differ:
        sys.stdout.write("".join(differ))
        print(f"{path} quotes help the program no longer prints; rewrite it with\n"
              f"  scripts/guide_help.py {program} {path} --write")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

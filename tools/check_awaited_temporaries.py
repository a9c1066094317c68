#!/usr/bin/env python3
"""Finds braced temporaries and capturing lambdas inside co_await expressions.

g++ 12 destroys the members of an aggregate built inside a co_await expression twice
(`co_await f(Model{x})`, `co_await f({x})`, `co_await Awaiter{x}`), and the captures of a
lambda written there too (docs/decisions.md, Coroutines with g++ 12). For an implicitly
shared Qt value the second destruction only drops a reference that another holder still
counts on; the sanitizers do not see it, since the count lives in Qt's own code, and the
heap breaks later, elsewhere. So such an argument is built in a named local first and
moved into the call. A lambda that captures nothing, or only `this`, owns nothing and may
stay where it is.

A text check: it cannot see a default argument of an aggregate type that an awaited call
leaves out, nor tell an aggregate from a class with a constructor; it refuses every brace.

Exit status 0 when nothing is found, 1 otherwise (one line per place), 2 on a usage error.

    tools/check_awaited_temporaries.py [--root app/src] [more roots...]
"""

import argparse
import os
import re
import sys

LAMBDA_BODY = re.compile(r"\[([^\[\]]*)\]\s*(?:\([^()]*\))?\s*(?:mutable\s*)?(?:->\s*[^{;]*?)?\{$")
OWNS_NOTHING = {"", "this"}


def blanked(text):
    """The text with comments and string and character literals turned into spaces, so that
    offsets and line numbers stay as they were."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
    return pattern.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def closing(text, start):
    """The offset of the bracket that closes the one at start."""
    depth = 0
    for index in range(start, len(text)):
        if text[index] in "([{":
            depth += 1
        elif text[index] in ")]}":
            depth -= 1
            if depth == 0:
                return index
    return len(text)


def awaited_end(text, start):
    """Where the operand of the co_await that ends at start stops: a ; or , or a closing
    bracket at its own depth."""
    index = start
    while index < len(text):
        char = text[index]
        if char in "([{":
            index = closing(text, index) + 1
            continue
        if char in ");,]}":
            return index
        index += 1
    return index


def faults_in(text):
    """(offset, what) for each brace in an awaited expression of the text."""
    text = blanked(text)
    found = []
    for match in re.finditer(r"(?<!operator )(?<!operator)\bco_await\b", text):
        index, end = match.end(), awaited_end(text, match.end())
        while index < end:
            if text[index] != "{":
                index += 1
                continue
            lambda_head = LAMBDA_BODY.search(text, 0, index + 1)
            if lambda_head and lambda_head.end() == index + 1:
                if lambda_head.group(1).strip() not in OWNS_NOTHING:
                    found.append((index, "a lambda that captures values"))
                index = closing(text, index) + 1
                continue
            found.append((index, "a braced temporary"))
            index = closing(text, index) + 1
    # A nested co_await sees the braces of the one it is in again.
    return sorted(set(found))


def check(roots):
    lines = []
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    text = source.read()
                for offset, what in faults_in(text):
                    line = text.count("\n", 0, offset) + 1
                    lines.append(f"{path}:{line}: {what} inside a co_await expression; build it in a named local")
    return sorted(lines)


def main():
    default_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "app", "src")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", action="append", help="a source folder (default: app/src); may repeat")
    arguments = parser.parse_args()
    roots = [os.path.normpath(root) for root in (arguments.root or [default_root])]
    for root in roots:
        if not os.path.isdir(root):
            parser.error(f"{root} is not a folder")
    faults = check(roots)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} temporaries g++ 12 would destroy twice (docs/decisions.md, Coroutines with g++ 12)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

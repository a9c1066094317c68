#!/usr/bin/env python3
"""Plants wrong includes in a copy of app/src and sees the include check fail on each,
naming the file, the line and the edge; a copy without one passes.

    include_check_test.py <check_include_directions.py> <app/src>
"""

import glob
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = None
SOURCE = None

# (folder of the planted file, folder of the included header, what the message must say)
PLANTED = [
    ("common/models", "common/data", "points up the layers"),
    ("platform/host", "app", "points up the layers"),
    ("common/widgets", "common/pop_ups", "points up the layers"),
    ("common/widgets", "analytics", "sends no analytics event"),
    ("wizard", "login", "one feature reaches into another"),
    ("no_such_layer", "platform", "in no layer"),
]


def load_check():
    spec = importlib.util.spec_from_file_location("check_include_directions", CHECK)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def some_header(root, folder):
    headers = sorted(glob.glob(os.path.join(root, folder, "**", "*.h"), recursive=True))
    if not headers:
        raise AssertionError(f"no header under {folder} to include")
    return os.path.relpath(headers[0], root).replace(os.sep, "/")


class IncludeCheckTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.temp.name, "src")
        shutil.copytree(SOURCE, self.root, ignore=shutil.ignore_patterns("*.o", "*.moc"))

    def tearDown(self):
        self.temp.cleanup()

    def run_check(self):
        return subprocess.run([sys.executable, CHECK, "--root", self.root], capture_output=True, text=True)

    def plant(self, folder, included):
        path = os.path.join(self.root, folder, "planted.cpp")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as stream:
            stream.write(f'// A file of {folder}.\n\n#include "{included}"\n')
        return f"{folder}/planted.cpp:3"

    def test_copy_without_a_wrong_include_passes(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_planted_include_fails(self):
        for folder, target_folder, reason in PLANTED:
            with self.subTest(source=folder, target=target_folder):
                target = some_header(self.root, target_folder)
                where = self.plant(folder, target)
                result = self.run_check()
                os.remove(os.path.join(self.root, folder, "planted.cpp"))
                self.assertEqual(result.returncode, 1, result.stdout)
                lines = [line for line in result.stdout.splitlines() if "planted.cpp" in line]
                self.assertEqual(len(lines), 1, result.stdout)
                self.assertIn(reason, lines[0])
                if reason != "in no layer":
                    self.assertIn(where, lines[0])
                    self.assertIn(target, lines[0])

    def test_listed_feature_pair_passes_and_a_lost_one_is_reported(self):
        self.plant("registration", some_header(self.root, "login"))
        self.assertEqual(self.run_check().returncode, 0)
        # With every include of one listed pair gone, the list is stale.
        source, target = next(pair for pair in load_check().KNOWN_EXCEPTIONS if pair[0].endswith("/"))
        for path in glob.glob(os.path.join(self.root, source, "**", "*.*"), recursive=True):
            with open(path, encoding="utf-8") as stream:
                text = stream.read()
            with open(path, "w", encoding="utf-8") as stream:
                stream.write("\n".join(line for line in text.splitlines() if f'#include "{target}' not in line))
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"{source} -> {target} is no longer used", result.stdout)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    CHECK, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)

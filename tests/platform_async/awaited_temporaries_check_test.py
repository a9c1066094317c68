#!/usr/bin/env python3
"""Feeds the awaited-temporaries check the forms g++ 12 gets wrong and the ones it gets
right, and sees it refuse exactly the first.

    awaited_temporaries_check_test.py <check_awaited_temporaries.py>
"""

import importlib.util
import sys
import unittest

CHECK = None

REFUSED = [
    "const auto result = co_await repository.updateRow(std::move(id), number, UpdateRegistryRowModel{std::move(body)});",
    "co_await f({a, b});",
    "co_await f(ProviderRequest{.url = url});",
    "const bool ready = co_await Settled{race.get()};",
    "co_await run([s] { return g(s); });",
    "co_await run([this, copy = value]() -> QCoro::Task<> { co_return; });",
    "co_await send(\n        first,\n        Model{x});",
    "auto reply = co_await (co_await open(Options{}));",
]

ACCEPTED = [
    "UpdateRegistryRowModel model{std::move(body)};\nco_await repository.updateRow(id, number, std::move(model));",
    "co_await running->run([]() -> QCoro::Task<> { co_return; });",
    "co_await load->run([this] { return reload(); });",
    "co_await std::move(task);",
    "if (co_await ready(x)) { co_return; }",
    "for (int i : list) { co_await step(i); }",
    "auto operator co_await() const { return Awaiter{_state}; }",
    "// co_await f(Model{x}) would build the model in the awaited call\nco_await f(std::move(m));",
    'co_await say(QStringLiteral("{not a brace}"), \'{\');',
]


class AwaitedTemporariesCheck(unittest.TestCase):
    def test_refuses_the_forms_destroyed_twice(self):
        for text in REFUSED:
            with self.subTest(text=text):
                self.assertEqual(len(CHECK.faults_in(text)), 1)

    def test_accepts_named_locals_and_lambdas_that_own_nothing(self):
        for text in ACCEPTED:
            with self.subTest(text=text):
                self.assertEqual(CHECK.faults_in(text), [])

    def test_names_the_line(self):
        text = "void f()\n{\n    co_await g(\n        Model{x});\n}\n"
        [(offset, what)] = CHECK.faults_in(text)
        self.assertEqual(text.count("\n", 0, offset) + 1, 4)
        self.assertEqual(what, "a braced temporary")


if __name__ == "__main__":
    spec = importlib.util.spec_from_file_location("check_awaited_temporaries", sys.argv.pop(1))
    CHECK = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(CHECK)
    unittest.main()

#pragma once

#include <QStandardPaths>
#include <QTest>

namespace zelvane_tests {

using TestRunner = int (*)(int argc, char **argv);

// Adds a test class to those the executable's main can run (tests/support/runner); the
// answer only gives the registration a static to live in.
bool registerTestClass(const char *name, TestRunner runner);

} // namespace zelvane_tests

// Registers the test class with the test executable's main. The test classes of one folder
// share an executable; CTest runs each class in a process of its own (`tests_<folder> <Class>`,
// see tests/CMakeLists.txt), with test-mode standard paths so no test touches the user's own
// files.
#define ZELVANE_TEST_MAIN(TestClass)                                                                \
    namespace {                                                                                     \
    int zelvaneRun##TestClass(int argc, char **argv)                                                \
    {                                                                                               \
        TestClass tc;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                  \
        return QTest::qExec(&tc, argc, argv);                                                       \
    }                                                                                               \
    [[maybe_unused]] const bool zelvaneRegistered##TestClass =                                      \
        zelvane_tests::registerTestClass(#TestClass, zelvaneRun##TestClass);                        \
    }

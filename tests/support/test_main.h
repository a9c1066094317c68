#pragma once

#include <QStandardPaths>
#include <QTest>

namespace zelvane_tests {

using TestRunner = int (*)(int argc, char **argv);

// Adds a test class to those the executable's main can run (tests/support/runner); the
// answer only gives the registration a static to live in.
bool registerTestClass(const char *name, TestRunner runner);

// How long a test waits for something it expects. A wait ends as soon as its condition holds,
// so the limit costs a passing test nothing; it only has to outlast a sanitised build on a CI
// machine that runs twice as many tests as it has cores, where one page load can take seconds.
// A test that checks something does NOT happen waits its own short time instead.
inline constexpr int patientWaitMs = 30000;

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

// QtTest's own default of 5 s is too short on such a machine (see `patientWaitMs`).
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, zelvane_tests::patientWaitMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, zelvane_tests::patientWaitMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, zelvane_tests::patientWaitMs)

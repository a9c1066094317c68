#pragma once

#include <QStandardPaths>
#include <QTest>

// Like QTEST_MAIN, with test-mode standard paths so no test touches the user's own files.
#define ZELVANE_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char **argv)                                                                 \
    {                                                                                               \
        QStandardPaths::setTestModeEnabled(true);                                                   \
        QApplication app(argc, argv);                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                    \
        TestClass tc;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                  \
        return QTest::qExec(&tc, argc, argv);                                                       \
    }

/*
 * Keeps the class registry in a function-local static, built on first use, so registrations during
 * static initialisation find it ready.
 */
#include "test_main.h"

#include "runner/test_classes.h"

namespace zelvane_tests {

QMap<QByteArray, TestRunner> &registeredTestClasses()
{
    static QMap<QByteArray, TestRunner> classes;
    return classes;
}

bool registerTestClass(const char *name, TestRunner runner)
{
    registeredTestClasses().insert(QByteArray(name), runner);
    return true;
}

} // namespace zelvane_tests

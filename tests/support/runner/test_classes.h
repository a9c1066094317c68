#pragma once

#include "test_main.h"

#include <QByteArray>
#include <QMap>

namespace zelvane_tests {

// The test classes of this executable by name, as ZELVANE_TEST_MAIN registered them.
QMap<QByteArray, TestRunner> &registeredTestClasses();

} // namespace zelvane_tests

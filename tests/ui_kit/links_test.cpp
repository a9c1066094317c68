#include "test_main.h"
class T : public QObject { Q_OBJECT };
ZELVANE_TEST_MAIN(T)
#include "links_test.moc"

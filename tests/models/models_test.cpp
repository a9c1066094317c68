#include "models_test.h"

#include "common/utils/translation_lookup.h"
#include "test_main.h"

#include <QApplication>

void ModelsTest::cleanup()
{
    TranslationLookup::install({});
}

ZELVANE_TEST_MAIN(ModelsTest)

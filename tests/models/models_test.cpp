#include "models_test.h"

#include "common/utils/translation_lookup.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "test_main.h"

#include <QApplication>

void ModelsTest::cleanup()
{
    TranslationLookup::install({});
    GrowingAreaTimeConverter::configureOffset(std::nullopt);
}

ZELVANE_TEST_MAIN(ModelsTest)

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

// The class is declared in models_test.h and its slots live in one source per record family;
// only the registration needs a namespace of its own to join the folder's batches.
namespace models_test {

ZELVANE_TEST_MAIN(ModelsTest)

} // namespace models_test

#include "models_test.h"

#include "common/models/model_texts.h"
#include "test_main.h"

#include <QApplication>

void ModelsTest::cleanup()
{
    ModelTexts::setLookup({});
}

ZELVANE_TEST_MAIN(ModelsTest)

/*
 * Leaves the translation tables it is given exactly as they were.
 */
#include "app/app_stand_ins.h"

namespace app_stand_ins {

void installTranslationTables(Translations &) {}

} // namespace app_stand_ins

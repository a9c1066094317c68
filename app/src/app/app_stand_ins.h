#pragma once

class Translations;

// What the application object takes from parts that are not in the application yet. Each
// names the operation it stands for.
namespace app_stand_ins {

// Language().installInto(translations): no tables yet, so texts show their keys.
void installTranslationTables(Translations &translations);

} // namespace app_stand_ins

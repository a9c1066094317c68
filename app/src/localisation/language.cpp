#include "localisation/language.h"

#include "localisation/translation_table_file.h"
#include "platform/translations/translations.h"

const QStringList &Language::localeKeys()
{
    static const QStringList keys = {u"en_US"_qs, u"ru_RU"_qs, u"es_ES"_qs, u"pt_BR"_qs, u"id_ID"_qs, u"fr_FR"_qs};
    return keys;
}

Language::Tables Language::keys() const
{
    Tables tables;
    tables.reserve(localeKeys().size());
    for (const QString &localeKey : localeKeys()) {
        Table table = TranslationTableFile::exists(localeKey) ? TranslationTableFile::read(localeKey) : Table();
        tables.append({localeKey, std::move(table)});
    }
    return tables;
}

void Language::installInto(Translations &store) const
{
    // Each table is read when the store first needs it: at start only the current and the
    // fallback language's, the others on a switch.
    for (const QString &localeKey : localeKeys()) {
        if (TranslationTableFile::exists(localeKey))
            store.addTableSource(localeKey, [localeKey] { return TranslationTableFile::read(localeKey); });
        else
            store.addTable(localeKey, Table());
    }
}

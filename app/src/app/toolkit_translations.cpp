/*
 * Keeps at most one translator with Qt's own texts installed. It is loaded at construction and
 * again at each localeChanged, and the old one is taken out before the new language is looked for.
 */
#include "app/toolkit_translations.h"

#include "platform/translations/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

ToolkitTranslations::ToolkitTranslations(Translations &translations, QObject *parent)
    : QObject(parent)
    , _translations(translations)
{
    connect(&_translations, &Translations::localeChanged, this, &ToolkitTranslations::load);
    load();
}

ToolkitTranslations::~ToolkitTranslations()
{
    if (_translator)
        QCoreApplication::removeTranslator(_translator.get());
}

void ToolkitTranslations::load()
{
    if (_translator) {
        QCoreApplication::removeTranslator(_translator.get());
        _translator.reset();
    }
    // English needs none; a language the toolkit has no texts for stays English as well.
    auto translator = std::make_unique<QTranslator>();
    // Looks in Qt's translations directory for names such as qt_de, from the locale's languages.
    if (translator->load(_translations.locale(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Qt keeps only a bare pointer, so the member must own the translator while it is
        // installed.
        QCoreApplication::installTranslator(translator.get());
        _translator = std::move(translator);
    }
}

#include "app/app_stand_ins.h"

#include "platform/translations/translations.h"

namespace app_stand_ins {

QLocale getInitLocale()
{
    const QString language = QLocale::system().name().section(u'_', 0, 0);
    for (const char *name : {"en_US", "es_ES", "ru_RU", "pt_BR", "id_ID", "fr_FR"}) {
        const QLocale locale(QString::fromLatin1(name));
        if (locale.name().startsWith(language + u'_'))
            return locale;
    }
    return QLocale(QStringLiteral("en_US"));
}

void applyTheme() {}

void installTranslationTables(Translations &) {}

} // namespace app_stand_ins

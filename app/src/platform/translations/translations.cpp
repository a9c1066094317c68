#include "platform/translations/translations.h"

namespace {

QString languageOf(const QString &localeKey)
{
    return localeKey.section(QLatin1Char('_'), 0, 0);
}

} // namespace

Translations::Translations(QObject *parent)
    : QObject(parent)
{
}

Translations &Translations::instance()
{
    static Translations store;
    return store;
}

QString Translations::localeKey(const QLocale &locale)
{
    return locale.name();
}

void Translations::addTable(const QString &localeKey, Table table)
{
    if (!_tables.contains(localeKey))
        _order.append(localeKey);
    _tables.insert(localeKey, std::move(table));
    _revision = _revision.value() + 1;
}

void Translations::setLocale(const QLocale &locale)
{
    const QString key = localeKey(locale);
    if (key == _locale.value())
        return;
    _locale = key;
    emit localeChanged();
}

void Translations::clearLocale()
{
    if (_locale.value().isEmpty())
        return;
    _locale = QString();
    emit localeChanged();
}

bool Translations::hasLocale() const
{
    return !_locale.value().isEmpty();
}

QLocale Translations::locale() const
{
    return hasLocale() ? QLocale(_locale.value()) : QLocale::c();
}

void Translations::setFallbackLocale(const QLocale &locale)
{
    _fallback = localeKey(locale);
}

QString Translations::text(const QString &key) const
{
    Q_UNUSED(_revision.value()); // read, so that bound views follow new tables
    const QString current = _locale.value();
    if (current.isEmpty())
        return key;
    if (const QString *found = lookup(current, key))
        return *found;
    if (const QString *found = lookupByLanguage(languageOf(current), key))
        return *found;
    if (const QString fallback = _fallback.value(); !fallback.isEmpty()) {
        if (const QString *found = lookup(fallback, key))
            return *found;
    }
    return key;
}

QString Translations::text(const QString &key, const Parameters &parameters) const
{
    QString result = text(key);
    for (const auto &[name, value] : parameters) {
        if (!name.isEmpty())
            result.replace(QLatin1Char('@') + name, value);
    }
    return result;
}

const QString *Translations::lookup(const QString &localeKey, const QString &key) const
{
    const auto table = _tables.constFind(localeKey);
    if (table == _tables.cend())
        return nullptr;
    const auto text = table->constFind(key);
    return text == table->cend() ? nullptr : &*text;
}

const QString *Translations::lookupByLanguage(const QString &language, const QString &key) const
{
    for (const QString &localeKey : _order) {
        if (languageOf(localeKey) != language)
            continue;
        if (const QString *found = lookup(localeKey, key))
            return found;
    }
    return nullptr;
}

QString translate(const QString &key)
{
    return Translations::instance().text(key);
}

QString translate(const QString &key, const Translations::Parameters &parameters)
{
    return Translations::instance().text(key, parameters);
}

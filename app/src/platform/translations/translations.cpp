/*
 * Finds texts by locale key and reads tables late. A key's table is either read, in _tables, or
 * waiting as a reader in _unread, never both; _order keeps the sequence in which the keys were
 * first added. The setters of locale and fallback read what the new choice can reach before they
 * store it, so text() itself never has to read a table. Locale, fallback and revision are
 * properties, so a bound view that read them through text() runs again when they change.
 */
#include "platform/translations/translations.h"

namespace {

// The part before the first underscore, "en" for "en_US"; a key without one, such as "C", comes
// back whole.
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
    // A key already known, read or not, keeps its place, since lookupByLanguage prefers the
    // earlier one.
    if (!_tables.contains(localeKey) && !_unread.contains(localeKey))
        _order.append(localeKey);
    // An older reader left here would later overwrite the new table.
    _unread.remove(localeKey);
    _tables.insert(localeKey, std::move(table));
    // Raised last: views bound to it may run at once and must find the table in place.
    _revision = _revision.value() + 1;
}

void Translations::addTableSource(const QString &localeKey, TableReader read)
{
    if (!_tables.contains(localeKey) && !_unread.contains(localeKey))
        _order.append(localeKey);
    // The old table goes at once, so no lookup returns its texts while the new one is unread.
    _tables.remove(localeKey);
    _unread.insert(localeKey, std::move(read));
    readTablesFor(_locale.value(), _fallback.value());
    _revision = _revision.value() + 1;
}

void Translations::readTablesFor(const QString &localeKey, const QString &fallbackKey)
{
    // What text() can reach: the table of the locale, the tables of its language and the
    // fallback locale's table.
    const QString language = localeKey.isEmpty() ? QString() : languageOf(localeKey);
    for (const QString &key : std::as_const(_order)) {
        const auto reader = _unread.constFind(key);
        if (reader == _unread.cend())
            continue;
        // For "de_AT" with fallback "en_US" this reads "de_AT", "de_DE" and "en_US" but not
        // "en_GB": the fallback counts by its exact key, as in text().
        if (key != fallbackKey && (language.isEmpty() || languageOf(key) != language))
            continue;
        Table table = (*reader)(); // may raise; the reader stays for another try
        _unread.remove(key);
        _tables.insert(key, std::move(table));
    }
}

void Translations::setLocale(const QLocale &locale)
{
    const QString key = localeKey(locale);
    if (key == _locale.value())
        return;
    // Read first: if a reader raises, the old locale stays current and no signal goes out.
    readTablesFor(key, _fallback.value());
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
    const QString key = localeKey(locale);
    readTablesFor(_locale.value(), key);
    _fallback = key;
}

QString Translations::text(const QString &key) const
{
    Q_UNUSED(_revision.value()); // read, so that bound views follow new tables
    const QString current = _locale.value();
    // Without a current locale the fallback is not asked either.
    if (current.isEmpty())
        return key;
    if (const QString *found = lookup(current, key))
        return *found;
    // With "de_AT" current and only "de_DE" loaded for the language, its texts are used before the
    // fallback's.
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
    const QString pattern = text(key);
    if (parameters.isEmpty())
        return pattern;
    // One pass over the text: a value is written as it is, so an "@name" inside a value is
    // never filled again. Where names share a beginning ("@hour", "@hours") the longest
    // one that fits is taken; of two entries with the same name the first counts.
    QString result;
    result.reserve(pattern.size());
    qsizetype at = 0;
    while (at < pattern.size()) {
        const qsizetype sign = pattern.indexOf(QLatin1Char('@'), at);
        if (sign < 0) {
            result += QStringView(pattern).mid(at);
            break;
        }
        result += QStringView(pattern).mid(at, sign - at);
        const QStringView rest = QStringView(pattern).mid(sign + 1);
        const QPair<QString, QString> *best = nullptr;
        for (const auto &parameter : parameters) {
            const QString &name = parameter.first;
            if (!name.isEmpty() && rest.startsWith(name) && (!best || name.size() > best->first.size()))
                best = &parameter;
        }
        if (best) {
            result += best->second;
            at = sign + 1 + best->first.size();
        } else {
            // No name fits, so the sign stays as text and the search goes on right behind it.
            result += QLatin1Char('@');
            at = sign + 1;
        }
    }
    return result;
}

// The pointer leads into the table and holds only until the tables change. Null means not found,
// so an empty text still counts as found.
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

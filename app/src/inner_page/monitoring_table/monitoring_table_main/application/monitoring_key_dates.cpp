#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_key_dates.h"

#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "platform/translations/translations.h"

#include <QRegularExpression>
#include <QtAlgorithms>

namespace {

QString keyDateFieldText(const QDate &date)
{
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString keyDateHeaderLabel(const QString &key)
{
    if (key == u"sowing_date")
        return translate(QStringLiteral("date_of_sowing"));
    if (key == u"transplant_date")
        return translate(QStringLiteral("boarding_date"));
    if (key == u"first_harvest_date")
        return translate(QStringLiteral("date_of_the_first_collection"));
    return MonitoringTableController::resolveMonitoringLabel(key);
}

QString keyDateCompactLabel(const QString &key)
{
    if (key == u"planting_date")
        return translate(QStringLiteral("date_row_with_offset"));
    if (key == u"flowering_start_date")
        return translate(QStringLiteral("date_start_bloom"));
    return keyDateHeaderLabel(key);
}

} // namespace

MonitoringKeyDates::MonitoringKeyDates(MonitoringTableController &owner, std::optional<RetryOptions> retryOptions)
    : _owner(owner)
    , _updateUseCase(retryOptions)
{
}

MonitoringKeyDates::~MonitoringKeyDates()
{
    qDeleteAll(_textControllers);
}

std::optional<QDate> MonitoringKeyDates::parseInput(const QString &text)
{
    static const QRegularExpression dotted(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    if (const auto match = dotted.match(trimmed); match.hasMatch()) {
        day = match.captured(1).toInt();
        month = match.captured(2).toInt();
        year = match.captured(3).toInt();
    } else if (const auto isoMatch = iso.match(trimmed); isoMatch.hasMatch()) {
        year = isoMatch.captured(1).toInt();
        month = isoMatch.captured(2).toInt();
        day = isoMatch.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    // QDate refuses a day or month that does not exist (31 February, month 13, day 00).
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

TextEditingController &MonitoringKeyDates::textController(const QString &key)
{
    auto it = _textControllers.find(key);
    if (it == _textControllers.end())
        it = _textControllers.insert(key, new TextEditingController);
    return **it;
}

void MonitoringKeyDates::showTable(const MonitoringTableModel &table)
{
    QStringList keys = _owner.selectedKeyDateKeys.value();
    for (const QString &key : table.keyDateKeys) {
        if (!keys.contains(key))
            keys.append(key);
    }
    for (auto it = _textControllers.begin(); it != _textControllers.end();) {
        if (!keys.contains(it.key())) {
            _storedTexts.remove(it.key());
            _shownTexts.remove(it.key());
            delete it.value();
            it = _textControllers.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString &key : keys) {
        const std::optional<QDate> date = table.keyDate(key);
        _storedTexts.insert(key, date ? keyDateFieldText(*date) : QString());
        if (!_focused.contains(key) && !_sending.contains(key))
            showStored(key);
    }
}

void MonitoringKeyDates::showStored(const QString &key)
{
    const QString stored = _storedTexts.value(key);
    textController(key).setText(stored);
    _shownTexts.insert(key, stored);
}

void MonitoringKeyDates::setFieldFocused(const QString &key, bool focused)
{
    if (focused) {
        _focused.insert(key);
        return;
    }
    if (!_focused.remove(key) || !_textControllers.contains(key) || _sending.contains(key))
        return;
    // Left without typing, or with the date the table holds: the field catches up with what
    // arrived while it had the focus, so that leaving it sends no older date.
    const QString text = textController(key).text();
    if (text == _shownTexts.value(key) || (!text.trimmed().isEmpty() && parseInput(text) == parseInput(_storedTexts.value(key))))
        showStored(key);
}

QStringList MonitoringKeyDates::orderedKeys() const
{
    const QStringList selected = _owner.selectedKeyDateKeys.value();
    if (!selected.isEmpty())
        return selected;
    const std::optional<MonitoringTableModel> &table = _owner.table.value();
    return table ? table->keyDateKeys : QStringList();
}

bool MonitoringKeyDates::hasAnyFields() const
{
    return !orderedKeys().isEmpty();
}

QList<MonitoringDateFieldData> MonitoringKeyDates::headerFields()
{
    const QStringList ordered = orderedKeys();
    QList<MonitoringDateFieldData> fields;
    for (const char *key : {"sowing_date", "transplant_date", "first_harvest_date"}) {
        const QString name = QString::fromLatin1(key);
        if (ordered.contains(name))
            fields.append({name, keyDateHeaderLabel(name), &textController(name)});
    }
    return fields;
}

QList<MonitoringDateFieldData> MonitoringKeyDates::allFields()
{
    QList<MonitoringDateFieldData> fields;
    for (const QString &key : orderedKeys())
        fields.append({key, keyDateCompactLabel(key), &textController(key)});
    return fields;
}

QCoro::Task<bool> MonitoringKeyDates::save(QList<std::pair<QString, QString>> texts)
{
    const auto alive = _owner.aliveGuard();
    const std::optional<MonitoringTableModel> shown = _owner.table.value();
    if (!shown)
        co_return false;
    QList<std::pair<QString, QDate>> changes;
    for (const auto &[key, text] : texts) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            continue;
        const auto date = parseInput(trimmed);
        if (!date) {
            _owner.showError(u"Некорректная дата для \""_qs + MonitoringTableController::resolveMonitoringLabel(key) + u'"');
            co_return false;
        }
        if (shown->keyDate(key) == date)
            continue;
        changes.append({key, *date});
    }
    // Every change goes to the table of the dialog even when another week is shown by the
    // time its reply comes; only replies for the shown table are applied.
    const MonitoringRange range = _owner.currentRange();
    const QString tableId = shown->id;
    const MonitoringTableController::Snapshot asked = _owner.snapshot();
    for (const auto &[key, date] : changes)
        _sending.insert(key, hasTextController(key) ? textController(key).text() : QString());
    for (const auto &[key, date] : changes) {
        auto sending = _updateUseCase.call(range, tableId, key, date);
        const auto result = co_await std::move(sending);
        if (!alive())
            co_return false;
        const QString sent = _sending.take(key);
        if (!result.isSuccess()) {
            // A date that failed, and those after it that were not sent, go back to the date
            // the table holds: none is left on screen as if it were stored, and typing it
            // again sends it. A date typed since it was sent stays.
            bool unsent = false;
            for (const auto &[other, otherDate] : changes) {
                unsent = unsent || other == key;
                if (!unsent)
                    continue;
                const QString otherSent = other == key ? sent : _sending.take(other);
                if (hasTextController(other) && textController(other).text() == otherSent)
                    showStored(other);
            }
            _owner.showError(result.failure().message());
            co_return false;
        }
        // Stored, though another table may be shown by now: the field then shows that
        // table's date.
        if (!_owner.applySavedTableIfShown(asked, result.value()) && hasTextController(key) && !_focused.contains(key)
            && textController(key).text() == sent)
            showStored(key);
    }
    _owner.updateView();
    co_return true;
}

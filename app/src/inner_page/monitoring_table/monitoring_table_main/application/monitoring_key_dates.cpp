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
            delete it.value();
            it = _textControllers.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString &key : keys) {
        const std::optional<QDate> date = table.keyDate(key);
        textController(key).setText(date ? keyDateFieldText(*date) : QString());
    }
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
    for (const auto &[key, date] : changes) {
        auto sending = _updateUseCase.call(range, tableId, key, date);
        const auto result = co_await std::move(sending);
        if (!alive())
            co_return false;
        if (!result.isSuccess()) {
            // The fields go back to the dates the table holds: a date that failed is not
            // left on screen as if it were stored, and typing it again sends it.
            if (const std::optional<MonitoringTableModel> &current = _owner.table.value())
                showTable(*current);
            _owner.showError(result.failure().message());
            co_return false;
        }
        _owner.applySavedTableIfShown(asked, result.value());
    }
    _owner.updateView();
    co_return true;
}

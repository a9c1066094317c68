#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_key_dates.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "platform/translations/translations.h"

#include <QPointer>
#include <QRegularExpression>
#include <QtAlgorithms>

#include <algorithm>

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

// The dates one after another; the first refusal ends the save. Everything travels by value:
// the tab may have closed by the time a reply comes.
QCoro::Task<KeyDatesReply> sendKeyDates(UpdateMonitoringTableKeyDateUseCase useCase, KeyDatesEdit edit)
{
    KeyDatesReply reply;
    for (const KeyDateChange &change : edit.changes) {
        auto sending = useCase.call(edit.range, edit.tableId, change.key, change.date);
        const auto result = co_await std::move(sending);
        if (!result.isSuccess()) {
            reply.failedKey = change.key;
            reply.failure = result.failure().message();
            co_return reply;
        }
        reply.stored.append(change.key);
        reply.table = result.value();
    }
    co_return reply;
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
        if (!_focused.contains(key) && !isOnItsWay(table.id, key))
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
    const std::optional<MonitoringTableModel> &table = _owner.table.value();
    if (!_focused.remove(key) || !_textControllers.contains(key) || (table && isOnItsWay(table->id, key)))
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
        // The stored date needs no save, unless another date of the key is on its way.
        if (shown->keyDate(key) == date && !isOnItsWay(shown->id, key))
            continue;
        changes.append({key, *date});
    }
    // Every change goes to the table of the dialog even when another week is shown by the
    // time its reply comes; only replies for the shown table are applied.
    if (changes.isEmpty()) {
        _owner.updateView();
        co_return true;
    }
    const MonitoringTableController::Snapshot asked = _owner.snapshot();
    KeyDatesEdit edit{_owner.currentRange(), shown->id, asked.sectionId, asked.sectorId, {}};
    const std::shared_ptr<KeyDatesLane> lane = _lanes.lane<KeyDatesLane>(shown->id, [this] {
        KeyDatesLane::Road road;
        road.send = [useCase = _updateUseCase](KeyDatesEdit sent) { return sendKeyDates(useCase, std::move(sent)); };
        road.stored = [](const KeyDatesReply &reply) { return reply.failedKey.isEmpty(); };
        road.answered = [page = QPointer<MonitoringTableController>(&_owner), self = this](
                            const KeyDatesEdit &sent, const KeyDatesReply &reply, bool) {
            if (page && !page->isClosed()) {
                self->answered(sent, reply);
                return;
            }
            // The tab was left meanwhile: a tab opened again on the same table read it before
            // this date was stored, and shows it now (its fields keep what is typed there).
            if (MonitoringTableController *open = MonitoringTableController::openNow(); open && reply.table)
                open->applySavedTableIfShown({sent.sectionId, sent.sectorId, sent.tableId, sent.range.from, sent.range.to},
                                             *reply.table);
            if (!reply.failedKey.isEmpty())
                showAnimatedContainer(false); // nothing else tells the grower any more
        };
        return KeyDatesLane::create(std::chrono::milliseconds::zero(), std::move(road),
                                    QStringLiteral("monitoring key dates"));
    });
    // Dates still waiting behind the request in flight go with these, a newer date of a key
    // in place of its older one.
    if (const std::optional<KeyDatesEdit> &waiting = lane->waitingEdit())
        edit.changes = waiting->changes;
    QStringList mine;
    for (const auto &[key, date] : changes) {
        const KeyDateChange change{key, date, hasTextController(key) ? textController(key).text() : QString()};
        mine.append(key);
        const auto same = std::find_if(edit.changes.begin(), edit.changes.end(),
                                       [&key](const KeyDateChange &other) { return other.key == key; });
        if (same != edit.changes.end())
            *same = change;
        else
            edit.changes.append(change);
    }
    auto sending = lane->sendNow(std::move(edit));
    const std::optional<KeyDatesReply> reply = co_await std::move(sending);
    if (!alive() || !reply)
        co_return false;
    for (const QString &key : mine)
        if (!reply->stored.contains(key))
            co_return false;
    co_return true;
}

bool MonitoringKeyDates::isOnItsWay(const QString &tableId, const QString &key) const
{
    const std::shared_ptr<KeyDatesLane> lane = _lanes.find<KeyDatesLane>(tableId);
    if (!lane)
        return false;
    const auto carries = [&key](const std::optional<KeyDatesEdit> &edit) {
        return edit && std::any_of(edit->changes.begin(), edit->changes.end(),
                                   [&key](const KeyDateChange &change) { return change.key == key; });
    };
    return carries(lane->waitingEdit()) || carries(lane->sendingEdit());
}

void MonitoringKeyDates::answered(const KeyDatesEdit &sent, const KeyDatesReply &reply)
{
    // Stored, though another table may be shown by now: a field still showing what it sent
    // then shows that table's date.
    const MonitoringTableController::Snapshot asked{sent.sectionId, sent.sectorId, sent.tableId, sent.range.from,
                                                    sent.range.to};
    if (reply.table && !_owner.applySavedTableIfShown(asked, *reply.table)) {
        for (const KeyDateChange &change : sent.changes) {
            if (reply.stored.contains(change.key) && hasTextController(change.key) && !_focused.contains(change.key)
                && textController(change.key).text() == change.text)
                showStored(change.key);
        }
    }
    if (!reply.failedKey.isEmpty()) {
        // A date that failed, and those after it that were not sent, go back to the date the
        // table holds: none is left on screen as if it were stored, and typing it again sends
        // it. A date typed since it was sent, or sent again since, stays.
        bool unsent = false;
        for (const KeyDateChange &change : sent.changes) {
            unsent = unsent || change.key == reply.failedKey;
            if (unsent && hasTextController(change.key) && textController(change.key).text() == change.text
                && !isOnItsWay(sent.tableId, change.key))
                showStored(change.key);
        }
        _owner.showError(reply.failure);
    }
    _owner.updateView();
}

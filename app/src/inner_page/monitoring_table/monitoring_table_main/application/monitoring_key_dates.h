#pragma once

#include "inner_page/monitoring_table/application/use_cases/monitoring_table_use_cases.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"
#include "platform/async/save_lane.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

class MonitoringTableController;
class TextEditingController;

// One key-date field of the header or of the all-dates dialog; the text controller is the
// controller's, one per key, shared by every field of that key.
struct MonitoringDateFieldData
{
    QString key;
    QString label;
    TextEditingController *controller = nullptr;
};

// One save of key dates of a table: the changed dates in the order given, each with the text
// its field showed when it was sent, and the table's week and section as the save found them.
struct KeyDateChange
{
    QString key;
    QDate date;
    QString text;
};
struct KeyDatesEdit
{
    MonitoringRange range;
    QString tableId;
    QString sectionId;
    QString sectorId;
    QList<KeyDateChange> changes;
};
// The dates the backend took, in order, the table of the last of them, and the first date it
// refused with why (the dates after it were not sent).
struct KeyDatesReply
{
    QStringList stored;
    std::optional<MonitoringTableModel> table;
    QString failedKey;
    QString failure;
};
using KeyDatesLane = SaveLane<KeyDatesEdit, KeyDatesReply>;

// The key dates of the shown table: one text controller per key, shared by the header and
// the all-dates dialog, in the order the table lists them, and their saves, one request
// after another through the table's save lane (no debounce): a date sent while another is on
// its way waits behind it, and what was sent is answered even when the monitoring tab has
// closed meanwhile. Dates are read as "dd.MM.yyyy" or "yyyy-MM-dd" and must exist.
//
// A table that arrives (a load, another cell's reply) never overwrites a field that has the
// focus or whose date is on its way: the field keeps what was typed, and a field left without
// typing then shows the date the table holds. A refused date goes back to the stored one
// unless something newer was typed since it was sent.
class MonitoringKeyDates {
public:
    MonitoringKeyDates(MonitoringTableController &owner, std::optional<RetryOptions> retryOptions);
    ~MonitoringKeyDates();
    MonitoringKeyDates(const MonitoringKeyDates &) = delete;
    MonitoringKeyDates &operator=(const MonitoringKeyDates &) = delete;

    static std::optional<QDate> parseInput(const QString &text);

    // The key's text controller (made when missing).
    TextEditingController &textController(const QString &key);
    bool hasTextController(const QString &key) const { return _textControllers.contains(key); }
    bool hasAnyFields() const;
    QList<MonitoringDateFieldData> headerFields();
    QList<MonitoringDateFieldData> allFields();

    // The fields follow a table that became the shown one.
    void showTable(const MonitoringTableModel &table);
    // The header tells while a key's field has the focus.
    void setFieldFocused(const QString &key, bool focused);
    // Sends the changed dates of (key, text) pairs; nothing at all when one text is no date.
    QCoro::Task<bool> save(QList<std::pair<QString, QString>> texts);

private:
    QStringList orderedKeys() const;
    // The field takes the date the table holds.
    void showStored(const QString &key);
    // A date of the key for the table is waiting or in flight.
    bool isOnItsWay(const QString &tableId, const QString &key) const;
    void answered(const KeyDatesEdit &sent, const KeyDatesReply &reply);

    MonitoringTableController &_owner;
    UpdateMonitoringTableKeyDateUseCase _updateUseCase;
    QMap<QString, TextEditingController *> _textControllers;
    // The date of each key as the last table holds it, and the text each field last took
    // from a table: a field still showing that text was not typed in since.
    QHash<QString, QString> _storedTexts;
    QHash<QString, QString> _shownTexts;
    QSet<QString> _focused;
    // One lane per table id.
    SaveLanes _lanes;
};

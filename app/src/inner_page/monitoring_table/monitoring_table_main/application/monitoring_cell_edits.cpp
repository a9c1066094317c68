/*
 * Keeps the displayed values of the shown table and sends the edits made to them. A value edit is
 * drawn locally, registered as pending and then sent; a reply goes to the controller as a saved
 * table, or a refusal puts the old value back. A save of comment and photos changes nothing
 * locally until the server answers. Both coroutines take the controller's snapshot before the
 * wait, to tell afterwards whether the same table is still shown, and ask the alive guard before
 * they touch a member again.
 */
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_cell_edits.h"

#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"

#include <QSet>

MonitoringCellEdits::MonitoringCellEdits(MonitoringTableController &owner, std::optional<RetryOptions> retryOptions)
    : _owner(owner)
    , _updateValueUseCase(retryOptions)
    , _updateEntryUseCase(retryOptions)
{
}

std::optional<MonitoringValue> MonitoringCellEdits::value(const QString &valueKey) const
{
    const auto it = _values.constFind(valueKey);
    if (it == _values.cend())
        return std::nullopt;
    return *it;
}

void MonitoringCellEdits::showTable(const MonitoringTableModel &table)
{
    // The marks come first: buildValues reads the set that this call has just brought up to date.
    syncManualKeys(table);
    _values = MonitoringRows::buildValues(table, _owner.manualValueKeys.value());
    // A reload or another cell's reply never shows the server's older value of a cell whose
    // edit is still on its way.
    for (const MonitoringPendingCellUpdate &update : _pending.activeUpdates())
        applyLocalValue(update.parameterKey, update.day, update.rawValue, update.isManual);
}

void MonitoringCellEdits::clear()
{
    _values.clear();
    _owner.manualValueKeys = QSet<QString>();
    // With no pending edit left, the next table shown has nothing laid over the server's values.
    _pending.clear();
    _manualKeysTableId.reset();
}

void MonitoringCellEdits::syncManualKeys(const MonitoringTableModel &table)
{
    QSet<QString> manual = _owner.manualValueKeys.value();
    // Keys are made of parameter and day only, so marks kept from another table would land on its
    // cells of the same name and date.
    if (_manualKeysTableId != table.id) {
        manual.clear();
        _manualKeysTableId = table.id;
    }
    // A mark stays while its cell has an entry; the entries marked manual add theirs. Most
    // tables have no mark to check, so the cells' keys are made only when one is there.
    QSet<QString> withEntry;
    for (auto it = table.parameterEntries.begin(); it != table.parameterEntries.end(); ++it) {
        for (const MonitoringTableParameterEntry &entry : it.value()) {
            const bool marked = MonitoringRows::isManualSource(entry.sourceType);
            // Skipping loses no mark: while the set is empty this entry has none to keep, and a
            // mark added later records its own key in withEntry.
            if (!marked && manual.isEmpty())
                continue;
            const QString key = MonitoringRows::valueKey(it.key(), entry.day);
            withEntry.insert(key);
            if (marked)
                manual.insert(key);
        }
    }
    // A mark dropped here for want of an entry comes back in showTable if a manual edit of that
    // cell is still pending.
    for (auto it = manual.begin(); it != manual.end();) {
        if (!withEntry.contains(*it))
            it = manual.erase(it);
        else
            ++it;
    }
    _owner.manualValueKeys = manual;
}

void MonitoringCellEdits::setManualKey(const QString &valueKey, bool manual)
{
    // The set is copied, changed and assigned back as a whole, so the controller's property takes
    // one new value.
    QSet<QString> keys = _owner.manualValueKeys.value();
    if (manual)
        keys.insert(valueKey);
    else
        keys.remove(valueKey);
    _owner.manualValueKeys = keys;
}

void MonitoringCellEdits::applyLocalValue(const QString &parameterKey, const QDate &day, const QString &text, bool manual)
{
    const QString key = MonitoringRows::valueKey(parameterKey, day);
    // Emptying a cell removes its whole local value, comment and images included, and its manual
    // mark whatever `manual` says.
    if (text.isEmpty()) {
        _values.remove(key);
        setManualKey(key, false);
        return;
    }
    const auto previous = _values.constFind(key);
    MonitoringValue value{text, MonitoringRows::tryParseNumber(text), QString(), {}, manual};
    // A value edit carries no comment or images, so the old ones are taken over. They are read
    // before the insert below, which may invalidate the iterator.
    if (previous != _values.cend()) {
        value.comment = previous->comment;
        value.images = previous->images;
    }
    _values.insert(key, value);
    setManualKey(key, manual);
}

void MonitoringCellEdits::restoreLocalValue(const QString &valueKey, const std::optional<MonitoringValue> &previous,
                                            bool previousManual)
{
    if (previous)
        _values.insert(valueKey, *previous);
    else
        _values.remove(valueKey);
    // A cell that had no value before the edit ends up without a mark too, whatever previousManual
    // says.
    setManualKey(valueKey, previous && previousManual);
}

// The arguments are taken by value because the coroutine still needs them after the wait, when the
// caller's own may be gone.
QCoro::Task<bool> MonitoringCellEdits::setValueFromRaw(QString parameterKey, QDate day, QString text, bool markAsManual)
{
    const auto alive = _owner.aliveGuard();
    if (!_owner.table.value())
        co_return false;
    const QString trimmed = text.trimmed();
    const QString key = MonitoringRows::valueKey(parameterKey, day);
    const std::optional<MonitoringValue> previous = value(key);
    const bool previousManual = _owner.manualValueKeys.value().contains(key);
    // A marked cell stays manual on later edits, even when the caller does not ask for the mark.
    const bool manual = markAsManual || previousManual;
    QString previousText;
    if (previous) {
        // A value that has a number but no text is compared by the number's text: for 5.0 that is
        // "5", so typing "5" counts as no change.
        previousText = previous->rawValue.trimmed();
        if (previousText.isEmpty() && previous->numericValue)
            previousText = QString::number(*previous->numericValue);
    }
    // The same text is still sent when it turns an unmarked cell into a manual one.
    if (trimmed == previousText && !(markAsManual && !previousManual))
        co_return false;
    applyLocalValue(parameterKey, day, trimmed, manual);
    _owner.updateView();
    // The sequence ties the reply to this edit, so that it can be told from a newer edit of the
    // same cell.
    const MonitoringPendingCellUpdate update = _pending.begin(day, manual, key, parameterKey, trimmed);
    const QString tableId = _owner.table.value()->id;
    const MonitoringTableController::Snapshot asked = _owner.snapshot();
    auto sending = _updateValueUseCase.call(day, _owner.currentRange(), manual, tableId, parameterKey, trimmed);
    const auto result = co_await std::move(sending);
    if (!alive())
        co_return false;
    if (result.isSuccess()) {
        _owner.applySavedTableIfShown(asked, result.value());
        _pending.completeIfCurrent(key, update.sequence);
        co_return true;
    }
    // A refused edit that a newer one has replaced ends without rollback or message, because the
    // cell now shows the newer text.
    if (_pending.isCurrent(key, update.sequence)) {
        _pending.completeIfCurrent(key, update.sequence);
        // The old value belongs to the table that was shown when the edit began; with another one
        // on screen only the message is given.
        if (_owner.snapshot() == asked) {
            restoreLocalValue(key, previous, previousManual);
            _owner.updateView();
            emit _owner.cellEditRefused(parameterKey, day);
        }
        _owner.showError(result.failure().message());
    }
    co_return false;
}

QCoro::Task<bool> MonitoringCellEdits::savePhotoEntry(std::optional<CancelToken> cancelToken, QString comment, QDate day,
                                                      QString parameterKey, QList<TaskPhoto> photos)
{
    const auto alive = _owner.aliveGuard();
    const std::optional<MonitoringTableModel> before = _owner.table.value();
    if (!before)
        co_return false;
    UpdateMonitoringTableParameterEntryRequest request;
    request.comment = comment.trimmed();
    request.range = _owner.currentRange();
    for (const TaskPhoto &photo : photos) {
        // A photo can add to both lists: its stored address is kept and its local file is
        // uploaded. An address of blanks only is replaced by the thumbnail's, and dropped if that
        // is blank too.
        if (photo.originalUrl && !photo.originalUrl->isEmpty()) {
            const QString url = photo.originalUrl->trimmed().isEmpty() ? photo.thumbnailUrl.value_or(QString())
                                                                        : *photo.originalUrl;
            if (!url.trimmed().isEmpty())
                request.keptImageUrls.append(url);
        }
        if (photo.localFile)
            request.newImages.append(*photo.localFile);
    }
    const MonitoringTableController::Snapshot asked = _owner.snapshot();
    auto sending = _updateEntryUseCase.call(before->id, parameterKey, day, std::move(request), std::move(cancelToken));
    const auto result = co_await std::move(sending);
    if (!alive())
        co_return false;
    // A reply for a table that is no longer shown (another week, sector or section was
    // loaded meanwhile) must neither replace the shown table nor roll it back.
    if (result.isSuccess()) {
        _owner.applySavedTableIfShown(asked, result.value());
        co_return true;
    }
    if (_owner.snapshot() == asked)
        _owner.applyMonitoringTable(*before);
    // A cancelled save is not reported as an error, though the result is still false.
    if (!result.failure().is(MonitoringTableFailureKind::cancelled))
        _owner.showError(result.failure().message());
    co_return false;
}

/*
 * Keeps the bound registry's rows and columns, answers the grid's questions about cells and
 * footers, and turns edits, resizes, additions and deletions into backend calls. An edit is
 * written into the shared row map, shown at once, recalculated after a short delay and handed to
 * the row saver; raising rowsRevision tells the views to read again. Computed cells are settled
 * lazily, so a reader settles the row or column it needs first. The coroutines check aliveGuard()
 * after an await, since the controller may be gone by then, and look rows up again, since a bind
 * may have replaced them.
 */
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"

#include "household_registry/household_registry_table/registry_row_saver.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"
#include "household_registry/household_registry_table/registry_values.h"

#include "common/data/api_client.h"
#include "common/database/data_repository.h"
#include "common/domain/farm_resources_log.h"
#include "common/models/json_read.h"
#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_request_bodies.h"
#include "common/response_dialogs/result_overlays.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

RegistryRepository defaultRepository()
{
    return RegistryRepository(RegistryProvider(ApiClient::instance().httpClient()));
}

CompaniesRepository defaultCompanies()
{
    return CompaniesRepository(CompaniesProvider(ApiClient::instance().httpClient()));
}

} // namespace

// The saver reaches the table through callbacks, so it reads the registry and rows bound at that
// moment, not those of construction. It is declared after the repository, the rules and the rows,
// so it is built after them and destroyed before them.
HouseholdRegistryTablePageController::HouseholdRegistryTablePageController(std::optional<RegistryRepository> repository,
                                                                           std::optional<CompaniesRepository> companies)
    : _repository(repository ? std::move(*repository) : defaultRepository())
    , _companies(companies ? std::move(*companies) : defaultCompanies())
    , _saver(_repository, RegistryRowSaver::Table{
                              .owner = this,
                              .registryId = [this] { return registryId(); },
                              .rows = [this] { return _rows; },
                              .rules = [this]() -> const RegistryTableRules & { return _rules; },
                              .changed = [this] { refresh(); },
                              .renumberNeeded = [this] { launch(renumberForSaves(), QStringLiteral("renumberRegistryRows")); },
                              .growingAreaId = [this] { return registryAreaId(); },
                          })
{
    // The notifier has to be kept in a member: destroying a QPropertyNotifier ends its
    // subscription. It reacts to the change to false, which applySavedColumnWidths() makes once
    // the widths are in place.
    _pageLoadingNotifier = isPageLoading.addNotifier([this] {
        if (!isPageLoading.value())
            armCultureGuide();
    });
}

HouseholdRegistryTablePageController::~HouseholdRegistryTablePageController() = default;

int HouseholdRegistryTablePageController::rowSavesInFlight()
{
    return RegistryRowSaver::savesInFlight();
}

std::optional<QString> HouseholdRegistryTablePageController::registryId() const
{
    const std::optional<RegistryModel> &model = registry.value();
    return model ? std::optional<QString>(model->id) : std::nullopt;
}

// The bound registry's own area: the inner page may show another one by now.
QString HouseholdRegistryTablePageController::registryAreaId() const
{
    const std::optional<RegistryModel> &model = registry.value();
    return model && !model->growingAreaId.isEmpty() ? model->growingAreaId : RegistryTableHooks::growingAreaId();
}

void HouseholdRegistryTablePageController::refresh()
{
    // The summaries go before the revision is raised, because assigning a QProperty runs its
    // notifiers at once and they could read the old footers and first empty row.
    forgetRowSummaries();
    rowsRevision = rowsRevision.value() + 1;
}

void HouseholdRegistryTablePageController::forgetRowSummaries()
{
    _firstEmptyRow.reset();
    _footerTexts.clear();
    _footerReadings.forgetAll();
}

// One row changed in place: the footers fold the other rows' kept numbers again, and the
// first empty row stays unless this row was it or is empty now.
void HouseholdRegistryTablePageController::refreshRow(const SharedRegistryRow &row)
{
    // A row that is no longer in the table has no position whose readings could be dropped, so
    // everything is forgotten instead.
    const int at = indexOf(row);
    if (at < 0) {
        refresh();
        return;
    }
    // With the first empty row at 12, an edit of row 4 that leaves it numbered keeps the 12; if
    // row 4 has lost its number, the 12 is dropped and the next question searches again.
    if (_firstEmptyRow && (*_firstEmptyRow == at || isRowEmpty(at)))
        _firstEmptyRow.reset();
    _footerTexts.clear();
    _footerReadings.forgetRow(at);
    rowsRevision = rowsRevision.value() + 1;
}

int HouseholdRegistryTablePageController::indexOf(const SharedRegistryRow &row) const
{
    // Shared pointers compare by identity, so two blank rows with equal contents are still told
    // apart. The result is -1 for a row that a bind or deletion took out.
    return int(_rows.indexOf(row));
}

QCoro::Task<> HouseholdRegistryTablePageController::bindRegistry(RegistryModel model, QStringList selectedCustomKeys)
{
    // The table is switched to the new registry before the first co_await; only the stored widths
    // are waited for. A caller that needs the widths too has to await the task.
    const auto alive = aliveGuard();
    const std::optional<QString> previousId = registryId();
    // The old list stays at hand because the position of an unsaved row is looked up in it further
    // down.
    QList<SharedRegistryRow> previousRows = _rows;
    if (previousId && *previousId != model.id) {
        // Edits of the registry being left go to that registry, by the numbers they had.
        flushDirtyRows();
    }
    const bool sameRegistry = previousId && *previousId == model.id;
    // A bind started while this one waits for the widths raises the number again, and this one
    // then stops after its await instead of refreshing the newer table.
    const int generation = ++_bindGeneration;

    QStringList schemaKeys;
    for (const RegistryFieldModel &field : model.table.schema.fields)
        schemaKeys.append(field.name);
    // The rules come from this registry's schema and have to be set before buildColumns(), which
    // takes the column order from them.
    _rules = RegistryTableRules(schemaKeys);
    registry = model;
    columns = buildColumns(selectedCustomKeys);

    // The list is a copy but its rows are shared pointers: edits reach the registry's own maps,
    // while the blank rows appended below stay out of the model's list.
    QList<SharedRegistryRow> rows = model.table.data;
    const int total = RegistryValues::paddedRowCount(int(rows.size()));
    while (rows.size() < total)
        rows.append(std::make_shared<RegistryRow>());

    // A reload of the same registry keeps the user's unsaved edits: the row at the same
    // position takes them over and is saved again (its number is the fresh one).
    std::vector<std::pair<SharedRegistryRow, bool>> carried; // the row, marked as not saved
    if (sameRegistry) {
        // An unsaved row is carried over only if it was in the old table and the fresh row at its
        // position exists and has an index.
        for (const SharedRegistryRow &oldRow : _saver.unsavedRows()) {
            const int position = int(previousRows.indexOf(oldRow));
            if (position < 0 || position >= rows.size() || !rows.at(position)->contains(RegistryKeys::index))
                continue;
            _pendingRecalculation.row(position); // the edited row as its table showed it

            const SharedRegistryRow &fresh = rows.at(position);
            // The index and sector id stay the fresh ones. An edited row numbered 3 that meets a
            // fresh row numbered 2 hands over its values, and the result is saved as row 2.
            for (auto it = oldRow->constBegin(); it != oldRow->constEnd(); ++it)
                if (it.key() != RegistryKeys::index && it.key() != RegistryKeys::sectorId)
                    fresh->insert(it.key(), it.value());
            carried.emplace_back(fresh, _saver.isMarkedNotSaved(oldRow));
        }
    }
    _rows = rows;
    forgetRowSummaries();
    // These timers and the saver's entries belong to the replaced rows. The unsaved ones were
    // collected in carried above, so clearing has to come after that loop.
    _recalcTimers.clear();
    _saver.clear();
    _saver.setRowNumbersStale(false); // the rows carry the backend's numbers now
    // The rows with a number are recalculated, as they are needed where the rules allow it
    // (see RegistryPendingRecalculation); the pass that finds them finds the first row without
    // one too, which the first paint asks for.
    std::optional<int> firstEmpty;
    std::vector<int> numbered;
    numbered.reserve(size_t(_rows.size()));
    for (int i = 0; i < _rows.size(); ++i) {
        if (!isRowEmpty(i))
            numbered.push_back(i);
        else if (!firstEmpty)
            firstEmpty = i;
    }
    _pendingRecalculation.start(_rules, _rows, std::move(numbered));
    // Where a computed column does not stand alone, settling single rows on demand is not enough,
    // so all of them are settled now.
    if (!_rules.computedColumnsStandAlone())
        _pendingRecalculation.finish();
    // A row marked as not saved keeps its mark and waits for the user; the others are queued for
    // saving again. This follows the saver's clear(), which would drop them.
    for (const auto &[row, marked] : carried) {
        if (marked)
            _saver.keepUnsaved(row, true);
        else
            _saver.markDirty(row);
    }

    // An edit during the wait for the widths raises the revision. The first empty row found above
    // is then no longer trusted and is searched again when asked for.
    const int revision = rowsRevision.value();
    co_await applySavedColumnWidths();
    if (!alive() || generation != _bindGeneration)
        co_return;
    const bool rowsUntouched = rowsRevision.value() == revision;
    refresh();
    // Set after refresh(), which resets it; -1 records that the table has no empty row.
    if (rowsUntouched)
        _firstEmptyRow = firstEmpty.value_or(-1);
}

QList<TableColumnInfo> HouseholdRegistryTablePageController::buildColumns(const QStringList &selectedCustomKeys) const
{
    QList<TableColumnInfo> list;
    for (const QString &key : _rules.orderedColumnKeys(selectedCustomKeys)) {
        TableColumnInfo column;
        column.key = key;
        if (key == RegistryKeys::sectorName) {
            column.title = translate(QStringLiteral("registry_section_grouping"));
            column.width = 70;
            column.iconHeader = true;
        } else if (key == QLatin1String("section_ids")) {
            column.title = translate(QStringLiteral("culture"));
        } else if (key == QLatin1String("staff")) {
            column.title = translate(QStringLiteral("employees"));
        } else if (const std::optional<RegistryColumn> known = RegistryColumnX::tryFromApi(key)) {
            column.title = translate(RegistryColumnX::trKey(*known));
        } else {
            // A schema field without a known column type is still shown, with a title made from
            // its key.
            column.title = RegistryValues::uiLabelFromKey(key);
        }
        list.append(column);
    }
    return list;
}

QCoro::Task<> HouseholdRegistryTablePageController::applySavedColumnWidths()
{
    const auto alive = aliveGuard();
    // The change back to false at the end is what arms the culture guide.
    isPageLoading = true;
    const QString areaId = registryAreaId();
    QMap<QString, double> stored;
    try {
        stored = co_await DataRepository::getColumnWidths(areaId);
    } catch (const std::exception &error) {
        // The table shows at its default widths rather than waiting for a read that failed.
        qCWarning(lcRegistry) << "stored column widths unreadable:" << error.what();
    }
    if (!alive())
        co_return;
    // The columns are read after the await, so the widths go onto the list as it stands now, not
    // as it stood when the read began.
    QList<TableColumnInfo> list = columns.value();
    for (TableColumnInfo &column : list) {
        const auto it = stored.constFind(column.key);
        if (it == stored.constEnd())
            continue;
        // The grouping column never gets wider than its default: a stored 120 becomes 70, a stored
        // 50 stays 50.
        column.width = column.key == RegistryKeys::sectorName ? std::clamp(*it, 0.0, 70.0) : *it;
    }
    columns = list;
    isPageLoading = false;
}

void HouseholdRegistryTablePageController::saveNewWidth(const QString &key, double width)
{
    // The area is read at the time of the resize, so switching areas within the delay does not
    // store the width under the wrong one.
    const QString areaId = registryAreaId();
    // Each column has its own timer. A new resize replaces it, so a drag ends in one write with
    // the last width, and resizing one column does not cancel another's write.
    _widthTimers[key] = Clock::instance().startSingleShot(widthSaveDelay, [areaId, key, width] {
        launch(DataRepository::saveColumnWidth(areaId, key, width), QStringLiteral("saveColumnWidth"));
    });
}

void HouseholdRegistryTablePageController::resizeColumn(int column, double width)
{
    // The list is copied, changed and assigned back because a QProperty notifies on assignment.
    // Columns compare by value, so an unchanged width notifies nobody.
    QList<TableColumnInfo> list = columns.value();
    if (column < 0 || column >= list.size())
        return;
    saveNewWidth(list.at(column).key, width);
    list[column].width = width;
    columns = list;
}

// --- cells ---

QString HouseholdRegistryTablePageController::cellText(int row, const QString &key) const
{
    if (row < 0 || row >= _rows.size())
        return {};
    // The row's computed cells may still be waiting after a bind; without this the text could be
    // an outdated one.
    _pendingRecalculation.row(row);
    return _rules.cellText(_rows.at(row), key);
}

QString HouseholdRegistryTablePageController::cellEditText(int row, const QString &key) const
{
    if (row < 0 || row >= _rows.size())
        return {};
    _pendingRecalculation.row(row);
    return _rules.cellEditText(_rows.at(row), key);
}

QString HouseholdRegistryTablePageController::footerText(const QString &key) const
{
    const auto known = _footerTexts.constFind(key);
    if (known != _footerTexts.constEnd())
        return *known;
    // A footer worked out from other columns needs all of them settled; for the rest it is enough
    // to settle their own column, which leaves the remaining work for later.
    if (_rules.footerReadsOtherColumns(key))
        _pendingRecalculation.finish();
    else
        _pendingRecalculation.column(key);
    // The readings keep each row's numbers between calls, so after a single-row change only that
    // row has to be read again. The text itself is kept until the rows change.
    return *_footerTexts.insert(key, _rules.footerText(_rows, key, _footerReadings));
}

void HouseholdRegistryTablePageController::finishRecalculation()
{
    _pendingRecalculation.finish();
}

bool HouseholdRegistryTablePageController::isRowEmpty(int row) const
{
    // Empty means without a row number, whatever else the map holds. A position outside the table
    // counts as empty too, so callers can use this as their range check.
    return row < 0 || row >= _rows.size() || !_rules.isNumbered(*_rows.at(row));
}

int HouseholdRegistryTablePageController::firstEmptyRowIndex() const
{
    if (!_firstEmptyRow) {
        // -1 means searched and none found, while an unset value means not searched yet. A full
        // table is therefore not searched again at each paint.
        _firstEmptyRow = -1;
        for (int i = 0; i < _rows.size(); ++i)
            if (isRowEmpty(i)) {
                _firstEmptyRow = i;
                break;
            }
    }
    return *_firstEmptyRow;
}

bool HouseholdRegistryTablePageController::canFocusCell(int row, int column) const
{
    const QList<TableColumnInfo> &list = columns.value();
    if (column < 0 || column >= list.size() || isRowEmpty(row))
        return false;
    const QString &key = list.at(column).key;
    // The sections cell is refused here although canEditCell() allows it, because it is filled by
    // the picker and not by typing.
    if (!_rules.acceptsEdit(key) || !canEditCell(row, key) || key == RegistryKeys::sectionIds)
        return false;
    if (key == RegistryKeys::sectorName)
        return true;
    const RegistryFieldMeta *meta = RegistryTableRules::metaFor(key);
    // A column without metadata is treated as plain typed text.
    if (!meta)
        return true;
    switch (meta->kind) {
    case RegistryValueKind::number:
    case RegistryValueKind::percent:
    case RegistryValueKind::date:
    case RegistryValueKind::text:
    case RegistryValueKind::location:
        return true;
    case RegistryValueKind::list:
    case RegistryValueKind::relationTechmap:
        // Values of these kinds are chosen rather than typed, so the cell takes no text focus.
        return false;
    }
    return false;
}

bool HouseholdRegistryTablePageController::isCultureEmptyRow(int row) const
{
    if (row < 0 || row >= _rows.size())
        return false;
    const QJsonValue value = _rows.at(row)->value(RegistryKeys::sectionIds);
    // A missing, null or non-array value counts as no sections, just like an empty array.
    return !value.isArray() || value.toArray().isEmpty();
}

bool HouseholdRegistryTablePageController::canEditCell(int row, const QString &key) const
{
    // Outside the table isCultureEmptyRow() is false, so this answers true there; canFocusCell()
    // rules such rows out first with isRowEmpty().
    return !isCultureEmptyRow(row) || key == RegistryKeys::sectorName || key == RegistryKeys::sectionIds;
}

void HouseholdRegistryTablePageController::setCellValue(const QString &key, const QString &text, int row)
{
    if (row < 0 || row >= _rows.size() || !_rules.acceptsEdit(key))
        return;
    // Pending computed cells are settled before the input goes in, so the edit lands on an
    // up-to-date row.
    _pendingRecalculation.row(row);
    const SharedRegistryRow &target = _rows.at(row);
    // Input the rules do not apply ends here: no repaint, no recalculation and no save.
    if (!_rules.applyInput(target, key, text))
        return;
    // The typed value shows at once, while the cells computed from it follow when the timer of
    // scheduleRecalc() fires.
    refreshRow(target);
    scheduleRecalc(target);
    markDirtyAndScheduleSave(target);
}

void HouseholdRegistryTablePageController::scheduleRecalc(const SharedRegistryRow &row)
{
    const std::weak_ptr<RegistryRow> weak = row;
    // A further edit replaces the row's timer and starts the delay anew: edits at 0 and 100 ms
    // give one recalculation at 280 ms.
    _recalcTimers[row] = Clock::instance().startSingleShot(recalcDelay, [this, weak] {
        const SharedRegistryRow target = weak.lock();
        // The row may have left the table while the timer ran; it is then left alone.
        if (!target || indexOf(target) < 0)
            return;
        _rules.recalculate(target);
        refreshRow(target);
    });
}

// --- saving ---

QList<int> HouseholdRegistryTablePageController::dirtyRows() const
{
    QList<int> indices;
    // Rows the saver still holds but the table no longer shows have no index and are left out.
    for (const SharedRegistryRow &row : _saver.dirtyRows())
        if (const int i = indexOf(row); i >= 0)
            indices.append(i);
    std::sort(indices.begin(), indices.end());
    return indices;
}

bool HouseholdRegistryTablePageController::isRowMarkedNotSaved(int row) const
{
    return row >= 0 && row < _rows.size() && _saver.isMarkedNotSaved(_rows.at(row));
}

void HouseholdRegistryTablePageController::retryRowSave(int row)
{
    if (row >= 0 && row < _rows.size()) {
        // The row's computed cells are settled before it is handed over, so that it is not sent
        // with outdated ones.
        _pendingRecalculation.row(row);
        _saver.retry(_rows.at(row));
    }
}

void HouseholdRegistryTablePageController::markDirtyAndScheduleSave(const SharedRegistryRow &row)
{
    const int i = indexOf(row);
    // Padding rows have no number the backend could know them by, so they are not queued.
    if (i < 0 || isRowEmpty(i))
        return;
    _saver.markDirty(row);
}

void HouseholdRegistryTablePageController::flushDirtyRows()
{
    _saver.flush();
}

void HouseholdRegistryTablePageController::onClose()
{
    // The timers go first, as the recalculation callbacks use this controller. Edited rows do not
    // wait out their save delay but are sent now.
    _cultureGuideTimer.reset();
    _widthTimers.clear();
    _recalcTimers.clear();
    flushDirtyRows();
}

// --- rows ---

QCoro::Task<> HouseholdRegistryTablePageController::addMultipleRows(int count)
{
    const auto alive = aliveGuard();
    const std::optional<QString> id = registryId();
    // One request at a time: a second call while the first waits does nothing, so a double tap
    // does not add the rows twice.
    if (!id || isAddingRows.value())
        co_return;
    // A count of 1500 becomes 1000; -3 becomes 0, which ends the call without a request.
    count = std::clamp(count, 0, 1000);
    if (count == 0)
        co_return;
    isAddingRows = true;
    AddRowsModel model{count};
    const QString registryIdText = *id;
    auto result = co_await _repository.addRows(std::move(model), registryIdText);
    if (!alive())
        co_return;
    isAddingRows = false;
    if (result.isFailure()) {
        showAnimatedContainer(false);
        co_return;
    }
    // The reply carries the whole registry, so it is bound like a reload, and unsaved edits are
    // carried over by bindRegistry().
    RegistryModel updated = result.value();
    QStringList allColumns;
    co_await bindRegistry(std::move(updated), std::move(allColumns));
}

QCoro::Task<> HouseholdRegistryTablePageController::deleteRow(int row)
{
    const auto alive = aliveGuard();
    if (!registryId() || row < 0 || row >= _rows.size() || isDeletingRow.value())
        co_return;
    _pendingRecalculation.finish(); // the rows move
    // A row without a number is unknown to the backend. It is replaced by a blank one here,
    // without a request or a result message.
    if (isRowEmpty(row)) {
        _saver.forget(_rows.at(row));
        _rows[row] = std::make_shared<RegistryRow>();
        refresh();
        co_return;
    }
    if (!RegistryValues::rowNumber(_rows.at(row)->value(RegistryKeys::index)))
        co_return;
    // Set before the first await, so that a second deletion is turned away while this one runs;
    // the paths below that leave a living controller reset it.
    isDeletingRow = true;
    // An earlier deletion renumbered the backend's rows: the row is deleted by its new number.
    if (_saver.rowNumbersStale()) {
        // Renumbering binds the registry again and replaces the rows, so the position is checked
        // anew and the target is taken only afterwards.
        const bool renumbered = co_await renumberRows();
        if (!alive())
            co_return;
        if (!renumbered || row >= _rows.size() || isRowEmpty(row)) {
            isDeletingRow = false;
            showAnimatedContainer(false);
            co_return;
        }
    }
    const SharedRegistryRow target = _rows.at(row);
    const std::optional<int> number = RegistryValues::rowNumber(target->value(RegistryKeys::index));
    const QString registryIdText = *registryId();
    const bool wasDirty = _saver.isDirty(target);
    // The saver lets go of the row before the request, so that no save of it goes out under a
    // number that the deletion may give to another row. Whether it was dirty is remembered for the
    // failure case.
    _saver.forget(target);
    DeleteRowsModel model{{*number}};
    auto result = co_await _repository.deleteRows(std::move(model), registryIdText);
    if (!alive())
        co_return;
    if (result.isFailure()) {
        // The row stays; its edits go with its next edit.
        if (wasDirty && indexOf(target) >= 0)
            _saver.keepUnsaved(target, false);
        isDeletingRow = false;
        showAnimatedContainer(false);
        co_return;
    }
    // Looked up again, as rows may have moved or been replaced during the request; -1 means the
    // row is already gone from the table.
    const int position = indexOf(target);
    if (position >= 0) {
        _rows.removeAt(position);
        // Only numbered rows count towards the padding, and blank ones are only added here, not
        // taken away.
        int dataRows = 0;
        for (int i = 0; i < _rows.size(); ++i)
            dataRows += isRowEmpty(i) ? 0 : 1;
        const int total = RegistryValues::paddedRowCountAfterRemove(dataRows);
        while (_rows.size() < total)
            _rows.append(std::make_shared<RegistryRow>());
    }
    // After row 2 of 1, 2, 3 is deleted, the backend's last row is 2 while the table's still says
    // 3. The flag keeps saves and deletions from using such numbers until a bind clears it.
    _saver.setRowNumbersStale(true);
    refresh();
    // The dialog loads until the rows carry their new numbers; when they cannot be read, a
    // later save or deletion reads them again.
    co_await renumberRows();
    if (!alive())
        co_return;
    // Success is reported even if the new numbers could not be read, because the deletion itself
    // went through.
    isDeletingRow = false;
    showAnimatedContainer(true);
}

QCoro::Task<bool> HouseholdRegistryTablePageController::renumberRows()
{
    const auto alive = aliveGuard();
    // The id is kept from before the await. A reply for a different registry, or no bound registry
    // at all, counts as failure, so the table is not switched by accident.
    const std::optional<QString> boundId = registryId();
    auto result = co_await _repository.retrieveRegistry(registryAreaId());
    if (!alive())
        co_return false;
    if (result.isFailure() || !result.value() || result.value()->id != boundId) {
        qCWarning(lcRegistry) << "the registry's rows could not be read again after a deletion";
        co_return false;
    }
    RegistryModel fresh = *result.value();
    // A full bind is used because it brings the fresh numbers, carries the unsaved edits over and
    // clears the stale flag.
    co_await bindRegistry(std::move(fresh));
    co_return alive();
}

QCoro::Task<> HouseholdRegistryTablePageController::renumberForSaves()
{
    // Several saves can fall due while the numbers are stale; the first starts the reading and the
    // others rely on it.
    if (_renumbering)
        co_return;
    const auto alive = aliveGuard();
    _renumbering = true;
    const bool renumbered = co_await renumberRows();
    if (!alive())
        co_return;
    _renumbering = false;
    // Only failure has to be reported: on success the bind has already put the unsaved rows back
    // into the saver.
    if (!renumbered)
        _saver.renumberFailed();
}

std::optional<int> HouseholdRegistryTablePageController::takeAddRowsCount()
{
    bool ok = false;
    // Parsed as 64 bits so that a number too large for int, such as 5000000000, is still read and
    // capped to 1000. Empty text, 12.5 or a number beyond 64 bits fails and gives none.
    const qint64 typed = addRowsCountController.text().trimmed().toLongLong(&ok);
    if (!ok || typed <= 0)
        return std::nullopt;
    const int count = int(std::min<qint64>(typed, 1000));
    // The text is rewritten only when the cap took effect, so a count within the limit leaves the
    // field untouched.
    if (count != typed)
        addRowsCountController.setText(QString::number(count));
    return count;
}

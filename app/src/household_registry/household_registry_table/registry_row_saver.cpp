#include "household_registry/household_registry_table/registry_row_saver.h"

#include "household_registry/household_registry_table/registry_values.h"

#include "common/domain/farm_resources_log.h"
#include "common/response_dialogs/result_overlays.h"
#include "platform/async/launch.h"

#include <algorithm>

namespace {

int rowSavesInFlight = 0;

struct RowSaveInFlight {
    RowSaveInFlight() { ++rowSavesInFlight; }
    ~RowSaveInFlight() { --rowSavesInFlight; }
    RowSaveInFlight(const RowSaveInFlight &) = delete;
    RowSaveInFlight &operator=(const RowSaveInFlight &) = delete;
};

// A row sent as the table closes: the table is gone by the reply, so a failure is told here.
struct ClosingSave {
    int position = 0; // where the row stood in the table
    std::optional<int> number;
    QJsonObject body;
};

QCoro::Task<> sendAtClose(RegistryRepository repository, QString registryId, int number, QJsonObject body)
{
    const RowSaveInFlight counted;
    // Named, not braced into the awaited call: g++ 12 destroys the members of an aggregate
    // built there twice (docs/decisions.md), and a second release of the row's shared JSON
    // frees it under the request still sending it.
    UpdateRegistryRowModel model{std::move(body)};
    const auto result = co_await repository.updateRow(std::move(registryId), number, std::move(model));
    if (result.isFailure()) {
        qCWarning(lcRegistry) << "a row edit sent at close was not saved; row" << number;
        showAnimatedContainer(false);
    }
}

// After a deletion the rows' numbers are the backend's new ones: they are read again, and
// each edited row goes by the number of the row now at its place.
QCoro::Task<> sendAtCloseRenumbered(RegistryRepository repository, QString registryId, QString areaId,
                                    QList<ClosingSave> saves)
{
    std::optional<RegistryModel> fresh;
    {
        const RowSaveInFlight counted;
        const auto read = co_await repository.retrieveRegistry(std::move(areaId));
        if (read.isSuccess() && read.value() && read.value()->id == registryId)
            fresh = *read.value();
    }
    if (!fresh) {
        qCWarning(lcRegistry) << saves.size() << "edited rows were not saved: their row numbers could not be read";
        showAnimatedContainer(false);
        co_return;
    }
    for (ClosingSave &save : saves) {
        const QList<SharedRegistryRow> &rows = fresh->table.data;
        const std::optional<int> number = save.position < rows.size()
                                              ? RegistryValues::rowNumber(rows.at(save.position)->value(RegistryKeys::index))
                                              : std::nullopt;
        if (!number) {
            qCWarning(lcRegistry) << "an edited row was not saved: its row is gone";
            showAnimatedContainer(false);
            continue;
        }
        launch(sendAtClose(repository, registryId, *number, std::move(save.body)), QStringLiteral("flushRegistryRow"));
    }
}

} // namespace

RegistryRowSaver::RegistryRowSaver(RegistryRepository repository, Table table)
    : _repository(std::move(repository))
    , _table(std::move(table))
{
}

RegistryRowSaver::~RegistryRowSaver() = default;

int RegistryRowSaver::savesInFlight()
{
    return rowSavesInFlight;
}

bool RegistryRowSaver::holds(const SharedRegistryRow &row) const
{
    return _table.rows().contains(row);
}

void RegistryRowSaver::markDirty(const SharedRegistryRow &row)
{
    RowSave &state = _saves[row];
    state.dirty = true;
    state.markedNotSaved = false;
    arm(row, rowSaveDelay);
}

void RegistryRowSaver::keepUnsaved(const SharedRegistryRow &row, bool markedNotSaved)
{
    RowSave &state = _saves[row];
    state.dirty = true;
    state.markedNotSaved = markedNotSaved;
    state.timer.reset();
}

void RegistryRowSaver::forget(const SharedRegistryRow &row)
{
    _saves.erase(row);
}

void RegistryRowSaver::clear()
{
    _saves.clear();
}

void RegistryRowSaver::retry(const SharedRegistryRow &row)
{
    const auto found = _saves.find(row);
    if (found == _saves.end() || !found->second.markedNotSaved)
        return;
    found->second.markedNotSaved = false;
    found->second.timer.reset();
    _table.changed();
    launch(save(row), QStringLiteral("saveRegistryRow"));
}

bool RegistryRowSaver::isDirty(const SharedRegistryRow &row) const
{
    const auto found = _saves.find(row);
    return found != _saves.end() && found->second.dirty;
}

bool RegistryRowSaver::isMarkedNotSaved(const SharedRegistryRow &row) const
{
    const auto found = _saves.find(row);
    return found != _saves.end() && found->second.markedNotSaved;
}

QList<SharedRegistryRow> RegistryRowSaver::dirtyRows() const
{
    QList<SharedRegistryRow> rows;
    for (const auto &[row, state] : _saves)
        if (state.dirty)
            rows.append(row);
    return rows;
}

QList<SharedRegistryRow> RegistryRowSaver::unsavedRows() const
{
    QList<SharedRegistryRow> rows;
    for (const auto &[row, state] : _saves)
        if (state.dirty || state.inFlight)
            rows.append(row);
    return rows;
}

void RegistryRowSaver::setRowNumbersStale(bool stale)
{
    _rowNumbersStale = stale;
}

void RegistryRowSaver::renumberFailed()
{
    bool marked = false;
    for (auto &[row, state] : _saves) {
        if (!state.dirty || state.markedNotSaved)
            continue;
        state.timer.reset();
        state.markedNotSaved = true;
        marked = true;
    }
    if (!marked)
        return;
    showAnimatedContainer(false);
    _table.changed();
}

void RegistryRowSaver::arm(const SharedRegistryRow &row, std::chrono::milliseconds delay)
{
    const std::weak_ptr<RegistryRow> weak = row;
    _saves[row].timer = Clock::instance().startSingleShot(delay, [this, weak] {
        if (const SharedRegistryRow target = weak.lock(); target && _saves.count(target))
            launch(save(target), QStringLiteral("saveRegistryRow"));
    });
}

QCoro::Task<> RegistryRowSaver::save(SharedRegistryRow row)
{
    const AliveGuard alive(_table.owner);
    auto found = _saves.find(row);
    // One request per row at a time: an edit made meanwhile is sent when the reply is in.
    if (found == _saves.end() || !found->second.dirty || found->second.inFlight)
        co_return;
    if (_rowNumbersStale) {
        // Saving by the number the row had could overwrite another row: the numbers are
        // read again, and the rebound table sends the row.
        if (_table.renumberNeeded)
            _table.renumberNeeded();
        co_return;
    }
    const std::optional<QString> id = _table.registryId();
    const std::optional<int> number = RegistryValues::rowNumber(row->value(RegistryKeys::index));
    if (!id || !number || !holds(row)) {
        _saves.erase(found);
        co_return;
    }
    _table.rules().recalculate(row);
    found->second.dirty = false;
    found->second.inFlight = true;
    _table.changed();
    UpdateRegistryRowModel model{_table.rules().saveBody(row)};
    std::optional<RowSaveInFlight> counted;
    counted.emplace();
    auto result = co_await _repository.updateRow(*id, *number, std::move(model));
    counted.reset();
    if (!alive())
        co_return;
    found = _saves.find(row);
    if (found == _saves.end())
        co_return; // the row left the table, or the table was bound again and took the edit over
    RowSave &state = found->second;
    state.inFlight = false;
    const bool editedMeanwhile = state.dirty;
    if (result.isFailure()) {
        state.dirty = true;
        if (editedMeanwhile) {
            // The newer edit goes on its own debounce, or now when that has run out.
            if (!(state.timer && state.timer->isActive()))
                launch(save(row), QStringLiteral("saveRegistryRow"));
        } else if (result.failure().isRefusal()) {
            // Sending the same row again cannot help: it waits for the user.
            state.markedNotSaved = true;
            state.retryableFailures = 0;
            state.timer.reset();
            showAnimatedContainer(false);
        } else {
            ++state.retryableFailures;
            if (state.retryableFailures == 1)
                showAnimatedContainer(false);
            const int doublings = std::min(state.retryableFailures - 1, 5);
            arm(row, std::min(maxResendDelay, firstResendDelay * (1 << doublings)));
        }
        _table.changed();
        co_return;
    }
    state.retryableFailures = 0;
    // Edited during the request: send now unless its own debounce is still running.
    if (editedMeanwhile && !(state.timer && state.timer->isActive()))
        launch(save(row), QStringLiteral("saveRegistryRow"));
    _table.changed();
}

void RegistryRowSaver::flush()
{
    const std::optional<QString> id = _table.registryId();
    if (!id) {
        _saves.clear();
        return;
    }
    const QList<SharedRegistryRow> rows = _table.rows();
    QList<ClosingSave> saves;
    for (auto &[row, state] : _saves) {
        state.timer.reset();
        const int position = int(rows.indexOf(row));
        if (!state.dirty || position < 0)
            continue;
        _table.rules().recalculate(row);
        state.dirty = false;
        saves.append({position, RegistryValues::rowNumber(row->value(RegistryKeys::index)), _table.rules().saveBody(row)});
    }
    _saves.clear();
    if (saves.isEmpty())
        return;
    if (_rowNumbersStale) {
        launch(sendAtCloseRenumbered(_repository, *id, _table.growingAreaId(), std::move(saves)),
               QStringLiteral("flushRegistryRows"));
        return;
    }
    for (ClosingSave &save : saves)
        if (save.number)
            launch(sendAtClose(_repository, *id, *save.number, std::move(save.body)), QStringLiteral("flushRegistryRow"));
}

#pragma once

#include "household_registry/household_registry_table/registry_table_rules.h"

#include "common/domain/registry/registry_repository.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The saving road of the registry table's rows. An edited row is sent 800 ms after its last
// edit, one request per row at a time. A transport failure or a server fault is sent again
// with a growing delay, the failure shown once; a refusal is final: the row keeps its text,
// is marked as not saved and goes again only when the user edits it or asks to try again.
// After a deletion the backend renumbers its rows: until the table knows the new numbers
// (`setRowNumbersStale`), no row is sent by the number it had, and a due save asks the
// table to read them again.
class RegistryRowSaver {
public:
    static constexpr std::chrono::milliseconds rowSaveDelay{800};
    // A save that failed in transport or on the server is sent again after this, doubling
    // up to the maximum.
    static constexpr std::chrono::milliseconds firstResendDelay{2000};
    static constexpr std::chrono::milliseconds maxResendDelay{60000};

    // What the saver reads of the table it saves.
    struct Table {
        const Controller *owner = nullptr; // the saver's coroutines end when it closes
        std::function<std::optional<QString>()> registryId;
        std::function<QList<SharedRegistryRow>()> rows;
        std::function<const RegistryTableRules &()> rules;
        std::function<void()> changed;         // a row's save state changed: repaint
        std::function<void()> renumberNeeded;  // a save is due while the row numbers are stale
        std::function<QString()> growingAreaId; // where a save at close reads the new numbers
    };

    RegistryRowSaver(RegistryRepository repository, Table table);
    ~RegistryRowSaver();
    RegistryRowSaver(const RegistryRowSaver &) = delete;
    RegistryRowSaver &operator=(const RegistryRowSaver &) = delete;

    // The row was edited: it is saved 800 ms after its last edit (a mark of "not saved" goes).
    void markDirty(const SharedRegistryRow &row);
    // The row keeps unsaved edits without a save armed: it goes with its next edit, at
    // close, or (marked as not saved) when the user asks.
    void keepUnsaved(const SharedRegistryRow &row, bool markedNotSaved);
    // The row left the table (deleted, cleared): nothing of it is sent any more.
    void forget(const SharedRegistryRow &row);
    // Every row's state is dropped (another registry is bound).
    void clear();
    // The user asks again for a row marked as not saved.
    void retry(const SharedRegistryRow &row);

    bool isDirty(const SharedRegistryRow &row) const;
    // Refused by the backend, or not sent because its number could not be read again.
    bool isMarkedNotSaved(const SharedRegistryRow &row) const;
    QList<SharedRegistryRow> dirtyRows() const;
    // Dirty rows and those whose save has no answer yet: what a new binding must carry over.
    QList<SharedRegistryRow> unsavedRows() const;

    void setRowNumbersStale(bool stale);
    bool rowNumbersStale() const { return _rowNumbersStale; }
    // The new numbers could not be read: the rows waiting for them are marked as not saved,
    // and the user is told once.
    void renumberFailed();

    // Sends every edited row now, without waiting for the replies (closing the table,
    // binding another registry). With stale numbers the registry is read again first.
    void flush();
    // Row saves whose reply has not come yet, also those sent by a table closed since.
    static int savesInFlight();

private:
    struct RowSave {
        std::unique_ptr<ClockTimer> timer;
        bool dirty = false;
        bool inFlight = false;
        bool markedNotSaved = false;
        int retryableFailures = 0;
    };

    void arm(const SharedRegistryRow &row, std::chrono::milliseconds delay);
    QCoro::Task<> save(SharedRegistryRow row);
    bool holds(const SharedRegistryRow &row) const;

    RegistryRepository _repository;
    Table _table;
    std::map<SharedRegistryRow, RowSave> _saves;
    bool _rowNumbersStale = false;
};

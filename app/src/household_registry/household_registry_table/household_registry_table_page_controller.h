#pragma once

#include "household_registry/household_registry_table/registry_table_rules.h"

#include "common/domain/registry/registry_repository.h"
#include "common/models/registry/registry_model.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

// One column of the registry table, in display order.
struct TableColumnInfo {
    QString key;   // the schema field whose values the column shows
    QString title; // translated
    double width = 160;
    bool iconHeader = false; // the grouping column shows the registry icon instead of its title

    bool operator==(const TableColumnInfo &) const = default;
};

// The registry table of the registry tab: the bound registry's columns and rows, the
// computed cells, cell edits and their debounced row saves, row additions and deletions,
// and the stored column widths. Rows are the bound registry's own maps, so an edit is
// seen by every holder of the registry.
class HouseholdRegistryTablePageController : public Controller {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds recalcDelay{180};
    static constexpr std::chrono::milliseconds widthSaveDelay{500};
    static constexpr std::chrono::milliseconds rowSaveDelay{800};
    // A failed row save is sent again after this, doubling up to the maximum.
    static constexpr std::chrono::milliseconds firstResendDelay{2000};
    static constexpr std::chrono::milliseconds maxResendDelay{60000};

    explicit HouseholdRegistryTablePageController(std::optional<RegistryRepository> repository = std::nullopt);
    ~HouseholdRegistryTablePageController() override;

    QProperty<bool> isPageLoading{true};
    QProperty<std::optional<RegistryModel>> registry;
    QProperty<QList<TableColumnInfo>> columns;
    // Bumped whenever a cell, a row or the row list changed; views repaint on it.
    QProperty<int> rowsRevision{0};
    QProperty<bool> isAddingRows{false};
    QProperty<bool> isDeletingRow{false};

    // Replaces the table with the registry. Pending edits of another registry are sent to
    // it first. Completes once the stored widths are applied.
    QCoro::Task<> bindRegistry(RegistryModel model, QStringList selectedCustomKeys = {});
    std::optional<QString> registryId() const;
    // Loads the area's registry and binds it; a failure or an area without a registry leaves
    // the table as it is and clears the loading flag. (The registry tab's own loading, with
    // its placeholders and creation, replaces this when it comes.)
    QCoro::Task<> loadGrowingArea(QString growingAreaId);
    // The area whose registry was loaded last.
    QString loadedGrowingAreaId() const { return _loadedGrowingAreaId; }
    const RegistryTableRules &rules() const { return _rules; }
    const QList<SharedRegistryRow> &rows() const { return _rows; }

    // Cell texts and what the grid may do with a cell.
    QString cellText(int row, const QString &key) const;
    QString cellEditText(int row, const QString &key) const;
    QString footerText(const QString &key) const;
    bool isRowEmpty(int row) const;
    bool canFocusCell(int row, int column) const;
    int firstEmptyRowIndex() const;

    // One edited cell: stored as its column reads input, recalculated after 180 ms and the
    // row saved 800 ms after its last edit.
    void setCellValue(const QString &key, const QString &text, int row);
    // Row indices edited since their last successful save, ascending.
    QList<int> dirtyRows() const;
    // Sends every edited row now (closing, switching the area).
    void flushDirtyRows();
    // Row saves of any table whose reply has not come yet, also those sent by a table that
    // has closed since.
    static int rowSavesInFlight();

    // Stores a column's width 500 ms after the last resize of that column.
    void saveNewWidth(const QString &key, double width);

    QCoro::Task<> addMultipleRows(int count);
    QCoro::Task<> deleteRow(int row);

protected:
    void onClose() override;

private:
    struct RowSave {
        std::unique_ptr<ClockTimer> timer;
        bool dirty = false;
        bool inFlight = false;
        int failures = 0;
    };

    QList<TableColumnInfo> buildColumns(const QStringList &selectedCustomKeys) const;
    QCoro::Task<> applySavedColumnWidths();
    void scheduleRecalc(const SharedRegistryRow &row);
    void markDirtyAndScheduleSave(const SharedRegistryRow &row);
    void armSave(const SharedRegistryRow &row, std::chrono::milliseconds delay);
    QCoro::Task<> saveRow(SharedRegistryRow row);
    QCoro::Task<> reloadAfterDeletion();
    int indexOf(const SharedRegistryRow &row) const;
    QString currentGrowingAreaId() const;
    void refresh();

    RegistryRepository _repository;
    RegistryTableRules _rules;
    QList<SharedRegistryRow> _rows;
    std::map<SharedRegistryRow, std::unique_ptr<ClockTimer>> _recalcTimers;
    std::map<SharedRegistryRow, RowSave> _saves;
    std::map<QString, std::unique_ptr<ClockTimer>> _widthTimers;
    // After a deletion the backend renumbers its rows; until the reload arrives no row may
    // be saved by the number it had before.
    bool _rowNumbersStale = false;
    int _bindGeneration = 0;
    QString _loadedGrowingAreaId;
};

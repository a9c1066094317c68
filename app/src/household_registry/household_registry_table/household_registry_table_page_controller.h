#pragma once

#include "household_registry/household_registry_table/registry_pending_recalculation.h"
#include "household_registry/household_registry_table/registry_row_saver.h"
#include "household_registry/household_registry_table/registry_table_rules.h"

#include "common/domain/companies/companies_repository.h"
#include "common/domain/registry/registry_repository.h"
#include "common/models/company_user_model.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/models/registry/registry_model.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <functional>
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
// computed cells, cell edits (saved by its RegistryRowSaver), row additions and deletions,
// the pickers and the stored column widths. Rows are the bound registry's own maps, so an edit is
// seen by every holder of the registry. The pickers and the culture guide are defined in
// household_registry_table_page_controller_pickers.cpp.
class HouseholdRegistryTablePageController : public Controller {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds recalcDelay{180};
    static constexpr std::chrono::milliseconds widthSaveDelay{500};
    static constexpr std::chrono::milliseconds rowSaveDelay = RegistryRowSaver::rowSaveDelay;
    static constexpr std::chrono::milliseconds firstResendDelay = RegistryRowSaver::firstResendDelay;

    // After the page stops loading the culture guide waits this long before it shows.
    static constexpr std::chrono::milliseconds cultureGuideDelay{250};
    static inline const QString cultureGuidePreference = QStringLiteral("registry_culture_cell_guide_v1");

    explicit HouseholdRegistryTablePageController(std::optional<RegistryRepository> repository = std::nullopt,
                                                  std::optional<CompaniesRepository> companies = std::nullopt);
    ~HouseholdRegistryTablePageController() override;

    QProperty<bool> isPageLoading{true};
    QProperty<std::optional<RegistryModel>> registry;
    QProperty<QList<TableColumnInfo>> columns;
    // Bumped whenever a cell, a row or the row list changed; views repaint on it.
    QProperty<int> rowsRevision{0};
    QProperty<bool> isAddingRows{false};
    QProperty<bool> isDeletingRow{false};
    QProperty<bool> isSectionPickerOpen{false};
    QProperty<bool> isStaffPickerOpen{false};
    QProperty<bool> isCompanyLoading{false};
    // The open staff picker's working selection; written to the row only on confirm.
    QProperty<QList<Me>> pickerStaff;
    // The selected company with its staff, as last loaded.
    QProperty<std::optional<CompanyBase>> company;
    // The row under whose sections cell the "copy to the empty rows" bubble shows.
    QProperty<std::optional<int>> cultureDuplicateHintRow;
    // The add-rows dialog's count; kept between openings.
    TextEditingController addRowsCountController;
    // Called when the culture guide is due; true when the grid shows it (the registry tab
    // is in view). A guide not shown is not spent: it is offered again when the grid shows.
    std::function<bool()> onShowCultureGuide;

    // Replaces the table with the registry. Pending edits of another registry are sent to
    // it first. Completes once the stored widths are applied.
    QCoro::Task<> bindRegistry(RegistryModel model, QStringList selectedCustomKeys = {});
    std::optional<QString> registryId() const;
    const RegistryTableRules &rules() const { return _rules; }
    // The rows as they stand: after a bind their computed cells may wait for their
    // recalculation until a cell or footer of theirs is asked for; whoever reads the rows'
    // computed cells another way finishes the recalculation first.
    const QList<SharedRegistryRow> &rows() const { return _rows; }
    void finishRecalculation();

    // Cell texts and what the grid may do with a cell.
    QString cellText(int row, const QString &key) const;
    QString cellEditText(int row, const QString &key) const;
    QString footerText(const QString &key) const;
    bool isRowEmpty(int row) const;
    bool canFocusCell(int row, int column) const;
    // A row without sections takes only its name and its sections; its other cells are
    // locked. The lock reads the stored ids, also those the area no longer has.
    bool isCultureEmptyRow(int row) const;
    bool canEditCell(int row, const QString &key) const;
    int firstEmptyRowIndex() const;

    // One edited cell: stored as its column reads input, recalculated after 180 ms and the
    // row saved 800 ms after its last edit.
    void setCellValue(const QString &key, const QString &text, int row);
    // Row indices edited since their last successful save, ascending.
    QList<int> dirtyRows() const;
    // A row the backend refused, or whose number could not be read again after a deletion:
    // its text stays, marked as not saved, until the user edits it or tries again.
    bool isRowMarkedNotSaved(int row) const;
    // After a deletion the rows' numbers are the backend's old ones until the registry is read
    // again: a row must not be addressed by them meanwhile.
    bool rowNumbersStale() const { return _saver.rowNumbersStale(); }
    void retryRowSave(int row);
    // Sends every edited row now (closing, switching the area).
    void flushDirtyRows();
    // Row saves of any table whose reply has not come yet, also those sent by a table that
    // has closed since.
    static int rowSavesInFlight();

    // Stores a column's width 500 ms after the last resize of that column.
    void saveNewWidth(const QString &key, double width);
    // A column dragged to a new width: shown at once (also after the table is built again)
    // and stored.
    void resizeColumn(int column, double width);

    QCoro::Task<> addMultipleRows(int count);
    // The add-rows dialog's save: the typed count capped at 1000 (the text shows the cap),
    // or none when it is no number above 0 and the dialog stays open.
    std::optional<int> takeAddRowsCount();
    QCoro::Task<> deleteRow(int row);

    // Sections of a row, picked from the open area's sections.
    QStringList rowSectionIds(int row) const;
    // Whether a data row other than `skip` has no sections yet.
    bool hasEmptyCultureSubobjects(int skip) const;
    // Opening the picker hides the copy bubble; the initial selection is the row's sections
    // in the area's order.
    QStringList openSectionPicker(int row);
    // Every toggle: the row's sections in the order picked, recalculated, saved later.
    void setRowSections(int row, const QStringList &ids);
    // Closing offers the copy bubble when other rows have no sections.
    void closeSectionPicker(int row);
    void dismissDuplicateHint();
    // Copies the row's sections to every data row without any; each is saved on its own.
    void duplicateSectionsToEmptySubobjects(int source);

    // Staff of a row, picked from the selected company's staff.
    void openEmployeesPicker(int row);
    void confirmStaffPicker(int row);
    void closeStaffPicker();
    QCoro::Task<> fetchCompany();

    // Whether the culture guide was shown in this table (it shows once per installation).
    bool cultureGuideShown() const { return _cultureGuideShown; }
    // The grid's guide, installed at each build; a guide that fell due while no grid was
    // there to show it is offered again then.
    void setCultureGuideHandler(std::function<bool()> handler);
    // The grid came into view: a guide not shown yet is due 250 ms later.
    void offerCultureGuide();

protected:
    void onClose() override;

private:
    QList<TableColumnInfo> buildColumns(const QStringList &selectedCustomKeys) const;
    QCoro::Task<> applySavedColumnWidths();
    void scheduleRecalc(const SharedRegistryRow &row);
    void markDirtyAndScheduleSave(const SharedRegistryRow &row);
    // Reads the registry again for the backend's row numbers after a deletion; true when
    // the table was bound to it.
    QCoro::Task<bool> renumberRows();
    // A save fell due while the numbers were stale; one reading at a time.
    QCoro::Task<> renumberForSaves();
    int indexOf(const SharedRegistryRow &row) const;
    QString registryAreaId() const;
    void refresh();
    void armCultureGuide();
    QCoro::Task<> showCultureGuideOnce();

    RegistryRepository _repository;
    CompaniesRepository _companies;
    RegistryTableRules _rules;
    QList<SharedRegistryRow> _rows;
    // What every paint asks of all rows, worked out once per change of the rows.
    mutable std::optional<int> _firstEmptyRow;
    mutable QHash<QString, QString> _footerTexts;
    mutable RegistryTableRules::FooterReadings _footerReadings;
    mutable RegistryPendingRecalculation _pendingRecalculation;
    void forgetRowSummaries();
    void refreshRow(const SharedRegistryRow &row);
    std::map<SharedRegistryRow, std::unique_ptr<ClockTimer>> _recalcTimers;
    RegistryRowSaver _saver;
    bool _renumbering = false;
    std::map<QString, std::unique_ptr<ClockTimer>> _widthTimers;
    int _bindGeneration = 0;
    std::unique_ptr<ClockTimer> _cultureGuideTimer;
    bool _cultureGuideShown = false;
    QPropertyNotifier _pageLoadingNotifier;
    int _staffPickerGeneration = 0;
};

#pragma once

#include <QHash>
#include <QPointer>
#include <QPropertyNotifier>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

#include "common/models/company_user_model.h"
#include "household_registry/household_registry_table/registry_staff.h"

class HouseholdRegistryTablePageController;
class OverlayEntry;
class QPainter;
class ResizableEditableTable;
class TwoButtonDialog;

// The registry table of the registry tab: the controller's columns, rows and footer in the
// resizable editable table, edits handed back to the controller cell by cell, resizes
// stored, rows deleted after a confirmation; the cells that are picked rather than typed
// (sections, staff), the add-row button of the first empty row, the bubble that copies a
// row's sections to the rows without any, and the one-time guide under the first culture cell.
class HouseholdRegistryGrid : public QWidget {
    Q_OBJECT

public:
    explicit HouseholdRegistryGrid(HouseholdRegistryTablePageController &controller, QWidget *parent = nullptr);
    ~HouseholdRegistryGrid() override;

    ResizableEditableTable *table() const { return _table; }
    // The add-column button's action (the tab opens its settings).
    void setOnAddColumn(std::function<void()> onAddColumn) { _onAddColumn = std::move(onAddColumn); }
    // The culture cell's text: the names of the row's sections, the first and a count.
    static QString cultureLabel(const QStringList &names);
    // The names of the area's sections the row holds, in the area's order.
    QStringList sectionNamesOf(int row) const;
    // The user ids of a row's staff cell.
    QStringList staffIdsOf(int row) const;
    // Taps on a cell as a user makes them (what the pickers and add buttons do).
    void tapCell(int row, int column, QPointF inCell = {});
    OverlayEntry *duplicateBubble() const { return _duplicateBubble; }
    OverlayEntry *cultureGuide() const { return _cultureGuide; }
    OverlayEntry *deleteDialog() const { return _deleteDialog; }
    // Shows the guide under the first culture cell when the registry tab is in view; false
    // when it is not.
    bool showCultureGuide();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeOverlays();
    void followLayout();
    void placeOverlays();
    int sectionsColumn() const;
    void rebuildColumns();
    void confirmDeletion(int row);
    QString displayText(int row, int column) const;
    QString columnKey(int column) const;
    bool paintCell(QPainter &painter, const QRectF &cell, int row, int column, std::optional<QPointF> pointer);
    QString hintAt(int row, int column, QPointF inCell) const;
    // The add button a body cell shows, in the cell's own coordinates; none when it shows none.
    // Taps, hints and the pointer take their box from here.
    std::optional<QRectF> addButtonBox(int row, int column) const;
    void paintStaff(QPainter &painter, const QRectF &cell, int row, std::optional<QPointF> pointer);
    void syncDuplicateBubble();
    // Users of the staff cells, looked up once each.
    void requestUsers(const QStringList &ids);

    QPointer<HouseholdRegistryTablePageController> _controller;
    ResizableEditableTable *_table;
    QWidget *_anchor; // where the sections menu hangs from
    std::function<void()> _onAddColumn;
    QPropertyNotifier _columnsNotifier;
    QPropertyNotifier _rowsNotifier;
    QPropertyNotifier _hintNotifier;
    QPointer<OverlayEntry> _duplicateBubble;
    std::optional<int> _bubbleRow;
    QPointer<OverlayEntry> _cultureGuide;
    QPointer<QWidget> _watchedWindow;
    bool _followPending = false;
    // The open deletion dialog, which loads while the controller deletes.
    QPointer<OverlayEntry> _deleteDialog;
    QPointer<TwoButtonDialog> _deleteDialogFrame;
    QPropertyNotifier _deletingNotifier;
    QHash<QString, std::optional<AdditionalUserDataShort>> _users;
    QSet<QString> _pendingUsers;
    // The staff avatars' pictures; the table repaints when one arrives.
    StaffPictures *_pictures;
};

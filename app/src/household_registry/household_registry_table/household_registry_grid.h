#pragma once

#include <QPointer>
#include <QPropertyNotifier>
#include <QWidget>

class HouseholdRegistryTablePageController;
class ResizableEditableTable;

// The registry table of the registry tab: the controller's columns, rows and footer in the
// resizable editable table, edits handed back to the controller cell by cell, resizes
// stored, rows deleted after a confirmation.
class HouseholdRegistryGrid : public QWidget {
    Q_OBJECT

public:
    explicit HouseholdRegistryGrid(HouseholdRegistryTablePageController &controller, QWidget *parent = nullptr);
    ~HouseholdRegistryGrid() override;

    ResizableEditableTable *table() const { return _table; }
    // The culture cell's text: the names of the row's sections, the first and a count.
    static QString cultureLabel(const QStringList &names);

private:
    void rebuildColumns();
    void confirmDeletion(int row);
    QString displayText(int row, int column) const;

    QPointer<HouseholdRegistryTablePageController> _controller;
    ResizableEditableTable *_table;
    QPropertyNotifier _columnsNotifier;
    QPropertyNotifier _rowsNotifier;
};

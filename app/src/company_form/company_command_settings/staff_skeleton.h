#pragma once

#include "company_form/company_command_settings/company_command_layout.h"

#include <QWidget>

// The grey shapes the member list shows while it loads, in the places of the table's cells
// (same column widths, so the table replaces them without a jump) or of the narrow rows.
class StaffSkeletonTable : public QWidget {
    Q_OBJECT
public:
    explicit StaffSkeletonTable(CompanyCommandLayout layout, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CompanyCommandLayout _layout;
};

// One narrow placeholder row (also the narrow list's reload row): 8 above and below, the
// avatar square, three bars and the three button squares.
class MobileSkeletonRow : public QWidget {
    Q_OBJECT
public:
    explicit MobileSkeletonRow(bool divider, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _divider;
};

// Either placeholder inside the list's shimmer: the table from a window width of 550 on,
// six narrow rows below it.
QWidget *makeStaffSkeleton(double windowWidth, QWidget *parent = nullptr);
// Six narrow rows in a column, dividers under all but the last.
QWidget *makeMobileSkeletonRows(QWidget *parent = nullptr);

#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

// One painted part of a widget as assistive technology sees it: what it is, what it says,
// where it lies (in the widget's coordinates) and what a press on it does (none: no action).
struct PaintedAccessibleItem
{
    QAccessible::Role role = QAccessible::StaticText;
    QString name;
    QString description;
    QRectF rect;
    std::function<void()> press;
    // The part of the widget it shows through, as a scrolled area under a frozen column;
    // empty: all of `visibleArea()`. Its rectangle is reported as far as it shows, so a
    // click in the middle of it lands on it.
    QRectF clip = {};
};

// The accessible face of a widget that paints rows of parts instead of holding a child
// widget for each (a painted table, a painted timeline). Its children are the widget's
// real child widgets (an editor laid over a cell, a bubble), then one child per row, each
// with the parts the row lists. Rows and parts are asked for again on every question, so
// they follow what the widget shows without being told; their interfaces are kept by
// position and go with this one.
class PaintedRowsAccessible : public QAccessibleWidget {
public:
    PaintedRowsAccessible(QWidget *widget, QAccessible::Role role, const QString &name);
    ~PaintedRowsAccessible() override;

    virtual int rowCount() const = 0;
    // The row itself: its name and rectangle (its role is always a row).
    virtual PaintedAccessibleItem row(int index) const = 0;
    virtual QList<PaintedAccessibleItem> items(int row) const = 0;
    // Where the rows and parts show; what lies outside is reported as off screen.
    virtual QRectF visibleArea() const;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // For the interfaces of rows and parts.
    QAccessibleInterface *rowInterface(int row) const;
    QAccessibleInterface *itemInterface(int row, int item) const;
    // The rectangle on screen: the shown part, or all of it while none shows.
    QRect screenRect(const PaintedAccessibleItem &item) const;
    bool isShown(const PaintedAccessibleItem &item) const;

private:
    QRectF shownPart(const PaintedAccessibleItem &item) const;
    int widgetChildCount() const;
    QAccessibleInterface *cached(int row, int item) const;

    // By (row, part); a row's own interface is (row, -1). Owned by Qt's cache of
    // interfaces, released here.
    mutable QHash<QPair<int, int>, QAccessible::Id> _parts;
};

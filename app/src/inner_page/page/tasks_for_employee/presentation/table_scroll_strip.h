#pragma once

#include <QPointer>
#include <QWidget>

class HorizontalViewportScrollbar;
class QScrollArea;
class QVBoxLayout;

// The sideways scrolling of the wide task tables (the journal's and the day's): the table
// keeps no bar of its own; while it is wider than its viewport, a 28 px band that swallows
// taps lies over the bottom edge of the page's vertical scroll, carrying the kit's thin
// scrollbar 8 px from the bottom and `padding` from the sides, and the page's column keeps
// 154 px free below its content instead of 130 so the last rows clear it.
class TableScrollStrip : public QWidget {
    Q_OBJECT
public:
    TableScrollStrip(QScrollArea *table, QScrollArea *page, QVBoxLayout *pageColumn, int padding);

    bool isOverflowing() const { return _overflowing; }
    HorizontalViewportScrollbar *scrollbar() const { return _bar; }

    static constexpr int stripHeight = 28;
    static constexpr int bottomSpace = 130;
    static constexpr int bottomSpaceOverflowing = 154;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void relayout();

    QPointer<QScrollArea> _table;
    QPointer<QScrollArea> _page;
    QVBoxLayout *_pageColumn;
    int _padding;
    HorizontalViewportScrollbar *_bar;
    bool _overflowing = false;
};

#pragma once

#include <QColor>
#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

// An endless vertical list of months with Monday-first weeks, opening at a given month:
// each month its title over its days, each day its number and, when the owner gives one, a
// coloured dot under it. Scrolled by the wheel or a drag, without a scroll bar; a tap on a
// day calls back with its date. Nothing is built per day: the visible months are painted.
class MonthList : public QWidget {
    Q_OBJECT
public:
    struct Look {
        // The month's title (above its days) and its left inset for the month's first
        // column (0–6), the width and the title's own width.
        std::function<QString(const QDate &firstDay)> title;
        std::function<double(int column, double width, double titleWidth)> titleInset;
        std::function<std::optional<QColor>(const QDate &day)> dot;
        std::function<bool(const QDate &day)> isToday;
    };

    static constexpr int rowHeight = 48;
    static constexpr int titleHeight = 40; // the title and the 20 px under it
    static constexpr double dotRadius = 2.5;

    MonthList(QDate openingMonth, Look look, QWidget *parent = nullptr);

    // The month at the top and how far it is scrolled past (pixels).
    QDate topMonth() const { return _top; }
    void scrollBy(double pixels);
    // The day under a point, if any.
    std::optional<QDate> dayAt(const QPoint &point) const;

signals:
    void dayTapped(const QDate &day);
    // A scroll towards earlier months.
    void scrolledTowardsStart();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static int weeksOf(const QDate &firstDay);
    static int heightOf(const QDate &firstDay) { return titleHeight + weeksOf(firstDay) * rowHeight; }

    Look _look;
    QDate _top;          // first day of the month at the top
    double _shift = 0;   // how far that month is scrolled out at the top (0 ≤ shift < its height)
    std::optional<QPoint> _press;
    double _lastDragY = 0;
    bool _dragged = false;
};

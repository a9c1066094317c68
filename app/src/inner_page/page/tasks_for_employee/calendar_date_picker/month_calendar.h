#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QDate>

#include <functional>
#include <optional>

// The painting rules of the month calendar that need no widget.
namespace MonthCalendarRules {

inline const QColor closedColour{0xFFDCDCDCu};
inline const QColor overdueColour{0xFFDD3434u};
inline const QColor openColour{0xFF6865FFu};

// The state colour of a day's deadline: grey once closed, red when open and past due, else violet.
QColor stateColour(bool closed, bool beforeNow);
// The dot shows for an open deadline and for a closed one whose day has passed.
bool showsDot(bool closed, bool beforeNow);
// 0 for Monday to 6 for Sunday.
int firstColumn(const QDate &month);
// The month's name, short when it starts on a Sunday; January adds its year.
QString monthTitle(const QDate &month);
// The title's left edge above the column of the month's first day.
double titleX(int column, double width, double textWidth);

} // namespace MonthCalendarRules

// An endless list of months, Monday first, opening at the current month: months are laid out
// as they scroll into reach, earlier ones above and later ones below, and only those in view
// are painted. A tap on a day cell reports its date.
class MonthCalendar : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Marker {
        QColor stateColour;
        bool showsDot = true;
        // The executor: an initial on the person's colour, or a grey placeholder.
        QString initial;
        QString colourKey;
        bool skeleton = false;
        QString tooltip;
    };
    struct Source {
        std::function<std::optional<Marker>(const QDate &)> markerFor;
        std::function<bool(const QDate &)> isToday;
        std::function<void(const QDate &)> onTap;
    };

    MonthCalendar(QDate current, Source source, QWidget *parent = nullptr);

    // The first and last month laid out (their first days).
    QDate firstMonth() const { return _first; }
    QDate lastMonth() const { return _last; }
    // The cell of a date in viewport coordinates (empty when that month is not laid out).
    QRect cellRect(const QDate &day) const;
    // Scrolls so that `month` is at the top.
    void scrollToMonth(const QDate &month);

    static constexpr double cellRatio = 0.8;
    static constexpr int titleHeight = 36;
    static constexpr int monthGap = 20;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double cellWidth() const;
    double cellHeight() const;
    int monthHeight(const QDate &month) const;
    int monthTop(const QDate &month) const;
    int totalHeight() const;
    void updateRange();
    void extendIfNeeded();
    std::optional<QDate> dateAt(const QPoint &viewportPoint) const;
    void paintMonth(QPainter &painter, const QDate &month, int top) const;

    Source _source;
    QDate _first;
    QDate _last;
    QDate _topMonth;
    bool _extending = false;
};

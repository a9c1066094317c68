#pragma once

#include <QColor>
#include <QWidget>

// The weekday labels over the calendars ("Mon" to "Sun") spread over the width in small
// grey text, with a thin line under them; it stays while the months scroll.
class CalendarHeader : public QWidget {
    Q_OBJECT
public:
    explicit CalendarHeader(double lineWidth = 1.0, QColor background = Qt::transparent, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {550, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _lineWidth;
    QColor _background;
};

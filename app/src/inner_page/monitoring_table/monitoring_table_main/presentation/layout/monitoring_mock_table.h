#pragma once

#include <QDate>
#include <QImage>
#include <QList>
#include <QWidget>

// The picture of a filled table behind the loader and the "configure" pop-up: fixed mock rows
// over nine days from the first shown day, the stage row with its three stages. It is drawn
// once per size; the loading picture shows it blurred. It takes no input.
class MonitoringMockTable : public QWidget {
    Q_OBJECT
public:
    MonitoringMockTable(QList<QDate> days, QDate today, double padding, QWidget *parent = nullptr);

    // The day width that shares the room right of the title column among the nine days.
    static double dayWidthFor(double width, double padding);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage render(QSize size) const;

    QList<QDate> _days;
    QDate _today;
    double _padding;
    QImage _picture;
};

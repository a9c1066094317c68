#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class AnalyticsPlotCanvas;
class QScrollArea;

// The values of every visible series at the cursor time, beside the cursor; a row tap
// focuses (or unfocuses) its series.
class AnalyticsValuesPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsValuesPanel(AnalyticsPlotCanvas &canvas);

    void rebuild();
    // The series keys of the rows, in order.
    QStringList rowKeys() const;
    QWidget *rowWidget(const QString &key) const;
    int contentHeight() const;
    int contentWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AnalyticsPlotCanvas &_canvas;
    QScrollArea *_scroll;
    QWidget *_column;
    QList<std::pair<QString, QWidget *>> _rows;
};

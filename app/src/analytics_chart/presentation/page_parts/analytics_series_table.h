#pragma once

#include "analytics_chart/application/use_cases/analytics_chart_series.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class AnalyticsChartPageController;
class CustomCheckBoxGray;
class Effect;
class QLineEdit;
class QVBoxLayout;

#include "common/styles/text_style.h"
#include "common/widgets/deferred_rebuild.h"

// One line of text in a table cell, cut with an ellipsis.
class AnalyticsTableCell : public QWidget {
    Q_OBJECT
public:
    AnalyticsTableCell(QString text, TextStyle style, Qt::Alignment alignment, QWidget *parent = nullptr);
    QString text() const { return _text; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    TextStyle _style;
    Qt::Alignment _alignment;
};

// The series of the selected section under the plot: colour, the value at the cursor time
// (or the last one), unit, indicator, minimum, maximum and average, grouped by indicator.
// A search narrows the table (not the plot), check boxes show or hide series, and a group
// is dragged to a new place by the handle of its first row. 800 px of fixed columns that
// scroll sideways with the page's scrollbar in narrow windows.
class AnalyticsSeriesTable : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int tableWidth = 800;
    static constexpr int rowHeight = 34;
    static constexpr int headerHeight = 38;

    struct Group {
        QString indicator;
        QList<AnalyticsChartSeries> series;
    };

    explicit AnalyticsSeriesTable(AnalyticsChartPageController &controller, QWidget *parent = nullptr);
    ~AnalyticsSeriesTable() override;

    static QList<Group> groupRows(const QList<AnalyticsChartSeries> &series);
    // The value column: the point nearest the cursor time of a shown series, else the last value.
    static double valueForRow(const AnalyticsChartSeries &series, bool visible, const std::optional<DateTime> &activeTime);

    QLineEdit *searchField() const { return _search; }
    CustomCheckBoxGray *headerCheckBox() const { return _headerBox; }
    // The listed series keys, in order, and the group codes.
    QStringList listedKeys() const;
    QStringList groupCodes() const;
    CustomCheckBoxGray *checkBoxOf(const QString &key) const;
    QString valueTextOf(const QString &key) const;
    // The handle of a group's first row, in the table's content coordinates.
    QRect handleRectOf(const QString &indicator) const;
    QWidget *content() const { return _content; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QString key;
        QWidget *widget;
        CustomCheckBoxGray *box;
        AnalyticsTableCell *value;
    };

    // What a row shows of its series, apart from its box and its value under the cursor.
    struct RowLook {
        QString key;
        QString indicator;
        QString title;
        QString unit;
        QRgb color;
        double minValue;
        double maxValue;
        double averageValue;
        bool operator==(const RowLook &) const = default;
    };
    static QList<RowLook> rowLooks(const QList<AnalyticsChartSeries> &series);

    void _render();
    void _rebuildRows();
    void _renderValues();
    void _dropGroup(int oldIndex, double contentY);
    int _groupIndexAt(double contentY) const;

    AnalyticsChartPageController &_controller;
    QWidget *_content;
    QVBoxLayout *_groupsLayout;
    QLineEdit *_search;
    CustomCheckBoxGray *_headerBox;
    QList<Group> _groups;
    QList<QWidget *> _groupWidgets;
    QList<Row> _rows;
    std::optional<int> _draggedGroup;
    QWidget *_dropIndicator;
    QList<AnalyticsChartSeries> _listed;
    QSet<QString> _visible;
    // The rows as last built; none before the first build.
    std::optional<QList<RowLook>> _builtLooks;
    DeferredRebuild _deferredRows;
    std::unique_ptr<Effect> _valuesEffect;
    std::unique_ptr<Effect> _effect;
};

/*
 * Lists the value of each series nearest the canvas's active time, as rows in a scrolling column
 * on a white card. rebuild() reads the time, the series and the focused key straight from the
 * canvas and makes the rows anew. Hover and focus live in the canvas: the rows' callbacks write
 * them there, and hover changes repaint the rows. The size queries measure the current rows, so
 * they follow a rebuild.
 */
#include "analytics_chart/presentation/widgets/analytics_values_panel.h"

#include "analytics_chart/presentation/widgets/analytics_plot_canvas.h"
#include "analytics_chart/presentation/widgets/analytics_values_panel_row.h"
#include "common/widgets/layout_clear.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor panelBorder{0xFFDCDCDCu};

} // namespace

AnalyticsValuesPanel::AnalyticsValuesPanel(AnalyticsPlotCanvas &canvas)
    : QWidget(&canvas)
    , _canvas(canvas)
{
    setObjectName(QStringLiteral("analytics_values_panel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the white card drawn in paintEvent show through the scroll area.
    _scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    _column = new QWidget;
    auto *column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    _scroll->setWidget(_column);
    layout->addWidget(_scroll);
}

QStringList AnalyticsValuesPanel::rowKeys() const
{
    QStringList keys;
    for (const auto &row : _rows)
        keys.append(row.first);
    return keys;
}

QWidget *AnalyticsValuesPanel::rowWidget(const QString &key) const
{
    for (const auto &row : _rows) {
        if (row.first == key)
            return row.second;
    }
    return nullptr;
}

void AnalyticsValuesPanel::rebuild()
{
    // Dropped before the column is cleared, so no lookup can return a row of the previous build.
    _rows.clear();
    auto *column = static_cast<QVBoxLayout *>(_column->layout());
    KitLayout::clear(column);
    if (_canvas._activeTime) {
        for (const AnalyticsChartSeries &s : _canvas._inputs.series) {
            const auto point = AnalyticsPlotCanvas::nearestPoint(s, *_canvas._activeTime);
            // A series without a nearest point gets no row, and rowWidget returns null for its
            // key.
            if (!point)
                continue;
            const QString key = s.key;
            QPointer<AnalyticsPlotCanvas> canvas(&_canvas);
            auto *row = new AnalyticsValuesPanelRow(
                s, *point, _canvas._overlayFocusedKey == key,
                [canvas, key] { return canvas && canvas->_hoveredRowKey == key; },
                [canvas, key](bool entered) {
                    if (!canvas)
                        return;
                    // Leaving clears the key only if it is still this row's, so a late leave can't
                    // erase the hover of the row just entered.
                    if (entered)
                        canvas->_hoveredRowKey = key;
                    else if (canvas->_hoveredRowKey == key)
                        canvas->_hoveredRowKey.reset();
                    canvas->_panel->update();
                    for (const auto &r : canvas->_panel->_rows)
                        r.second->update();
                },
                [canvas, key] {
                    if (!canvas)
                        return;
                    // Read at the tap, before the deferral: tapping the focused row removes the
                    // focus, and tapping another moves it there.
                    const bool focused = canvas->_overlayFocusedKey == key;
                    // Deferred: the tap rebuilds the rows, this one included.
                    QTimer::singleShot(0, canvas, [canvas, key, focused] {
                        if (canvas)
                            canvas->_setFocusedKey(focused ? std::nullopt : std::optional<QString>(key));
                    });
                },
                _column);
            column->addWidget(row);
            _rows.append({key, row});
        }
    }
    // Takes up the spare height, so a few rows stay at the top.
    column->addStretch(1);
}

// The 4 matches the column's spacing, and the gap after the last row is taken off: three rows of
// 30 give 98. The panel's own margins are not included.
int AnalyticsValuesPanel::contentHeight() const
{
    int height = 0;
    for (const auto &row : _rows)
        height += row.second->height() + 4;
    return std::max(0, height - 4);
}

int AnalyticsValuesPanel::contentWidth() const
{
    int width = 0;
    for (const auto &row : _rows)
        width = std::max(width, row.second->minimumWidth());
    return width;
}

void AnalyticsValuesPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(panelBorder, 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset keeps the one-pixel border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

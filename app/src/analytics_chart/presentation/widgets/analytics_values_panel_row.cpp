/*
 * Paints one row of the values panel at a height fixed on construction and reports hover and taps
 * through the callbacks it was given. No hover flag is kept here: enterEvent and leaveEvent hand
 * the change to _onHover, and paintEvent asks _isHovered for the current state. The constructor
 * and paintEvent share the same text style and horizontal measures, so a change to one has to be
 * carried over to the other.
 */
#include "analytics_chart/presentation/widgets/analytics_values_panel_row.h"

#include "analytics_chart/presentation/analytics_value_format.h"
#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

AnalyticsValuesPanelRow::AnalyticsValuesPanelRow(AnalyticsChartSeries series, AnalyticsChartPoint point, bool focused,
                                                 std::function<bool()> isHovered, std::function<void(bool)> onHover,
                                                 std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _series(std::move(series))
    , _point(point)
    , _focused(focused)
    , _isHovered(std::move(isHovered))
    , _onHover(std::move(onHover))
    , _onTap(std::move(onTap))
{
    // Makes Qt repaint the row when the mouse enters or leaves, so the shading follows the pointer
    // without an update() call here.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    const TextStyle style = KitText::style(Qt::black, 12, focused ? 600 : 300, 1.2);
    const QFontMetricsF metrics = KitText::metrics(style);
    const int titleLines = metrics.horizontalAdvance(_series.indicatorTitle) > 200 ? 2 : 1;
    // The extra 4 px are the 2 px above and below the title that paintEvent leaves.
    setFixedHeight(int(std::ceil(KitText::lineHeight(style) * titleLines)) + 4);
    // Dot 8, gap 10, title 200, gap 8, dash 34, gap 8, value 84: this puts the title at x 18, the
    // dash at 226 and the value at 268.
    setMinimumWidth(8 + 10 + 200 + 8 + 34 + 8 + 84);
}

void AnalyticsValuesPanelRow::enterEvent(QEnterEvent *)
{
    _onHover(true);
}

void AnalyticsValuesPanelRow::leaveEvent(QEvent *)
{
    _onHover(false);
}

void AnalyticsValuesPanelRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the row and released outside it is not a tap.
    if (rect().contains(event->position().toPoint()))
        _onTap();
}

void AnalyticsValuesPanelRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_isHovered())
        painter.fillRect(rect(), QColor(0xFFF2F2F2u));
    const TextStyle style = KitText::style(Qt::black, 12, _focused ? 600 : 300, 1.2);
    const double midY = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(_series.color);
    painter.drawEllipse(QPointF(4, midY), 4, 4);
    painter.setFont(style.font());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics = KitText::metrics(style);
    QString title = _series.indicatorTitle.isEmpty() ? _series.title : _series.indicatorTitle;
    const double lineHeight = KitText::lineHeight(style);
    const QRectF titleBox(18, 2, 200, height() - 4);
    if (metrics.horizontalAdvance(title) > 200) {
        // Two lines at most, the second cut with an ellipsis.
        int cut = int(title.size());
        // Shortens the first line one character at a time until it fits 200 px, but keeps at least
        // one character.
        while (cut > 1 && metrics.horizontalAdvance(title.left(cut)) > 200)
            --cut;
        // Prefers to break at the last space that fits. A space at index 0 is ignored, since
        // breaking there would leave the first line empty.
        const int space = int(title.left(cut).lastIndexOf(QLatin1Char(' ')));
        if (space > 0)
            cut = space;
        const QString first = title.left(cut).trimmed();
        const QString second = metrics.elidedText(title.mid(cut).trimmed(), Qt::ElideRight, 200);
        painter.drawText(QRectF(18, 2, 200, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, first);
        painter.drawText(QRectF(18, 2 + lineHeight, 200, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, second);
    } else {
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    painter.drawText(QRectF(226, 0, 34, height()), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("—"));
    QString value = formatAnalyticsValue(_point.value);
    if (!_series.unit.trimmed().isEmpty())
        value += QLatin1Char(' ') + _series.unit;
    // The value takes what is left to the right of x 268: a row 400 px wide gives it 132 px, and
    // it never gets less than 84.
    const double valueWidth = std::max(84.0, width() - 268.0);
    painter.drawText(QRectF(268, 0, valueWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
                     metrics.elidedText(value, Qt::ElideRight, valueWidth));
}

/*
 * Paints a fixed imitation of a filled monitoring table into an image and shows that image as the
 * widget's content. A paint event renders the picture when the cached one does not match the
 * widget's size, and a resize drops the cache, so repeated paints at one size reuse one image. The
 * rendering takes its column width from dayWidthFor and its row titles, values and stage bars from
 * the mock functions in monitoring_geometry, asking for them by row and day index. The dates and
 * the left padding are fixed at construction.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_mock_table.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_geometry.h"

#include <QPainter>

#include <algorithm>

namespace {

// Used both for sharing out the day widths and for drawing, so the day columns start exactly where
// the title column ends.
constexpr double mockLeftWidth = 400;
constexpr double mockRowHeight = 40;

} // namespace

MonitoringMockTable::MonitoringMockTable(QList<QDate> days, QDate today, double padding, QWidget *parent)
    : QWidget(parent)
    , _days(std::move(days))
    , _today(today)
    , _padding(padding)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Works in two passes: a first day width shows whether the table fits between both paddings, then
// the width is shared out again over the room really left. With width 1340 and padding 20 both
// passes give (1300 - 400) / 9 = 100.
double MonitoringMockTable::dayWidthFor(double width, double padding)
{
    const double available = std::max(0.0, width - 2 * padding);
    double day = available - mockLeftWidth > 0 ? (available - mockLeftWidth) / 9 : 80;
    // Without room for the days the trial width is 80, the table counts as overflowing and gives
    // up its right padding. Width 430 and padding 20 leave 390, so the inset is 0, 410 is visible
    // and a day gets 10 / 9. If even that leaves nothing beside the titles, 80 stays.
    const double inset = mockLeftWidth + 9 * day > available ? 0 : padding;
    const double visible = std::max(0.0, width - padding - inset);
    if (visible - mockLeftWidth > 0)
        day = (visible - mockLeftWidth) / 9;
    return day;
}

QImage MonitoringMockTable::render(QSize size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double day = dayWidthFor(size.width(), _padding);
    const double width = std::min(size.width() - 2 * _padding, mockLeftWidth + 9 * day);
    // The frame is 20 taller than the image, so its lower corners of radius 16 fall outside and
    // the table seems to run on below the edge.
    const QRectF table(_padding, 0, width, size.height() + 20);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(KitColors::border);
    painter.setBrush(KitColors::white);
    painter.drawRoundedRect(table, 16, 16);
    // Smoothing is meant for the rounded frame; the straight grid lines drawn later stay crisp
    // without it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(table);
    const QColor grey = KitColors::secondaryText;
    static const QStringList weekdays{u"Пн"_qs, u"Вт"_qs, u"Ср"_qs, u"Чт"_qs, u"Пт"_qs, u"Сб"_qs, u"Вс"_qs};
    const double left = table.left();
    const double right = left + mockLeftWidth;
    // The grid has nine columns whatever the list holds: missing days leave their heads blank, and
    // days past the ninth are cut off by the clip.
    for (int d = 0; d < _days.size(); ++d) {
        const QRectF head(right + d * day, 0, day, mockRowHeight);
        const bool today = _days[d] == _today;
        KitText::drawLine(painter, head, KitText::style(today ? KitColors::purple : grey, 14, 300),
                          _days[d].toString(QStringLiteral("dd.MM")));
        // dayOfWeek counts from 1 for Monday, and value() gives an empty text for the index -1 of
        // an invalid date.
        KitText::drawLine(painter, head.translated(0, mockRowHeight),
                          KitText::style(today ? KitColors::purple : KitColors::black, 14, 400),
                          weekdays.value(_days[d].dayOfWeek() - 1));
    }
    painter.setPen(KitColors::border);
    for (int r = 0; r < monitoring_geometry::mockTableRowCount(); ++r) {
        const double top = mockRowHeight * (r + 1);
        // Rows starting below the image are skipped: at height 600 the loop ends at row 15, whose
        // top is 640.
        if (top > size.height())
            break;
        const bool category = monitoring_geometry::mockTableRowIsCategory(r);
        QColor labelColor = grey;
        labelColor.setAlphaF(category ? 0.6f : 0.5f);
        KitText::drawLine(painter, QRectF(left + (category ? 12 : 24), top, mockLeftWidth - 36, mockRowHeight),
                          KitText::style(labelColor, 14, category ? 400 : 300), monitoring_geometry::mockTableRowTitle(r),
                          Qt::AlignVCenter | Qt::AlignLeft);
        QColor valueColor = grey;
        valueColor.setAlphaF(0.45f);
        for (int d = 0; d < 9; ++d)
            KitText::drawLine(painter, QRectF(right + d * day, top + mockRowHeight, day, mockRowHeight),
                              KitText::style(valueColor, 14, 300), monitoring_geometry::mockTableValue(r, d));
        for (const monitoring_geometry::MockStageSegment &stage : monitoring_geometry::mockTableStageSegments(r)) {
            // A rounded box per stage over its days, as the stage row draws its bars.
            const QRectF bar(right + stage.startDay * day + 4, top + mockRowHeight + 5, stage.days * day - 8, 30);
            QColor frame = KitColors::border;
            frame.setAlphaF(0.6f);
            QColor label = grey;
            label.setAlphaF(0.62f);
            // Restoring brings back the unsmoothed drawing and the earlier brush for the lines
            // that follow.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(frame);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(bar, 16, 16);
            painter.restore();
            KitText::drawLine(painter, bar.adjusted(16, 0, -16, 0), KitText::style(label, 12, 300), stage.label,
                              Qt::AlignVCenter | Qt::AlignLeft);
            painter.setPen(KitColors::border);
        }
        painter.fillRect(QRectF(left, top + mockRowHeight - (category ? 3 : 1), width, category ? 3 : 1),
                         KitColors::border);
    }
    painter.drawLine(QPointF(right, 0), QPointF(right, size.height()));
    for (int d = 1; d <= 9; ++d)
        painter.drawLine(QPointF(right + d * day, 0), QPointF(right + d * day, size.height()));
    painter.end();
    return image;
}

void MonitoringMockTable::resizeEvent(QResizeEvent *)
{
    _picture = QImage();
}

void MonitoringMockTable::paintEvent(QPaintEvent *)
{
    // A cleared cache has size 0 by 0, so it differs from a visible widget and is rendered here;
    // an empty widget renders nothing, as QPainter cannot work on a null image.
    if (_picture.size() != size() && !size().isEmpty())
        _picture = render(size());
    QPainter painter(this);
    painter.drawImage(0, 0, _picture);
}

/*
 * Paints a strip of seven weekday labels in equal columns with a line along its bottom, for a
 * calendar of the same width to sit under.
 */
#include "inner_page/page/tasks_for_employee/date_picker/calendar_header.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "inner_page/page/tasks_for_employee/application/localized_month_name.h"

#include <QPainter>

CalendarHeader::CalendarHeader(double lineWidth, QColor background, QWidget *parent)
    : QWidget(parent)
    , _lineWidth(lineWidth)
    , _background(std::move(background))
{
    setFixedHeight(32);
}

void CalendarHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), _background);
    // Dividing as floating point loses no remainder: at width 550 a column is about 78.57 wide, so
    // the seventh one ends at the right edge.
    const double cell = width() / 7.0;
    const TextStyle style = KitText::style(KitColors::secondaryText, 12, 300);
    for (int weekday = 1; weekday <= 7; ++weekday)
        KitText::drawLine(painter, QRectF((weekday - 1) * cell, 0, cell, height() - _lineWidth), style,
                          LocalizedMonthName::getLocalizedWeekdayShortForm(weekday));
    painter.fillRect(QRectF(0, height() - _lineWidth, width(), _lineWidth), KitColors::border);
}

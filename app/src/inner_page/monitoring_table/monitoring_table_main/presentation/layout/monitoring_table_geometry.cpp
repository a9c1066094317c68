/*
 * Computes the measures and decisions of the monitoring table without touching a widget: paddings
 * and visible widths, breakpoints by window size, the photo bubble's place, the body rows with
 * their pinned title, and scroll offsets. The viewport layout builds on the content layout, and
 * the one-time scroll combines a signature with the centring offset. ScrollToTodayOnce keeps the
 * last signature it scrolled for; the other calculations depend on their arguments alone. The mock
 * functions read one constant list, in which a row's index is its identity. Several comparisons
 * allow half a pixel, so rounding does not flip a decision.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_geometry.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

// Content wider than the room between both paddings may run to the right edge. With 1000
// available, padding 20 and content 1200, the width is 980 and the right padding 0, or 960 and 20
// when the padding is kept. Content of 500 stays 500 wide with both paddings.
MonitoringTableContentLayout MonitoringTableContentLayout::resolve(double availableWidth, double padding,
                                                                   double contentWidth, bool keepRightPaddingOnOverflow)
{
    const double inner = std::max(0.0, availableWidth - 2 * padding);
    const double right = contentWidth > inner && !keepRightPaddingOnOverflow ? 0 : padding;
    return {padding, right, std::min(contentWidth, std::max(0.0, availableWidth - padding - right))};
}

// Treats the title column and the scrolling part as one content, then takes the title column off
// the resulting width. With 1000 available, padding 20, titles 400 and days 900, the width is 980
// and 580 of the days is visible, so scrolling is needed.
MonitoringTableViewportLayout MonitoringTableViewportLayout::resolve(double availableWidth, double screenPadding,
                                                                     double leftColumnWidth, double rightContentWidth)
{
    const auto content = MonitoringTableContentLayout::resolve(availableWidth, screenPadding,
                                                               leftColumnWidth + rightContentWidth, false);
    MonitoringTableViewportLayout layout;
    layout.leftPadding = content.leftPadding;
    layout.rightPadding = content.rightPadding;
    layout.width = content.width;
    layout.visibleRightWidth = std::max(0.0, content.width - leftColumnWidth);
    layout.rightContentWidth = rightContentWidth;
    // Giving up the right padding can be enough by itself: in a room of 1000 with padding 20, a
    // total content of 970 is wider than 960 but still fits into 980, and no scrolling is needed.
    layout.needsHorizontalScroll = rightContentWidth > layout.visibleRightWidth + 0.5;
    return layout;
}

// The breakpoints are tested from the widest down and the first match wins, so their order
// matters. The bounds are exclusive except 768: a window exactly 1320 wide gets two key dates, not
// three.
MonitoringResponsiveLayout MonitoringResponsiveLayout::resolve(QSizeF window)
{
    const double w = window.width();
    const auto make = [](double left, double average, int dates, bool compact, double minWeek, double week) {
        return MonitoringResponsiveLayout{left, 80, average, dates, compact, minWeek, week};
    };
    // A window that is not large gets the full 400 title column and the uncompacted header, not
    // the narrowest step. A wide but low window, such as 1400 by 500, ends here too.
    if (!isLarge(window))
        return make(400, 120, 3, false, 128, 188);
    if (w > 1320)
        return make(400, 120, 3, false, 144, 212);
    if (w > 1200)
        return make(400, 120, 2, true, 132, 200);
    if (w > 1080)
        return make(280, 100, 1, true, 128, 188);
    if (w > 1024)
        return make(220, 102, 1, true, 120, 176);
    if (w >= 768)
        return make(180, 98, 1, true, 112, 164);
    // Reached by large windows between 550 and 768 wide.
    return make(168, 98, 1, true, 112, 164);
}

namespace monitoring_geometry {

QSizeF photoBubbleSize(bool hasPhotos)
{
    return hasPhotos ? QSizeF(214, 70) : QSizeF(192, 36);
}

// Chooses the side first and then pushes the result into the bounds. For a cell from 300 to 340 in
// bounds from 0 to 400, the bubble without photos is 36 high and needs 10 + 36 + 16 = 62; below
// there are 60, so it goes above, at 300 - 36 - 10 = 254.
QPointF photoBubbleTopLeft(const QRectF &cell, bool hasPhotos, const QRectF &verticalBounds,
                           const QRectF &horizontalBounds)
{
    const QSizeF size = photoBubbleSize(hasPhotos);
    const double h = size.height();
    const double w = size.width();
    constexpr double m = 16;
    constexpr double gap = 10;
    const double bottomLimit = verticalBounds.bottom();
    const double topLimit = verticalBounds.top();
    const double leftLimit = horizontalBounds.left();
    const double rightLimit = horizontalBounds.right();

    const double spaceBelow = bottomLimit - cell.bottom();
    double top = cell.bottom() + gap;
    if (spaceBelow < gap + h + m) {
        const double spaceAbove = cell.top() - topLimit;
        // When neither side has enough room, the larger one wins; on a tie the bubble stays below.
        if (spaceAbove >= gap + h + m || spaceAbove > spaceBelow)
            top = cell.top() - h - gap;
    }
    // std::clamp is undefined when its lower bound exceeds the upper one, so bounds too small for
    // the bubble leave the position as it was chosen.
    if (bottomLimit - m - h >= topLimit + m)
        top = std::clamp(top, topLimit + m, bottomLimit - m - h);
    double left = cell.left() + 60;
    // The margin of 16 applies at the left; on the right the bubble may touch the limit itself.
    if (leftLimit + m <= rightLimit - w)
        left = std::clamp(left, leftLimit + m, rightLimit - w);
    return {left, top};
}

// Gives every body row the title of the category it belongs to, and rowIndex still points into the
// given rows. Category A, a1, category B, b1 become the entries 1 (A), 2 (B) and 3 (B, last). A
// category is left out only when it is the very first row; value rows standing before any category
// get an empty title.
QList<BodyEntry> bodyEntries(const QList<RowInfo> &rows)
{
    QList<BodyEntry> entries;
    QString category;
    bool first = true;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].isCategory) {
            category = rows[i].title;
            if (first) {
                first = false;
                continue; // pinned above the body instead
            }
        }
        first = false;
        entries.append({i, category, false});
    }
    // Marked after the loop, since the last row is not known earlier; a list with just one
    // category yields no entries at all.
    if (!entries.isEmpty())
        entries.last().isLastRow = true;
    return entries;
}

// Finds the first entry whose lower edge is still below the offset. With rows of 40, the offset 39
// gives the first entry's title, while 39.5 already gives the second's. Offsets past the end keep
// the last title.
QString pinnedTitle(const QList<BodyEntry> &entries, double offset, double rowHeight)
{
    double bottom = 0;
    for (const BodyEntry &entry : entries) {
        bottom += rowHeight;
        if (offset < bottom - 0.5)
            return entry.categoryTitle;
    }
    return entries.isEmpty() ? QString() : entries.last().categoryTitle;
}

bool isAtEnd(double offset, double maxExtent)
{
    return maxExtent <= 0.5 || std::abs(maxExtent - offset) <= 0.5;
}

// Takes off the header and one more row for the pinned title, and is never higher than the rows
// themselves. With 500 available, 10 rows give min(420, 400) = 400 and 20 rows give 420. No rows
// give 0.
double bodyViewportHeight(double maxHeight, int rowCount)
{
    const double row = rowCount == 0 ? emptyRowHeight : rowHeight;
    return std::min(std::max(0.0, maxHeight - headerHeight - row), rowCount * row);
}

std::optional<double> scrollToTodayOffset(const QList<QDate> &days, const QDate &today, double visibleWidth,
                                          double maxOffset, double dayWidth)
{
    if (days.isEmpty() || visibleWidth <= 0)
        return std::nullopt;
    const qsizetype index = days.indexOf(today);
    if (index < 0)
        return std::nullopt;
    // Puts the middle of the day's column on the middle of the visible part. For index 6, days of
    // 80 and 400 visible, that is 480 - 160 = 320. Index 0 would give -160 and is clamped to 0.
    const double target = double(index) * dayWidth - (visibleWidth - dayWidth) / 2;
    // A negative maximum is raised to 0, which keeps the clamp's bounds in order.
    return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}

// Only the first and last day stand for the range, so a change between them gives the same text.
// Midnight is taken in UTC, which keeps the text independent of the local time zone.
QString scrollToTodaySignature(const QString &page, const QList<QDate> &days, double visibleWidth)
{
    if (days.isEmpty())
        return {};
    const auto ms = [](const QDate &day) {
        return QString::number(day.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch());
    };
    return page + u':' + ms(days.first()) + u':' + ms(days.last()) + u':' + QString::number(visibleWidth);
}

std::optional<double> ScrollToTodayOnce::next(const QString &page, const QList<QDate> &days, const QDate &today,
                                              double visibleWidth, double maxOffset)
{
    // Checked before the signature is stored: a call that cannot scroll yet must not use up the
    // one scroll for this range and width.
    if (days.isEmpty() || visibleWidth <= 0 || !days.contains(today))
        return std::nullopt;
    const QString signature = scrollToTodaySignature(page, days, visibleWidth);
    if (_last == signature)
        return std::nullopt;
    // Just the latest signature is kept, so leaving a week and coming back scrolls again. The
    // maximum offset is not part of it, so it must already be right at the call that scrolls.
    _last = signature;
    return scrollToTodayOffset(days, today, visibleWidth, maxOffset);
}

QString temperatureText(std::optional<double> celsius)
{
    // NaN and infinity are turned away before the cast to an integer below, which is undefined for
    // them.
    if (!celsius || !std::isfinite(*celsius))
        return QString();
    // A whole number without decimals (-0 as 0), any other in its shortest decimal form.
    const double value = *celsius;
    const QString number = value == std::floor(value) ? QString::number(qint64(value))
                                                      : QString::number(value, 'f', QLocale::FloatingPointShortest);
    return number + u'°';
}

namespace {

// A negative number of digits marks the stage row. Category rows keep the default of 1, so the
// category flag has to be tested as well.
struct MockRow
{
    QString label;
    bool category = false;
    double base = 0;
    double step = 0;
    double amplitude = 0;
    int digits = 1;
};

// Built at the first call and shared afterwards. The order is the order on screen, and titles,
// values and stages are all looked up by position in it.
const QList<MockRow> &mockRows()
{
    // Fixed grower-like figures: the picture is only ever seen blurred.
    static const QList<MockRow> rows = [] {
        QList<MockRow> list;
        const auto category = [&](const char *label) { list.append({QString::fromUtf8(label), true}); };
        const auto value = [&](const char *label, double base, double step, double amplitude, int digits = 1) {
            list.append({QString::fromUtf8(label), false, base, step, amplitude, digits});
        };
        category("Фенология");
        // The -1 makes this the stage row: it has no numbers and gets the stage segments instead.
        value("Этап развития", 0, 0, 0, -1);
        value("BBCH", 11, 5.2, 0.8, 0);
        value("Высота растения, см", 42, 1.6, 0.4);
        value("Количество листьев, шт", 14, 0.5, 0.3, 0);
        value("Диаметр стебля, мм", 9.6, 0.05, 0.1);
        value("Кистей с цветением, шт", 3, 0.3, 0.4, 0);
        value("Завязей на растение, шт", 8, 0.6, 0.5, 0);
        value("Средний размер плода, мм", 24, 0.9, 0.4);
        value("Индекс вегетации NDVI", 0.58, 0.012, 0.008, 2);
        value("Активность корней, балл", 3.4, 0.05, 0.2);
        category("Микроклимат");
        value("Температура воздуха день, °C", 24.5, 0.1, 0.6);
        value("Температура воздуха ночь, °C", 18.2, 0.05, 0.4);
        value("Влажность воздуха, %", 71, -0.28, 1.2, 0);
        value("CO2, ppm", 780, 6, 20, 0);
        value("Освещённость, klx", 32, 0.4, 1.5);
        value("Дефицит давления пара, kPa", 0.82, 0.01, 0.04, 2);
        value("Температура листа, °C", 23.4, 0.08, 0.5);
        value("Точка росы, °C", 16.1, 0.05, 0.3);
        value("Скорость воздуха, м/с", 0.4, 0.01, 0.05);
        value("Сумма света, mol/m2", 18, 0.3, 0.8);
        category("Полив и питание");
        value("Поливы, шт", 12, 0.2, 1, 0);
        value("Объём полива, л/м2", 2.4, 0.05, 0.2);
        value("EC раствора, mS/cm", 2.6, 0.02, 0.1);
        value("pH субстрата", 5.8, 0.01, 0.05);
        value("Дренаж, %", 28, 0.3, 1.5, 0);
        value("Температура раствора, °C", 20, 0.05, 0.3);
        value("Влажность мата, %", 68, 0.2, 1.4, 0);
        value("EC дренажа, mS/cm", 3.1, 0.02, 0.1);
        value("pH дренажа", 6.1, 0.01, 0.05);
        value("Потребление воды, л/сут", 2.2, 0.04, 0.1);
        category("Осмотры и фиксация");
        value("Очаги вредителей, шт", 2, 0.1, 0.6, 0);
        value("Повреждённые листья, %", 3.5, 0.1, 0.4);
        value("Симптомы болезней, балл", 1.2, 0.05, 0.2);
        value("Трипс на ловушках, шт", 6, 0.4, 1, 0);
        value("Белокрылка на лист, шт", 1.5, 0.1, 0.3);
        value("Клещ на лист, шт", 0.8, 0.05, 0.2);
        value("Фотофиксация, шт", 4, 0.3, 0.8, 0);
        value("Комментариев агронома, шт", 2, 0.1, 0.5, 0);
        value("Отклонения маршрута, шт", 1, 0.1, 0.4, 0);
        value("Порог риска, балл", 2.4, 0.05, 0.2);
        category("Урожай и качество");
        value("Собрано плодов, кг", 120, 4, 6);
        value("Плодов 1 сорта, %", 82, 0.3, 1, 0);
        value("Плодов 2 сорта, %", 14, -0.2, 0.8, 0);
        value("Средняя масса плода, г", 118, 1.2, 2, 0);
        value("Брак, %", 3.2, -0.05, 0.3);
        value("Товарный выход, %", 91, 0.2, 0.6, 0);
        value("Сахаристость, brix", 5.2, 0.04, 0.1);
        value("Плотность плода, г/см3", 1.02, 0.001, 0.005, 2);
        value("Окрашивание плода, %", 64, 1.5, 2, 0);
        value("Урожай на м2, кг", 1.8, 0.05, 0.1);
        category("Работы и риски");
        value("Пасынкование, % выполнения", 70, 2, 3, 0);
        value("Подвязка, % выполнения", 65, 2.5, 3, 0);
        value("Удаление листа, % выполнения", 55, 3, 4, 0);
        value("Санобработка, % выполнения", 80, 1, 2, 0);
        value("Риск фитофторы, балл", 2.1, 0.05, 0.3);
        value("Риск ботритиса, балл", 1.8, 0.04, 0.3);
        value("Темп роста за неделю, %", 6.5, 0.1, 0.4);
        value("Отклонение от плана, %", -3.2, 0.18, 0.55);
        value("Индекс стресса, балл", 2.6, -0.04, 0.2);
        value("Готовность к сбору, %", 40, 4, 2, 0);
        return list;
    }();
    return rows;
}

} // namespace

int mockTableRowCount()
{
    return int(mockRows().size());
}

// An index outside the list gives a default row, and so an empty title.
QString mockTableRowTitle(int row)
{
    return mockRows().value(row).label;
}

bool mockTableRowIsCategory(int row)
{
    return mockRows().value(row).category;
}

// Adds a steady trend and a wave to the base; the wave's factor runs -1.5, -0.5, 0.5, 1.5 and
// repeats every four days. For BBCH (row 2) on day 5 this is 11 + 26 - 0.4 = 36.6, shown as "37".
// An index outside the list gives "0.0", not an empty text.
QString mockTableValue(int row, int dayIndex)
{
    const MockRow mock = mockRows().value(row);
    if (mock.category || mock.digits < 0)
        return {};
    const double value = mock.base + dayIndex * mock.step + ((dayIndex % 4) - 1.5) * mock.amplitude;
    return QString::number(value, 'f', mock.digits);
}

QList<MockStageSegment> mockTableStageSegments(int row)
{
    // The development stage row: three stages that together cover the nine days.
    if (mockRows().value(row).digits >= 0 || mockRows().value(row).category)
        return {};
    // Each start is the previous start plus its length: 0 + 3 = 3, 3 + 4 = 7, 7 + 2 = 9. The
    // drawing does not check this, so a changed length must move the later starts.
    return {{QStringLiteral("Укоренение"), 0, 3}, {QStringLiteral("Бутонизация"), 3, 4}, {QStringLiteral("Цветение"), 7, 2}};
}

// Gives nine consecutive days whatever the length of the shown list, from which just the first day
// is used. Without shown days it starts on the Monday of today's week: for a Wednesday, dayOfWeek
// is 3 and the start is two days earlier.
QList<QDate> mockTableDays(const QList<QDate> &shownDays, const QDate &today)
{
    const QDate first = shownDays.isEmpty() ? today.addDays(1 - today.dayOfWeek()) : shownDays.first();
    QList<QDate> days;
    for (int i = 0; i < 9; ++i)
        days.append(first.addDays(i));
    return days;
}

} // namespace monitoring_geometry

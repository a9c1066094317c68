/*
 * Shows a long list or table of tasks as one painted widget instead of one widget per task. New
 * tasks are measured from their texts, placed one under another, and the widget takes their total
 * height. Painting goes through the exposed rows only, drawing each from a kept picture or by
 * filling a single hidden row widget, the stamp, and rendering it. Clicks, cursor, tooltips and
 * the accessible items fill the same stamp to learn where a row's parts lie, so it holds whichever
 * row was asked for last.
 */
#include "inner_page/page/tasks_for_employee/presentation/journal_task_list.h"

#include "common/widgets/accessibility/painted_rows_accessible.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_task_rows.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int listSpacing = 12;  // between the narrow list's elements
// The least height of a table row; a description that needs more makes its row taller.
constexpr int tableRowHeight = 50;
// In KiB, the unit in which paintEvent() states each picture's cost.
constexpr int picturesKiB = 48 * 1024; // the pictures of the rows drawn last

} // namespace

JournalTaskList::JournalTaskList(JournalPageController &journal, bool table, int padding, QWidget *parent)
    : QWidget(parent)
    , _journal(&journal)
    , _table(table)
    , _padding(padding)
    , _stamp(std::make_unique<JournalTaskRow>(journal, table, padding))
    , _pictures(picturesKiB)
{
    setObjectName(table ? QStringLiteral("journalTaskTable") : QStringLiteral("journalTaskList"));
    setFixedHeight(0);
    // The row the list draws from: laid out and drawn, never on screen.
    _stamp->setAttribute(Qt::WA_DontShowOnScreen);
    // The stamp is a visible window to Qt though never on screen; without this it would count as
    // an open one and keep the application from quitting after the last real window closes.
    _stamp->setAttribute(Qt::WA_QuitOnClose, false);
    _stamp->setVisible(true);
    // Move events are needed without a pressed button, for the cursor to follow the parts under
    // it.
    setMouseTracking(true);
}

JournalTaskList::~JournalTaskList() = default;

// Replaces all the rows. The measured heights are kept by task id apart from the rows, so a new
// list with unchanged texts is placed without measuring them again, and keeps heights that
// painting has corrected.
void JournalTaskList::setTasks(const QList<Task> &tasks)
{
    std::vector<Row> rows;
    rows.reserve(size_t(tasks.size()));
    for (qsizetype i = 0; i < tasks.size(); ++i)
        rows.push_back(Row{tasks.at(i), i == tasks.size() - 1});
    _rows = std::move(rows);
    relayout();
    update();
}

// Adds up a row's height from its texts alone, without filling the stamp. For the list, a section
// title 15 high and a description 19 high give 10 + 21 + 25 + 26 + 1 = 83, or 116 for a last row
// with the add button. The numbers must follow the row widget's layout. A table row depends on a
// fixed column width and not on the widget's width.
int JournalTaskList::measure(const Task &task, bool isLast, bool section) const
{
    if (_table)
        return std::max(tableRowHeight, journalTextHeight(14, task.description, JournalTaskRows::columnWidths[3] - 20, 2));
    // The element's column: the section title, the description, the date line (the 20 px
    // calendar), then the add button (34) or the divider, 6 apart under a 10 px top margin.
    const int inner = width() - 2 * _padding;
    int height = 10;
    // A single line is equally high whatever its text, so neither the title nor a width is passed.
    if (section)
        height += journalTextHeight(12, QString(), 0, 1) + 6;
    height += journalTextHeight(16, task.description, inner, 4) + 6;
    height += 20 + 6;
    height += isLast && JournalPageController::mayChangeTasks() ? 34 : 1;
    return height;
}

// Measures only when something that sets the height has changed. A task not seen at this width
// gets a fresh entry from the hash, whose height 0 marks it as unmeasured.
int JournalTaskList::heightOf(const Row &row)
{
    const bool section = !_table && _journal && !_journal->getSectionTitleByTarget(row.task.target).isEmpty();
    Measured &known = heightsAt(width())[row.task.id];
    if (known.height == 0 || known.description != row.task.description || known.section != section || known.isLast != row.isLast)
        known = Measured{row.task.description, section, row.isLast, measure(row.task, row.isLast, section)};
    return known.height;
}

// Keeps the heights of the last two widths, the current one in slot 0, so switching back and forth
// measures nothing again. After 400 and then 600, asking for 400 swaps it back; asking for 500
// instead drops 400 and keeps 600. The returned reference means this width only until another
// width is asked for.
QHash<QString, JournalTaskList::Measured> &JournalTaskList::heightsAt(int width)
{
    if (_heights[0].width != width) {
        std::swap(_heights[0], _heights[1]);
        if (_heights[0].width != width)
            _heights[0] = HeightsAt{width, {}};
    }
    return _heights[0].byTask;
}

// The width is noted first: placeRows() changes the height, and the resize event this causes must
// find the width already measured, or it would lay out again.
void JournalTaskList::relayout()
{
    _measuredWidth = width();
    for (Row &row : _rows)
        row.height = heightOf(row);
    placeRows();
}

// Heights 80, 80 and 113 in the list give tops 0, 92 and 184 and a total of 297, as the gap after
// the last row is taken off again. Table rows touch, and no rows make a height of 0.
void JournalTaskList::placeRows()
{
    int top = 0;
    for (Row &row : _rows) {
        row.top = top;
        top += row.height + (_table ? 0 : listSpacing);
    }
    if (!_rows.empty() && !_table)
        top -= listSpacing;
    setFixedHeight(top);
}

// An index out of range gives an empty rectangle, which contains no point; hit() relies on this
// for -1.
QRect JournalTaskList::rowRect(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const Row &shown = _rows.at(size_t(row));
    return QRect(0, shown.top, width(), shown.height);
}

// A binary search, so the tops must ascend as placeRows() leaves them. The answer may be a row
// that ends above y: with tops 0 and 92 and a first row 80 high, y = 85 still gives 0. Callers
// that need the point inside the row test rowRect() too. Above the first row, or without rows, it
// is -1.
int JournalTaskList::rowAt(int y) const
{
    // The last row that starts at or above y.
    const auto after = std::upper_bound(_rows.cbegin(), _rows.cend(), y, [](int at, const Row &row) { return at < row.top; });
    return after == _rows.cbegin() ? -1 : int(after - _rows.cbegin()) - 1;
}

// Fills the one shared stamp with a row and lays it out at once. The result, its children and
// their positions hold only until the next call, and positions are relative to the row, so callers
// add the row's top.
JournalTaskRow *JournalTaskList::stampFor(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const Row &shown = _rows.at(size_t(row));
    // Widgets laid into a shown row would show one turn later; shown again, the row shows its
    // new parts at once, ready to be drawn.
    _stamp->setVisible(false);
    _stamp->setTask(shown.task, shown.isLast);
    _stamp->resize(width(), shown.height);
    _stamp->setVisible(true);
    if (QLayout *layout = _stamp->layout()) {
        layout->activate();
        // The first resize is held to the size the row before needed (the last element with
        // its add button is taller); laid out, the row takes its own height.
        if (_stamp->height() != shown.height) {
            _stamp->resize(width(), shown.height);
            layout->activate();
        }
    }
    return _stamp.get();
}

// Finds the part by object name in the filled stamp and moves its box into the list's coordinates.
// A row without that part gives an empty rectangle, so it can never be hit.
QRect JournalTaskList::targetRect(int row, Target target) const
{
    JournalTaskRow *stamp = stampFor(row);
    if (!stamp)
        return {};
    if (target == Target::task)
        return rowRect(row);
    const QWidget *part = stamp->findChild<QWidget *>(target == Target::dates ? QStringLiteral("journalDueDates")
                                                                               : QStringLiteral("AddTaskWidget"));
    if (!part)
        return {};
    return QRect(part->mapTo(stamp, QPoint(0, 0)), part->size()).translated(0, _rows.at(size_t(row)).top);
}

// The common end of mouse taps and accessible presses. The row is checked again because an
// accessible press keeps its index while the list may have become shorter.
void JournalTaskList::tap(int row, Target target)
{
    if (!_journal || row < 0 || row >= rowCount())
        return;
    // A copy, so the task outlives the row should the call below lead to new rows.
    const Task task = taskAt(row);
    switch (target) {
    case Target::task:
        _journal->toDetailsPage(task);
        break;
    case Target::dates:
        launch(_journal->toCalendarDatePickerPage(task), QStringLiteral("toCalendarDatePickerPage"));
        break;
    case Target::add:
        if (JournalPageController::mayChangeTasks())
            launch(_journal->toAddTaskPage(), QStringLiteral("toAddTaskPage"));
        break;
    }
}

// A changed row gets a new key, so old pictures need no clearing: they are no longer asked for and
// drop out as the cache fills. Anything more that a row comes to show must be added here, or its
// old picture goes on being drawn.
QString JournalTaskList::pictureKey(const Row &row) const
{
    // Whatever the row shows: the task, its titles, whether it ends the list, the width, today.
    QString key = QString::fromUtf8(QJsonDocument(row.task.toJson()).toJson(QJsonDocument::Compact));
    key += QStringLiteral("|%1|%2|%3|%4").arg(width()).arg(row.height).arg(row.isLast ? 1 : 0).arg(journalToday().toString(Qt::ISODate));
    if (_journal) {
        key += QStringLiteral("|%1|%2").arg(_journal->getSectionTitleByTarget(row.task.target),
                                            _journal->getSectionTitleByTargetWithNullText(row.task.target));
        key += QStringLiteral("|%1").arg(_journal->getStageTitleByTarget(row.task.target));
    }
    return key;
}

void JournalTaskList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    const qreal ratio = devicePixelRatioF();
    bool corrected = false;
    // Starts at the row at or above the exposed top and stops at the first one below its bottom.
    // With tops 0, 92 and 184, an area from 90 to 150 visits rows 0 and 1.
    for (int i = std::max(0, rowAt(area.top())); i < rowCount() && _rows.at(size_t(i)).top <= area.bottom(); ++i) {
        Row &row = _rows[size_t(i)];
        const QString key = pictureKey(row);
        if (const QPixmap *kept = _pictures.object(key)) {
            painter.drawPixmap(QPoint(0, row.top), *kept);
            continue;
        }
        JournalTaskRow *stamp = stampFor(i);
        // The measure follows the labels' own layout; where a text lays out otherwise, the
        // row takes the height its widget asks for, from the next layout on.
        Measured &known = heightsAt(width())[row.task.id];
        // Each row is compared with its widget once. A differing height is stored in the row and
        // in the kept measures, so the next setTasks() begins with it; the rows below move only
        // after this paint.
        if (!row.checked) {
            row.checked = true;
            const int asked = std::max(stamp->minimumHeight(), stamp->hasHeightForWidth() ? stamp->heightForWidth(width())
                                                                                           : stamp->sizeHint().height());
            if (asked != row.height) {
                row.height = asked;
                known.height = asked;
                corrected = true;
            }
        }
        // The picture is made in device pixels: a row of 400 by 80 at ratio 2 is 800 by 160.
        QPixmap picture(QSize(width(), row.height) * ratio);
        picture.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined. With a transparent ground and only the children
        // rendered, the list's own background shows through.
        picture.fill(Qt::transparent);
        stamp->resize(width(), row.height);
        if (QLayout *layout = stamp->layout())
            layout->activate();
        stamp->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.drawPixmap(QPoint(0, row.top), picture);
        // Four bytes per pixel, in KiB and at least 1: 800 by 160 pixels cost 500, so about 98
        // such pictures fit.
        const int cost = std::max(1, int(picture.width() * picture.height() * 4 / 1024));
        // The cache owns this copy and may delete it at once if it costs more than the whole
        // limit, which is why the local picture is the one drawn.
        _pictures.insert(key, new QPixmap(picture), cost);
    }
    if (corrected) {
        // Laid out again after this paint, never inside it.
        QMetaObject::invokeMethod(this, [this] {
            placeRows();
            update();
        }, Qt::QueuedConnection);
    }
}

// Gives the row and the part under a point, or -1 in a gap or outside the rows. The smaller parts
// are asked first, as they lie within the row and the whole row is the answer left over.
std::pair<int, JournalTaskList::Target> JournalTaskList::hit(QPoint point) const
{
    const int row = rowAt(point.y());
    if (!rowRect(row).contains(point))
        return {-1, Target::task};
    for (const Target target : {Target::add, Target::dates}) {
        if (targetRect(row, target).contains(point))
            return {row, target};
    }
    return {row, Target::task};
}

void JournalTaskList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press in a gap stores -1, which the release then treats as no press.
    const auto [row, target] = hit(event->position().toPoint());
    _pressedRow = row;
    _pressedTarget = target;
    event->accept();
}

void JournalTaskList::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = _pressedRow;
    // Cleared before anything else, so each press leads to one tap at most, and a release of any
    // button ends it.
    _pressedRow = -1;
    if (event->button() != Qt::LeftButton || pressed < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const auto [row, target] = hit(event->position().toPoint());
    event->accept();
    // A press that slid onto another row or part is no tap.
    if (row == pressed && target == _pressedTarget)
        tap(row, target);
}

QString JournalTaskList::hintAt(QPoint point) const
{
    const int row = hit(point).first;
    JournalTaskRow *stamp = stampFor(row);
    if (!stamp)
        return {};
    // The hint of the row's part under the point, as the row widget had it under the pointer.
    // The parts are looked up by their boxes, not by childAt: the row's tap area lies over them.
    const QPoint local = point - QPoint(0, _rows.at(size_t(row)).top);
    const QList<QWidget *> parts = stamp->findChildren<QWidget *>();
    // Walked from the last, so a part inside another is met before the one around it; the row's
    // own hint is used only when no part has one.
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        QWidget *widget = *part;
        if (!widget->toolTip().isEmpty() && widget->isVisibleTo(stamp)
            && QRect(widget->mapTo(stamp, QPoint(0, 0)), widget->size()).contains(local))
            return widget->toolTip();
    }
    return stamp->toolTip();
}

// Shows the hand only where tap() would act: not in gaps, nor on the add button when tasks may not
// be changed.
Qt::CursorShape JournalTaskList::cursorAt(QPoint point) const
{
    const auto [row, target] = hit(point);
    if (row < 0 || (target == Target::add && !JournalPageController::mayChangeTasks()))
        return Qt::ArrowCursor;
    return Qt::PointingHandCursor;
}

void JournalTaskList::mouseMoveEvent(QMouseEvent *event)
{
    const Qt::CursorShape shape = cursorAt(event->position().toPoint());
    if (cursor().shape() != shape)
        setCursor(shape);
    QWidget::mouseMoveEvent(event);
}

void JournalTaskList::leaveEvent(QEvent *event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

// The rows are no widgets, so Qt finds no tooltips for them and the hint is looked up by position.
// Where there is none, the shown tip is hidden and the ignored event may go on to the parent.
bool JournalTaskList::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QString hint = hintAt(help->pos());
    if (hint.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), hint, this);
    }
    return true;
}

void JournalTaskList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a new width can wrap the texts otherwise, and a table's description column keeps its
    // width, so its rows stay as measured.
    if (width() != _measuredWidth && !_table)
        relayout();
}

// --- the accessible face ---

namespace {

// Gives assistive tools the rows and their parts, which exist only as paint and would otherwise be
// one blank widget. Positions come from the list's own geometry and presses go through tap(), so
// both act as the mouse does.
class JournalTaskListAccessible : public PaintedRowsAccessible {
public:
    explicit JournalTaskListAccessible(JournalTaskList *list)
        : PaintedRowsAccessible(list, QAccessible::List, translate(QStringLiteral("bottom_tasks")))
    {
    }

    int rowCount() const override { return list()->rowCount(); }

    QRectF visibleArea() const override { return QRectF(list()->visibleRegion().boundingRect()); }

    PaintedAccessibleItem row(int index) const override
    {
        if (index < 0 || index >= rowCount())
            return {};
        QPointer<JournalTaskList> owner(list());
        return {.role = QAccessible::Row,
                .name = list()->taskAt(index).description,
                .description = {},
                .rect = QRectF(list()->rowRect(index)),
                .press = [owner, index] {
                    if (owner)
                        owner->tap(index, JournalTaskList::Target::task);
                }};
    }

    QList<PaintedAccessibleItem> items(int index) const override
    {
        if (index < 0 || index >= rowCount())
            return {};
        JournalTaskList *shown = list();
        const Task &task = shown->taskAt(index);
        QPointer<JournalTaskList> owner(shown);
        const auto press = [owner, index](JournalTaskList::Target target) {
            return [owner, index, target] {
                if (owner)
                    owner->tap(index, target);
            };
        };
        const QRectF rect(shown->rowRect(index));
        QList<PaintedAccessibleItem> parts;
        JournalTaskRow *stamp = shown->stampFor(index);
        // Texts and boxes are copied out here, before targetRect() below fills the stamp again and
        // may replace its labels.
        for (const QLabel *label : stamp ? stamp->findChildren<QLabel *>() : QList<QLabel *>()) {
            // The date line's labels are left out, because the dates follow as one button.
            if (label->text().isEmpty() || label->parentWidget()->objectName() == u"journalDueDates")
                continue;
            parts.append({.role = QAccessible::StaticText, .name = label->text(), .description = {},
                          .rect = QRectF(label->mapTo(stamp, QPoint(0, 0)), label->size()).translated(rect.topLeft()), .press = {}});
        }
        const QString dates = task.schedule.isEmpty() ? translate(QStringLiteral("specify_dates"))
                                                      : JournalRules::formattedScheduledDates(task.schedule, journalToday());
        parts.append({.role = QAccessible::Button, .name = dates, .description = {},
                      .rect = QRectF(shown->targetRect(index, JournalTaskList::Target::dates)),
                      .press = press(JournalTaskList::Target::dates)});
        // Only a row whose stamp holds the add button has a box for it, so the other rows offer no
        // such item.
        if (const QRect add = shown->targetRect(index, JournalTaskList::Target::add); !add.isEmpty())
            parts.append({.role = QAccessible::Button, .name = translate(QStringLiteral("add_task")), .description = {},
                          .rect = QRectF(add), .press = press(JournalTaskList::Target::add)});
        return parts;
    }

private:
    // The constructor takes nothing but a JournalTaskList, so the cast needs no check.
    JournalTaskList *list() const { return static_cast<JournalTaskList *>(widget()); }
};

} // namespace

// Has the form QAccessible::installFactory() takes; a null answer leaves the object to other
// factories.
QAccessibleInterface *journalTaskListAccessible(const QString &className, QObject *object)
{
    // Asked once per class of the object's chain: answer for the class itself only.
    if (className == QLatin1String(JournalTaskList::staticMetaObject.className()))
        if (auto *list = qobject_cast<JournalTaskList *>(object))
            return new JournalTaskListAccessible(list);
    return nullptr;
}

// The pure rules of the day list: one deadline per identity, one task per id, the stable
// priority order, the task's closing time from its deadlines, the week that shows a day and
// the colours of a day cell.

#include "test_main.h"

#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"

#include <QJsonArray>
#include <QTest>

namespace day_task_rules_test {

namespace {

// Goes through fromJson, so a deadline is read as it would be from a record. An empty assignee or
// closing time leaves its key out altogether, and scheduleText then prints "-" or "open" for it.
TaskDeadline due(const QString &text, const QString &assignee = {}, const QString &closed = {})
{
    QJsonObject json{{"deadline", text}};
    if (!assignee.isEmpty())
        json.insert("assignee_id", assignee);
    if (!closed.isEmpty())
        json.insert("closed_at", closed);
    return TaskDeadline::fromJson(json);
}

// The deadlines are written back to JSON and parsed again with the whole task. With no description
// given the id takes its place, so only a test that cares about the description has to pass one.
Task taskOf(const QString &id, const QList<TaskDeadline> &schedule, const QString &priority = QStringLiteral("medium"),
            const QString &description = {})
{
    QJsonArray deadlines;
    for (const TaskDeadline &deadline : schedule)
        deadlines.append(deadline.toJson());
    return Task::fromJson({{"id", id}, {"author_id", "a"}, {"description", description.isEmpty() ? id : description},
                           {"target", QJsonObject{{"growing_area_id", "a1"}}}, {"priority", priority}, {"schedule", deadlines}});
}

// Flattens each deadline to one comparable string, such as "2024-05-07T10:00/u1/11:00": the ISO
// text cut to the minute, the assignee, then the hour and minute of closing. The deadline is
// dereferenced unchecked, so each test date must parse.
QStringList scheduleText(const Task &task)
{
    QStringList list;
    for (const TaskDeadline &deadline : task.schedule)
        list.append(deadline.deadline->toIsoString().left(16) + "/" + deadline.assigneeId.value_or("-") + "/"
                    + (deadline.closedAt ? deadline.closedAt->toIsoString().mid(11, 5) : QStringLiteral("open")));
    return list;
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once per row, so
// the two must be renamed together. QFETCH finds a column by name and needs exactly the type given
// to addColumn.
class DayTaskRulesTest : public QObject {
    Q_OBJECT

private slots:
    void scheduleDeduplication_data()
    {
        QTest::addColumn<QList<TaskDeadline>>("schedule");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("no duplicates keep their order")
            << QList<TaskDeadline>{due("2024-05-07T10:00:00Z", "u1"), due("2024-05-06T10:00:00Z", "u1")}
            << QStringList{"2024-05-07T10:00/u1/open", "2024-05-06T10:00/u1/open"} << true;
        // The first and third entries match, so the third's closing time of 11:00 wins. The result
        // is also sorted by deadline, which puts 6 May first; the row above has no duplicate and
        // stays unsorted.
        QTest::newRow("same text and assignee: the later values, sorted")
            << QList<TaskDeadline>{due("2024-05-07T10:00:00Z", "u1"), due("2024-05-06T10:00:00Z"),
                                   due("2024-05-07T10:00:00Z", "u1", "2024-05-07T11:00:00Z")}
            << QStringList{"2024-05-06T10:00/-/open", "2024-05-07T10:00/u1/11:00"} << false;
        QTest::newRow("another assignee is another deadline")
            << QList<TaskDeadline>{due("2024-05-07T10:00:00Z", "u1"), due("2024-05-07T10:00:00Z", "u2")}
            << QStringList{"2024-05-07T10:00/u1/open", "2024-05-07T10:00/u2/open"} << true;
    }
    void scheduleDeduplication()
    {
        QFETCH(QList<TaskDeadline>, schedule);
        QFETCH(QStringList, expected);
        QFETCH(bool, unchanged);
        const Task task = taskOf("t1", schedule);
        const Task result = DayTaskRules::dedupeTaskSchedule(task);
        QCOMPARE(scheduleText(result), expected);
        // Nothing repeated: the very record comes back.
        QCOMPARE(result.identity == task.identity, unchanged);
    }

    void tasksById()
    {
        // The repeated "a" keeps its first place in the list but takes the content of its last
        // occurrence, so the result is the newer "a" followed by "b".
        const QList<Task> list{taskOf("a", {}), taskOf("b", {}), taskOf("a", {}, "medium", "a, newer")};
        const QList<Task> result = DayTaskRules::dedupeTasksById(list);
        QCOMPARE(result.size(), 2);
        QCOMPARE(result.at(0).id, QStringLiteral("a"));
        QCOMPARE(result.at(0).description, QStringLiteral("a, newer"));
        QCOMPARE(result.at(1).id, QStringLiteral("b"));
    }

    void priorityOrderIsStable()
    {
        // The priorities are interleaved on purpose: m1, m2 and m3 are equal and must leave the
        // sort in the order they came, as must l1 and l2.
        const QList<Task> list{taskOf("l1", {}, "low"), taskOf("m1", {}), taskOf("h1", {}, "high"), taskOf("m2", {}),
                               taskOf("l2", {}, "low"), taskOf("m3", {})};
        QStringList order;
        for (const Task &task : DayTaskRules::sortTasksByPriority(list))
            order.append(task.id);
        // The extra parentheses keep the preprocessor from splitting the braced list into several
        // macro arguments at its commas.
        QCOMPARE(order, (QStringList{"h1", "m1", "m2", "m3", "l1", "l2"}));
    }

    void parentClosingTime_data()
    {
        QTest::addColumn<QList<TaskDeadline>>("schedule");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty schedule: the given time") << QList<TaskDeadline>{} << "2024-05-06T10:00" << "2024-05-06T10:00";
        // A single open deadline is enough to leave the task open, even though a closing time is
        // given.
        QTest::newRow("one open: none")
            << QList<TaskDeadline>{due("2024-05-06T09:00:00Z", {}, "2024-05-06T09:30:00Z"), due("2024-05-07T09:00:00Z")}
            << "2024-05-06T10:00" << "";
        // The latest closing time, 8 May 09:30, belongs to the deadline that is due first, so
        // neither list order nor due date decides, and the given 6 May 10:00 is overridden.
        QTest::newRow("all closed: the latest")
            << QList<TaskDeadline>{due("2024-05-06T09:00:00Z", {}, "2024-05-08T09:30:00Z"),
                                   due("2024-05-07T09:00:00Z", {}, "2024-05-06T10:00:00Z")}
            << "2024-05-06T10:00" << "2024-05-08T09:30";
        QTest::newRow("all closed, none given: the latest deadline's")
            << QList<TaskDeadline>{due("2024-05-06T09:00:00Z", {}, "2024-05-06T09:30:00Z")} << "" << "2024-05-06T09:30";
    }
    void parentClosingTime()
    {
        QFETCH(QList<TaskDeadline>, schedule);
        QFETCH(QString, given);
        QFETCH(QString, expected);
        // Fixed, and different from every expected time, so a result that fell back to the current
        // time would fail the comparison.
        const DateTime now = DateTime::wallClock(2024, 5, 9, 12);
        // The table's times stop at the minute, so the seconds are added before parsing; an empty
        // text stands for no closing time.
        const std::optional<DateTime> closedAt = given.isEmpty() ? std::nullopt : std::optional(DateTime::parseIso(given + ":00"));
        const std::optional<DateTime> result = DayTaskRules::resolveParentClosedAt(schedule, closedAt, now);
        QCOMPARE(result ? result->toIsoString().left(16) : QString(), expected);
    }

    // The week moves by whole calendar weeks: a day outside the span always comes into view.
    void weekThatShowsADay_data()
    {
        QTest::addColumn<QDate>("weekStart");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QDate>("expected");
        const QDate monday(2024, 5, 6);
        // One week from Monday 6 May runs to Sunday 12 May inclusive, so the last day does not
        // move the start.
        QTest::newRow("inside the span") << monday << QDate(2024, 5, 12) << 1 << monday;
        QTest::newRow("Wednesday of the next week") << monday << QDate(2024, 5, 15) << 1 << QDate(2024, 5, 13);
        QTest::newRow("next Monday") << monday << QDate(2024, 5, 13) << 1 << QDate(2024, 5, 13);
        QTest::newRow("two weeks back") << monday << QDate(2024, 4, 24) << 1 << QDate(2024, 4, 22);
        // Sunday 5 May belongs to the week of Monday 29 April, so going back one day moves the
        // start by seven.
        QTest::newRow("the day before") << monday << QDate(2024, 5, 5) << 1 << QDate(2024, 4, 29);
        QTest::newRow("second week of two") << monday << QDate(2024, 5, 17) << 2 << monday;
        // Two weeks from 6 May end on 19 May. The new span starts with the day's own week, 20 May,
        // although a start of 13 May would show the day too.
        QTest::newRow("after two weeks") << monday << QDate(2024, 5, 20) << 2 << QDate(2024, 5, 20);
    }
    void weekThatShowsADay()
    {
        QFETCH(QDate, weekStart);
        QFETCH(QDate, day);
        QFETCH(int, weeks);
        QFETCH(QDate, expected);
        QCOMPARE(DayTaskRules::weekStartShowing(weekStart, day, weeks), expected);
    }

    void dayCellColours_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("today");
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<bool>("weekend");
        QTest::addColumn<QColor>("number");
        QTest::addColumn<QColor>("background");
        // An invalid colour stands for no background; the comparison turns an absent background
        // into the same value.
        const QColor none;
        QTest::newRow("plain day") << false << false << false << false << QColor(Qt::black) << none;
        QTest::newRow("weekend") << false << false << false << true << QColor(0x82, 0x82, 0x82) << none;
        // Selecting a weekend day turns its grey number black, whereas the today and overdue
        // colours below survive selection and tint the background instead.
        QTest::newRow("selected weekend") << true << false << false << true << QColor(Qt::black) << QColor(0xF1, 0xF1, 0xF1);
        QTest::newRow("today") << false << true << false << false << QColor(0x68, 0x65, 0xFF) << none;
        QTest::newRow("selected today") << true << true << false << false << QColor(0x68, 0x65, 0xFF) << QColor(0xF4, 0xF4, 0xFD);
        // Overdue red takes precedence over weekend grey.
        QTest::newRow("overdue weekend") << false << false << true << true << QColor(0xFF, 0x5A, 0x5A) << none;
        QTest::newRow("selected overdue") << true << false << true << false << QColor(0xFF, 0x5A, 0x5A) << QColor(0xFA, 0xE9, 0xE9);
    }
    void dayCellColours()
    {
        QFETCH(bool, selected);
        QFETCH(bool, today);
        QFETCH(bool, overdue);
        QFETCH(bool, weekend);
        QFETCH(QColor, number);
        QFETCH(QColor, background);
        const DayTaskRules::CellColours colours = DayTaskRules::cellColours(selected, today, overdue, weekend);
        QCOMPARE(colours.number, number);
        QCOMPARE(colours.background.value_or(QColor()), background);
    }
};

// The class and its Q_OBJECT live in this source file, so the generated .moc has to be included
// after the class definition.
ZELVANE_TEST_MAIN(DayTaskRulesTest)

} // namespace day_task_rules_test

#include "day_task_rules_test.moc"

// The pure rules of one day's deadline: the local move of a postponed deadline, the text the
// backend is sent for it, and a day task rebuilt from a newer version of its task.

#include "test_main.h"

#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_rules.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QJsonArray>
#include <QTest>

namespace day_task_detail_rules_test {

namespace {

// "2024-03-14T10:00:00Z" an open deadline, a trailing "*" closed at 08:00 of that day, a
// trailing "@u2" assigned to u2.
TaskDeadline due(QString text)
{
    // The assignee is cut off first because it stands last: "2024-03-14T11:00:00Z*@u3" leaves
    // "2024-03-14T11:00:00Z*", and only then does the text end with the star.
    QString assignee;
    if (const qsizetype at = text.indexOf(u'@'); at >= 0) {
        assignee = text.mid(at + 1);
        text = text.left(at);
    }
    const bool closed = text.endsWith(u'*');
    if (closed)
        text.chop(1);
    QJsonObject json{{"deadline", text}};
    // The first 11 characters are the date and the "T", so the closing time falls on the
    // deadline's own day: "2024-03-14T" gives "2024-03-14T08:00:00Z".
    if (closed)
        json.insert("closed_at", text.left(11) + "08:00:00Z");
    if (!assignee.isEmpty())
        json.insert("assignee_id", assignee);
    return TaskDeadline::fromJson(json);
}

QList<TaskDeadline> schedule(const QStringList &texts)
{
    QList<TaskDeadline> list;
    for (const QString &text : texts)
        list.append(due(text));
    return list;
}

// "2024-03-15 23:59" plus " closed" and "@assignee".
QStringList shown(const QList<TaskDeadline> &list)
{
    QStringList texts;
    for (const TaskDeadline &entry : list) {
        // Seconds are dropped, so 23:59:59 reads "23:59". Each entry must have a deadline, as it
        // is dereferenced unchecked.
        QString text = entry.deadline->format(QStringLiteral("yyyy-MM-dd HH:mm"));
        if (entry.closedAt)
            text += QStringLiteral(" closed");
        if (entry.assigneeId)
            text += u'@' + *entry.assigneeId;
        texts.append(text);
    }
    return texts;
}

Task taskWith(const QString &id, const QStringList &deadlines)
{
    QJsonArray list;
    // Goes through JSON both ways, so the task is parsed from a schedule as a backend reply would
    // be; no deadlines give an empty schedule.
    for (const TaskDeadline &entry : schedule(deadlines))
        list.append(entry.toJson());
    return Task::fromJson({{"id", id}, {"author_id", "a"}, {"description", "Task " + id},
                           {"target", QJsonObject{{"growing_area_id", "a1"}}}, {"priority", "medium"}, {"schedule", list}});
}

} // namespace

class DayTaskDetailRulesTest : public QObject {
    Q_OBJECT

private slots:
    // The offset is static state that outlives a test, and QTest calls this before every data row.
    // Without the reset, the "+03:00" row below would shift the wall-clock times the later tests
    // expect.
    void init() { GrowingAreaTimeConverter::configureOffset(std::nullopt); }

    void moveDeadlineInSchedule_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // The rows together also fix the order of the result: here the moved entry stays ahead of
        // the 20th, while in the last row it ends up behind the 13th, which came last in the
        // input.
        QTest::newRow("plain move to the end of the next day")
            << QStringList{"2024-03-14T23:59:59Z", "2024-03-20T10:00:00Z"}
            << QStringList{"2024-03-15 23:59", "2024-03-20 10:00"};
        // Two entries become one: the 15th keeps its 09:00 and u2, and takes only the closed state
        // of the entry moved onto it.
        QTest::newRow("the open entry already on the target day stays and takes the closing time")
            << QStringList{"2024-03-14T10:00:00Z*", "2024-03-15T09:00:00Z@u2"}
            << QStringList{"2024-03-15 09:00 closed@u2"};
        // The reverse case: an open entry moved onto a closed one does not reopen it.
        QTest::newRow("a closed entry on the target day keeps its own state")
            << QStringList{"2024-03-14T10:00:00Z", "2024-03-15T09:00:00Z*"}
            << QStringList{"2024-03-15 09:00 closed"};
        // The 08:00 entry of u1 is gone from the result, so the old day is left with no entry.
        QTest::newRow("of two entries on the old day the last one moves")
            << QStringList{"2024-03-14T08:00:00Z@u1", "2024-03-14T18:00:00Z@u2", "2024-03-13T10:00:00Z"}
            << QStringList{"2024-03-13 10:00", "2024-03-15 23:59@u2"};
    }
    void moveDeadlineInSchedule()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        // The old deadline is given as 12:00, a time none of the rows has, so entries must be
        // found by day and not by exact time.
        const QList<TaskDeadline> moved = DayTaskDetailRules::moveDeadlineInSchedule(
            schedule(before), DateTime::wallClock(2024, 3, 14, 12), DateTime::wallClock(2024, 3, 15, 23, 59, 59));
        QCOMPARE(shown(moved), after);
    }

    // The moved entry drops the backend's text of its old time, so it is sent as the new one.
    void movedEntryForgetsItsBackendText()
    {
        const QList<TaskDeadline> moved = DayTaskDetailRules::moveDeadlineInSchedule(
            schedule({"2024-03-14T23:59:59Z"}), DateTime::wallClock(2024, 3, 14), DateTime::wallClock(2024, 3, 15, 23, 59, 59));
        QCOMPARE(moved.size(), 1);
        QVERIFY(!moved.first().backendDeadlineUtc);
    }

    void rescheduledBackendDeadline_data()
    {
        QTest::addColumn<QString>("backendText");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("sent");
        // The result follows the backend's 20:59:59, not the 23:59:59 of the shown deadline.
        QTest::newRow("the backend's own instant, one day later")
            << "2024-03-14T20:59:59Z" << QString() << "2024-03-15T20:59:59.000Z";
        // A calculation in milliseconds alone would cut the fraction to .123.
        QTest::newRow("microseconds survive") << "2024-03-14T20:59:59.123456Z" << QString() << "2024-03-15T20:59:59.123456Z";
        // 23:59:59 at +03:00 is 20:59:59 UTC, and the day is added to that instant.
        QTest::newRow("an offset text is sent in UTC") << "2024-03-14T23:59:59+03:00" << QString() << "2024-03-15T20:59:59.000Z";
        // With no instant to add a day to, the new deadline is converted instead: 23:59:59 on the
        // 15th at +03:00 is 20:59:59 UTC.
        QTest::newRow("unreadable: the end of the new day in the area's time")
            << "tomorrow" << "+03:00" << "2024-03-15T20:59:59.000Z";
    }
    void rescheduledBackendDeadline()
    {
        QFETCH(QString, backendText);
        QFETCH(QString, offset);
        QFETCH(QString, sent);
        GrowingAreaTimeConverter::configureOffset(offset.isEmpty() ? std::nullopt : std::optional(offset));
        TaskDeadline entry;
        // Filled by hand so that the shown deadline and the backend's text can disagree, which the
        // unreadable row needs.
        entry.deadline = DateTime::wallClock(2024, 3, 14, 23, 59, 59);
        entry.backendDeadlineUtc = backendText;
        QCOMPARE(DayTaskDetailRules::buildRescheduledBackendDeadline(entry, DateTime::wallClock(2024, 3, 15, 23, 59, 59)), sent);
    }

    // A newer task: the entry of the same day wins, else the first; a missing assignee keeps
    // the shown one, and the shared closing state follows the entry.
    void syncedDayTaskFollowsTheEntryOfItsDay()
    {
        const Task old = taskWith("t1", {"2024-03-14T10:00:00Z@u1"});
        const DayTask shown(old.id, old.description, QStringLiteral("u1"), DateTime::wallClock(2024, 3, 14, 10), std::nullopt, old);

        // The matching entry comes second and at 11:00 instead of 10:00, so neither taking the
        // first entry nor comparing times would pass.
        const DayTask sameDay = DayTaskDetailRules::syncedDayTask(shown, taskWith("t1", {"2024-03-12T09:00:00Z", "2024-03-14T11:00:00Z*@u3"}));
        QCOMPARE(sameDay.deadline(), DateTime::wallClock(2024, 3, 14, 11));
        QCOMPARE(sameDay.assigneeId(), std::optional<QString>("u3"));
        QVERIFY(sameDay.closedAt().value().has_value());
        QVERIFY(shown.closedAt().value().has_value()); // the row bound to the shown day task sees it too

        // Must follow the sync above, which left the shared state closed: the open entry of the
        // 20th has to clear it.
        const DayTask first = DayTaskDetailRules::syncedDayTask(shown, taskWith("t1", {"2024-03-20T09:00:00Z"}));
        QCOMPARE(first.deadline(), DateTime::wallClock(2024, 3, 20, 9));
        QCOMPARE(first.assigneeId(), std::optional<QString>("u1"));
        QVERIFY(!first.closedAt().value());
    }

    void entryOnDay()
    {
        // The first two entries are one second apart across midnight, which pins the day's lower
        // edge.
        const QList<TaskDeadline> list = schedule({"2024-03-13T23:59:59Z", "2024-03-14T00:00:00Z", "2024-03-14T12:00:00Z"});
        // Two entries lie on the 14th, and the index of the earlier one in the list is returned.
        QCOMPARE(DayTaskDetailRules::entryOnDay(list, DateTime::wallClock(2024, 3, 14, 18)), 1);
        QCOMPARE(DayTaskDetailRules::entryOnDay(list, DateTime::wallClock(2024, 3, 15)), -1);
    }
};

ZELVANE_TEST_MAIN(DayTaskDetailRulesTest)

} // namespace day_task_detail_rules_test

#include "day_task_detail_rules_test.moc"

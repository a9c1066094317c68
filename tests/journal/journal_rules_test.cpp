// The journal's pure rules: the closed rule and the dates text of a task, the dot of a
// calendar day, the month titles and their insets, the month and weekday names, and the
// stage picker's choices.

#include "journal_fixture.h"
#include "test_main.h"

#include "inner_page/page/tasks_for_employee/application/journal_page_calendar_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/application/localized_month_name.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

namespace journal_rules_test {

using namespace journal_records;

namespace {

// Gives an invalid QDate when the text is not an ISO date.
QDate day(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace

// The tests feed tables of rows to static functions and compare what comes back; no backend or
// fixture is needed. Where a rule depends on today, the date is passed in, so the results do not
// change with the clock. The texts do depend on the language, which initTestCase() fixes for the
// whole run.
class JournalRulesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Month names, weekday names and picker titles come from the translations. Without a fixed
        // locale, results such as "Jun" or "Current stage" would depend on the machine.
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    // A schedule decides alone when there is one: a single open deadline keeps the task open even
    // though its own closed_at is set, and closed deadlines close it without that field. The
    // task's closed_at counts only when the schedule is empty.
    void closedRule_data()
    {
        QTest::addColumn<QList<Due>>("schedule");
        QTest::addColumn<bool>("taskClosed");
        QTest::addColumn<bool>("closed");
        QTest::newRow("every deadline closed") << QList<Due>{{"2024-05-01", {}, true}, {"2024-05-02", {}, true}} << false << true;
        QTest::newRow("one open, task closed") << QList<Due>{{"2024-05-01", {}, true}, {"2024-05-02"}} << true << false;
        QTest::newRow("no schedule, task closed") << QList<Due>{} << true << true;
        QTest::newRow("no schedule, task open") << QList<Due>{} << false << false;
    }
    void closedRule()
    {
        QFETCH(QList<Due>, schedule);
        QFETCH(bool, taskClosed);
        QFETCH(bool, closed);
        QJsonObject json = taskJson("t", {}, {}, schedule);
        if (taskClosed)
            json.insert("closed_at", "2024-05-03T10:00:00Z");
        QCOMPARE(JournalRules::isTaskClosed(Task::fromJson(json)), closed);
    }

    // Today is 2024-05-06 in these rows. Past days are dropped as soon as one day is today or
    // later, so 05-05 and 05-07 give "07.05". When all are past they are kept, and four of them
    // are cut to three and dots.
    void datesText_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("past dropped while one is upcoming") << QStringList{"2024-05-05", "2024-05-07"} << "07.05";
        QTest::newRow("today counts as upcoming") << QStringList{"2024-05-06"} << "06.05";
        QTest::newRow("schedule order, not sorted") << QStringList{"2024-05-09", "2024-05-07"} << "09.05, 07.05";
        QTest::newRow("four past: three and dots") << QStringList{"2024-05-01", "2024-05-02", "2024-05-03", "2024-05-04"}
                                                   << "01.05, 02.05, 03.05...";
        QTest::newRow("three stand alone") << QStringList{"2024-05-11", "2024-05-12", "2024-05-13"} << "11.05, 12.05, 13.05";
        QTest::newRow("none") << QStringList{} << "";
    }
    void datesText()
    {
        QFETCH(QStringList, days);
        QFETCH(QString, text);
        QList<Due> schedule;
        for (const QString &d : days)
            schedule.append({d});
        QCOMPARE(JournalRules::formattedScheduledDates(task("t", {}, {}, schedule).schedule, day("2024-05-06")), text);
    }

    void dayDots_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QColor>("colour");
        // Today is 2024-05-06. The 2nd has an open and a closed deadline, the 8th the same, the
        // 3rd only closed ones, the 6th an open one.
        QTest::newRow("past with an open deadline") << "2024-05-02" << JournalRules::overdueColour;
        QTest::newRow("future with an open deadline") << "2024-05-08" << JournalRules::openColour;
        QTest::newRow("today is not overdue") << "2024-05-06" << JournalRules::openColour;
        QTest::newRow("all closed") << "2024-05-03" << JournalRules::closedColour;
        QTest::newRow("no deadline") << "2024-05-04" << QColor();
    }
    void dayDots()
    {
        QFETCH(QString, day);
        QFETCH(QColor, colour);
        // On the 2nd the open deadline is in task a and the closed one in b; on the 8th it is the
        // other way round. The open one must decide the colour whichever task comes first.
        const QList<Task> tasks{task("a", {}, {}, {{"2024-05-02"}, {"2024-05-03", {}, true}, {"2024-05-08", {}, true}}),
                                task("b", {}, {}, {{"2024-05-02", {}, true}, {"2024-05-08"}, {"2024-05-06"}})};
        // The local variable day hides the helper of that name, hence the namespace in front.
        const std::optional<QColor> found = JournalRules::dayColour(tasks, journal_rules_test::day(day), journal_rules_test::day("2024-05-06"));
        // A day without deadlines has no colour; value_or() turns that into the invalid QColor
        // that the last row expects.
        QCOMPARE(found.value_or(QColor()), colour);
    }

    // One deadline stands for each day: the later one of a day, unless the one held is closed.
    void oneDeadlinePerDay_data()
    {
        QTest::addColumn<QList<Due>>("deadlines");
        QTest::addColumn<QStringList>("kept"); // "day assignee" per day, in date order
        QTest::newRow("the later one of a day") << QList<Due>{{"2024-05-01", "u1"}, {"2024-05-01", "u2"}}
                                                << QStringList{"2024-05-01 u2"};
        // The order of the schedule matters here: u1's closed deadline is already held when u2's
        // open one for the same day arrives, and it is not replaced.
        QTest::newRow("a closed one stays") << QList<Due>{{"2024-05-01", "u1", true}, {"2024-05-01", "u2"}}
                                            << QStringList{"2024-05-01 u1"};
        QTest::newRow("days apart") << QList<Due>{{"2024-05-02", "u1"}, {"2024-05-01", "u2"}}
                                    << QStringList{"2024-05-01 u2", "2024-05-02 u1"};
        QTest::newRow("none") << QList<Due>{} << QStringList{};
    }
    void oneDeadlinePerDay()
    {
        QFETCH(QList<Due>, deadlines);
        QFETCH(QStringList, kept);
        const QList<TaskDeadline> schedule = task("t", {}, {}, deadlines).schedule;
        QStringList shown;
        // QMap iterates in key order, so the days come out by date even when the schedule lists
        // the 2nd before the 1st.
        const QMap<QDate, TaskDeadline> byDate = JournalPageCalendarController::taskMapByDateOf(schedule);
        for (auto it = byDate.begin(); it != byDate.end(); ++it)
            shown << it.key().toString(Qt::ISODate) + u' ' + it->assigneeId.value_or(QString());
        QCOMPARE(shown, kept);
    }

    // Two rules meet here: a first day on a Sunday shortens the name, and January adds the year. 1
    // June 2025 and 1 January 2023 are Sundays, giving "Jun" and "Jan 2023"; 1 January 2024 is a
    // Monday and keeps the full name.
    void monthTitles_data()
    {
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<QString>("title");
        QTest::newRow("begins on a Sunday: short name") << "2025-06-01" << "Jun";
        QTest::newRow("January with its year, short") << "2023-01-01" << "Jan 2023";
        QTest::newRow("January with its year") << "2024-01-01" << "January 2024";
        QTest::newRow("other months") << "2024-05-01" << "May";
    }
    void monthTitles()
    {
        QFETCH(QString, firstDay);
        QFETCH(QString, title);
        QCOMPARE(JournalRules::monthTitle(day(firstDay)), title);
    }

    // Columns count from 0, Monday, and are a seventh of the width. At 700 Wednesday begins at 200
    // and its title 10 further in. Sunday begins at 600, and half of the 60 left beside a title of
    // 40 makes 630. At 350 centring a title of 60 would give 295 and run past the edge, so it is
    // held at 282, which leaves 8 free.
    void monthTitleInsets_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("titleWidth");
        QTest::addColumn<double>("inset");
        QTest::newRow("Monday") << 0 << 700.0 << 40.0 << 20.0;
        QTest::newRow("Wednesday") << 2 << 700.0 << 40.0 << 210.0;
        QTest::newRow("Saturday, capped") << 5 << 560.0 << 40.0 << 410.0;
        QTest::newRow("Sunday, centred") << 6 << 700.0 << 40.0 << 630.0;
        QTest::newRow("Sunday, capped by the title") << 6 << 350.0 << 60.0 << 282.0;
        QTest::newRow("never below zero") << 3 << 100.0 << 40.0 << 0.0;
    }
    void monthTitleInsets()
    {
        QFETCH(int, column);
        QFETCH(double, width);
        QFETCH(double, titleWidth);
        QFETCH(double, inset);
        // QCOMPARE allows doubles a small relative difference, which leaves no room at zero: the
        // last row needs exactly 0.
        QCOMPARE(JournalRules::monthTitleInset(column, width, titleWidth), inset);
    }

    void monthAndWeekdayNames()
    {
        // Months run from 1 to 12 and weekdays from 1, Monday, to 7, Sunday. Numbers outside, such
        // as 0, 13 and 8 here, give an empty text.
        QCOMPARE(LocalizedMonthName::getLocalizedMonthName(0), QString());
        QCOMPARE(LocalizedMonthName::getLocalizedMonthName(13, true), QString());
        // The full and the short name of May are the same word in English.
        QCOMPARE(LocalizedMonthName::getLocalizedMonthName(5), LocalizedMonthName::getLocalizedMonthName(5, true));
        QCOMPARE(LocalizedMonthName::getLocalizedWeekdayShortForm(1), QStringLiteral("Mon"));
        QCOMPARE(LocalizedMonthName::getLocalizedWeekday(7), QStringLiteral("Sunday"));
        QCOMPARE(LocalizedMonthName::getLocalizedWeekday(8), QString());
    }

    // The entry for the current stages comes first, then the stages of the maps in section order.
    // With two sections a bare stage name would not tell whose it is, so the section's name goes
    // in front: "Bed s1: Stage st1".
    void stageChoices_data()
    {
        QTest::addColumn<int>("sectionCount");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("one section: bare names") << 1 << QStringList{"Current stage", "Stage st1", "Stage st2"};
        QTest::newRow("two sections: section and stage")
            << 2 << QStringList{"Current stages", "Bed s1: Stage st1", "Bed s1: Stage st2", "Bed s2: Stage st4"};
    }
    void stageChoices()
    {
        QFETCH(int, sectionCount);
        QFETCH(QStringList, titles);
        // s2's current stage is not on its map: it adds no current choice.
        const QList<SectionModel> sections{section("s1", "st2", {"st1", "st2"}), section("s2", "st9", {"st4"})};
        QStringList found;
        for (const SectionStageSelection &choice : JournalRules::stageChoices(sections.mid(0, sectionCount)))
            found.append(choice.label());
        QCOMPARE(found, titles);
        // The only section stands on st9, which its map lacks. No entry for current stages is
        // made, and the list opens with the single stage st4.
        QVERIFY(JournalRules::stageChoices({section("s3", "st9", {"st4"})}).first().isMultiple() == false);
    }

    // Forty characters is the longest title left whole. At 41 the first 40 are kept and one
    // ellipsis character follows, so the result is again 41 long.
    void stageTitleLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("title");
        QTest::newRow("40 stays") << 40 << QString(40, u'x');
        QTest::newRow("41 is cut") << 41 << QString(40, u'x') + QStringLiteral("…");
    }
    void stageTitleLength()
    {
        QFETCH(int, length);
        QFETCH(QString, title);
        QCOMPARE(JournalRules::shortenedStageTitle(QString(length, u'x')), title);
    }
};

ZELVANE_TEST_MAIN(JournalRulesTest)

} // namespace journal_rules_test

#include "journal_rules_test.moc"

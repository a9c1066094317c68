/*
 * Checks the texts a chart shows for points in time and the rule that pins stage transitions to
 * chart points. Label tests set a UTC offset for the growing area and compare the formatted text;
 * mapping tests pass transitions and points to the mapper and compare the resulting slot-to-name
 * map. The offset and the translation lookup are process-wide, so cleanup() resets both after each
 * test function and data row.
 */
#include "test_main.h"

#include "common/converters/chart_stage_transition_mapper.h"
#include "common/converters/chart_time_transformer.h"
#include "common/converters/date_time_to_string_converter.h"
#include "common/utils/translation_lookup.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QApplication>

namespace chart_time_test {

namespace {

struct Point {
    int slot;
    DateTime time;
};

struct Transition {
    QString name;
    DateTime start;
};

// Base time of the mapping rows. It is wall clock, and the rows place everything relative to it.
const DateTime noon = DateTime::wallClock(2024, 5, 10, 12);

// The mapper does not know the point type: it reads time and slot through the two functions passed
// here.
QMap<int, QString> mapOf(const QList<Transition> &transitions, const QList<Point> &points)
{
    return ChartStageTransitionMapper::buildTransitionNameMap(
        transitions, points, [](const Point &p) { return p.time; }, [](const Point &p) { return p.slot; });
}

} // namespace

using Transitions = QList<Transition>;
using Points = QList<Point>;
using Names = QMap<int, QString>;

class ChartTimeTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after a failed check too, so an offset or lookup set by one test cannot leak into the
    // next.
    void cleanup()
    {
        GrowingAreaTimeConverter::configureOffset(std::nullopt);
        TranslationLookup::install({});
    }

    void labelsInAreaTime()
    {
        GrowingAreaTimeConverter::configureOffset(u"+0300"_qs);
        // With +0300 this is 01:04 on 5 March, so the day changes along with the hour.
        const DateTime utc = DateTime::utc(2024, 3, 4, 22, 4);
        QCOMPARE(ChartTimeTransformer::formatDayMonth(utc), u"05.03"_qs);
        QCOMPARE(ChartTimeTransformer::formatDay(utc), u"05"_qs);
        QCOMPARE(ChartTimeTransformer::formatHourMinute(utc), u"01:04"_qs);
        // A value without the UTC flag is already wall clock: not shifted again.
        const DateTime wall = DateTime::wallClock(2024, 3, 4, 22, 4);
        QCOMPARE(ChartTimeTransformer::toCurrentTimeZone(wall), wall);
        QCOMPARE(ChartTimeTransformer::formatHourMinute(wall), u"22:04"_qs);
    }

    void longText_data()
    {
        QTest::addColumn<DateTime>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("March") << DateTime::wallClock(2024, 3, 5, 7, 4) << "5 Mar. 2024 at 07:04";
        QTest::newRow("May has no point") << DateTime::wallClock(2024, 5, 1, 23, 59) << "1 May 2024 at 23:59";
        // 22:30 plus three hours is 01:30 on the next day, which moves day, month and year
        // together. The wall-clock rows above keep their time although the same offset is set.
        QTest::newRow("UTC shifted into the next year") << DateTime::utc(2024, 12, 31, 22, 30) << "1 Jan. 2025 at 01:30";
    }
    void longText()
    {
        QFETCH(DateTime, value);
        QFETCH(QString, text);
        GrowingAreaTimeConverter::configureOffset(u"+0300"_qs);
        // Stands in for the translations: "at" comes back unchanged, and another key comes back
        // with its first letter raised. It relies on the key not being empty.
        TranslationLookup::install([](const QString &key) {
            if (key == u"at")
                return u"at"_qs;
            QString month = key;
            month[0] = month[0].toUpper();
            return month;
        });
        QCOMPARE(DateTimeToStringConverter::formatDateTime(value), text);
    }

    void transitionNames_data()
    {
        QTest::addColumn<Transitions>("transitions");
        QTest::addColumn<Points>("points");
        QTest::addColumn<Names>("names");
        const qint64 halfDay = ChartStageTransitionMapper::maxDistanceMicros;
        const Points lone{{7, noon}};
        QTest::newRow("nothing to place") << Transitions{} << lone << Names{};
        QTest::newRow("no points") << Transitions{{u"A"_qs, noon}} << Points{} << Names{};
        // The limit is inclusive. The second point lies two days out, so the transition falls
        // between the first and last points but is 36 hours from the second.
        QTest::newRow("exactly twelve hours away")
            << Transitions{{u"A"_qs, noon.addMicroseconds(halfDay)}}
            << Points{{1, noon}, {2, noon.addDays(2)}} << Names{{1, u"A"_qs}};
        QTest::newRow("a microsecond too far")
            << Transitions{{u"A"_qs, noon.addMicroseconds(halfDay + 1)}}
            << Points{{1, noon}, {2, noon.addDays(2)}} << Names{};
        // One second from a point, well within the distance limit, yet dropped because it lies
        // outside the span of the points. The next row does the same at the far end.
        QTest::newRow("before the first point") << Transitions{{u"A"_qs, noon.addSeconds(-1)}}
                                                << Points{{1, noon}, {2, noon.addDays(1)}} << Names{};
        QTest::newRow("after the last point") << Transitions{{u"A"_qs, noon.addDays(1).addSeconds(1)}}
                                              << Points{{1, noon}, {2, noon.addDays(1)}} << Names{};
        // Both transitions are nearest to slot 1, at one and two hours, and a slot holds one name,
        // so the later B replaces A.
        QTest::newRow("later transition replaces")
            << Transitions{{u"A"_qs, noon.addHours(1)}, {u"B"_qs, noon.addHours(2)}}
            << Points{{1, noon}, {2, noon.addDays(1)}} << Names{{1, u"B"_qs}};
        // 15:00 is three hours from both 12:00 and 18:00. Slot 2 comes first in the list but slot
        // 1 wins, so the tie is settled by time and not by list order.
        QTest::newRow("tie goes to the earlier point, points unsorted")
            << Transitions{{u"A"_qs, noon.addHours(3)}}
            << Points{{2, noon.addHours(6)}, {1, noon}} << Names{{1, u"A"_qs}};
        // The distances are 4 hours to slot 1, 1 hour to slot 2 and 20 hours to slot 3.
        QTest::newRow("strictly nearer wins")
            << Transitions{{u"A"_qs, noon.addHours(4)}}
            << Points{{1, noon}, {2, noon.addHours(5)}, {3, noon.addDays(1)}} << Names{{2, u"A"_qs}};
    }
    void transitionNames()
    {
        QFETCH(Transitions, transitions);
        QFETCH(Points, points);
        QFETCH(Names, names);
        // Comparing whole maps also catches a name placed on a slot that should have stayed empty.
        QCOMPARE(mapOf(transitions, points), names);
    }
};

ZELVANE_TEST_MAIN(ChartTimeTest)

} // namespace chart_time_test

#include "chart_time_test.moc"

/*
 * Checks how a section is read from a reply, written back and queried about its stages. Every test
 * starts from the same fixture and changes single keys or makes copies, so one difference at a
 * time explains the result. Qt Test runs each function ending in _data first and then calls the
 * test of the same name once per row. The area's clock offset and the installed translation are
 * state outside the section, so the tests that depend on them set them before asking for a result.
 */
#include "models_test.h"

#include "common/models/section_model.h"
#include "common/utils/translation_lookup.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "model_fixtures.h"
#include "record_fixtures.h"

#include <QJsonArray>

namespace {

QJsonObject sectionFixture()
{
    return jsonObject(sectionReply);
}

// The written form carries the variety under "title"; put it back under "full_name"
// so the written section can be read again.
QJsonObject readableAgain(QJsonObject written)
{
    // value() hands back a copy, so the changed variety has to be inserted into the section again
    // below.
    QJsonObject variety = written.value("variety").toObject();
    // take() removes "title" while returning it, which leaves the name under "full_name" alone.
    variety.insert("full_name", variety.take("title"));
    written.insert("variety", variety);
    return written;
}

} // namespace

void ModelsTest::sectionRoundTrip()
{
    const SectionModel section = SectionModel::fromJson(sectionFixture());
    const QJsonObject written = section.toJson();
    // The count catches a key dropped from or added to the written form, which the second reading
    // below could miss.
    QCOMPARE(written.size(), 13);
    QCOMPARE(written.value("variety").toObject().value("title").toString(), QString("Tomato"));
    // Compared with the first written form and not with the reply, because the two name the
    // variety's title differently.
    QCOMPARE(SectionModel::fromJson(readableAgain(written)).toJson(), written);
    QCOMPARE(section.sectors.at(0).id, QString("1"));
    QCOMPARE(section.substrate, Substrate::coconut);
    QCOMPARE(section.stageTransitions.size(), 2);
    QVERIFY(section.yieldDate->isUtc());
    QCOMPARE(section.displayName(), QString("Tomato"));
    QVERIFY(section.hasGeneratedTasks);
    QCOMPARE(section.daytimeInterval->rawEnd, QString("sunset"));

    // An unknown substrate text reads as no substrate, while a number in the same place makes the
    // whole read fail, as the table of refused fields shows.
    QCOMPARE(SectionModel::fromJson(with(sectionFixture(), "substrate", "granite")).substrate, std::nullopt);
    // The text "true" is not the JSON value true: it reads as false and raises no error.
    QVERIFY(!SectionModel::fromJson(with(sectionFixture(), "has_generated_tasks", "true")).hasGeneratedTasks);
    QCOMPARE(SectionModel::fromJson(with(sectionFixture(), "name", " Row 1 ")).displayName(), QString("Row 1"));
    // These three collections may be absent and then read as empty. Present with the wrong shape
    // they are refused.
    const SectionModel bare = SectionModel::fromJson(without(without(without(sectionFixture(), "stage_intervals"),
                                                                     "stage_transitions"), "sectors"));
    QVERIFY(bare.stageIntervals.isEmpty() && bare.stageTransitions.isEmpty() && bare.sectors.isEmpty());
}

void ModelsTest::sectionRefusedFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // undefined: the key is removed
    // The required keys. An undefined value travels through the table as the sign for removal.
    for (const char *key : {"id", "growing_area_id", "variety", "stage", "techmap"})
        QTest::addRow("%s missing", key) << QString(key) << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("id number") << "id" << QJsonValue(3);
    QTest::newRow("name number") << "name" << QJsonValue(3);
    // A variety titled the way toJson writes it is refused on reading, which is why the round trip
    // needs readableAgain.
    QTest::newRow("variety titled") << "variety" << QJsonValue(jsonObject(R"({"id": "v", "title": "T"})"));
    QTest::newRow("intervals list") << "stage_intervals" << QJsonValue(QJsonArray());
    // One bad date inside a nested interval fails the whole section instead of skipping that
    // interval.
    QTest::newRow("interval bad end") << "stage_intervals"
                                      << QJsonValue(jsonObject(R"({"st2": {"start": "2024-01-01", "end": "soon"}})"));
    // The two collections have opposite shapes: intervals are an object keyed by stage id,
    // transitions are a list.
    QTest::newRow("transitions object") << "stage_transitions" << QJsonValue(QJsonObject());
    QTest::newRow("transition without start") << "stage_transitions" << QJsonValue(QJsonArray{jsonObject(R"({"id": "x"})")});
    QTest::newRow("sectors element") << "sectors" << QJsonValue(QJsonArray{1});
    // The digits look like a date, but the field has to be text.
    QTest::newRow("yield date number") << "yield_date" << QJsonValue(20240801);
    QTest::newRow("yield date malformed") << "yield_date" << QJsonValue("August");
    QTest::newRow("substrate number") << "substrate" << QJsonValue(1);
    QTest::newRow("interval malformed") << "daytime_interval" << QJsonValue(jsonObject(R"({"type": "flexible", "raw_end": "25:00"})"));
}

void ModelsTest::sectionRefusedFields()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    const QJsonObject fixture = value.isUndefined() ? without(sectionFixture(), key) : with(sectionFixture(), key, value);
    // readError gives a null string when nothing was thrown, so isNull tells success from failure
    // even if an error carried an empty message.
    QVERIFY(!readError([&] { SectionModel::fromJson(fixture); }).isNull());
}

// The planned end 2024-05-01T23:00Z against days of the area's calendar: at +0000 overdue from
// 2 May on (dates only); at +0300 the end falls on 2 May 02:00 in the area, so overdue from 3 May.
void ModelsTest::sectionStageOverdue_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<DateTime>("day");
    QTest::addColumn<bool>("overdue");
    // The end at 23:00 passed 59 minutes ago, yet the date is still 1 May, so the stage is not
    // overdue.
    QTest::newRow("+0000, 1 May 23:59") << "+0000" << DateTime::wallClock(2024, 5, 1, 23, 59) << false;
    QTest::newRow("+0000, 2 May") << "+0000" << DateTime::wallClock(2024, 5, 2) << true;
    QTest::newRow("+0300, 2 May 10:00") << "+0300" << DateTime::wallClock(2024, 5, 2, 10) << false;
    // Almost 22 hours after the end at 02:00, but still the same day in the area.
    QTest::newRow("+0300, 2 May 23:59") << "+0300" << DateTime::wallClock(2024, 5, 2, 23, 59) << false;
    QTest::newRow("+0300, 3 May") << "+0300" << DateTime::wallClock(2024, 5, 3) << true;
}

void ModelsTest::sectionStageOverdue()
{
    QFETCH(QString, offset);
    QFETCH(DateTime, day);
    QFETCH(bool, overdue);
    const SectionModel section = SectionModel::fromJson(sectionFixture());
    // Guards the fixture: the expected values in the table hold just for this planned end.
    QCOMPARE(section.currentStageInterval()->end, DateTime::utc(2024, 5, 1, 23));
    GrowingAreaTimeConverter::configureOffset(offset);
    // The result is kept and the offset reset before comparing, because a failing QCOMPARE returns
    // at once and would leave the offset set for the tests that follow.
    const bool result = section.isStageTransitionOverdue(day);
    GrowingAreaTimeConverter::configureOffset(std::nullopt);
    QCOMPARE(result, overdue);
}

void ModelsTest::sectionStageNavigation()
{
    const SectionModel section = SectionModel::fromJson(sectionFixture());
    // The index counts from zero: st2 is the second of the three stages, so st3 follows.
    QCOMPARE(section.currentStageIndex(), 1);
    QCOMPARE(section.nextStage()->id, QString("st3"));
    QVERIFY(section.isInitialStageId("st1"));
    QVERIFY(!section.isInitialStageId("st2"));
    QCOMPARE(section.currentStageInterval()->end, DateTime::utc(2024, 5, 1, 23));

    // Moves the section to the third and last stage. With no stage to go to, even a day in 2030 is
    // not overdue.
    const SectionModel last = section.copyWith({.daytimeInterval = {}, .hasGeneratedTasks = {},
                                                .stage = section.techmap.stages.at(2), .techmap = {}});
    QVERIFY(!last.hasNextStage());
    QVERIFY(!last.isStageTransitionOverdue(DateTime::wallClock(2030, 1, 1)));
    // A copy gets an identity of its own.
    QVERIFY(last.identity != section.identity);

    // A stage whose id the techmap does not list. Its index is -1, and simply adding one would
    // give 0 and wrongly offer the first stage as the next.
    SimpleStage foreign;
    foreign.id = "elsewhere";
    const SectionModel lost = section.copyWith({.daytimeInterval = {}, .hasGeneratedTasks = false, .stage = foreign,
                                                .techmap = {}});
    QCOMPARE(lost.currentStageIndex(), -1);
    QVERIFY(!lost.nextStage());
    QVERIFY(!lost.isStageTransitionOverdue(DateTime::wallClock(2030, 1, 1)));
    // With no stage found, the id itself serves as the label.
    QCOMPARE(lost.getStageLabelById("elsewhere"), QString("elsewhere"));
    QVERIFY(!lost.hasGeneratedTasks);
}

void ModelsTest::sectionStageLabels()
{
    // Translates a single key and returns the others unchanged, so a translated label is easy to
    // tell from a raw one.
    TranslationLookup::install([](const QString &key) { return key == "preparation_for_work_header" ? "Preparation" : key; });
    SectionModel section = SectionModel::fromJson(sectionFixture());
    QCOMPARE(section.getStageLabelById("st1"), QString("Preparation"));
    QCOMPARE(section.getStageLabelById("st3"), QString("st3"));
    QCOMPARE(section.getStageLabelById("st2"), QString("Bloom"));
    // A stage name is shown with its blanks, unlike the section's own name, which displayName
    // trims.
    section.techmap.stages[1].name = " Bloom ";
    QCOMPARE(section.getStageLabelById("st2"), QString(" Bloom "));

    QCOMPARE(section.getStageLabelForTime(DateTime::wallClock(2024, 3, 1)), QString("Preparation"));
    // The start itself belongs to the new stage: 08:00 already gives Bloom, 07:59 still the stage
    // before.
    QCOMPARE(section.getStageLabelForTime(DateTime::wallClock(2024, 4, 10, 8)), QString(" Bloom "));
    QCOMPARE(section.getStageLabelForTime(DateTime::wallClock(2024, 4, 10, 7, 59)), QString("Preparation"));
    // The transitions' starts are compared in the area's clock.
    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    // At +0300 the same start falls at 11:00 in the area, so 10:00 is still too early.
    QCOMPARE(section.getStageLabelForTime(DateTime::wallClock(2024, 4, 10, 10)), QString("Preparation"));
    QCOMPARE(section.getStageLabelForTime(DateTime::wallClock(2024, 4, 10, 11)), QString(" Bloom "));
    GrowingAreaTimeConverter::configureOffset(std::nullopt);

    section.techmap.stages.removeFirst(); // no initial stage left
    // The day lies before Bloom's start, but Bloom is now both the first stage left and the
    // section's current one.
    QCOMPARE(section.getStageLabelForTime(DateTime::wallClock(2024, 3, 1)), QString(" Bloom "));
}

void ModelsTest::sectionBodiesAndSelections()
{
    // The values are matched by position, and the first three are all text, so a swapped pair
    // would still compile. Absent optional values are written as null, not left out.
    const QJsonObject body = CreateSectionModel{QString("v1"), QString("st1"), QString("a1"), std::nullopt, std::nullopt}.toJson();
    QCOMPARE(body, jsonObject(R"({"variety_id": "v1", "stage_id": "st1", "growing_area_id": "a1", "name": null,
                                   "daytime_interval": null})"));

    QJsonObject techmap = jsonObject(R"({"id": "m2", "name": "Copy", "original_company_id": "c0", "is_published": false,
                                         "variety": {"id": "v1", "is_generic": false}})");
    const QJsonObject reply{{"section", sectionFixture()}, {"techmap", techmap}};
    QCOMPARE(SectionTechmapCopyResult::fromJson(reply).techmap.id, QString("m2"));
    QVERIFY(!readError([&] { SectionTechmapCopyResult::fromJson(without(reply, "techmap")); }).isNull());

    const SectionModel section = SectionModel::fromJson(sectionFixture());
    const SimpleStage bloom = section.techmap.stages.at(1);
    const auto a = SectionStageSelection::single("s1", bloom, "Bloom");
    // Differs from a in its label alone, which neither equality nor the hash takes into account.
    const auto b = SectionStageSelection::single("s1", bloom, "Other label");
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    // Holds the same fields but is a separately read stage, so the selections differ: equal
    // content is not enough.
    const SimpleStage sameFields = SimpleStage::fromJson(bloom.toJson());
    QVERIFY(!(a == SectionStageSelection::single("s1", sameFields, "Bloom")));
    QVERIFY(!a.isCurrent());
    const auto many = SectionStageSelection::multiple("All blooms", {a, b});
    QVERIFY(many.isMultiple() && many.isCurrent());
    // Since a equals b, the swapped list matches pair by pair, and the differing label does not
    // count.
    QVERIFY(many == SectionStageSelection::multiple("x", {b, a}));
    QVERIFY(!(many == a));
    QCOMPARE(a.debugText(), QString("Single(s1:st2): Bloom"));
    // Equal selections are not merged, so the count stays 2.
    QCOMPARE(many.debugText(), QString("Multiple(2): All blooms"));
}

/*
 * Checks how a daytime interval travels between JSON, the model and the draft that an editor
 * changes. A raw time is either a clock time or sunrise or sunset with an optional signed offset;
 * the validator decides which texts pass, and reading from JSON fails on the others. The draft
 * splits such a text into an anchor, a clock time and an offset in minutes, and toInterval puts it
 * together again. The parsing helpers accept more than the validator does, so a text they
 * understand is not yet a valid one.
 */
#include "models_test.h"

#include "common/models/daytime_interval.h"
#include "model_fixtures.h"

void ModelsTest::daytimeRawTimes_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("valid");
    QTest::newRow("clock") << "06:00" << true;
    // The hour has two digits from 00 to 23. The rows with 24, 53 and 20 pin this down, since
    // checking the two digits separately would let some of them through wrongly.
    QTest::newRow("last minute") << "23:59" << true;
    QTest::newRow("hour 24") << "24:00" << false;
    QTest::newRow("one-digit hour") << "6:00" << false;
    QTest::newRow("bare sunrise") << "sunrise" << true;
    QTest::newRow("bare sunset") << "sunset" << true;
    // An offset may have up to 99 hours, as it is a length and not a time of day, but its minutes
    // still end at 59.
    QTest::newRow("largest offset") << "sunrise+99:59" << true;
    QTest::newRow("negative offset") << "sunset-01:30" << true;
    QTest::newRow("short offset hours") << "sunrise+1:00" << false;
    QTest::newRow("capital") << "Sunrise" << false;
    QTest::newRow("minutes 60") << "sunrise+01:60" << false;
    QTest::newRow("three-digit hours") << "sunrise+100:00" << false;
    QTest::newRow("trailing text") << "06:00 " << false;
    QTest::newRow("hour 53") << "53:00" << false;
    QTest::newRow("hour 20") << "20:59" << true;
    QTest::newRow("minutes 60 on the clock") << "12:60" << false;
    // A single line break at the very end is accepted, just as $ matches before it in Perl-style
    // patterns. A second one, or a space, is not.
    QTest::newRow("one final line break") << "06:00\n" << true;
    QTest::newRow("two final line breaks") << "06:00\n\n" << false;
    QTest::newRow("offset with a final line break") << "sunset+05:00\n" << true;
    QTest::newRow("word with more letters") << "sunrises" << false;
    QTest::newRow("offset with one minute digit") << "sunrise+01:5" << false;
    QTest::newRow("offset without sign") << "sunrise01:00" << false;
    // U+0663 is a digit in Unicode, so a check for digits in general would accept it; the text
    // must use 0 to 9.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("0\u0663:00") << false;
}

void ModelsTest::daytimeRawTimes()
{
    QFETCH(QString, raw);
    QFETCH(bool, valid);
    QCOMPARE(DaytimeRawTimeValidator::isValid(raw), valid);
    // A missing time is valid, which is what lets an interval be stored without a start or an end.
    QVERIFY(DaytimeRawTimeValidator::isValid(std::nullopt));
}

void ModelsTest::daytimeIntervalJson()
{
    const QJsonObject fixture = jsonObject(R"({"type": "flexible", "raw_start": "sunrise+01:00", "raw_end": "22:30"})");
    QVERIFY(writesBackTheSame<DaytimeInterval>(fixture));
    QCOMPARE(DaytimeInterval::fromJson(fixture).toJson(), fixture);

    // An unknown type is read as flexible instead of failing, so a type added later does not make
    // the whole record unreadable.
    QCOMPARE(DaytimeInterval::fromJson(jsonObject(R"({"type": "night_only"})")).type, DaytimeIntervalType::flexible);
    const DaytimeInterval sunny = DaytimeInterval::fromJson(jsonObject(R"({"type": "sunrise_sunset"})"));
    QCOMPARE(sunny.type, DaytimeIntervalType::sunriseSunset);
    // Missing times are written as explicit nulls: the keys are there even if the JSON that was
    // read did not have them.
    QCOMPARE(sunny.toJson(), jsonObject(R"({"type": "sunrise_sunset", "raw_start": null, "raw_end": null})"));

    QCOMPARE(readError([] { DaytimeInterval::fromJson(jsonObject(R"({"type": "flexible", "raw_start": "24:00"})")); }),
             QString("Invalid raw_start: 24:00"));
    // The start is checked before the end.
    QCOMPARE(readError([] {
                 DaytimeInterval::fromJson(jsonObject(R"({"type": "x", "raw_start": "25:00", "raw_end": "26:00"})"));
             }),
             QString("Invalid raw_start: 25:00"));
    // A null string from readError means that nothing was thrown. These three check just that
    // reading fails: for a missing type, a type that is a number and a time that is a number.
    QVERIFY(!readError([] { DaytimeInterval::fromJson(jsonObject(R"({"raw_start": "06:00"})")); }).isNull());
    QVERIFY(!readError([] { DaytimeInterval::fromJson(jsonObject(R"({"type": 1})")); }).isNull());
    QVERIFY(!readError([] { DaytimeInterval::fromJson(jsonObject(R"({"type": "flexible", "raw_end": 6})")); }).isNull());
}

void ModelsTest::daytimeDraftConversions()
{
    const DaytimeInterval interval =
        DaytimeInterval::fromJson(jsonObject(R"({"type": "flexible", "raw_start": "sunrise+01:00", "raw_end": "22:30"})"));
    const DaytimeIntervalDraft draft = DaytimeIntervalDraft::fromInterval(interval);
    QCOMPARE(draft.startAnchor, DaytimeAnchorKind::sunriseOffset);
    QCOMPARE(draft.startOffsetMin, 60);
    // The start follows the sunrise, so its clock time is not taken from the text and stays at
    // 06:00.
    QCOMPARE(draft.startTime, QString("06:00"));
    QCOMPARE(draft.endAnchor, DaytimeAnchorKind::fixedTime);
    QCOMPARE(draft.endTime, QString("22:30"));
    QCOMPARE(draft.endTimeEditorText, QString("22:30"));
    // A text with a written-out offset comes back unchanged. The bare "sunset" below does not: it
    // returns as "sunset+00:00", which means the same.
    QCOMPARE(draft.toInterval().toJson(), interval.toJson());

    const DaytimeIntervalDraft sunset =
        DaytimeIntervalDraft::fromInterval({DaytimeIntervalType::flexible, "06:00", QString("sunset")});
    QCOMPARE(sunset.endAnchor, DaytimeAnchorKind::sunsetOffset);
    QCOMPARE(sunset.endOffsetMin, 0);
    QCOMPARE(sunset.toInterval().rawEnd, QString("sunset+00:00"));

    // The chosen type survives the save.
    DaytimeIntervalDraft lighting(DaytimeIntervalType::supplementaryLighting);
    lighting.startAnchor = DaytimeAnchorKind::sunsetOffset;
    lighting.startOffsetMin = -90;
    const DaytimeInterval saved = lighting.toInterval();
    QCOMPARE(saved.type, DaytimeIntervalType::supplementaryLighting);
    QCOMPARE(saved.rawStart, QString("sunset-01:30"));
    // The end was never set, so the draft's own default of 21:00 is saved.
    QCOMPARE(saved.rawEnd, QString("21:00"));
    QCOMPARE(saved.toJson().value("type").toString(), QString("supplementary_lighting"));
    QCOMPARE(DaytimeIntervalDraft::fromInterval(saved).type, DaytimeIntervalType::supplementaryLighting);

    DaytimeIntervalDraft sunriseSunset(DaytimeIntervalType::sunriseSunset);
    sunriseSunset.startAnchor = DaytimeAnchorKind::sunriseOffset;
    // This type has no times of its own, so the anchor set just above is ignored and both raw
    // values stay empty.
    QCOMPARE(sunriseSunset.toInterval().rawStart, std::nullopt);
    QCOMPARE(sunriseSunset.toInterval().rawEnd, std::nullopt);
    QCOMPARE(DaytimeIntervalDraft().toInterval().type, DaytimeIntervalType::flexible);
}

void ModelsTest::daytimeOffsetTexts()
{
    // The parser simply adds hours * 60 + minutes and lets 75 minutes pass, while the validator
    // stops at 59. Validate first where the text comes from outside.
    QCOMPARE(DaytimeIntervalDraft::parseOffsetMin("sunrise+00:75"), 75);
    // The sign covers hours and minutes together: -(60 + 30) = -90, not -60 + 30.
    QCOMPARE(DaytimeIntervalDraft::parseOffsetMin("sunset-01:30"), -90);
    // A bare word has no offset text, so there is no value here; fromInterval turns that case into
    // 0.
    QCOMPARE(DaytimeIntervalDraft::parseOffsetMin("sunrise"), std::nullopt);
    QCOMPARE(DaytimeIntervalDraft::formatOffset("sunset", -90), QString("sunset-01:30"));
    // Zero is written with a plus, so the result always has a sign and can be parsed again.
    QCOMPARE(DaytimeIntervalDraft::formatOffset("sunrise", 0), QString("sunrise+00:00"));
    QCOMPARE(DaytimeIntervalDraft::formatOffset("sunrise", 6000), QString("sunrise+100:00"));
    // 6000 minutes are 100 hours, three digits, which the validator refuses. The largest offset
    // that can be stored is 99 * 60 + 59 = 5999, and formatOffset does not enforce it.
    QVERIFY(!DaytimeRawTimeValidator::isValid(DaytimeIntervalDraft::formatOffset("sunrise", 6000)));
    QCOMPARE(DaytimeIntervalDraft::hhmmToMin("21:15"), 21 * 60 + 15);
    // The clock parser does keep to the range of the day and gives no value for 24:00, unlike the
    // offset parser with its 75 minutes.
    QCOMPARE(DaytimeIntervalDraft::hhmmToMin("24:00"), std::nullopt);
    QCOMPARE(enumDebugText(DaytimeAnchorKind::sunsetOffset), QString("DaytimeAnchorKind.sunsetOffset"));
}

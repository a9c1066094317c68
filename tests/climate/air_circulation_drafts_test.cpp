// The air-circulation drafts alone: reading and writing durations and slot boundaries, the
// validity rules, and what an edit hands on.

#include "test_main.h"

#include "inner_page/climate/application/air_circulation_drafts.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QTest>

namespace air_circulation_drafts_test {

namespace {

// Everything but the slots comes from the form's default, so a test that compares slots depends on
// nothing else in the model.
AutomationZoneAirCirculationModel modelWith(QList<AutomationZoneAirCirculationSlot> slotList)
{
    AutomationZoneAirCirculationModel model = AirCirculationForm::defaultModel();
    model.timeSlots = std::move(slotList);
    return model;
}

// Takes the stored texts as they are, without checking them, so a test can also pass texts the
// form would not write itself.
AutomationZoneAirCirculationSlot slot(const char *start, const char *end)
{
    return {QString::fromLatin1(start), QString::fromLatin1(end)};
}

// Joins each slot to one text such as "08:00-20:00", so a failed comparison can be read at a
// glance. The hyphen also occurs inside offsets, as in "sunset-01:00", so the texts are for
// comparing and not for splitting again.
QStringList slotTexts(const QList<AutomationZoneAirCirculationSlot> &slotList)
{
    QStringList texts;
    for (const AutomationZoneAirCirculationSlot &s : slotList)
        texts.append(s.startTime + u'-' + s.endTime);
    return texts;
}

} // namespace

// Works on plain values without a backend or widgets. A model goes in through syncFromModel() and
// becomes drafts, which a test edits like the fields of the card do. toModel() gives the whole
// setting back, while emission() gives what an edit may hand on, or nothing when no slot is
// complete.
class AirCirculationDraftsTest : public QObject {
    Q_OBJECT

private slots:
    // The offset labels checked in labels() are translated texts, so the language has to be in
    // place before the first test.
    void initTestCase()
    {
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    // Whole hours written as clock time, "PT2H" or "2h" become the unit hours; what does not
    // divide evenly stays in minutes. A text that cannot be read, like an empty one, gives the
    // default of 10 minutes and not zero.
    void durationFromRaw_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("value");
        QTest::addColumn<AirDurationUnit>("unit");
        const auto m = AirDurationUnit::minute;
        const auto h = AirDurationUnit::hours;
        QTest::newRow("10 min") << "00:10:00" << "10" << m;
        QTest::newRow("1 hour") << "01:00:00" << "1" << h;
        QTest::newRow("H:MM") << "01:30" << "90" << m;
        // Seconds are rounded up to the next minute, so a stored half minute does not turn into 0;
        // 90 seconds further down become 2 minutes.
        QTest::newRow("seconds round up") << "00:00:30" << "1" << m;
        QTest::newRow("zero") << "0:00" << "0" << m;
        QTest::newRow("PT2H") << "PT2H" << "2" << h;
        QTest::newRow("PT90M") << "PT90M" << "90" << m;
        QTest::newRow("PT1M30S") << "PT1M30S" << "2" << m;
        // A day or week part keeps the value in minutes, although 1440 minutes are 24 whole hours:
        // 1 day and 2 hours are 1440 + 120 = 1560.
        QTest::newRow("P1D") << "P1D" << "1440" << m;
        QTest::newRow("P1DT2H") << "P1DT2H" << "1560" << m;
        QTest::newRow("P1W") << "P1W" << "10080" << m;
        QTest::newRow("lower case") << " pt2h " << "2" << h;
        QTest::newRow("bad ISO falls through") << "P1X" << "10" << m;
        QTest::newRow("2h") << "2h" << "2" << h;
        QTest::newRow("2 h") << "2 h" << "2" << h;
        QTest::newRow("45m") << "45m" << "45" << m;
        QTest::newRow("integer") << "15" << "15" << m;
        QTest::newRow("empty") << "" << "10" << m;
        QTest::newRow("abc") << "abc" << "10" << m;
        // Four digits of hours are the most the reader takes. One more makes the text unreadable,
        // and it falls to the default of 10 minutes.
        QTest::newRow("five-digit hours") << "10000:00" << "10" << m;
    }

    void durationFromRaw()
    {
        QFETCH(QString, raw);
        QFETCH(QString, value);
        QFETCH(AirDurationUnit, unit);
        const AirDurationDraft draft = AirDurationDraft::fromRaw(raw);
        QCOMPARE(draft.value, value);
        QCOMPARE(draft.unit, unit);
    }

    void durationToRaw_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<AirDurationUnit>("unit");
        QTest::addColumn<QString>("raw");
        QTest::newRow("90 min") << "90" << AirDurationUnit::minute << "01:30:00";
        QTest::newRow("2 h") << "2" << AirDurationUnit::hours << "02:00:00";
        QTest::newRow("99 h") << "99" << AirDurationUnit::hours << "99:00:00";
        // Hours are padded to at least two digits, not cut to two.
        QTest::newRow("6000 min") << "6000" << AirDurationUnit::minute << "100:00:00";
        QTest::newRow("100 h") << "100" << AirDurationUnit::hours << "100:00:00";
        // 9999 hours and 59 minutes are 9999 x 60 + 59 = 599999 minutes. One minute more would
        // need a fifth digit for the hours.
        QTest::newRow("599999 min, the longest") << "599999" << AirDurationUnit::minute << "9999:59:00";
        QTest::newRow("9999 h") << "9999" << AirDurationUnit::hours << "9999:00:00";
        // Five digits of hours cannot be read back: there is no duration to send (nor a last one here).
        QTest::newRow("600000 min") << "600000" << AirDurationUnit::minute << "00:00:00";
        QTest::newRow("10000 h") << "10000" << AirDurationUnit::hours << "00:00:00";
        QTest::newRow("empty is 0") << "" << AirDurationUnit::hours << "00:00:00";
    }

    void durationToRaw()
    {
        QFETCH(QString, value);
        QFETCH(AirDurationUnit, unit);
        QFETCH(QString, raw);
        // The members are written directly and not through setValue(), so the draft has no earlier
        // duration to fall back on. A blank or too long value therefore comes out as zero here,
        // unlike in a form that was filled from a model.
        AirDurationDraft draft;
        draft.value = value;
        draft.unit = unit;
        QCOMPARE(draft.toRaw(), raw);
    }

    // The last column is what toRaw() writes for the draft, which is the normal form of the input:
    // trimmed, in lower case and with the offset always spelled out.
    void boundaryFromRaw_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<AirTimeMode>("mode");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("back");
        // The offset of -45 minutes is kept beside a clock time the text does not contain: 21:00
        // for sunset, 06:00 for sunrise. That time is there for a later change to a fixed
        // boundary.
        QTest::newRow("upper-case sunset") << "  SUNSET-00:45 " << AirTimeMode::sunset << -45 << "21:00" << "sunset-00:45";
        QTest::newRow("bare sunrise") << "sunrise" << AirTimeMode::sunrise << 0 << "06:00" << "sunrise+00:00";
        // An offset needs two digits for the hour. With one digit the anchor is still recognised,
        // but the offset is dropped to 0 and not read as 90 minutes.
        QTest::newRow("one-digit hour offset") << "sunrise+1:30" << AirTimeMode::sunrise << 0 << "06:00" << "sunrise+00:00";
        QTest::newRow("sunrise+01:30") << "sunrise+01:30" << AirTimeMode::sunrise << 90 << "06:00" << "sunrise+01:30";
        // A clock time needs two digits for the hour too, and 24:00 in the next row is past the
        // last valid time of 23:59. Both give the default 06:00.
        QTest::newRow("7:00") << "7:00" << AirTimeMode::fixed << 0 << "06:00" << "06:00";
        QTest::newRow("24:00") << "24:00" << AirTimeMode::fixed << 0 << "06:00" << "06:00";
        QTest::newRow("23:59") << "23:59" << AirTimeMode::fixed << 0 << "23:59" << "23:59";
    }

    void boundaryFromRaw()
    {
        QFETCH(QString, raw);
        QFETCH(AirTimeMode, mode);
        QFETCH(int, offset);
        QFETCH(QString, time);
        QFETCH(QString, back);
        const AirSlotBoundaryDraft draft = AirSlotBoundaryDraft::fromRaw(raw);
        QCOMPARE(draft.mode, mode);
        QCOMPARE(draft.offsetMinutes, offset);
        QCOMPARE(draft.timeText, time);
        QCOMPARE(draft.toRaw(), back);
    }

    void labels()
    {
        QCOMPARE(AirCirculationForm::offsetLabel(0), QStringLiteral("At the moment"));
        QCOMPARE(AirCirculationForm::offsetLabel(60), QStringLiteral("+1 hour"));
        QCOMPARE(AirCirculationForm::offsetLabel(-120), QStringLiteral("-2 hours"));
        // An hour and a half is not among the hourly choices, but a stored offset such as
        // "sunrise+01:30" can hold it, so it needs a label as well.
        QCOMPARE(AirCirculationForm::offsetLabel(90), QStringLiteral("+1:30"));
        const QList<int> offsets = AirCirculationForm::offsetOptions();
        // Hourly steps from -720 to 720 minutes give 1440 / 60 + 1 = 25 choices, with 0 in the
        // middle at index 12.
        QCOMPARE(offsets.size(), 25);
        QCOMPARE(offsets.first(), -720);
        QCOMPARE(offsets.last(), 720);
        QCOMPARE(offsets.at(12), 0);
    }

    // 00:00 to 00:00 means around the clock only when it is the sole slot. Beside another slot it
    // stays an ordinary fixed slot and is written back as it came. An empty list gives the default
    // day from 06:00 to 21:00.
    void slotsFromModel_data()
    {
        QTest::addColumn<QList<AutomationZoneAirCirculationSlot>>("slotList");
        QTest::addColumn<bool>("aroundTheClock");
        QTest::addColumn<QStringList>("back");
        QTest::newRow("none gives the day") << QList<AutomationZoneAirCirculationSlot>{} << false << QStringList{"06:00-21:00"};
        QTest::newRow("one 00:00-00:00") << QList{slot("00:00", "00:00")} << true << QStringList{"00:00-00:00"};
        QTest::newRow("two with one 00:00-00:00")
            << QList{slot("00:00", "00:00"), slot("sunrise+01:00", "18:00")} << false
            << QStringList{"00:00-00:00", "sunrise+01:00-18:00"};
    }

    void slotsFromModel()
    {
        QFETCH(QList<AutomationZoneAirCirculationSlot>, slotList);
        QFETCH(bool, aroundTheClock);
        QFETCH(QStringList, back);
        AirCirculationForm form;
        form.syncFromModel(modelWith(slotList));
        QCOMPARE(form.isAroundTheClock(), aroundTheClock);
        // Outside around the clock, no slot may start in that mode, not even the one that reads
        // 00:00 to 00:00.
        for (const AirSlotDraft &draft : form.slotDrafts)
            QVERIFY(aroundTheClock || draft.start.mode != AirTimeMode::aroundTheClock);
        QCOMPARE(slotTexts(form.toModel().timeSlots), back);
    }

    void noModelIsTheDefault()
    {
        AirCirculationForm form;
        // Set to true beforehand, so the check for false shows that a missing model overwrites the
        // form and does not merely leave it alone.
        form.enabled = true;
        form.syncFromModel(std::nullopt);
        const AutomationZoneAirCirculationModel model = form.toModel();
        QCOMPARE(model.enabled, false);
        QCOMPARE(model.algorithm, AutomationZoneAirCirculationAlgorithm::constant);
        QCOMPARE(model.pulseDuration, QStringLiteral("00:10:00"));
        QCOMPARE(model.pauseDuration, QStringLiteral("00:10:00"));
        QCOMPARE(slotTexts(model.timeSlots), QStringList{"06:00-21:00"});
    }

    void emissionLeavesOutIncompleteSlots()
    {
        AirCirculationForm form;
        form.syncFromModel(modelWith({slot("08:00", "20:00")}));
        // The added slot is empty. It stays in the form for the user to fill in, but is left out
        // of what is handed on, while the complete slot beside it still goes.
        form.addSlot();
        QCOMPARE(slotTexts(form.emission()->timeSlots), QStringList{"08:00-20:00"});
        QVERIFY(form.hasIncompleteSlots());

        // Removing the complete slot beside an empty one still hands on the empty list.
        QVERIFY(form.removeSlot(0));
        // Only the empty slot is left now. An ordinary edit has nothing complete to hand on, but a
        // removal must be told to the owner, and passing true lets the empty list through.
        QVERIFY(!form.emission().has_value());
        QVERIFY(form.emission(true).has_value());
        QVERIFY(form.emission(true)->timeSlots.isEmpty());
        // The last slot cannot be removed; the false result says that the form was left as it was.
        QVERIFY(!form.removeSlot(0));

        // A half-typed time sends nothing; the whole one does.
        form.slotDrafts[0].start.timeText = QStringLiteral("07:3");
        form.slotDrafts[0].end.timeText = QStringLiteral("09:00");
        QVERIFY(!form.emission().has_value());
        form.slotDrafts[0].start.timeText = QStringLiteral("07:30");
        // The removal moved the empty slot to index 0, and with both times whole it is now handed
        // on by an ordinary emission.
        QCOMPARE(slotTexts(form.emission()->timeSlots), QStringList{"07:30-09:00"});
    }

    // The hint marks a slot that was begun and left unfinished. A slot with both times blank
    // counts as not begun and gets none, and the focus holds the hint back. Boundaries tied to
    // sunrise or sunset are complete without a clock time.
    void incompleteHint_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("hint");
        QTest::newRow("start only") << "07:30" << "" << false << true;
        QTest::newRow("start only, focused") << "07:30" << "" << true << false;
        QTest::newRow("both empty") << "" << "" << false << false;
        QTest::newRow("half typed") << "07:3" << "09:00" << false << true;
        QTest::newRow("both set") << "07:30" << "09:00" << false << false;
        QTest::newRow("sunrise to sunset") << "sunrise+00:00" << "sunset-01:00" << false << false;
    }

    void incompleteHint()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, focused);
        QFETCH(bool, hint);
        AirSlotDraft draft = AirSlotDraft::emptyFixed();
        if (start.startsWith(u's'))
            draft = AirSlotDraft::fromRaw(start, end);
        else {
            // The texts are set directly because fromRaw() would replace a blank or half-typed
            // time with a default one, and the slot would look complete. The sunrise and sunset
            // rows do need fromRaw(), which sets their mode.
            draft.start.timeText = start;
            draft.end.timeText = end;
        }
        QCOMPARE(draft.showsIncompleteHint(focused), hint);
    }

    void modeChanges()
    {
        AirCirculationForm form;
        // Two slots are loaded, so that the later switch to around the clock shows it replaces the
        // whole list and not just the slot that was edited.
        form.syncFromModel(modelWith({slot("08:00", "20:00"), slot("21:00", "22:00")}));
        QVERIFY(form.hasConfiguredTimeSlots());

        // Another mode changes the boundary and keeps its clock text for a way back.
        QCOMPARE(form.setSlotTimeMode(0, true, AirTimeMode::sunrise), AirCirculationForm::ModeChange::applied);
        QCOMPARE(form.slotDrafts[0].start.toRaw(), QStringLiteral("sunrise+00:00"));
        // The second argument picks the boundary: true is the start, false the end. Back in fixed
        // mode the start reads 08:00 again, which shows that its clock text outlived the sunrise
        // mode.
        form.setSlotTimeMode(0, true, AirTimeMode::fixed);
        QCOMPARE(form.slotDrafts[0].start.toRaw(), QStringLiteral("08:00"));

        // Around the clock is the card's to decide; the form changes nothing by itself.
        QCOMPARE(form.setSlotTimeMode(1, false, AirTimeMode::aroundTheClock),
                 AirCirculationForm::ModeChange::switchToAroundTheClock);
        // The returned value only asks for the switch. Both slots have to be untouched at this
        // point, because the user may still cancel the question.
        QCOMPARE(form.slotDrafts.size(), 2);
        form.switchToAroundTheClock();
        QVERIFY(form.isAroundTheClock());
        QVERIFY(!form.hasConfiguredTimeSlots());
        QCOMPARE(slotTexts(form.toModel().timeSlots), QStringList{"00:00-00:00"});

        // Leaving around-the-clock: an anchored mode gives sunrise to sunset, fixed an empty slot.
        form.setSlotTimeMode(0, false, AirTimeMode::sunset);
        // Only the end was given a mode, sunset, yet the start is changed as well: neither
        // boundary of 00:00 to 00:00 would make sense on its own.
        QCOMPARE(slotTexts(form.toModel().timeSlots), QStringList{"sunrise+00:00-sunset+00:00"});
        form.switchToAroundTheClock();
        form.setSlotTimeMode(0, true, AirTimeMode::fixed);
        QCOMPARE(form.slotDrafts, QList{AirSlotDraft::emptyFixed()});
        // An empty slot is not complete, so leaving around the clock for fixed times hands on
        // nothing until both are typed.
        QVERIFY(!form.emission().has_value());
    }

    // A blank or 0 is a number being typed: the model keeps carrying the last duration the
    // field held (the loaded one, then a typed one), never a zero one.
    void zeroDurationIsNeverSent()
    {
        AirCirculationForm form;
        form.syncFromModel(std::nullopt); // 10 minutes
        // Goes through setValue(), as typing does. The 0 stays in the field, while the 10 minutes
        // read from the default remain what the model carries.
        form.work.setValue(QStringLiteral("0"));
        QVERIFY(!form.work.isDuration());
        QCOMPARE(form.toModel().pulseDuration, QStringLiteral("00:10:00"));
        form.work.setValue(QStringLiteral("25"));
        form.work.setValue(QString());
        // The last duration held is now the typed 25 and no longer the loaded 10, so the blank
        // falls back to 25 minutes.
        QCOMPARE(form.toModel().pulseDuration, QStringLiteral("00:25:00"));
        form.pause.unit = AirDurationUnit::hours;
        form.pause.setValue(QStringLiteral("00"));
        // What is kept is a duration and not a bare number: with the unit changed to hours it is
        // still 10 minutes and does not become 10 hours.
        QCOMPARE(form.toModel().pauseDuration, QStringLiteral("00:10:00"));
    }

    // What is typed is what the zone's next save sends, up to the longest duration the reader
    // takes back (four digits of hours); one beyond stays in the field, marked, and the model
    // carries the last duration the field held, also for ten thousand digits.
    void durationSentAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<AirDurationUnit>("unit");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("sent");
        const auto m = AirDurationUnit::minute;
        const auto h = AirDurationUnit::hours;
        QTest::newRow("90 min") << "90" << m << false << "01:30:00";
        QTest::newRow("6000 min") << "6000" << m << false << "100:00:00";
        QTest::newRow("100 h") << "100" << h << false << "100:00:00";
        // Leading zeros do not count as length: 5999 minutes are 99 x 60 + 59, so "99:59:00" is
        // sent although seven digits were typed.
        QTest::newRow("leading zeros") << "0005999" << m << false << "99:59:00";
        QTest::newRow("9999 h 59 min") << "599999" << m << false << "9999:59:00";
        QTest::newRow("five digits of hours") << "10000" << h << true << "00:10:00";
        QTest::newRow("600000 min") << "600000" << m << true << "00:10:00";
        // A number this long fits no integer type, so the limit has to hold without an overflow
        // turning it into some shorter duration.
        QTest::newRow("ten thousand digits") << QString(10000, u'9') << m << true << "00:10:00";
    }

    void durationSentAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(AirDurationUnit, unit);
        QFETCH(bool, refused);
        QFETCH(QString, sent);
        AirCirculationForm form;
        form.syncFromModel(std::nullopt); // 10 minutes
        for (AirDurationDraft *draft : {&form.work, &form.pause}) {
            // The unit comes first, so that setValue() judges the number in it: 10000 is too long
            // in hours but well within the limit in minutes.
            draft->unit = unit;
            draft->setValue(typed);
            QCOMPARE(draft->exceedsLimit(), refused);
            QCOMPARE(draft->isDuration(), !refused);
            // The typed text is never corrected, neither cut at the limit nor stripped of its
            // zeros, so the user keeps what was entered.
            QCOMPARE(draft->value, typed);
        }
        const AutomationZoneAirCirculationModel model = form.toModel();
        QCOMPARE(model.pulseDuration, sent);
        QCOMPARE(model.pauseDuration, sent);
        // What was sent reads back as the same duration.
        if (!refused)
            QCOMPARE(AirDurationDraft::fromRaw(sent).toRaw(), sent);
    }

    // A stored duration beyond what the reader takes is carried back as it was read.
    void storedDurationBeyondTheLimitIsKept()
    {
        const AirDurationDraft stored = AirDurationDraft::fromRaw(QStringLiteral("P500D"));
        QVERIFY(stored.exceedsLimit());
        // 500 days are 12000 hours, five digits. The draft exceeds the limit, but this is the
        // duration it was read with, so it is written back and not replaced by a default.
        QCOMPARE(stored.toRaw(), QStringLiteral("12000:00:00"));
        // Three digits of hours are within the limit: the value stays in hours and is not marked.
        const AirDurationDraft long_ = AirDurationDraft::fromRaw(QStringLiteral("120:00:00"));
        QVERIFY(!long_.exceedsLimit());
        QCOMPARE(long_.value, QStringLiteral("120"));
        QCOMPARE(long_.unit, AirDurationUnit::hours);
        QCOMPARE(long_.toRaw(), QStringLiteral("120:00:00"));
    }

    void durationNormalisesOnReread()
    {
        AirCirculationForm form;
        form.syncFromModel(std::nullopt);
        // While being typed the draft stays at 60 minutes; only reading the sent "01:00:00" back
        // makes it 1 hour. A card therefore must not re-read its model while the field is in use,
        // or the text would change under the cursor.
        form.work.setValue(QStringLiteral("60"));
        const AutomationZoneAirCirculationModel sent = form.toModel();
        QCOMPARE(sent.pulseDuration, QStringLiteral("01:00:00"));
        form.syncFromModel(sent);
        QCOMPARE(form.work.value, QStringLiteral("1"));
        QCOMPARE(form.work.unit, AirDurationUnit::hours);
    }
};

ZELVANE_TEST_MAIN(AirCirculationDraftsTest)

} // namespace air_circulation_drafts_test

#include "air_circulation_drafts_test.moc"

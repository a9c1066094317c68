/*
 * Checks the strings shown for stage limits, light hours, yield forecasts and variety features by
 * comparing them with literal expected texts. Most checks come in pairs: a `_data` slot fills a
 * table, and Qt Test runs the slot of the same name once per row. The translations are installed
 * once for the whole class into shared state, so a row that switches the locale depends on
 * cleanup() to switch it back.
 */
#include "test_main.h"

#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/stage_texts.h"

#include <QApplication>
#include <QTest>

namespace stage_texts_test {

// The text rules of the stage cards and the kind signs.
class StageTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test. The texts go into the shared Translations
    // instance, and TranslationLookup is given the same translate() that the expectations below
    // call, so both ways of looking up a key give the same words.
    void initTestCase()
    {
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
    }
    // Runs after each test function and after each data row. Without it the locale of a Russian or
    // French row would stay set for whatever runs next.
    void cleanup() { Translations::instance().setLocale(QLocale(QStringLiteral("en_US"))); }

    // The rows follow the three-form plural rule: drop the fraction, then a last digit of 1 is
    // singular, 2 to 4 is few and the rest is many, with 11 to 14 as the exception that is many
    // too.
    void hourForms_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<HourSelection::Form>("form");
        using F = HourSelection::Form;
        // 11, 12, 14, 111 and 114 end in 1, 2 or 4 and still take the many form, so the last two
        // digits have to be looked at before the last one.
        for (double n : {0.0, 5.0, 11.0, 12.0, 14.0, 25.0, 111.0, 114.0})
            QTest::addRow("%g many", n) << n << F::many;
        // 1.9 counts as 1 because the fraction is cut off; rounding would give 2 and the few form.
        for (double n : {1.0, 21.0, 101.0, 1.9})
            QTest::addRow("%g singular", n) << n << F::singular;
        // In the same way 4.99 stays at 4 and few, where rounding to 5 would give many.
        for (double n : {2.0, 4.0, 22.0, 104.0, 4.99})
            QTest::addRow("%g few", n) << n << F::few;
    }

    void hourForms()
    {
        // QFETCH looks a column up by the variable's name and type, so both must match the
        // addColumn() calls exactly.
        QFETCH(double, hours);
        QFETCH(HourSelection::Form, form);
        QCOMPARE(HourSelection::formOf(hours), form);
    }

    void hourWordsWithoutANumberUseTheManyForm()
    {
        // With no number there is no digit to go by, and the word falls back to the many form.
        QCOMPARE(HourSelection::getHourFormWithZeroHours(std::nullopt), translate(QStringLiteral("hours_plural_form_2")));
        QCOMPARE(HourSelection::getHourFormWithZeroHours(1), translate(QStringLiteral("hour")));
        QCOMPARE(StepDuration::dayWordKey(std::nullopt), QStringLiteral("days_plural_form_2"));
        // 21 ends in 1 and takes the singular key; 13 is one of the exceptions and takes the many
        // key, the same one as no number at all.
        QCOMPARE(StepDuration::dayWordKey(21), QStringLiteral("days"));
        QCOMPARE(StepDuration::dayWordKey(13), QStringLiteral("days_plural_form_2"));
    }

    // Units read in the grower's language; the Russian screen keeps its units.
    void limitValues_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        // The indicator group travels through the table as an int and is cast back in
        // limitValues().
        QTest::addColumn<int>("group");
        QTest::addColumn<std::optional<double>>("min");
        QTest::addColumn<std::optional<double>>("max");
        QTest::addColumn<QString>("text");
        const int marks = int(TechmapIndicatorGroup::marks);
        const int watering = int(TechmapIndicatorGroup::watering);
        // A row value must have exactly the column's type, so an empty side is this typed optional
        // and not std::nullopt, and the numbers are wrapped in std::optional.
        const std::optional<double> none;
        const QString en = QStringLiteral("en_US");
        const QString ru = QStringLiteral("ru_RU");
        // Two different sides are joined by a hyphen, and a value with a fraction is padded to two
        // decimals: 0.8 reads 0.80.
        QTest::newRow("vpd range") << en << "vpd" << marks << std::optional(0.8) << std::optional(1.2) << u"0.80-1.20 kPa"_qs;
        QTest::newRow("vpd range, Russian") << ru << "vpd" << marks << std::optional(0.8) << std::optional(1.2) << u"0.80-1.20 кПа"_qs;
        // Equal sides collapse into one number, and a whole value drops its decimals, so 1.0 and
        // 1.0 read "1 kPa".
        QTest::newRow("vpd equal") << en << "vpd" << marks << std::optional(1.0) << std::optional(1.0) << u"1 kPa"_qs;
        QTest::newRow("ph without unit") << en << "solution_ph" << marks << std::optional(5.5) << std::optional(6.5) << u"5.50-6.50"_qs;
        QTest::newRow("ec") << en << "solution_ec" << marks << std::optional(1.4) << std::optional(2.4) << u"1.40-2.40 mS/cm"_qs;
        QTest::newRow("ec, Russian") << ru << "solution_ec" << marks << std::optional(1.4) << std::optional(2.4) << u"1.40-2.40 мСм/см"_qs;
        // Decimals are decided for each side alone: 100.0 is whole and reads 100, while 250.5
        // beside it reads 250.50.
        QTest::newRow("irradiance, French") << "fr_FR" << "irradiance" << marks << std::optional(100.0) << std::optional(250.5)
                                            << u"100-250.50 W/m²"_qs;
        // Air temperature has no decimals and is cut, not rounded: 18.6 reads 18, where rounding
        // would give 19.
        QTest::newRow("equal sides truncated") << en << "air_temperature_day" << marks << std::optional(18.6) << std::optional(18.6)
                                               << u"18 °C"_qs;
        QTest::newRow("whole range") << en << "air_temperature_day" << marks << std::optional(18.6) << std::optional(24.2)
                                     << u"18-24 °C"_qs;
        // A missing side becomes an em dash in its own place, so the text still tells which side
        // is set; the unit stays even when both are missing.
        QTest::newRow("only max") << en << "air_temperature_day" << marks << none << std::optional(24.0) << u"—-24 °C"_qs;
        QTest::newRow("neither side") << en << "air_temperature_day" << marks << none << none << u"—-— °C"_qs;
        // Cutting goes toward zero: -2.5 reads -2, where rounding down would give -3. The second
        // hyphen in "-2-3" is the range sign, not a minus.
        QTest::newRow("negative truncates toward zero") << en << "air_temperature_night" << marks << std::optional(-2.5)
                                                        << std::optional(3.0) << u"-2-3 °C"_qs;
        QTest::newRow("watering count") << en << "watering_count" << watering << std::optional(3.0) << std::optional(5.0)
                                        << u"3-5 times/day"_qs;
        QTest::newRow("watering count, Russian") << ru << "watering_count" << watering << std::optional(3.0)
                                                 << std::optional(5.0) << u"3-5 раз/сут"_qs;
        QTest::newRow("watering per plant, Russian") << ru << "watering_rate_per_plant" << watering << std::optional(150.0)
                                                     << std::optional(200.0) << u"150-200 мл/раст/сут"_qs;
        QTest::newRow("crop coefficient") << en << "watering_crop_coefficient" << watering << std::optional(0.7)
                                          << std::optional(0.9) << u"0.70-0.90"_qs;
    }

    void limitValues()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(int, group);
        QFETCH(std::optional<double>, min);
        QFETCH(std::optional<double>, max);
        QFETCH(QString, text);
        // The locale has to be set before valueText() runs, because the unit is translated during
        // that call.
        Translations::instance().setLocale(QLocale(locale));
        QCOMPARE(StageLimitText::valueText(key, TechmapIndicatorGroup(group), StageMinMax{min, max}), text);
    }

    void lightHoursCarryTheHourWord_data()
    {
        QTest::addColumn<std::optional<double>>("min");
        QTest::addColumn<std::optional<double>>("max");
        QTest::addColumn<QString>("number");
        // One filled side is enough for light hours, whichever it is, and its fraction is cut:
        // 14.9 reads 14.
        QTest::newRow("min 14.9") << std::optional(14.9) << std::optional<double>() << u"14"_qs;
        QTest::newRow("max 18") << std::optional<double>() << std::optional(18.0) << u"18"_qs;
        QTest::newRow("none") << std::optional<double>() << std::optional<double>() << u"—"_qs;
    }

    void lightHoursCarryTheHourWord()
    {
        QFETCH(std::optional<double>, min);
        QFETCH(std::optional<double>, max);
        QFETCH(QString, number);
        const QString text = StageLimitText::valueText(QStringLiteral("light_hours"), TechmapIndicatorGroup::lightHours,
                                                       StageMinMax{min, max});
        // Without a number the dash stands alone, with no hour word. Otherwise the word is built
        // from the shown number, so 14.9 is checked with the word for 14. The form itself comes
        // from getHourForm() here; hourForms() covers which form is right.
        if (number == u"—")
            QCOMPARE(text, number);
        else
            QCOMPARE(text, number + u' ' + HourSelection::getHourForm(number.toDouble()));
    }

    void yieldRanges_data()
    {
        QTest::addColumn<bool>("hasForecast");
        QTest::addColumn<std::optional<double>>("min");
        QTest::addColumn<std::optional<double>>("max");
        QTest::addColumn<QString>("text");
        const std::optional<double> none;
        // Yield ranges are joined by an en dash, unlike the hyphen of the limits, and a trailing
        // ".0" is dropped.
        QTest::newRow("range") << true << std::optional(5.0) << std::optional(7.5) << u"5–7.5"_qs;
        QTest::newRow("equal") << true << std::optional(5.0) << std::optional(5.0) << u"5"_qs;
        // A missing side leaves no dash here: the one known number stands alone.
        QTest::newRow("only max") << true << none << std::optional(7.0) << u"7"_qs;
        QTest::newRow("only min") << true << std::optional(4.5) << none << u"4.5"_qs;
        QTest::newRow("neither") << true << none << none << u"—"_qs;
        QTest::newRow("no forecast") << false << none << none << u"—"_qs;
        // Yields are rounded to one decimal and not cut: 7.24 gives 7.2 and 7.26 gives 7.3.
        QTest::newRow("one decimal") << true << std::optional(7.24) << std::optional(7.26) << u"7.2–7.3"_qs;
    }

    void yieldRanges()
    {
        QFETCH(bool, hasForecast);
        QFETCH(std::optional<double>, min);
        QFETCH(std::optional<double>, max);
        QFETCH(QString, text);
        // No forecast at all and a forecast with two empty sides are different inputs, and both
        // must read as a single dash.
        const std::optional<YieldForecast> forecast = hasForecast ? std::optional(YieldForecast{min, max}) : std::nullopt;
        QCOMPARE(KindSignsText::yieldRange(forecast), text);
    }

    // Blank features: the wide block still shows (edit button alone), the narrow one not.
    void blankFeatures()
    {
        TechmapModel map;
        // A lone space counts as blank just as an empty string does.
        map.variety.features = {QStringLiteral(" "), QString()};
        QVERIFY(KindSignsText::showsWide(map));
        QVERIFY(!KindSignsText::showsNarrow(map));
        // The blank entry in the middle is skipped before joining, so no empty place is left
        // between the commas.
        map.variety.features = {QStringLiteral("early"), QStringLiteral(" "), QStringLiteral("compact")};
        QCOMPARE(KindSignsText::features(map), QStringLiteral("early, compact"));
        // A measure that is not known falls back to the title of kilograms per bush.
        map.yieldMeasure = QStringLiteral("furlongs");
        QCOMPARE(KindSignsText::yieldMeasureTitle(map), translate(QStringLiteral("productivity_measure_kg_bush")));
    }
};

ZELVANE_TEST_MAIN(StageTextsTest)

} // namespace stage_texts_test

#include "stage_texts_test.moc"

// The climate tab's widgets, driven offscreen: the indicator card's pass-on rule, clamp and
// refills, the change-plan content's rates and plan, the plan cards, and the page's groups,
// load failure and pictures.

#include "../ui_kit/kit_fixture.h"
#include "backend_fixture.h"
#include "climate_fixture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "common/models/control_unit_model.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/checkbox/custom_switch.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/climate_page.h"
#include "inner_page/climate/presentation/dialogs/climate_targets_dialog.h"
#include "inner_page/climate/presentation/widgets/climate_air_circulation_card.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/climate/presentation/widgets/climate_indicator_card.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "localisation/language.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace climate_widgets_test {

using namespace climate_fixture;

namespace {

RetryOptions oneAttempt()
{
    RetryOptions options;
    options.maxAttempts = 1;
    return options;
}

QJsonArray scheduleOf(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{"start_at", DateTime::utc(2025, 6, 1, 6 + i, 30).toIsoString()}, {"target", 20 + i}});
    return items;
}

QJsonArray pictureZones()
{
    return {zoneJson("z1", "Zone 1",
                     {indicatorJson("air_temperature", 24, 18, 1.5, 2, false, scheduleOf(3)),
                      indicatorJson("air_humidity", 65, 75, 5, 5, true), indicatorJson("co2_concentration", 800, 600, 50, 50)}),
            zoneJson("z2", "Zone 2",
                     {indicatorJson("air_temperature", 22.5, std::nullopt, 1, 1),
                      indicatorJson("air_humidity", std::nullopt, std::nullopt, 5, 5),
                      indicatorJson("co2_concentration", 900, 700, 50, 50)})};
}

// One zone with a temperature plan and a pulse air circulation: what a grower types into.
QJsonArray typingZones()
{
    QJsonObject air = airCirculationJson();
    air.insert("algorithm", "pulse");
    return {zoneJson("z1", "Zone 1", {indicatorJson("air_temperature", 24, 18, 1.5, 2, false, scheduleOf(2))}, air)};
}

const QString airPath = QStringLiteral("/scada/api/v1/automation-zones/z1/air-circulation");

struct Calls {
    int targets = 0;
    int manual = 0;
    std::optional<double> day;
    std::optional<double> night;
};

} // namespace

class ClimateWidgetsTest : public BackendTestCase {
    Q_OBJECT

public:
    ClimateWidgetsTest()
        : BackendTestCase(true)
    {
    }

private:
    InnerGrowingAreaPageController *_inner = nullptr;
    ClimatePageController *_climate = nullptr;
    // A window with a navigator and a manual clock, for the dialogs and the autosave.
    std::unique_ptr<KitFixture> _kit;

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    void start(const QJsonArray &zones = pictureZones(), int status = 200)
    {
        _fixture->backend.on("GET", zonesPath, FakeReply::json(status, zones));
        registry().put(std::make_unique<InnerPageController>());
        _inner = registry().put(std::make_unique<InnerGrowingAreaPageController>(oneAttempt()));
        _inner->currentGrowingAreaNullable = area();
        _climate = registry().put(std::make_unique<ClimatePageController>(oneAttempt()));
        QVERIFY(QTest::qWaitFor([&] { return !_climate->isLoading.value(); }, zelvane_tests::patientWaitMs));
    }

    // The typing zones in the fixture's window of this size, every save echoed.
    void startTyping(QSize window)
    {
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        _kit = std::make_unique<KitFixture>(window);
        _fixture->backend.on("PUT", indicatorPath("z1"), echoIndicator);
        _fixture->backend.on("PUT", airPath, [](const RecordedRequest &request) {
            return FakeReply::json(200, request.json().toObject());
        });
        start(typingZones());
    }

    // A card in a shown window, its callbacks counted into `calls`.
    std::unique_ptr<ClimateIndicatorPlaceholderCard> card(Calls &calls, AutomationZoneIndicatorType type,
                                                          std::optional<AutomationZoneIndicatorModel> indicator,
                                                          bool compact = false)
    {
        ClimateIndicatorCardInputs inputs;
        inputs.zoneId = QStringLiteral("z1");
        inputs.type = type;
        inputs.isCompact = compact;
        inputs.indicator = indicator;
        inputs.onTargetsChanged = [&calls](std::optional<double> day, std::optional<double> night) {
            ++calls.targets;
            calls.day = day;
            calls.night = night;
        };
        inputs.onManualEditingStarted = [&calls] { ++calls.manual; };
        inputs.onTargetDetectionChanged = [](bool) {};
        auto widget = std::make_unique<ClimateIndicatorPlaceholderCard>(*_climate, *_inner, inputs);
        widget_helpers::showOffscreen(*widget, QSize(900, 300));
        return widget;
    }

    static AutomationZoneIndicatorModel model(std::optional<double> day, std::optional<double> night,
                                              bool detection = false)
    {
        return AutomationZoneIndicatorModel::fromJson(indicatorJson("air_temperature", day, night, 1, 1, detection));
    }

    static void type(ClimateNumberField *field, const QString &text)
    {
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), text);
    }

    static void clear(ClimateNumberField *field)
    {
        field->editor()->setFocus();
        field->editor()->selectAll();
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
    }

private slots:
    // The climate tab in the fixture's window, shown at the window's size.
    ClimatePage *pageInKit()
    {
        auto *page = new ClimatePage(_kit->page);
        page->resize(_kit->page->size());
        page->show();
        widget_helpers::settle();
        return page;
    }

    ClimateTargetsContent *openChangePlan(ClimatePage *page)
    {
        page->indicatorCards().at(0)->showChangePlanDialog();
        widget_helpers::settle();
        return _kit->find<ClimateTargetsContent>();
    }

    // The day target, the change plan's increase rate or the pulse duration of the first zone.
    QLineEdit *fieldToType(ClimatePage *page, const QString &field)
    {
        if (field == u"day")
            return page->indicatorCards().at(0)->dayField()->editor();
        if (field == u"increase")
            return openChangePlan(page)->increaseField()->editor();
        return page->airCirculationCards().at(0)->findChild<QLineEdit *>(QStringLiteral("airWorkValue"));
    }

    void cleanup()
    {
        if (_kit) {
            while (_kit->overlay().closeTopmost()) {
            }
        }
        registry().clear();
        widget_helpers::settle();
        GrowingAreaTimeConverter::configureOffset(std::nullopt);
        _kit.reset();
        _fixture.reset();
    }

    void passOn_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("night");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("nightError");
        // From day 20 / night 16; per field: "" leaves it, "-" clears it, else it is retyped.
        QTest::newRow("both filled (2, then 21)") << "21" << "" << 2 << false;
        QTest::newRow("one field filled") << "" << "-" << 0 << true;
        QTest::newRow("unparsable") << "." << "" << 0 << false;
        QTest::newRow("both cleared") << "-" << "-" << 1 << false;
    }

    // A pair is passed on only when both fields are filled and parse, or both are empty;
    // the blank one of a half-filled pair says so once it has lost the focus.
    void passOn()
    {
        QFETCH(QString, day);
        QFETCH(QString, night);
        QFETCH(int, calls);
        QFETCH(bool, nightError);
        start();
        Calls counted;
        const auto widget = card(counted, AutomationZoneIndicatorType::airTemperature, model(20, 16));
        const auto apply = [](ClimateNumberField *field, const QString &action) {
            if (action.isEmpty())
                return;
            clear(field);
            if (action != u"-")
                type(field, action);
        };
        apply(widget->dayField(), day);
        apply(widget->nightField(), night);
        widget->dayField()->editor()->setFocus();
        widget_helpers::settle();
        QCOMPARE(counted.targets, calls);
        if (day == u"-" && night == u"-")
            QVERIFY(!counted.day && !counted.night);
        QCOMPARE(widget->nightErrorText(), nightError ? translate("set_day_and_night_values") : QString());
        QCOMPARE(widget->showsEmptyTargetsHint(), day == u"-" && night == u"-");
    }

    // Only a changed pair passes on: focus moving between the fields, or a refill with the
    // values already shown, sends nothing again.
    void sameSignaturePassesNothing()
    {
        start();
        Calls counted;
        const auto widget = card(counted, AutomationZoneIndicatorType::airTemperature, model(20, 16));
        clear(widget->dayField());
        type(widget->dayField(), "25");
        QCOMPARE(counted.targets, 2);
        QCOMPARE(counted.day, std::optional(25.0));
        widget->nightField()->editor()->setFocus();
        widget->dayField()->editor()->setFocus();
        widget->nightField()->editor()->setFocus();
        widget_helpers::settle();
        QCOMPARE(counted.targets, 2);
        ClimateIndicatorCardInputs inputs = widget->inputs();
        inputs.indicator = model(25, 16);
        widget->setInputs(inputs);
        widget->dayField()->editor()->setFocus();
        QCOMPARE(counted.targets, 2);
    }

    void modelTextHeldOnlyForTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownAtOnce");
        QTest::newRow("focused, nothing typed") << QString() << "30";
        QTest::newRow("typed") << "25" << "25";
    }

    // A refill reaches a focused field at once unless the grower has typed in it since the
    // last refill (the focus given back by a closing pop-up is no typing); the typing is kept
    // until the focus leaves, and then the refill shows.
    void modelTextHeldOnlyForTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shownAtOnce);
        QWidget window;
        auto *field = new ClimateNumberField(QStringLiteral("°C"), std::nullopt, 100, &window);
        auto *other = new QLineEdit(&window);
        other->move(0, 60);
        QVERIFY(widget_helpers::showOffscreen(window, QSize(300, 120)));
        field->setText(QStringLiteral("20"));
        if (typed.isEmpty()) {
            field->editor()->setFocus();
        } else {
            clear(field);
            type(field, typed);
        }
        field->showModelText(QStringLiteral("30"));
        QCOMPARE(field->text(), shownAtOnce);
        other->setFocus();
        QCOMPARE(field->text(), QStringLiteral("30"));
    }

    void clamp_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("temperature 150") << int(AutomationZoneIndicatorType::airTemperature) << "150" << "100";
        QTest::newRow("CO2 120000") << int(AutomationZoneIndicatorType::co2Concentration) << "120000" << "100000";
        QTest::newRow("humidity 100.5") << int(AutomationZoneIndicatorType::airHumidity) << "100.5" << "100";
        QTest::newRow("comma and sign") << int(AutomationZoneIndicatorType::airTemperature) << "-2,5" << "2.5";
    }

    // A value above the maximum becomes the maximum at once; only unsigned decimals go in.
    void clamp()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        start();
        Calls counted;
        const auto widget = card(counted, AutomationZoneIndicatorType(type), std::nullopt);
        this->type(widget->dayField(), typed);
        QCOMPARE(widget->dayField()->text(), shown);
    }

    // A model update refills the field that has no focus and spares the one being typed in.
    void updateSparesTheFocusedField()
    {
        start();
        Calls counted;
        const auto widget = card(counted, AutomationZoneIndicatorType::airTemperature, model(20, 16));
        QCOMPARE(widget->dayField()->text(), QStringLiteral("20"));
        clear(widget->dayField());
        type(widget->dayField(), "2");
        ClimateIndicatorCardInputs inputs = widget->inputs();
        inputs.indicator = model(22.5, 18);
        widget->setInputs(inputs);
        QCOMPARE(widget->dayField()->text(), QStringLiteral("2"));
        QCOMPARE(widget->nightField()->text(), QStringLiteral("18"));
    }

    // Manual editing is announced once per detection-on state.
    void manualEditingIsAnnouncedOnce()
    {
        start();
        Calls counted;
        const auto widget = card(counted, AutomationZoneIndicatorType::airTemperature, model(20, 16, true));
        QVERIFY(widget->showsAutoFieldMark());
        type(widget->dayField(), "1");
        type(widget->dayField(), "2");
        QCOMPARE(counted.manual, 1);
        ClimateIndicatorCardInputs inputs = widget->inputs();
        inputs.indicator = model(40, 16, false);
        widget->setInputs(inputs);
        inputs.indicator = model(40, 16, true);
        widget->setInputs(inputs);
        clear(widget->dayField());
        type(widget->dayField(), "3");
        QCOMPARE(counted.manual, 2);
    }

    // Without callbacks (no zone) typing changes only the fields and the switch is off.
    void placeholderCardPassesNothing()
    {
        start();
        ClimateIndicatorCardInputs inputs;
        inputs.type = AutomationZoneIndicatorType::airHumidity;
        ClimateIndicatorPlaceholderCard widget(*_climate, *_inner, inputs);
        widget_helpers::showOffscreen(widget, QSize(900, 300));
        QVERIFY(widget.showsEmptyTargetsHint());
        type(widget.dayField(), "40");
        QVERIFY(!widget.showsEmptyTargetsHint());
        QVERIFY(!widget.detectionSwitch()->isEnabled());
        widget.showChangePlanDialog(); // does nothing, and nothing breaks
        QCOMPARE(widget.descriptionText(), translate("connect_sensors_and_equipment_description"));
    }

    void rates_data()
    {
        QTest::addColumn<QString>("increase");
        QTest::addColumn<double>("expected");
        QTest::newRow("comma") << "1,5" << 1.5;
        QTest::newRow("zero") << "0" << 1.0;
        QTest::newRow("empty") << "" << 1.0;
    }

    // Valid rates go to the controller's autosave; zero or empty rates pass nothing on.
    void rates()
    {
        QFETCH(QString, increase);
        QFETCH(double, expected);
        start({zoneJson("z1", "Zone 1", {indicatorJson("air_temperature", 20, 16, 1, 2)})});
        const AutomationZoneIndicatorModel opened = *_climate->findIndicator(AutomationZoneIndicatorType::airTemperature, "z1");
        ClimateTargetsContent content(*_climate, "z1", AutomationZoneIndicatorType::airTemperature, opened, false);
        widget_helpers::showOffscreen(content, QSize(900, 500));
        QCOMPARE(content.decreaseField()->text(), QStringLiteral("2"));
        content.increaseField()->editor()->setFocus();
        content.increaseField()->editor()->selectAll();
        QTest::keyClick(content.increaseField()->editor(), Qt::Key_Backspace);
        QTest::keyClicks(content.increaseField()->editor(), increase);
        if (!increase.isEmpty())
            QCOMPARE(content.increaseField()->text(), QString(increase).replace(u',', u'.'));
        const AutomationZoneIndicatorModel now = *_climate->findIndicator(AutomationZoneIndicatorType::airTemperature, "z1");
        QCOMPARE(now.increaseRate, expected);
        QCOMPARE(now.decreaseRate, 2.0);
    }

    void planNote_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("note");
        QTest::addColumn<bool>("warning");
        QTest::newRow("none") << 0 << false << true;
        QTest::newRow("three") << 3 << true << false;
        QTest::newRow("six") << 6 << false << false;
    }

    // The upcoming-targets note goes with 1 to 5 entries; an empty plan warns. A zero rate
    // opens as an empty field.
    void planNote()
    {
        QFETCH(int, entries);
        QFETCH(bool, note);
        QFETCH(bool, warning);
        start({zoneJson("z1", "Zone 1", {indicatorJson("air_temperature", 20, 16, 0, 1, false, scheduleOf(entries))})});
        const AutomationZoneIndicatorModel opened = *_climate->findIndicator(AutomationZoneIndicatorType::airTemperature, "z1");
        ClimateTargetsContent content(*_climate, "z1", AutomationZoneIndicatorType::airTemperature, opened, false);
        widget_helpers::showOffscreen(content, QSize(900, 500));
        widget_helpers::settle();
        QCOMPARE(content.descriptionText().contains(translate("climate_upcoming_targets_description").trimmed()), note);
        QCOMPARE(content.showsNoTargetWarning(), warning);
        QCOMPARE(content.increaseField()->text(), QString());
    }

    // The plan shows its first 6 targets, the first as current and the others at their start
    // in the area's wall clock; two a row when narrow.
    void targetsList()
    {
        GrowingAreaTimeConverter::configureOffset(QStringLiteral("+03:00"));
        QJsonArray nine = scheduleOf(9);
        QJsonObject first = nine.at(0).toObject();
        first.insert("target", 22.0);
        nine.replace(0, first);
        QJsonObject second = nine.at(1).toObject();
        second.insert("target", QJsonValue::Null);
        nine.replace(1, second);
        const AutomationZoneIndicatorModel indicator =
            AutomationZoneIndicatorModel::fromJson(indicatorJson("air_temperature", 20, 16, 1, 1, false, nine));
        const ClimateTargetsList wide(AutomationZoneIndicatorType::airTemperature, indicator, false, false);
        QCOMPARE(wide.cardCount(), 6);
        const QString unit = ClimateFormat::unit(AutomationZoneIndicatorType::airTemperature);
        QCOMPARE(wide.cardTexts().at(0), QStringLiteral("22 ") + unit + u'|' + translate("current_target"));
        QCOMPARE(wide.cardTexts().at(1), QStringLiteral("- ") + unit + QStringLiteral("|10:30"));
        QCOMPARE(ClimateTargetsList::formatTime(DateTime::utc(2025, 6, 1, 21, 0)), QStringLiteral("00:00"));

        const AutomationZoneIndicatorModel five =
            AutomationZoneIndicatorModel::fromJson(indicatorJson("air_temperature", 20, 16, 1, 1, false, scheduleOf(5)));
        QCOMPARE(ClimateTargetsList(AutomationZoneIndicatorType::airTemperature, five, false, true).rowCount(), 3);
        const AutomationZoneIndicatorModel empty = model(20, 16);
        QCOMPARE(ClimateTargetsList(AutomationZoneIndicatorType::airTemperature, empty, true, false).cardCount(), 3);
        QCOMPARE(ClimateTargetsList(AutomationZoneIndicatorType::airTemperature, empty, false, false).cardCount(), 0);
    }

    // Two zones give two cards of each type, grouped by type; a failed load keeps the inert
    // cards under a notice with a retry.
    void pageGroupsAndLoadFailure()
    {
        start();
        ClimatePage page;
        widget_helpers::showOffscreen(page, QSize(1280, 800));
        widget_helpers::settle();
        QCOMPARE(page.indicatorCards().size(), 6);
        QCOMPARE(page.indicatorCards().at(1)->inputs().type, AutomationZoneIndicatorType::airTemperature);
        QCOMPARE(page.indicatorCards().at(1)->inputs().zoneId, QStringLiteral("z2"));
        QVERIFY(page.showsConsultationCard());
        QVERIFY(!page.showsLoadFailure());

        _fixture->backend.on("GET", zonesPath, FakeReply::json(500, QJsonObject()));
        _climate->refreshForCurrentGrowingArea();
        QVERIFY(QTest::qWaitFor([&] { return page.showsLoadFailure(); }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        QCOMPARE(page.indicatorCards().size(), 3);
        QVERIFY(page.indicatorCards().at(0)->inputs().zoneId.isEmpty());
    }

    void changePlanIsAPageOnlyOnNarrowWindows_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("page");
        QTest::newRow("wide and short") << QSize(1280, 480) << false;
        QTest::newRow("551 wide, low") << QSize(551, 400) << false;
        QTest::newRow("550 wide") << QSize(550, 800) << true;
    }

    // The window's width alone decides: a wide but short window gets the dialog.
    void changePlanIsAPageOnlyOnNarrowWindows()
    {
        QFETCH(QSize, window);
        QFETCH(bool, page);
        _kit = std::make_unique<KitFixture>(window);
        start(typingZones());
        ClimatePage *climate = pageInKit();
        QVERIFY(openChangePlan(climate));
        QCOMPARE(_kit->navigator.currentRoute() == QStringLiteral("/climateTargetsPage"), page);
    }

    // A tap on the panel only ends the field's editing; a tap outside it ends the editing and
    // closes the dialog. The rate typed before is in the controller either way.
    void tapOutsideClosesTheChangePlan()
    {
        _kit = std::make_unique<KitFixture>(QSize(1280, 800));
        start(typingZones());
        ClimatePage *climate = pageInKit();
        QPointer<ClimateTargetsContent> content = openChangePlan(climate);
        QVERIFY(content);
        QLineEdit *increase = content->increaseField()->editor();
        _kit->tap(increase);
        QCOMPARE(QApplication::focusWidget(), increase);
        QTest::keyClick(increase, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(increase, "3");
        _kit->tap(content, QPoint(content->width() - 5, 5));
        QVERIFY(content);
        QVERIFY(content->isVisible());
        QVERIFY(!increase->hasFocus());

        _kit->tap(increase);
        QVERIFY(increase->hasFocus());
        _kit->tapWindowAt(QPoint(5, 5));
        QTRY_VERIFY(!content || !content->isVisible());
        QVERIFY(!QApplication::focusWidget() || !qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QCOMPARE(_climate->findIndicator(AutomationZoneIndicatorType::airTemperature, "z1")->increaseRate, 3.0);
    }

    // On a narrow window the header names the open growing area and follows a switch to
    // another one, in place.
    void narrowHeaderFollowsTheAreaName()
    {
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        _kit = std::make_unique<KitFixture>(QSize(500, 800));
        start(typingZones());
        ClimatePage *climate = pageInKit();
        QLabel *title = climate->findChild<QLabel *>(QStringLiteral("climateTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Climate. North Greenhouse"));
        GrowingAreaModel other = area(QStringLiteral("ga2"));
        other.name = QStringLiteral("South Tunnel");
        _fixture->backend.on("GET", QStringLiteral("/scada/api/v1/growing-areas/ga2/automation-zones"),
                             FakeReply::json(200, QJsonArray()));
        _inner->currentGrowingAreaNullable = other;
        widget_helpers::settle();
        QCOMPARE(climate->findChild<QLabel *>(QStringLiteral("climateTitle")), title);
        QCOMPARE(title->text(), QStringLiteral("Climate. South Tunnel"));
    }

    void typingKeepsTheFieldThroughTheSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("wireKey");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QSize>("window");
        for (const QSize window : {QSize(1280, 800), QSize(500, 800)}) {
            const QString at = QStringLiteral(" at %1").arg(window.width());
            QTest::newRow(qPrintable("day target" + at)) << "day" << indicatorPath("z1") << "day_target" << "23" << window;
            QTest::newRow(qPrintable("increase rate" + at))
                << "increase" << indicatorPath("z1") << "increase_rate" << "23" << window;
            QTest::newRow(qPrintable("pulse duration" + at))
                << "pulse" << airPath << "pulse_duration" << "00:23:00" << window;
        }
    }

    // As a grower types, on a wide and a narrow window: click the field, replace its text,
    // pause past the autosave and its reply, type again. The same field keeps the focus, the caret stays at the end, the text
    // is whole, and the backend gets the whole value.
    void typingKeepsTheFieldThroughTheSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, path);
        QFETCH(QString, wireKey);
        QFETCH(QString, sent);
        QFETCH(QSize, window);
        startTyping(window);
        QLineEdit *editor = fieldToType(pageInKit(), field);
        QVERIFY(editor);
        QPointer<QLineEdit> typedInto(editor);
        _kit->tap(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "2");
        _kit->advance(std::chrono::milliseconds(750));
        QVERIFY(QTest::qWaitFor([&] { return _fixture->backend.requestsTo("PUT", path).size() == 1; }, zelvane_tests::patientWaitMs));
        QTest::qWait(50); // the reply is applied
        widget_helpers::settle();
        QVERIFY(typedInto);
        QCOMPARE(QApplication::focusWidget(), typedInto.data());
        QTest::keyClicks(typedInto, "3");
        QCOMPARE(typedInto->text(), QStringLiteral("23"));
        QCOMPARE(typedInto->cursorPosition(), 2);
        _kit->advance(std::chrono::milliseconds(750));
        QVERIFY(QTest::qWaitFor([&] { return _fixture->backend.requestsTo("PUT", path).size() == 2; }, zelvane_tests::patientWaitMs));
        QCOMPARE(_fixture->backend.requestsTo("PUT", path).last().json().toObject().value(wireKey).toVariant().toString(),
                 sent);
        QTest::qWait(50);
        widget_helpers::settle();
        QCOMPARE(QApplication::focusWidget(), typedInto.data());
        QCOMPARE(typedInto->text(), QStringLiteral("23"));
    }

    void typingOutlivesAZonesLoad_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("wireKey");
        QTest::addColumn<QString>("sent");
        QTest::newRow("day target") << "day" << indicatorPath("z1") << "day_target" << "23";
        QTest::newRow("increase rate") << "increase" << indicatorPath("z1") << "increase_rate" << "23";
        QTest::newRow("pulse duration") << "pulse" << airPath << "pulse_duration" << "00:23:00";
    }

    // The zones are read again (the tab shown again) while the grower types: the field typed
    // into stays, with its text, caret and focus, through the load and after it, and the
    // whole value is sent.
    void typingOutlivesAZonesLoad()
    {
        QFETCH(QString, field);
        QFETCH(QString, path);
        QFETCH(QString, wireKey);
        QFETCH(QString, sent);
        startTyping(QSize(1280, 800));
        ClimatePage *page = pageInKit();
        QPointer<QLineEdit> typedInto(fieldToType(page, field));
        QVERIFY(typedInto);
        _kit->tap(typedInto);
        QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typedInto, "2");

        _fixture->backend.on("GET", zonesPath, FakeReply::json(200, typingZones()).delayed(std::chrono::milliseconds(300)));
        _climate->refreshForCurrentGrowingArea();
        widget_helpers::settle();
        QVERIFY(_climate->isLoading.value());
        QVERIFY(typedInto);
        QCOMPARE(QApplication::focusWidget(), typedInto.data());
        QTest::keyClicks(typedInto, "3");
        QVERIFY(QTest::qWaitFor([&] { return !_climate->isLoading.value(); }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        QVERIFY(!page->showsSkeletons());
        QVERIFY(typedInto);
        QCOMPARE(QApplication::focusWidget(), typedInto.data());
        QCOMPARE(typedInto->text(), QStringLiteral("23"));
        QCOMPARE(typedInto->cursorPosition(), 2);

        _kit->advance(std::chrono::milliseconds(750));
        QVERIFY(QTest::qWaitFor([&] { return !_fixture->backend.requestsTo("PUT", path).isEmpty(); }, zelvane_tests::patientWaitMs));
        QCOMPARE(_fixture->backend.requestsTo("PUT", path).size(), 1);
        QCOMPARE(_fixture->backend.requestsTo("PUT", path).last().json().toObject().value(wireKey).toVariant().toString(),
                 sent);
        QTest::qWait(50); // the reply is applied
        widget_helpers::settle();
        QCOMPARE(QApplication::focusWidget(), typedInto.data());
        QCOMPARE(typedInto->text(), QStringLiteral("23"));
    }

    void typingOutlivesAFailureBehindAnotherWindow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("path");
        QTest::newRow("day target") << "day" << indicatorPath("z1");
        QTest::newRow("increase rate") << "increase" << indicatorPath("z1");
        QTest::newRow("pulse duration") << "pulse" << airPath;
    }

    // The save fails while another window is in front (a dialog of the system, another
    // program): the zone goes back to what the backend confirmed, and the field the grower was
    // typing in keeps the typing, and the focus once the window is back.
    void typingOutlivesAFailureBehindAnotherWindow()
    {
        QFETCH(QString, field);
        QFETCH(QString, path);
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        _kit = std::make_unique<KitFixture>(QSize(1280, 800));
        _fixture->backend.on("PUT", path, FakeReply::json(500, QJsonObject{}));
        start(typingZones());
        QPointer<QLineEdit> editor = fieldToType(pageInKit(), field);
        QVERIFY(editor);
        _kit->tap(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "7");

        QWidget other;
        QVERIFY(widget_helpers::showOffscreen(other, QSize(200, 100)));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!editor->hasFocus());
        _kit->advance(std::chrono::milliseconds(750));
        QVERIFY(QTest::qWaitFor([&] { return _fixture->backend.requestsTo("PUT", path).size() == 1; }, zelvane_tests::patientWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return _climate->savingTargetKeys.value().isEmpty() && _climate->savingRateKeys.value().isEmpty()
                                             && _climate->savingAirCirculationKeys.value().isEmpty(); },
                                zelvane_tests::patientWaitMs));
        QTest::qWait(50); // the failure is applied
        widget_helpers::settle();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("7"));

        other.hide();
        _kit->host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_kit->host));
        QCOMPARE(QApplication::focusWidget(), editor.data());
        QCOMPARE(editor->text(), QStringLiteral("7"));
    }

    void aRefusedValueGoesBackAsTheFocusLeaves_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored");
        QTest::newRow("day target") << "day" << indicatorPath("z1") << "24";
        QTest::newRow("night target") << "night" << indicatorPath("z1") << "18";
        QTest::newRow("increase rate") << "increase" << indicatorPath("z1") << "1.5";
        QTest::newRow("pulse duration") << "pulse" << airPath << "10";
    }

    // As a new grower would: the stored value typed over, the save refused, then a click on
    // empty space. While the field has the focus it keeps the typing; once the focus left,
    // it shows what the zone holds, and nothing more is sent.
    void aRefusedValueGoesBackAsTheFocusLeaves()
    {
        QFETCH(QString, field);
        QFETCH(QString, path);
        QFETCH(QString, stored);
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        _kit = std::make_unique<KitFixture>(QSize(1280, 800));
        _fixture->backend.on("PUT", path, FakeReply::json(500, QJsonObject{}));
        start(typingZones());
        ClimatePage *page = pageInKit();
        const auto editorOf = [&]() -> QLineEdit * {
            if (field == u"night")
                return page->indicatorCards().at(0)->nightField()->editor();
            if (field == u"increase")
                return _kit->find<ClimateTargetsContent>()->increaseField()->editor();
            return fieldToType(page, field);
        };
        QLineEdit *editor = field == u"increase" ? fieldToType(page, field) : editorOf();
        QVERIFY(editor);
        _kit->tap(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "26");
        _kit->advance(std::chrono::milliseconds(750));
        QVERIFY(QTest::qWaitFor([&] { return _fixture->backend.requestsTo("PUT", path).size() == 1; }, zelvane_tests::patientWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return _climate->savingTargetKeys.value().isEmpty() && _climate->savingRateKeys.value().isEmpty()
                                             && _climate->savingAirCirculationKeys.value().isEmpty(); },
                                zelvane_tests::patientWaitMs));
        QTest::qWait(50); // the failure is applied
        widget_helpers::settle();
        QCOMPARE(editorOf()->text(), QStringLiteral("26"));

        QWidget *empty = field == u"increase" ? static_cast<QWidget *>(_kit->find<ClimateTargetsContent>()) : page;
        QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(2, 2));
        widget_helpers::settle();
        QVERIFY(!editorOf()->hasFocus());
        QCOMPARE(editorOf()->text(), stored);
        _kit->advance(std::chrono::milliseconds(750));
        widget_helpers::settle();
        QCOMPARE(_fixture->backend.requestsTo("PUT", path).size(), 1);
    }

    // Pictures of the tab for looking at (written only with ZELVANE_SCREENSHOT_DIR set): two
    // zones at three widths, the change-plan dialog and page, and the load failure.
    void pictures()
    {
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            QSKIP("pictures only with ZELVANE_SCREENSHOT_DIR");
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        // The indicator titles and units are looked up as the application looks them up.
        TranslationLookup::install([](const QString &key) { return translate(key); });
        start();
        ControlUnit unit;
        unit.mac = QStringLiteral("A4:CF:12:9E:00:01");
        for (const QSize size : {QSize(1280, 800), QSize(650, 800), QSize(500, 800)}) {
            _inner->controlUnits().connectedControlUnit = size.width() == 650 ? std::nullopt : std::optional(unit);
            ClimatePage page;
            widget_helpers::showOffscreen(page, size);
            widget_helpers::settle();
            QTest::qWait(100);
            widget_helpers::grabPng(page, QStringLiteral("climate-%1x%2").arg(size.width()).arg(size.height()));
        }
        const AutomationZoneIndicatorModel opened = *_climate->findIndicator(AutomationZoneIndicatorType::airTemperature, "z1");
        {
            ClimateTargetsContent dialog(*_climate, "z1", AutomationZoneIndicatorType::airTemperature, opened, false);
            dialog.setAutoFillBackground(true);
            widget_helpers::showOffscreen(dialog, QSize(852, 420));
            widget_helpers::settle();
            widget_helpers::grabPng(dialog, QStringLiteral("climate-change-plan-dialog-852x420"));
        }
        {
            ClimateTargetsContent page(*_climate, "z1", AutomationZoneIndicatorType::airTemperature, opened, true);
            page.setAutoFillBackground(true);
            widget_helpers::showOffscreen(page, QSize(468, 700));
            widget_helpers::settle();
            widget_helpers::grabPng(page, QStringLiteral("climate-change-plan-page-468x700"));
        }
        _fixture->backend.on("GET", zonesPath, FakeReply::json(500, QJsonObject()));
        ClimatePage page;
        widget_helpers::showOffscreen(page, QSize(1280, 800));
        _climate->refreshForCurrentGrowingArea();
        QVERIFY(QTest::qWaitFor([&] { return page.showsLoadFailure(); }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        widget_helpers::grabPng(page, QStringLiteral("climate-load-failure-1280x800"));
    }
};

ZELVANE_TEST_MAIN(ClimateWidgetsTest)

} // namespace climate_widgets_test

#include "climate_widgets_test.moc"

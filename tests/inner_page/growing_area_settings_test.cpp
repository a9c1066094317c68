// The settings of a growing area against a backend on 127.0.0.1: the inputs and the first
// screen by role, the weather-service indicators (load, debounced save, overlapping saves,
// closing) and the deletions of sections and of the growing area.

#include "common/utils/routes/route_names.h"
#include "inner_page_fixture.h"
#include "test_main.h"

#include "common/utils/translation_lookup.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include "app/growing_area_settings_wiring.h"
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"
#include "common/widgets/checkbox/custom_switch.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/limited_input_field.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/growing_area_settings_dialog.h"
#include "inner_page/page/warmhouse_settings_page/views/settings_pages.h"
#include "platform/async/manual_clock.h"
#include "platform/overlay/overlay_entry.h"
#include "map/tile_consts.h"
#include "map/tile_provider.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/presentation/day_night/day_night_page.h"
#include "wizard/settings_screens/settings_step_layouts.h"
#include "wizard/size_fill_controller.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QScrollArea>

namespace growing_area_settings_test {

using namespace std::chrono_literals;
using namespace inner_replies;

namespace {

// Replies and request counters both take the path from here, so what is registered and what is
// counted cannot drift apart.
QString settingsMeteoPath(const QString &id)
{
    return meteoPath(id);
}

// The body of an indicators reply. The list is passed on as given, with its order and its
// duplicates, so tests can send lists that the controller has to tidy up.
QJsonObject codes(const QStringList &list)
{
    return {{"indicators", QJsonArray::fromStringList(list)}};
}

} // namespace

// Some tests run on real time and others install a ManualClock, which moves only through
// advance(). The delays of the backend's replies run on real time in both cases, so such tests mix
// advance() for the controller's pauses with QTest::qWait() for the replies. Qt Test takes private
// slots without arguments as tests, which is why the helpers stand in plain private sections.
class GrowingAreaSettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InnerPageFixture> _f;
    std::unique_ptr<TempAppDir> _boxesDir;
    // Null in tests on real time. A test that needs it creates and installs it itself, and
    // cleanup() takes it out again.
    std::unique_ptr<ManualClock> _clock;
    // Borrowed from the fixture, and null in tests that do not call openInnerPage(). It must not
    // be used once the fixture is gone.
    InnerGrowingAreaPageController *_inner = nullptr;

    FakeBackend &backend() { return _f->backend.backend; }
    QStringList stack() const { return _f->navigator.stack(); }

    void openInnerPage(const QStringList &sectionIds = {"s1", "s2"})
    {
        // The area starts with "wind_direction" as its stored indicator, so a test can tell a
        // value it caused from the one that was loaded.
        _f->serveArea("a1", sectionIds, {"wind_direction"});
        _inner = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*_inner));
    }

    // Opens "/radavivuvUettingsPage" with the route arguments and registers its controller
    // there, as the route's binding does.
    RadavivuvUettingsPageController *openSettings(QVariantMap arguments,
                                                  RadavivuvUettingsPageController::Arguments given = {})
    {
        // An area is filled in only when neither the route arguments nor `given` brings one, so a
        // test can still pass its own.
        if (!arguments.contains("growingArea") && !given.growingArea)
            arguments.insert("growingArea", QVariant::fromValue(GrowingAreaModel::fromJson(area("a1", "Area a1"))));
        // The route is entered before the controller is built, so the controller finds its
        // arguments, such as "meteoIndicators", on the current route.
        _f->navigator.toNamed(QStringLiteral("/radavivuvUettingsPage"), arguments);
        RetryOptions once;
        // One attempt per request. With repeats, a reply of 500 would lead to several PUTs, and
        // the exact counts in the save tests would no longer hold.
        once.maxAttempts = 1;
        // The registry owns the controller, and the returned pointer is borrowed. Removing the
        // controller from the registry is how the tests close the settings.
        return InnerPageFixture::registry().put(std::make_unique<RadavivuvUettingsPageController>(std::move(given), once));
    }

    // Method and path are both compared, because the log also holds the requests of the inner page
    // for the area and its sections.
    int meteoRequests(const QByteArray &method) const
    {
        int count = 0;
        for (const RecordedRequest &request : _f->backend.backend.requests())
            if (request.method == method && request.path == settingsMeteoPath("a1"))
                ++count;
        return count;
    }

    // Goes through the log from its end and stops at the newest PUT. An empty result can mean that
    // no PUT was sent or that one carried no codes, so tests check the number of PUTs as well.
    QStringList lastPutCodes() const
    {
        const QList<RecordedRequest> requests = _f->backend.backend.requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->method == "PUT" && it->path == settingsMeteoPath("a1")) {
                QStringList list;
                for (const QJsonValue &value : QJsonDocument::fromJson(it->body).object().value("indicators").toArray())
                    list.append(value.toString());
                return list;
            }
        return {};
    }

    // Needs an installed _clock. Timers that fall due are followed by a round of events, so what
    // they started, such as sending a request, gets going before the test looks.
    void advance(std::chrono::milliseconds by)
    {
        _clock->advance(by);
        widget_helpers::settle();
    }

private slots:
    // The English texts, as the application shows them.
    void initTestCase()
    {
        _boxesDir = std::make_unique<TempAppDir>();
        Language().installInto(Translations::instance());
        // Widgets that look up their texts through TranslationLookup get them from the same tables
        // as translate(), so shown texts can be compared with translate() in the tests.
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase() { _boxesDir.reset(); }
    void init() { _f = std::make_unique<InnerPageFixture>(); }
    void cleanup()
    {
        // The order matters: the fixture goes while the manual clock is still installed, since its
        // objects may have timers on it. The clock is then taken out before it is destroyed, so
        // that Clock never points to a dead object.
        _f.reset();
        if (_clock) {
            Clock::setInstance(nullptr);
            _clock.reset();
        }
        _inner = nullptr;
    }

    void routeCodesAreSanitizedWithoutARequest()
    {
        // Of the five codes two remain, in their given order: "" is dropped, "co2" is not an
        // offered code, and the second "precipitation" is a duplicate.
        auto *settings = openSettings(
            {{"meteoIndicators", QStringList{"precipitation", "", "co2", "precipitation", "wind_direction"}}});
        widget_helpers::settle();
        QCOMPARE(settings->meteoIndicators.value(), (QStringList{"precipitation", "wind_direction"}));
        // Codes that come with the route replace the load, so no GET is sent.
        QCOMPARE(meteoRequests("GET"), 0);
        // Offered: the seven codes in their order; nothing else was on.
        QCOMPARE(settings->availableWeatherServiceMarks(), RadavivuvUettingsPageController::allowedWeatherMarks);
    }

    void firstScreenAndRestrictions_data()
    {
        QTest::addColumn<bool>("employee");
        // An invalid QVariant means that the argument is missing from the route, which is not the
        // same as passing false.
        QTest::addColumn<QVariant>("expertArgument"); // the route's "expertRestricted"
        QTest::addColumn<int>("firstScreen");
        QTest::addColumn<bool>("openersWork");
        QTest::newRow("owner") << false << QVariant() << int(SettingsScreen::root) << true;
        QTest::newRow("employee") << true << QVariant() << int(SettingsScreen::indicators) << false;
        QTest::newRow("expert") << false << QVariant(true) << int(SettingsScreen::root) << false;
        // Only a real bool counts. The text "true" does not restrict anything, so this row behaves
        // like the owner's.
        QTest::newRow("expert as text is ignored") << false << QVariant(QStringLiteral("true")) << int(SettingsScreen::root) << true;
    }
    void firstScreenAndRestrictions()
    {
        QFETCH(bool, employee);
        QFETCH(QVariant, expertArgument);
        QFETCH(int, firstScreen);
        QFETCH(bool, openersWork);
        QVariantMap arguments{{"meteoIndicators", QStringList{}}};
        // Inserting the invalid value would put the key on the route; leaving it out is what the
        // owner and employee rows are meant to try.
        if (expertArgument.isValid())
            arguments.insert("expertRestricted", expertArgument);
        // The two roles arrive in different ways: the employee's through the controller's
        // arguments, the expert's through the route.
        auto *settings = openSettings(arguments, {.employeeIndicatorsOnly = employee});
        QCOMPARE(int(settings->activeScreen.value()), firstScreen);
        using Opener = void (RadavivuvUettingsPageController::*)();
        // Each opener is paired with the screen it leads to, so one loop covers both outcomes: the
        // screen becomes active where openers work and must not where they do not.
        const QList<std::pair<Opener, SettingsScreen>> openers{
            {&RadavivuvUettingsPageController::openObjectParams, SettingsScreen::objectName},
            {&RadavivuvUettingsPageController::openObjectLocation, SettingsScreen::objectLocation},
            {&RadavivuvUettingsPageController::openObjectType, SettingsScreen::objectType},
            {&RadavivuvUettingsPageController::openCultures, SettingsScreen::cultures},
            {&RadavivuvUettingsPageController::openObjectDaytime, SettingsScreen::objectDaytime}};
        for (const auto &[open, screen] : openers) {
            (settings->*open)();
            QCOMPARE(settings->activeScreen.value() == screen, openersWork);
        }
        // The last opener tried is the one for the daytime, which is not a parameter screen. So
        // this holds for the owner too, although the earlier openers switched screens.
        QCOMPARE(settings->isObjectParamsMode(), false);
        // Without condition for everybody.
        settings->openWeatherServiceSettings();
        QVERIFY(settings->activeScreen.value() == SettingsScreen::weatherServiceSettings);
        // Restricted pages do not open, and no access check is even asked.
        int checks = 0;
        // The hook counts the questions and always refuses, so the settings page stays closed even
        // for the owner, and the count alone tells whether access was asked about.
        InnerPageHooks::installed().hasAccessWithPopUp = [&checks] {
            ++checks;
            return false;
        };
        settings->toSettingsPage();
        // The owner is asked once. For the employee and the expert the restriction takes effect
        // earlier, and the count stays at 0.
        QCOMPARE(checks, openersWork ? 1 : 0);
    }

    void loadKeepsOfferedCodesAndTellsTheInnerPage()
    {
        openInnerPage();
        // Registered after the inner page has loaded, so this reply goes to the settings while the
        // inner page still holds "wind_direction".
        backend().on("GET", settingsMeteoPath("a1"), reply(200, codes({"co2", "precipitation", "precipitation"})));
        auto *settings = openSettings({});
        // Two GETs: the first was the inner page's own load, the second is the one made by the
        // settings.
        QVERIFY(InnerPageFixture::waitUntil([&] { return meteoRequests("GET") == 2; }));
        // "co2" is filtered out and the double "precipitation" becomes one, by the same rules as
        // for codes from the route.
        QVERIFY(InnerPageFixture::waitUntil([&] { return settings->meteoIndicators.value() == QStringList{"precipitation"}; }));
        // The result of the load reaches the inner page too, replacing the "wind_direction" it
        // started with.
        QCOMPARE(_inner->indicators().meteoIndicators.value(), QStringList{"precipitation"});
    }

    void lateLoadReplyIsDroppedAfterASwitchChange()
    {
        openInnerPage();
        // The stored codes differ from the switch flipped below, so an applied late reply would
        // show as "precipitation".
        backend().on("GET", settingsMeteoPath("a1"), reply(200, codes({"precipitation"})).delayed(300ms));
        backend().on("PUT", settingsMeteoPath("a1"), reply(200, codes({"wind_direction"})));
        auto *settings = openSettings({});
        // Lets the load send its request before the switch is touched; its reply is then 300 ms
        // away.
        widget_helpers::settle();
        // The change made by hand is newer than anything the pending load can bring, so it makes
        // that load's answer void.
        settings->onWeatherServiceMarkChanged("wind_direction", true);
        QTest::qWait(600); // the delayed reply of the real server
        widget_helpers::settle();
        QCOMPARE(settings->meteoIndicators.value(), QStringList{"wind_direction"});
        QCOMPARE(_inner->indicators().meteoIndicators.value(), QStringList{"wind_direction"});
    }

    void aBurstOfChangesIsOneSave()
    {
        openInnerPage();
        // The load waits on the clock too: the manual one comes after it.
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
        backend().on("PUT", settingsMeteoPath("a1"), reply(200, codes({"precipitation", "wind_direction"})));
        // The empty list on the route stands for known codes, so the controller does not load and
        // the only requests to follow are saves.
        auto *settings = openSettings({{"meteoIndicators", QStringList{}}});
        widget_helpers::settle();
        settings->onWeatherServiceMarkChanged("precipitation", true);
        // Each change restarts the wait of 300 ms. The changes come at 0, 200 and 400 ms on the
        // manual clock, so the single save falls due at 700 ms and not at 300.
        advance(200ms);
        settings->onWeatherServiceMarkChanged("air_velocity_outside", true);
        advance(200ms);
        // Switched on and off again within the burst, so this code must not appear in what is
        // sent.
        settings->onWeatherServiceMarkChanged("air_velocity_outside", false);
        settings->onWeatherServiceMarkChanged("wind_direction", true);
        // Shown at once on the inner page, before anything is stored.
        QCOMPARE(_inner->indicators().meteoIndicators.value(), (QStringList{"precipitation", "wind_direction"}));
        // 400 ms have passed since the first change, more than one full wait, and still nothing is
        // sent because the later changes restarted it.
        QCOMPARE(meteoRequests("PUT"), 0);
        advance(300ms);
        // The wait for the save ran on the manual clock, but the request and its reply take real
        // time, hence the waiting loop.
        QVERIFY(InnerPageFixture::waitUntil([&] { return !settings->isSaving.value() && meteoRequests("PUT") == 1; }));
        QCOMPARE(lastPutCodes(), (QStringList{"precipitation", "wind_direction"}));
        QVERIFY(settings->isSavedVisible.value());
        // The saved mark is timed by the same clock, so moving it by the mark's full duration
        // makes the mark disappear.
        advance(RadavivuvUettingsPageController::savedMarkDuration);
        QVERIFY(!settings->isSavedVisible.value());
    }

    void overlappingSaves()
    {
        openInnerPage();
        // The load waits on the clock too: the manual one comes after it.
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
        // The reply of save A takes 400 ms of real time. Moving the manual clock does not bring it
        // any closer, so A stays under way for as long as the test needs.
        backend().on("PUT", settingsMeteoPath("a1"), reply(200, codes({"precipitation"})).delayed(400ms));
        auto *settings = openSettings({{"meteoIndicators", QStringList{}}});
        widget_helpers::settle();
        settings->onWeatherServiceMarkChanged("precipitation", true);
        advance(300ms);
        QVERIFY(InnerPageFixture::waitUntil([&] { return meteoRequests("PUT") == 1; }));
        // Save A has been sent and is not answered yet, which is the state that the next change
        // has to meet.
        QVERIFY(settings->isSaving.value());

        // A change made while A is on its way: A's (stale) success keeps the grower's codes.
        settings->onWeatherServiceMarkChanged("wind_direction", true);
        // 600 ms of real time let A's reply arrive. The manual clock stands still meanwhile, so
        // the wait for the next save does not run out.
        QTest::qWait(600);
        widget_helpers::settle();
        // A's reply knows only "precipitation". Had it been applied, the "wind_direction" switched
        // on since would have been lost.
        QCOMPARE(settings->meteoIndicators.value(), (QStringList{"precipitation", "wind_direction"}));

        // B is sent after its wait and is the one that applies.
        backend().on("PUT", settingsMeteoPath("a1"), reply(200, codes({"wind_direction", "precipitation"})).delayed(300ms));
        // One more code restarts the wait, so the pending change and this one go out together as
        // save B.
        settings->onWeatherServiceMarkChanged("air_humidity_outside", true);
        advance(300ms);
        QVERIFY(InnerPageFixture::waitUntil([&] { return meteoRequests("PUT") == 2; }));
        // C before B's reply: B is cancelled and C applies.
        backend().on("PUT", settingsMeteoPath("a1"), reply(200, codes({"wind_direction"})));
        // The two changes leave only "wind_direction", which is also what the reply to C holds and
        // what B's reply does not.
        settings->onWeatherServiceMarkChanged("air_humidity_outside", false);
        settings->onWeatherServiceMarkChanged("precipitation", false);
        advance(300ms);
        // Three PUTs in all, one each for A, B and C. The saving flag must come down with C,
        // although B was cancelled and never finished.
        QVERIFY(InnerPageFixture::waitUntil([&] { return meteoRequests("PUT") == 3 && !settings->isSaving.value(); }));
        QTest::qWait(400); // B's delayed reply would have come by now
        widget_helpers::settle();
        QCOMPARE(settings->meteoIndicators.value(), QStringList{"wind_direction"});
        QCOMPARE(_inner->indicators().meteoIndicators.value(), QStringList{"wind_direction"});
        // A cancelled save must not be taken for a failed one.
        QVERIFY(!settings->isSaveFailed.value());
    }

    void failedSaveKeepsTheSwitches()
    {
        openInnerPage();
        // The load waits on the clock too: the manual one comes after it.
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
        // With the single attempt set in openSettings(), one reply of 500 is enough to make the
        // save fail.
        backend().on("PUT", settingsMeteoPath("a1"), reply(500, QJsonObject{}));
        auto *settings = openSettings({{"meteoIndicators", QStringList{"wind_direction"}}});
        widget_helpers::settle();
        settings->onWeatherServiceMarkChanged("precipitation", true);
        advance(300ms);
        QVERIFY(InnerPageFixture::waitUntil([&] { return meteoRequests("PUT") == 1 && !settings->isSaving.value(); }));
        // After a failure the failed mark is up and the saved mark is not; the two must not show
        // together.
        QVERIFY(settings->isSaveFailed.value());
        QVERIFY(!settings->isSavedVisible.value());
        // The switches are not rolled back. The new code stands behind the one that was there, so
        // the next change sends the whole list again.
        QCOMPARE(settings->meteoIndicators.value(), (QStringList{"wind_direction", "precipitation"}));
    }

    void closingWithinTheWaitStillSends()
    {
        openInnerPage();
        // The load waits on the clock too: the manual one comes after it.
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
        backend().on("PUT", settingsMeteoPath("a1"), reply(200, codes({"precipitation"})).delayed(200ms));
        auto *settings = openSettings({{"meteoIndicators", QStringList{}}});
        widget_helpers::settle();
        settings->onWeatherServiceMarkChanged("precipitation", true);
        // 100 of the 300 ms have passed, so the save is still waiting when the controller goes.
        advance(100ms);
        _inner->indicators().setEnabledMeteoIndicators({}); // so the reply is seen arriving on the inner page
        // Removing the controller is what closing the settings amounts to. It has to send the
        // waiting change on its way out.
        InnerPageFixture::registry().remove<RadavivuvUettingsPageController>();
        widget_helpers::settle();
        // The manual clock is not moved after the closing, so this PUT cannot come from the timer
        // that was running.
        QVERIFY(InnerPageFixture::waitUntil([&] { return meteoRequests("PUT") == 1; }));
        QCOMPARE(lastPutCodes(), QStringList{"precipitation"});
        // The reply arrives when the controller no longer exists and must still reach the inner
        // page, so that part may not depend on the controller being alive.
        QVERIFY(InnerPageFixture::waitUntil([&] { return _inner->indicators().meteoIndicators.value() == QStringList{"precipitation"}; }));
    }

    // The save sent on close answers after the grower went on to another area: it is stored
    // for the old area, and the open one keeps its own codes.
    void lateSaveStaysWithTheAreaItWasFor()
    {
        openInnerPage();
        // The second area has a stored code of its own, one that does not occur in the save for
        // the first.
        _f->serveArea("a2", {"s5"}, {"air_humidity_outside"});
        // 1200 ms are meant to outlast the whole switch to "a2", so the reply arrives with another
        // area open.
        backend().on("PUT", settingsMeteoPath("a1"), reply(200, codes({"precipitation"})).delayed(1200ms));
        auto *settings = openSettings({{"meteoIndicators", QStringList{}}});
        widget_helpers::settle();
        settings->onWeatherServiceMarkChanged("precipitation", true);
        // Removed right after the change, so the save goes out because of the closing and not
        // because its wait ran out.
        InnerPageFixture::registry().remove<RadavivuvUettingsPageController>();
        _f->navigator.back();
        widget_helpers::settle();
        // The save for "a1" has to be on its way before the area changes; otherwise there would be
        // no late reply to test.
        QVERIFY(InnerPageFixture::waitUntil([&] { return meteoRequests("PUT") == 1; }));
        SimpleGrowingAreaModel other;
        other.id = "a2";
        // Runs the switch to its end, so the indicators of "a2" are loaded before they are
        // compared.
        runTask(_inner->updateWarmhouseData(other));
        QCOMPARE(_inner->currentGrowingAreaIdOrEmpty(), QStringLiteral("a2"));
        QCOMPARE(_inner->indicators().meteoIndicators.value(), QStringList{"air_humidity_outside"});
        QTest::qWait(1300); // the old area's reply has come
        widget_helpers::settle();
        // lastPutCodes() looks only at the path of "a1", so this shows that the change was sent
        // for the area it was made in.
        QCOMPARE(lastPutCodes(), QStringList{"precipitation"});
        QCOMPARE(_inner->indicators().meteoIndicators.value(), QStringList{"air_humidity_outside"});
    }

    void deletingSections_data()
    {
        QTest::addColumn<QStringList>("settingsSections");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("selectedAfter"); // "" : left for the main menu
        QTest::newRow("the selected one: the first remaining is selected") << QStringList{"s1", "s2", "s3"} << "s1" << "s2";
        QTest::newRow("another one: the selection stays") << QStringList{"s1", "s2", "s3"} << "s3" << "s1";
        // Here the settings know one section only, so deleting it leaves none and there is nothing
        // left to select.
        QTest::newRow("the last one: back to the main menu") << QStringList{"s1"} << "s1" << "";
    }
    void deletingSections()
    {
        QFETCH(QStringList, settingsSections);
        QFETCH(QString, deleted);
        QFETCH(QString, selectedAfter);
        // The inner page holds all three sections in every row. What counts as the last one is
        // decided by the list given to the settings.
        openInnerPage({"s1", "s2", "s3"});
        backend().on("DELETE", QStringLiteral("/farm/api/v1/sections/") + deleted, reply(204, QJsonObject{}));
        QList<SectionModel> list;
        for (const QString &id : settingsSections)
            list.append(SectionModel::fromJson(section(id, "a1", "Bed " + id)));
        auto *settings = openSettings({{"meteoIndicators", QStringList{}}}, {.sections = list});
        // The deleted id must be one of the row's sections: indexOf() would give -1 for any other,
        // and at(-1) is out of range.
        const SectionModel target = list.at(settingsSections.indexOf(deleted));
        runTask(settings->deleteSection(target));
        widget_helpers::settle();
        if (selectedAfter.isEmpty()) {
            // The settings page went with the route; the grower is on the main menu.
            QCOMPARE(_f->navigator.currentRoute(), QStringLiteral("/"));
            // Returns before `settings` is used again, since its page has been left and the
            // pointer may no longer be valid.
            return;
        }
        QVERIFY(!settings->isDeleting.value());
        QCOMPARE(settings->sections.value().size(), settingsSections.size() - 1);
        // The inner page follows in its own time, so the selection is waited for. The value is
        // tested before its id is read, because nothing may be selected in between.
        QVERIFY(InnerPageFixture::waitUntil([&] { return _inner->selectedSection.value() && _inner->selectedSection.value()->id == selectedAfter; }));
        // The section has to go from the inner page's list too, not only from the one in the
        // settings.
        for (const SectionModel &held : _inner->sections.value())
            QVERIFY(held.id != deleted);
        QCOMPARE(_f->resultOverlays(), 1);
    }

    // A failed deletion closes the settings (the narrow page, the wide dialog) and shows the
    // failure; the section stays in both lists.
    void failedSectionDeletionClosesTheSettings_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::newRow("narrow page") << false;
        QTest::newRow("wide dialog") << true;
    }
    void failedSectionDeletionClosesTheSettings()
    {
        QFETCH(bool, wide);
        openInnerPage();
        backend().on("DELETE", QStringLiteral("/farm/api/v1/sections/s1"), reply(500, QJsonObject{}));
        // The stack with only the inner page open, kept for the comparison after the failure.
        const QStringList before = stack();
        // The failed deletion closes the page or the dialog, and the controller may go with it. A
        // QPointer turns null then instead of dangling.
        QPointer<RadavivuvUettingsPageController> settings;
        if (wide) {
            showGrowingAreaSettingsDialog(*_inner->currentGrowingAreaModel.value(), _inner->sections.value(), {}, false, false);
            widget_helpers::settle();
            auto *dialog = _f->host.findChild<GrowingAreaSettingsDialog *>();
            QVERIFY(dialog);
            // In the wide case the dialog makes its own controller, so it is taken from there and
            // not put into the registry by the test.
            settings = dialog->controller();
        } else {
            settings = openSettings({{"meteoIndicators", QStringList{}}}, {.sections = _inner->sections.value()});
        }
        // Proves that the settings did open. Otherwise finding the old stack again at the end
        // would say nothing.
        QVERIFY(stack() != before);
        const SectionModel target = settings->sections.value().first();
        runTask(settings->deleteSection(target));
        widget_helpers::settle();
        // Back on the inner page, under the failure's overlay.
        QCOMPARE(stack().mid(0, before.size()), before);
        QVERIFY2(!stack().contains(growingAreaSettingsDialogName) && !stack().contains(RouteName::radavivuvUettingsPage),
                 qPrintable(stack().join(", ")));
        QVERIFY(!_f->host.findChild<GrowingAreaSettingsDialog *>());
        QCOMPARE(_inner->sections.value().size(), 2);
        // Both outcomes are allowed for the controller: it is gone, or it still holds both
        // sections.
        QVERIFY(!settings || settings->sections.value().size() == 2);
        QCOMPARE(_f->resultOverlays(), 1);
    }

    void dialogSizes_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("leftPanel");
        // The first two rows lie on either side of a step: one pixel more than 1440 turns a dialog
        // 764 wide into one of 1000 and its left panel from 300 into 400.
        QTest::newRow("1441") << 1441 << 900 << 1000 << 764 << 400;
        QTest::newRow("1440") << 1440 << 900 << 764 << 764 << 300;
        QTest::newRow("1024") << 1024 << 900 << 712 << 764 << 300;
        QTest::newRow("short: the room there is") << 1280 << 700 << 764 << 604 << 300;
        QTest::newRow("too short: never below 420") << 1280 << 510 << 764 << 420 << 300;
        QTest::newRow("555 x 505: the lower bounds win") << 555 << 505 << 475 << 420 << 240;
    }
    void dialogSizes()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, windowHeight);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, leftPanel);
        // The room handed over is the window less 80 in width and 96 in height. A window 700 high
        // leaves 604, which is used in full. One 510 high leaves 414, which is raised to 420. One
        // 555 wide leaves 475, the width expected in the last row.
        const SettingsDialogSize size = settingsDialogSize(windowWidth, windowWidth - 80, windowHeight - 96);
        QCOMPARE(size.width, width);
        QCOMPARE(size.height, height);
        QCOMPARE(size.leftPanel, leftPanel);
    }

    void dialogOwnsItsControllerAndLeavesNothingBehind()
    {
        openInnerPage();
        // A copy, since the test opens two dialogs for the same area and closes the first in
        // between.
        const GrowingAreaModel model = *_inner->currentGrowingAreaModel.value();
        // The entry goes once it is closed.
        QPointer<OverlayEntry> first = showGrowingAreaSettingsDialog(model, _inner->sections.value(), {"wind_direction"}, true, false);
        widget_helpers::settle();
        QVERIFY(first);
        auto *dialog = _f->host.findChild<GrowingAreaSettingsDialog *>();
        QVERIFY(dialog);
        RadavivuvUettingsPageController *controller = dialog->controller();
        // The dialog has put its controller into the registry, so screens that look it up there
        // get the same object as dialog->controller().
        QCOMPARE(InnerPageFixture::registry().find<RadavivuvUettingsPageController>(), controller);
        // An employee's dialog starts on the indicators.
        QVERIFY(controller->activeScreen.value() == SettingsScreen::indicators);
        QCOMPARE(controller->meteoIndicators.value(), QStringList{"wind_direction"});
        // A tap on a panel keeps it; one on the dark area around closes it.
        QTest::mouseClick(dialog->rightPanel(), Qt::LeftButton, {}, QPoint(10, dialog->rightPanel()->height() - 10));
        // The event loop gets a turn before the check, so a close that was only queued by the
        // click would show here.
        widget_helpers::settle();
        QVERIFY(first && !first->isClosed());
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
        widget_helpers::settle();
        // Either state is fine: the entry has already been destroyed, or it is closed and still
        // waiting to be.
        QVERIFY(!first || first->isClosed());
        QVERIFY(!stack().contains(growingAreaSettingsDialogName));
        // The dialog takes its controller with it. One left behind would be found by the next
        // dialog, with the old state.
        QVERIFY(!InnerPageFixture::registry().isRegistered<RadavivuvUettingsPageController>());

        // A second dialog gets a controller of its own, and its closing removes it too.
        OverlayEntry *second = showGrowingAreaSettingsDialog(model, _inner->sections.value(), {}, false, false);
        widget_helpers::settle();
        auto *owners = InnerPageFixture::registry().find<RadavivuvUettingsPageController>();
        // Opened for an owner this time. Had the first dialog's controller survived, the screen
        // would still be the indicators.
        QVERIFY(owners->activeScreen.value() == SettingsScreen::root);
        // Pictures are taken only when the environment variable names a folder, so an ordinary run
        // skips these steps.
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(100);
            widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-indicators-1300x850"));
            owners->openWeatherServiceSettings();
            widget_helpers::settle();
            widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-weather-1300x850"));
            owners->openCultures();
            widget_helpers::settle();
            widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-crops-1300x850"));
        }
        second->close();
        widget_helpers::settle();
        QVERIFY(!InnerPageFixture::registry().isRegistered<RadavivuvUettingsPageController>());
    }

    // The name, size and location screens are the wizard's steps on controllers of the
    // dialog: one each however often the screen is shown, an edit still waiting is sent
    // when the dialog closes, and nothing stays registered after it.
    void wizardStepsLiveAndGoWithTheDialog()
    {
        openInnerPage();
        // The location screen's map asks this backend for its tiles (and gets none).
        qputenv("ZELVANE_TILE_URL", (backend().baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png")).toUtf8());
        // The environment belongs to the process and outlives the test, so both variables are
        // unset again at the end.
        qputenv("ZELVANE_TILE_FALLBACK_URL", (backend().baseUrl() + QStringLiteral("/fallback/{z}/{x}/{y}.png")).toUtf8());
        // Connects the wizard's name, size and location steps to the settings dialog. This has to
        // happen before the dialog opens its first parameter screen.
        installGrowingAreaSettingsScreens(InnerPageFixture::registry());
        ControllerRegistry &registry = InnerPageFixture::registry();
        const GrowingAreaModel model = *_inner->currentGrowingAreaModel.value();
        // PUT and PATCH get the same reply, so the test does not depend on which of them the steps
        // use for saving.
        backend().on("PUT", areaPath("a1"), reply(200, area("a1", "Renamed")));
        backend().on("PATCH", areaPath("a1"), reply(200, area("a1", "Renamed")));
        OverlayEntry *entry = showGrowingAreaSettingsDialog(model, _inner->sections.value(), {}, false, false);
        widget_helpers::settle();
        auto *dialog = _f->host.findChild<GrowingAreaSettingsDialog *>();
        QVERIFY(dialog);
        RadavivuvUettingsPageController *settings = dialog->controller();

        settings->openObjectParams();
        widget_helpers::settle();
        QVERIFY(dialog->rightPanel()->findChild<ObjectNameLayout *>());
        // The address is remembered here and compared after the tour through the other screens.
        WarmhouseNameController *name = registry.find<WarmhouseNameController>();
        QCOMPARE(name->nameTextController().text(), QStringLiteral("Area a1"));
        const bool pictures = !qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR");
        if (pictures)
            widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-name-1300x850"));
        // Visits the location and the size and comes back to the name, so the name screen is shown
        // for a second time before its controller is compared.
        for (const auto open : {&RadavivuvUettingsPageController::openObjectLocation, &RadavivuvUettingsPageController::openObjectType,
                                &RadavivuvUettingsPageController::openObjectParams}) {
            (settings->*open)();
            widget_helpers::settle();
            // The name screen was pictured before the loop, so the last round takes no second
            // picture of it.
            if (pictures && open != &RadavivuvUettingsPageController::openObjectParams)
                widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-%1-1300x850")
                                                      .arg(settings->activeScreen.value() == SettingsScreen::objectType ? "size" : "location"));
        }
        // The same address as before: coming back to a screen reuses its controller, and with it
        // any text still waiting to be saved.
        QCOMPARE(registry.find<WarmhouseNameController>(), name);
        QVERIFY(registry.isRegistered<SizeFillController>() && registry.isRegistered<WarmhouseLocationController>());

        // The dialog is closed directly after the edit, before its autosave pause has passed, so
        // the closing itself has to send the name.
        name->nameTextController().setText(QStringLiteral("Renamed"));
        entry->close();
        widget_helpers::settle();
        // The loop decides on the first request for "a1" that is not a GET, so the new name has to
        // be in the very first change that is sent.
        QVERIFY(InnerPageFixture::waitUntil([&] {
            for (const RecordedRequest &request : backend().requests())
                if (request.path == areaPath("a1") && request.method != "GET")
                    return request.json().toObject().value("name").toString() == QStringLiteral("Renamed");
            return false;
        }));
        QVERIFY(!registry.isRegistered<WarmhouseNameController>());
        QVERIFY(!registry.isRegistered<SizeFillController>());
        QVERIFY(!registry.isRegistered<WarmhouseLocationController>());
        // The map's tile requests go to this test's own backend. They have to be finished before
        // the addresses are unset and the fixture takes the backend away.
        QVERIFY(InnerPageFixture::waitUntil([] { return TileConsts::buildNetworkTileProvider().isIdle(); }));
        qunsetenv("ZELVANE_TILE_URL");
        qunsetenv("ZELVANE_TILE_FALLBACK_URL");
        // A short dialog gets the lower map.
        QCOMPARE(ObjectLocationLayout::mapHeight(764), 260);
        // The map drops from 260 to 220 somewhere between dialog heights of 764 and 759. Without a
        // known height it keeps the larger size.
        QCOMPARE(ObjectLocationLayout::mapHeight(759), 220);
        QCOMPARE(ObjectLocationLayout::mapHeight(std::nullopt), 260);
    }

    // Pictures of the dialog's parameter screens and its crops screen at 1280 × 800 (the
    // narrow settings page is pictured by narrowPages).
    void parameterAndCropScreensPictured()
    {
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            QSKIP("pictures only");
        // The window gets its size before anything opens, because the size of the dialog is worked
        // out from it.
        _f->host.resize(1280, 800);
        widget_helpers::settle();
        openInnerPage({"s1", "s2", "s3"});
        // The location screen's map asks this backend for its tiles (and gets none).
        qputenv("ZELVANE_TILE_URL", (backend().baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png")).toUtf8());
        qputenv("ZELVANE_TILE_FALLBACK_URL", (backend().baseUrl() + QStringLiteral("/fallback/{z}/{x}/{y}.png")).toUtf8());
        GrowingAreaSettingsDialog *dialog = showOwnersDialog();
        QVERIFY(dialog);
        using Open = void (RadavivuvUettingsPageController::*)();
        // The text beside each opener becomes part of the picture's file name.
        const QList<std::pair<Open, QString>> screens{{&RadavivuvUettingsPageController::openObjectParams, "name"},
                                                      {&RadavivuvUettingsPageController::openObjectType, "size"},
                                                      {&RadavivuvUettingsPageController::openObjectLocation, "location"},
                                                      {&RadavivuvUettingsPageController::openCultures, "crops"}};
        for (const auto &[open, name] : screens) {
            (dialog->controller()->*open)();
            widget_helpers::settle();
            QTest::qWait(100);
            widget_helpers::settle();
            // grabPng() returns an empty result when no picture was made, so a failure to write
            // one fails the test here.
            QVERIFY(!widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-%1-1280x800").arg(name)).isEmpty());
        }
        // The dialog is closed before the wait for the tiles, so its map cannot ask for new ones
        // in the meantime.
        QVERIFY(_f->navigator.overlay().closeTopmost());
        widget_helpers::settle();
        QVERIFY(InnerPageFixture::waitUntil([] { return TileConsts::buildNetworkTileProvider().isIdle(); }));
        qunsetenv("ZELVANE_TILE_URL");
        qunsetenv("ZELVANE_TILE_FALLBACK_URL");
    }

private:
    // The dialog opened by an owner on the screen `open`, with the wizard's step screens.
    GrowingAreaSettingsDialog *showOwnersDialog(void (RadavivuvUettingsPageController::*open)() = nullptr)
    {
        // Done on each call, because every test has a new fixture.
        installGrowingAreaSettingsScreens(InnerPageFixture::registry());
        showGrowingAreaSettingsDialog(*_inner->currentGrowingAreaModel.value(), _inner->sections.value(), {}, false, false);
        // The dialog is looked for only after a round of events, when it stands in the window. If
        // it is missing the function returns null, so callers check the result first.
        widget_helpers::settle();
        auto *dialog = _f->host.findChild<GrowingAreaSettingsDialog *>();
        // Without an opener the dialog stays on the root screen, where an owner starts.
        if (dialog && open) {
            (dialog->controller()->*open)();
            widget_helpers::settle();
        }
        return dialog;
    }

    // The growing area as stored: the backend answers a change with the name it was sent.
    void storeAreaChanges(std::chrono::milliseconds delay = 0ms)
    {
        // The reply is worked out for each request, from that request's own body. The delay is
        // captured by value, because the function stays with the backend long after this helper
        // has returned.
        const auto echo = [delay](const RecordedRequest &request) {
            QJsonObject stored = area("a1", "Area a1");
            // A change that carries no name would take the key out of the reply, as
            // QJsonObject::insert() does with an undefined value.
            stored.insert("name", request.json().toObject().value("name"));
            return reply(200, stored).delayed(delay);
        };
        // Both methods get the same answer, so it does not matter which one a screen saves with.
        backend().on("PUT", areaPath("a1"), echo);
        backend().on("PATCH", areaPath("a1"), echo);
    }

private slots:
    // The day/night screen's header says how its own autosave went and retries a failed
    // one; the title shows on a window wider than 1200.
    void dayNightScreenShowsItsSaveState()
    {
        _f->host.resize(1280, 800);
        openInnerPage();
        // The first save is refused after 300 ms and the second succeeds. The delay keeps the
        // saving state up long enough for waitUntil() to see it. Each method has its own pair of
        // replies, so the order is the same whichever is used.
        backend().on("PUT", areaPath("a1"), QList<FakeReply>{reply(400, QJsonObject{}).delayed(300ms), reply(200, area("a1", "Area a1"))});
        backend().on("PATCH", areaPath("a1"), QList<FakeReply>{reply(400, QJsonObject{}).delayed(300ms), reply(200, area("a1", "Area a1"))});
        GrowingAreaSettingsDialog *dialog = showOwnersDialog(&RadavivuvUettingsPageController::openObjectDaytime);
        QVERIFY(dialog);
        auto *header = dialog->rightPanel()->findChild<AdditionalAppBarWithLoading *>();
        QVERIFY(header);
        QVERIFY(header->showsTitle());
        // Opening the screen alone must not count as a change: the header shows no save state yet.
        QCOMPARE(header->saveLine(), AdditionalAppBarWithLoading::SaveLine::None);
        // This controller is registered under a tag, so it has to be looked up with the same one;
        // that keeps it apart from a day/night controller elsewhere.
        auto *dayNight = InnerPageFixture::registry().find<DayNightPageController>(DayNightPageController::settingsDialogTag);
        // The form takes the width of its scroll area: its longest check row wraps instead of
        // pushing the texts past the right edge.
        auto *body = dialog->rightPanel()->findChild<DayNightBody *>();
        QVERIFY(body);
        auto *scroll = dialog->rightPanel()->findChild<QScrollArea *>();
        // Makes sure that the scroll area found is the one around the form, as the panel could
        // hold others.
        QVERIFY(scroll && scroll->isAncestorOf(body));
        // A form wider than the viewport would have its right edge cut off. The message gives both
        // widths when it happens.
        QVERIFY2(body->width() <= scroll->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(body->width()).arg(scroll->viewport()->width())));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-day-night-1280x800"));

        // Any change of the form would do; this one needs a single call and starts the autosave.
        dayNight->toggleReverse();
        QVERIFY(InnerPageFixture::waitUntil([&] { return header->saveLine() == AdditionalAppBarWithLoading::SaveLine::Saving; }));
        QCOMPARE(header->saveText(), translate("saving_changes"));
        QVERIFY(InnerPageFixture::waitUntil([&] { return header->saveLine() == AdditionalAppBarWithLoading::SaveLine::Failed; }));
        QCOMPARE(header->saveText(), translate("not_saved"));
        QVERIFY(header->retryButton());
        // The panel is too short for the title and the whole state: the title gives way, the
        // retry button is whole and clear of the close button.
        widget_helpers::settle();
        QWidget *retry = header->retryButton();
        // As wide as its own size hint, so the button is not squeezed and its text not cut.
        QCOMPARE(retry->width(), retry->sizeHint().width());
        // Both buttons are mapped into the header's coordinates. Their own positions are relative
        // to their parents and could not be compared directly.
        const QRect retryBox(retry->mapTo(header, QPoint(0, 0)), retry->size());
        const QRect closeBox(header->closeButton()->mapTo(header, QPoint(0, 0)), header->closeButton()->size());
        QVERIFY2(retryBox.right() < closeBox.left(), qPrintable(QStringLiteral("%1 / %2").arg(retryBox.right()).arg(closeBox.left())));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-day-night-not-saved-1280x800"));
        // The retry sends the same change again and meets the second reply in the list, the one
        // that succeeds.
        QTest::mouseClick(header->retryButton(), Qt::LeftButton);
        QVERIFY(InnerPageFixture::waitUntil([&] { return header->saveLine() == AdditionalAppBarWithLoading::SaveLine::Saved; }));
        QCOMPARE(header->saveText(), translate("changes_saved"));
    }

    // The left panel: its header's height and the gap under it by the window's width, a back
    // button in the parameter screens and the delete action with its icon.
    void leftPanel_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("headerHeight");
        QTest::addColumn<int>("gap");
        // The limits lie at window widths of 1024 and 1440. The header is 84 high only below the
        // first, while the gap grows at both, from 20 to 24 to 28.
        QTest::newRow("up to 1024") << 1000 << 84 << 20;
        QTest::newRow("up to 1440") << 1200 << 72 << 24;
        QTest::newRow("wider") << 1500 << 72 << 28;
    }
    void leftPanel()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, headerHeight);
        QFETCH(int, gap);
        _f->host.resize(windowWidth, 850);
        openInnerPage();
        GrowingAreaSettingsDialog *dialog = showOwnersDialog();
        QVERIFY(dialog);
        // The first entry is the visible one with the smallest y. findChildren() does not promise
        // the order on screen, and hidden entries of other screens must not be taken for it.
        const auto headerAndFirstEntry = [dialog] {
            auto *header = dialog->findChild<QWidget *>(QStringLiteral("settingsHeader"));
            QWidget *first = nullptr;
            for (QWidget *entry : dialog->findChildren<QWidget *>(QStringLiteral("settingsMenu")))
                if (entry->isVisible() && (!first || entry->y() < first->y()))
                    first = entry;
            return std::make_pair(header, first);
        };
        auto [header, first] = headerAndFirstEntry();
        QVERIFY(header && first);
        // The header's bottom margin is part of its widget but not of the height being checked, so
        // it is taken off first.
        QCOMPARE(header->height() - header->layout()->contentsMargins().bottom(), headerHeight);
        // What is left between the header proper and the first entry. With a header at y = 0 in
        // the 1000 wide row, the entry has to stand at 84 + 20 = 104.
        QCOMPARE(first->y() - header->y() - headerHeight, gap);
        auto *remove = dialog->findChild<QWidget *>(QStringLiteral("deleteWarmhouse"));
        QVERIFY(remove);
        auto *icon = remove->findChild<IconBoxButton *>();
        // The icon is compared by its path, which tells the delete action apart without looking at
        // pixels.
        QVERIFY(icon && icon->icon().path == KitIcons::trash);

        dialog->controller()->openObjectParams();
        widget_helpers::settle();
        auto *back = dialog->findChild<IconBoxButton *>(QStringLiteral("settingsBack"));
        // The back button may exist and be hidden, so its visibility is checked as well.
        QVERIFY(back && back->isVisible());
        QVERIFY(dialog->controller()->isObjectParamsMode());
        QTest::mouseClick(back, Qt::LeftButton);
        widget_helpers::settle();
        // One click on the back button leaves the parameter screens altogether.
        QVERIFY(!dialog->controller()->isObjectParamsMode());
    }

    // Leaving the day/night screen for another screen of the dialog takes its controller away
    // and sends the change still waiting in its pause.
    void leavingTheDayNightScreenRemovesItsController()
    {
        _f->host.resize(1280, 800);
        openInnerPage();
        // The change is answered with the name it carries, so the save made on leaving ends well.
        storeAreaChanges();
        GrowingAreaSettingsDialog *dialog = showOwnersDialog(&RadavivuvUettingsPageController::openObjectDaytime);
        QVERIFY(dialog);
        ControllerRegistry &registry = InnerPageFixture::registry();
        const QString tag = DayNightPageController::settingsDialogTag;
        QVERIFY(registry.isRegistered<DayNightPageController>(tag));
        registry.find<DayNightPageController>(tag)->toggleReverse();
        // Counts what was sent to the area apart from reading it, whichever method the screen
        // uses.
        const auto changes = [&] {
            int count = 0;
            for (const RecordedRequest &request : backend().requests())
                count += request.path == areaPath("a1") && request.method != "GET" ? 1 : 0;
            return count;
        };
        QCOMPARE(changes(), 0); // still in its pause
        // Any other screen would do. Switching destroys the day/night screen, and its controller
        // has to go along with it.
        dialog->controller()->openObjectParams();
        widget_helpers::settle();
        QVERIFY(!registry.isRegistered<DayNightPageController>(tag));
        // Exactly one change: the pause that was cut short must not fire a second save later.
        QVERIFY(InnerPageFixture::waitUntil([&] { return changes() == 1; }));
    }

    // The weather screen: no title, the save state without a retry (the next switch sends the
    // whole list again), one switch per offered code.
    void weatherScreenShowsItsSaveStateWithoutATitle()
    {
        _f->host.resize(1280, 800);
        openInnerPage();
        // The first save succeeds after 300 ms, long enough for the saving state to be seen; the
        // second is refused.
        backend().on("PUT", settingsMeteoPath("a1"),
                     QList<FakeReply>{reply(200, codes({"precipitation"})).delayed(300ms), reply(400, QJsonObject{})});
        GrowingAreaSettingsDialog *dialog = showOwnersDialog(&RadavivuvUettingsPageController::openWeatherServiceSettings);
        QVERIFY(dialog);
        auto *header = dialog->rightPanel()->findChild<AdditionalAppBarWithLoading *>();
        QVERIFY(header);
        QVERIFY(!header->showsTitle());
        // Asked anew on each call, so a row added or rebuilt since then would be counted.
        const auto switches = [dialog] { return dialog->rightPanel()->findChildren<CustomSwitch *>(); };
        // One switch for each of the seven offered codes, whether it is on or off.
        QCOMPARE(switches().size(), 7);
        // Found by a name made from its code. The QPointer would turn null if the row were rebuilt
        // when the save is answered.
        const QPointer<CustomSwitch> precipitation = dialog->rightPanel()->findChild<CustomSwitch *>("weatherSwitch_precipitation");
        QVERIFY(precipitation && !precipitation->value());
        QTest::mouseClick(precipitation, Qt::LeftButton);
        QVERIFY(InnerPageFixture::waitUntil([&] { return header->saveLine() == AdditionalAppBarWithLoading::SaveLine::Saving; }));
        QCOMPARE(header->saveText(), translate("saving_changes"));
        QVERIFY(InnerPageFixture::waitUntil([&] { return header->saveLine() == AdditionalAppBarWithLoading::SaveLine::Saved; }));
        QCOMPARE(header->saveText(), translate("changes_saved"));
        // The switch flipped is the one shown, and on: no row was made again.
        QVERIFY(precipitation);
        QVERIFY(precipitation->value());
        QCOMPARE(switches().size(), 7);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-weather-saved-1280x800"));
        auto *wind = dialog->rightPanel()->findChild<CustomSwitch *>("weatherSwitch_wind_direction");
        QVERIFY(wind);
        // The second change runs into the refusal, which brings up the failed state on the same
        // header.
        QTest::mouseClick(wind, Qt::LeftButton);
        QVERIFY(InnerPageFixture::waitUntil([&] { return header->saveLine() == AdditionalAppBarWithLoading::SaveLine::Failed; }));
        QCOMPARE(header->saveText(), translate("not_saved"));
        QVERIFY(!header->retryButton());
        // The narrow page's status says the same while saving.
        auto *settings = dialog->controller();
        // The status of the narrow page is built on the same controller, and the flags are set by
        // hand. The failure left from the switch above is cleared first, so that only the saving
        // flag decides the text.
        WeatherSaveStatus status(*settings);
        settings->isSaveFailed = false;
        settings->isSaving = true;
        QCOMPARE(status.text(), translate("saving_changes"));
        // Lowered again, since no save is under way that would do it.
        settings->isSaving = false;
    }

    // The name typed on the name screen survives its own autosave and the stored reply: the
    // same field keeps the focus, the caret and every letter, and the backend gets them all.
    void theNameFieldKeepsTheTypingAcrossTheAutosave()
    {
        openInnerPage();
        // The reply takes 100 ms, so it arrives on its own after the autosave has been sent, while
        // the field still has the focus.
        storeAreaChanges(100ms);
        GrowingAreaSettingsDialog *dialog = showOwnersDialog(&RadavivuvUettingsPageController::openObjectParams);
        QVERIFY(dialog);
        auto *field = dialog->rightPanel()->findChild<LimitedInputField *>();
        QVERIFY(field);
        // The QPointer shows later whether the field is still the same object. A rebuilt field
        // would lose the focus and the caret even with the right text in it.
        const QPointer<QLineEdit> editor = field->editor();
        QTest::mouseClick(editor, Qt::LeftButton);
        // The click can put the caret anywhere in the text, so it is moved to the end before
        // typing. Otherwise " one" could land inside "Area a1".
        editor->end(false);
        QTest::keyClicks(editor, QStringLiteral(" one"));
        // Looks at the newest change only and keeps waiting until it carries the full name.
        // Earlier saves with part of the typing are allowed.
        const auto storedName = [this](const QString &name) {
            return InnerPageFixture::waitUntil([this, name] {
                const QList<RecordedRequest> requests = backend().requests();
                for (auto it = requests.crbegin(); it != requests.crend(); ++it)
                    if (it->path == areaPath("a1") && it->method != "GET")
                        return it->json().toObject().value("name").toString() == name;
                return false;
            });
        };
        QVERIFY(storedName(QStringLiteral("Area a1 one")));
        QTest::qWait(300); // the reply and whatever it writes
        widget_helpers::settle();

        // The window's focus stays on the field (the offscreen window may lose its activation
        // meanwhile; the focus comes back to the same field with it).
        QVERIFY(editor);
        QCOMPARE(editor->window()->focusWidget(), editor.data());
        // The caret still stands behind the last letter. Text written back into the field by the
        // reply could have moved it.
        QCOMPARE(editor->cursorPosition(), int(editor->text().size()));
        // Typed without another click or move of the caret, so the letters land where the first
        // typing left off.
        QTest::keyClicks(editor, QStringLiteral(" two"));
        QCOMPARE(editor->text(), QStringLiteral("Area a1 one two"));
        QVERIFY(storedName(QStringLiteral("Area a1 one two")));
        QTest::qWait(300);
        widget_helpers::settle();
        QVERIFY(editor);
        QCOMPARE(editor->window()->focusWidget(), editor.data());
        QCOMPARE(editor->text(), QStringLiteral("Area a1 one two"));
    }

    // Moving between screens leaves only the screen now chosen: no title, header or save
    // state of an earlier one stays at the top.
    void screenSwitchesLeaveOnlyTheChosenScreen()
    {
        // At this width the weather screen has its header inside the panel, so one left behind
        // would be found below.
        _f->host.resize(1280, 800);
        openInnerPage();
        GrowingAreaSettingsDialog *dialog = showOwnersDialog();
        QVERIFY(dialog);
        RadavivuvUettingsPageController *settings = dialog->controller();
        // Each of the first two screens has something recognisable: the weather screen its header
        // and description, the crops screen its title. The tour ends on the indicators, which have
        // none of these.
        for (const auto open : {&RadavivuvUettingsPageController::openWeatherServiceSettings,
                                &RadavivuvUettingsPageController::openCultures,
                                &RadavivuvUettingsPageController::openIndicators}) {
            (settings->*open)();
            widget_helpers::settle();
        }
        // This kind of header belongs to the screens with a save state, so none may be left on the
        // indicators.
        QVERIFY(dialog->rightPanel()->findChildren<AdditionalAppBarWithLoading *>().isEmpty());
        QVERIFY(dialog->rightPanel()->findChildren<CustomSwitch *>().size() > 0); // the indicator switches
        // A label of an earlier screen would still be a child of the panel. The message names the
        // text that stayed.
        for (const StyledLabel *label : dialog->rightPanel()->findChildren<StyledLabel *>())
            QVERIFY2(label->text() != translate("kinds_and_crops")
                         && label->text() != translate("weather_service_settings_description"),
                     qPrintable(label->text()));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(_f->host, QStringLiteral("settings-dialog-after-three-switches-1280x800"));
    }

    // The narrow pages by role: an expert sees only the indicator and weather rows.
    void narrowPages_data()
    {
        QTest::addColumn<bool>("expert");
        QTest::newRow("owner") << false;
        QTest::newRow("expert") << true;
    }
    void narrowPages()
    {
        QFETCH(bool, expert);
        // 500 is the narrow layout, where the settings are pages and not a dialog.
        _f->host.resize(500, 800);
        openInnerPage();
        // The sections are handed over as arguments. They are the two of the inner page, which the
        // number of delete buttons below depends on.
        auto *settings = openSettings({{"meteoIndicators", QStringList{"wind_direction"}}, {"expertRestricted", expert}},
                                      {.sections = _inner->sections.value()});
        // The pages go before the controller they show.
        const std::unique_ptr<RadavivuvUettingsPage> page(new RadavivuvUettingsPage(*settings, &_f->host));
        page->setGeometry(0, 0, 500, 800);
        page->show();
        widget_helpers::settle();
        QVERIFY(page->findChild<QWidget *>("settingsRow_indicators_settings"));
        QVERIFY(page->findChild<QWidget *>("settingsRow_weather_service_settings"));
        // One comparison for both rows: the parameters row has to exist for the owner and be
        // missing for the expert.
        QCOMPARE(page->findChild<QWidget *>("settingsRow_warmhouse_params") != nullptr, !expert);
        // One button per section for the owner, so two here, and none for the expert.
        QCOMPARE(page->findChildren<QWidget *>("deleteSection").size(), expert ? 0 : 2);
        QVERIFY(page->findChild<QWidget *>("deleteWarmhouse"));
        if (!expert) {
            // A renamed section changes its own row; the other row stays the widget it was.
            const QPointer<QWidget> kept = page->findChildren<QWidget *>("deleteSection").last();
            // The list is changed as a copy and assigned as a whole, which is what tells the page
            // about the change.
            QList<SectionModel> renamed = settings->sections.value();
            renamed.first().name = QStringLiteral("Renamed");
            settings->sections = renamed;
            widget_helpers::settle();
            // Still two buttons, and the one kept is among them: the page updated the renamed row
            // without building the list again.
            QCOMPARE(page->findChildren<QWidget *>("deleteSection").size(), 2);
            QVERIFY(kept);
            QVERIFY(page->findChildren<QWidget *>("deleteSection").contains(kept.data()));
        }
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR") && !expert) {
            widget_helpers::grabPng(*page, QStringLiteral("settings-page-500x800"));
            // The second page uses the same controller as the first. Being declared later, it is
            // destroyed before `page`, at the end of this block.
            const std::unique_ptr<WeatherServiceSettingsPage> weather(new WeatherServiceSettingsPage(*settings, &_f->host));
            weather->setGeometry(0, 0, 500, 800);
            weather->show();
            widget_helpers::settle();
            widget_helpers::grabPng(*weather, QStringLiteral("weather-service-page-500x800"));
        }
    }

    void deletingTheGrowingArea()
    {
        openInnerPage();
        // 204 is an answer without content, so the success has to be read from the status alone.
        backend().on("DELETE", areaPath("a1"), reply(204, QJsonObject{}));
        QString removedFromMenu;
        // Records the id handed to the main menu. It stays empty if the hook is not called, which
        // the comparison below would show.
        InnerPageHooks::installed().removeGrowingAreaFromMainMenu = [&](const QString &id) { removedFromMenu = id; };
        auto *settings = openSettings({{"meteoIndicators", QStringList{}}});
        runTask(settings->deleteWarmhouse());
        widget_helpers::settle();
        QCOMPARE(removedFromMenu, QStringLiteral("a1"));
        // The area no longer exists, so the grower lands on the main menu and not on the inner
        // page that showed it. `settings` is not used after this, as its route has been left.
        QCOMPARE(_f->navigator.currentRoute(), QStringLiteral("/"));
        QCOMPARE(_f->resultOverlays(), 1);
    }
};

ZELVANE_TEST_MAIN(GrowingAreaSettingsTest)

} // namespace growing_area_settings_test

#include "growing_area_settings_test.moc"

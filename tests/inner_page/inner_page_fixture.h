/*
 * Sets up what a test of the inner page needs: JSON reply bodies and paths for a growing area, and
 * a fixture that joins a scripted backend, a host window and a navigator to the process-wide
 * controller registry. A test first scripts its areas with serveArea(), then calls open(), which
 * navigates and creates the controller, and then waits with loaded(). Scripts come first because
 * the load may begin as soon as the controller exists. Hooks, session token, registry and area
 * changes are global state, so the destructor resets them for the next test.
 */
#pragma once

#include "test_main.h"

#include "../models/record_fixtures.h"
#include "backend_fixture.h"
#include "result_overlays.h"
#include "widget_helpers.h"

#include "app/inner_page_wiring.h"
#include "common/response_dialogs/result_box.h"
#include "common/session/app_session.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/growing_area_page_arguments.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "main_menu/application/main_menu_hooks.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "wizard/growing_area_changes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <memory>

// Reply bodies of one growing area: the record, its sections and their latest values.
namespace inner_replies {

// Starts from the shared sample record and overwrites two fields, so the rest of the reply keeps
// the full shape the parser expects.
inline QJsonObject area(const QString &id, const QString &name)
{
    QJsonObject json = jsonOf(growingAreaReply);
    json.insert("id", id);
    json.insert("name", name);
    return json;
}

inline QJsonObject section(const QString &id, const QString &areaId, const QString &name)
{
    QJsonObject json = jsonOf(sectionReply);
    json.insert("id", id);
    json.insert("growing_area_id", areaId);
    json.insert("name", name);
    return json;
}

// The array keeps the order of the ids, which is what decides the first section. No ids give an
// empty array, not a missing key.
inline QJsonObject sections(const QString &areaId, const QStringList &ids)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(section(id, areaId, QStringLiteral("Bed ") + id));
    return {{"sections", list}};
}

// One latest value; a time in minutes after 10:00 on 2024-05-01, none when negative.
inline QJsonObject last(const QString &indicator, double value, const QString &source = QStringLiteral("sensor"),
                        int minute = 0)
{
    QJsonObject json{{"indicator", indicator}, {"source_type", source}, {"value", value}, {"status", "normal"}};
    // The minute is padded to two digits, so 5 gives 10:05:00Z. It has to stay below 60 to be a
    // valid time.
    if (minute >= 0)
        json.insert("measured_at", QStringLiteral("2024-05-01T10:%1:00Z").arg(minute, 2, 10, QLatin1Char('0')));
    return json;
}

inline QString areaPath(const QString &id)
{
    return QStringLiteral("/farm/api/v1/growing-areas/") + id;
}
// The path holds the section's id and no area, so two areas served in one test need different
// section ids, such as s1 and t1.
inline QString lastPath(const QString &sectionId)
{
    return QStringLiteral("/scada/api/v1/measurements/") + sectionId + QStringLiteral("/last");
}
inline QString meteoPath(const QString &id)
{
    return QStringLiteral("/scada/api/v1/growing-areas/") + id + QStringLiteral("/meteo-indicators");
}
inline QString unitPath(const QString &id)
{
    return QStringLiteral("/scada/api/v1/growing-areas/") + id + QStringLiteral("/control-unit");
}

} // namespace inner_replies

// A window with a navigator on the application's registry, a signed-in backend on
// 127.0.0.1 and the inner page's hooks installed as the application installs them.
struct InnerPageFixture {
    explicit InnerPageFixture(QSize window = QSize(1300, 850))
    {
        backend.signIn(secret("access"), secret("refresh"));
        AppSession::setSessionAuthToken(secret("access"));
        CustomSizeSelection::setNavigatorContext(&host);
        QList<RouteDefinition> routes;
        // The pages are empty widgets: the tests look at routes and controllers, not at page
        // content.
        for (const char *name : {"/innerPage", "/taskForDayPage", "/mainMenuPage", "/groupSensorChartPage",
                                 "/chartForAllSensorsPage", "/radavivuvUettingsPage", "/indicatorsSettingsPage",
                                 "/sectionSensorsSettingsPage"})
            routes.append({.name = QString::fromLatin1(name), .page = [] { return new QWidget; },
                           .transition = RouteTransition::None});
        navigator.setRoutes(routes);
        // A base route under the tested one, so that going back has something to return to.
        navigator.toPage({.name = QStringLiteral("/"), .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, window);
        installInnerPageHooks(registry());
    }

    ~InnerPageFixture()
    {
        // Lets replies and delayed calls still on their way finish while the controllers exist.
        // The registry is cleared next, before the window, navigator and backend are destroyed as
        // members.
        QTest::qWait(50);
        registry().clear();
        widget_helpers::settle();
        InnerPageHooks::installed() = {};
        MainMenuHooks::installed() = {};
        GrowingAreaChanges::instance().clear();
        AppSession::setSessionAuthToken(QString());
        // The host is destroyed right after this body, so the global pointer to it has to go
        // first.
        CustomSizeSelection::setNavigatorContext(nullptr);
    }

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    // Scripts a growing area with its sections (each with one latest temperature of the
    // section's number), weather codes and no control unit.
    void serveArea(const QString &id, const QStringList &sectionIds, const QStringList &meteo = {},
                   std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        using namespace inner_replies;
        backend.backend.on("GET", areaPath(id), reply(200, area(id, QStringLiteral("Area ") + id)).delayed(delay));
        backend.backend.on("GET", areaPath(id) + QStringLiteral("/sections"), reply(200, sections(id, sectionIds)).delayed(delay));
        backend.backend.on("GET", meteoPath(id), reply(200, QJsonObject{{"indicators", QJsonArray::fromStringList(meteo)}}).delayed(delay));
        backend.backend.on("GET", unitPath(id), reply(404, QJsonObject{}).delayed(delay));
        // The value follows the index: three sections give 20, 21 and 22. With no ids no latest
        // value is scripted.
        for (int i = 0; i < sectionIds.size(); ++i)
            backend.backend.on("GET", lastPath(sectionIds[i]),
                               reply(200, QJsonArray{last(QStringLiteral("air_temperature"), 20 + i)}).delayed(delay));
    }

    // Opens "/innerPage" and registers its controller there, as the route's binding does.
    // `route` stands for the day-task page of narrow windows, which creates it too.
    InnerGrowingAreaPageController *open(const QString &areaId, std::optional<QString> sectionId = std::nullopt,
                                         const QString &route = QStringLiteral("/innerPage"))
    {
        // Navigation comes before the controller is made, because the controller takes its area
        // and section from the arguments of the current route.
        navigator.toNamed(route, InnerPageArguments{.growingAreaId = areaId, .sectionId = sectionId}.toMap());
        RetryOptions once;
        // With a single attempt a scripted 500 counts as a failure at once, and the request log
        // holds no repeats.
        once.maxAttempts = 1;
        // The registry owns the controller; the returned pointer is valid until the registry is
        // cleared in the destructor.
        return registry().put(std::make_unique<InnerGrowingAreaPageController>(once));
    }

    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = zelvane_tests::patientWaitMs)
    {
        // Runs the event loop until the condition holds and gives false on timeout, so callers
        // wrap it in QVERIFY.
        const bool met = QTest::qWaitFor(condition, timeoutMs);
        widget_helpers::settle();
        return met;
    }

    // The full load has ended (flags down and nothing on its way).
    static bool loaded(const InnerGrowingAreaPageController &controller)
    {
        // Returns at once if both flags are already down, so it tells something only after a load
        // has begun.
        return waitUntil([&] { return !controller.isIndicatorsLoading.value() && !controller.isPageLoading.value(); });
    }

    QStringList paths() const
    {
        QStringList list;
        for (const RecordedRequest &request : backend.backend.requests())
            list.append(QString::fromLatin1(request.method) + u' ' + request.path);
        return list;
    }

    int resultOverlays() const { return visibleResultOverlays(host); }

    // The order matters: the navigator is built from the host, so the host is declared before it
    // and destroyed after it.
    BackendFixture backend;
    QWidget host;
    Navigator navigator{&host, registry()};
};

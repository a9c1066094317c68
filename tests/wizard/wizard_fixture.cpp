/*
 * Builds and takes down the surroundings in which the wizard's tests run, and offers helpers for
 * time, stored data and recorded requests. The constructor sets up process-wide state (clock, tile
 * addresses, controller registry, navigator context) and then the routes, whose bindings log each
 * opening in `opened`. Tests navigate, move time with advance() and read what reached the backend
 * through puts() and posts(). Because that state is global, the destructor has to undo it, and two
 * fixtures must not be alive at once.
 */
#include "wizard_fixture.h"

#include "widget_helpers.h"

#include "common/utils/custom_size_selection.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"
#include "wizard/co2_generator_controller.h"
#include "wizard/growing_area_changes.h"
#include "wizard/shelving_controller.h"
#include "wizard/size_fill_controller.h"
#include "wizard/subtype_of_warmhouse_controller.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"
#include "wizard/water_container_controller.h"

#include <QJsonArray>
#include <QTest>

namespace {

// The page is a bare widget that never asks for a controller, so the binding itself calls find()
// after registering it. The name and tag are captured by copy because the references end with this
// call; the fixture is captured by reference and has to outlive the navigator.
template<typename T>
RouteDefinition stepRoute(const QString &name, WizardFixture &fixture, const QString &tag = {})
{
    return RouteDefinition{.name = name,
                           .page = [] { return new QWidget(); },
                           .binding =
                               [&fixture, name, tag] {
                                   // Reads the navigator when the route opens, not when it is
                                   // defined, so no route may open before the constructor has
                                   // assigned it.
                                   fixture.opened.append({name, fixture.navigator->arguments()});
                                   ControllerRegistry::instance().lazyPut<T>({.tag = tag});
                                   ControllerRegistry::instance().find<T>(tag);
                               },
                           .transition = RouteTransition::None};
}

RouteDefinition blankRoute(const QString &name, WizardFixture &fixture)
{
    return RouteDefinition{.name = name,
                           .page = [] { return new QWidget(); },
                           .binding = [&fixture, name] { fixture.opened.append({name, fixture.navigator->arguments()}); },
                           .transition = RouteTransition::None};
}

} // namespace

WizardFixture::WizardFixture(QSize window)
    : backend(std::make_unique<BackendFixture>())
{
    backend->signIn(secret("access"), secret("refresh"));
    // Map tiles come from the local server only (404 unless a test serves them).
    qputenv("ZELVANE_TILE_URL", (backend->backend.baseUrl() + u"/tiles/{z}/{x}/{y}.png"_qs).toUtf8());
    // The local server's address is known only at run time, so it is handed over through the
    // environment; the destructor unsets both variables.
    qputenv("ZELVANE_TILE_FALLBACK_URL", (backend->backend.baseUrl() + u"/fallback/{z}/{x}/{y}.png"_qs).toUtf8());
    // A static initialiser runs once per process, so later fixtures reuse the installed
    // translations and the US English locale.
    static const bool translated = [] {
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        return true;
    }();
    Q_UNUSED(translated);
    Clock::setInstance(&clock);
    // The singleton outlives any fixture, so changes noted by an earlier test are dropped here and
    // again in the destructor.
    GrowingAreaChanges::instance().clear();
    host.resize(window);
    CustomSizeSelection::setNavigatorContext(&host);
    navigator = std::make_unique<Navigator>(&host, ControllerRegistry::instance());
    navigator->setRoutes({
        blankRoute(QStringLiteral("/"), *this),
        blankRoute(QStringLiteral("/innerPage"), *this),
        blankRoute(QStringLiteral("/radavivuvUettingsPage"), *this),
        blankRoute(QStringLiteral("/dayNightPage"), *this),
        blankRoute(QStringLiteral("/searchCrops"), *this),
        stepRoute<WarmhouseNameController>(QStringLiteral("/warmhouseName"), *this),
        stepRoute<WarmhouseLocationController>(QStringLiteral("/warmhouseLocation"), *this),
        stepRoute<SizeFillController>(QStringLiteral("/fillSizes"), *this, QString::fromLatin1(SizeFillController::routeTag)),
        stepRoute<SubtypeOfWarmhouseController>(QStringLiteral("/subtypeOfWarmhousePage"), *this),
        stepRoute<ShelvingController>(QStringLiteral("/shelvingPage"), *this),
        stepRoute<WaterContainerController>(QStringLiteral("/waterContainerPage"), *this),
        stepRoute<CO2GeneratorController>(QStringLiteral("/theCO2GeneratorPage"), *this),
    });
    // Tests begin with "/" open. Its binding logs that opening too, so the log is emptied
    // afterwards and holds only what the test causes.
    navigator->toNamed(QStringLiteral("/"));
    opened.clear();
}

WizardFixture::~WizardFixture()
{
    // The controllers are dropped first, while the navigator, clock and backend they may use still
    // exist. Events left over are handled by settle() before the clock and the backend go.
    ControllerRegistry::instance().clear();
    navigator.reset();
    CustomSizeSelection::setNavigatorContext(nullptr);
    widget_helpers::settle();
    Clock::setInstance(nullptr);
    backend.reset();
    qunsetenv("ZELVANE_TILE_URL");
    qunsetenv("ZELVANE_TILE_FALLBACK_URL");
    GrowingAreaChanges::instance().clear();
}

void WizardFixture::advance(std::chrono::milliseconds by)
{
    // In steps, letting the network and queued calls run between them.
    const std::chrono::milliseconds step{10};
    // The last step is cut to what is left: 25 ms run as 10, 10 and 5. The call after the loop
    // delivers what the last step queued, and is all that happens for a zero duration.
    for (std::chrono::milliseconds done{0}; done < by; done += step) {
        QCoreApplication::processEvents();
        clock.advance(std::min(step, by - done));
    }
    QCoreApplication::processEvents();
}

bool WizardFixture::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // Counts real time and leaves the manual clock where it is.
    return QTest::qWaitFor(condition, timeoutMs);
}

// The area agrees with the sides: 12 * 4 = 48.
QJsonObject WizardFixture::storedArea(const QString &name, double lat, double lon)
{
    return QJsonObject{{"id", areaId},
                       {"name", name},
                       {"company_id", "c1"},
                       {"length", 12},
                       {"width", 4},
                       {"height", 3},
                       {"area", 48},
                       {"type", "greenhouse"},
                       {"subtype", "standard_warmhouse"},
                       {"tiers_count", 3},
                       {"tanks_count", 7},
                       {"has_co2_generator", false},
                       {"location", QJsonObject{{"lat", lat}, {"lon", lon}}}};
}

void WizardFixture::echoUpdates(std::chrono::milliseconds delay, bool failing)
{
    // The handler keeps nothing between requests: it returns the body it got with the id set to
    // areaId, whatever id was sent. Tests read the sent bodies through puts().
    backend->backend.on("PUT", areaPath, [delay, failing](const RecordedRequest &request) {
        if (failing)
            return FakeReply::json(500, QJsonObject{{"detail", "down"}}).delayed(delay);
        QJsonObject stored = request.json().toObject();
        stored.insert(QStringLiteral("id"), areaId);
        return FakeReply::json(200, stored).delayed(delay);
    });
}

QList<RecordedRequest> WizardFixture::puts() const
{
    return backend->backend.requestsTo("PUT", areaPath);
}

QList<RecordedRequest> WizardFixture::posts() const
{
    return backend->backend.requestsTo("POST", QStringLiteral("/farm/api/v1/growing-areas"));
}

// Goes through the JSON and the model, so the draft starts from the same fields the fake record
// holds, at the default location.
GrowingAreaDraftModel storedDraft(const QString &name)
{
    return GrowingAreaDraftModel::fromModel(GrowingAreaModel::fromJson(WizardFixture::storedArea(name)));
}

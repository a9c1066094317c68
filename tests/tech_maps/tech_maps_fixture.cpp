/*
 * Builds JSON records of maps, stages and sections, and sets up the surroundings in which the
 * editor controller runs against scripted replies. A test usually scripts and opens a map with
 * openEditorOn(), moves time with advance(), then reads the counters and lists that the hooks
 * fill. The clock, the controller registry and the hooks are shared by the whole process: the
 * constructor claims them and the destructor gives them back in a fixed order, so only one fixture
 * may live at a time.
 */
#include "tech_maps_fixture.h"

#include "common/response_dialogs/result_box.h"
#include "common/session/preferences.h"
#include "common/styles/app_theme.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"
#include "routes.h"

#include <QCoreApplication>
#include <QTest>

namespace techmap_json {

// The temperature limits are sent as the strings "18" and "24", not as JSON numbers, so whatever
// reads them has to convert text.
QJsonObject stage(const QString &id, const QString &name, const QString &type, int days)
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("duration_days"), days},
                     {QStringLiteral("description"), QStringLiteral("What happens in ") + name},
                     {QStringLiteral("limits"),
                      QJsonObject{{QStringLiteral("air_temperature_day"),
                                   QJsonObject{{QStringLiteral("min"), QStringLiteral("18")},
                                               {QStringLiteral("max"), QStringLiteral("24")}}}}},
                     {QStringLiteral("task_templates"), QJsonArray{}}};
    if (!type.isEmpty())
        json.insert(QStringLiteral("type"), type);
    return json;
}

// The variety id "v1" is the same one that section() and TechMapsFixture::arguments() use, so the
// records describe one variety.
QJsonObject map(const QString &id, bool published, const QJsonArray &stages, bool withStages)
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), QStringLiteral("Tomato plan")},
                     {QStringLiteral("original_company_id"), QStringLiteral("c0")},
                     {QStringLiteral("is_published"), published},
                     {QStringLiteral("variety"),
                      QJsonObject{{QStringLiteral("id"), QStringLiteral("v1")},
                                  {QStringLiteral("is_generic"), false},
                                  {QStringLiteral("features"), QJsonArray{}}}}};
    // A missing "stages" key and an empty array are different replies; with `withStages` false the
    // `stages` argument is ignored.
    if (withStages)
        json.insert(QStringLiteral("stages"), stages);
    return json;
}

// Numbering starts at 1: stages("s", 2, true) gives s1 "Stage 1" of type "initial" and s2 "Stage
// 2" with no type.
QJsonArray stages(const QString &prefix, int count, bool initialFirst)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(stage(prefix + QString::number(i), QStringLiteral("Stage ") + QString::number(i),
                          initialFirst && i == 1 ? QStringLiteral("initial") : QString()));
    return list;
}

QJsonObject section(const QString &id, const QString &mapId, const QString &stageId, const QJsonArray &stages)
{
    // A section carries its stages in short form, so the full records are cut down to id and name.
    QJsonArray shortStages;
    for (const QJsonValue &value : stages) {
        const QJsonObject full = value.toObject();
        shortStages.append(QJsonObject{{QStringLiteral("id"), full.value(QStringLiteral("id"))},
                                       {QStringLiteral("name"), full.value(QStringLiteral("name"))}});
    }
    // The current stage is looked up by id among the short ones. With no match it stays an empty
    // object and "stage" is sent as {}; with duplicate ids the last match is taken, as the loop
    // does not stop early.
    QJsonObject current;
    for (const QJsonValue &value : shortStages) {
        if (value.toObject().value(QStringLiteral("id")).toString() == stageId)
            current = value.toObject();
    }
    // The name has two spaces at each end, so it differs from "Bed one" until something trims it.
    // The area id "a1" matches the one in TechMapsFixture::arguments().
    return {{QStringLiteral("id"), id},
            {QStringLiteral("growing_area_id"), QStringLiteral("a1")},
            {QStringLiteral("name"), QStringLiteral("  Bed one  ")},
            {QStringLiteral("variety"),
             QJsonObject{{QStringLiteral("id"), QStringLiteral("v1")}, {QStringLiteral("full_name"), QStringLiteral("Cherry")}}},
            {QStringLiteral("stage"), current},
            {QStringLiteral("techmap"),
             QJsonObject{{QStringLiteral("id"), mapId},
                         {QStringLiteral("name"), QStringLiteral("Tomato plan")},
                         {QStringLiteral("is_published"), true},
                         {QStringLiteral("stages"), shortStages}}}};
}

} // namespace techmap_json

TechMapsFixture::TechMapsFixture(QSize window)
{
    // A static local runs its initialiser once per process, so fonts, texts and locale are set by
    // the first fixture only. A test that changes the locale must put it back itself, as the next
    // fixture will not.
    static const bool texts = [] {
        // The pictures show the application's own font and English texts.
        AppFonts::load();
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        TranslationLookup::install([](const QString &key) { return translate(key); });
        return true;
    }();
    Q_UNUSED(texts);
    // Installed before the navigator and the controllers exist, so anything built below that asks
    // for the shared clock gets the manual one.
    Clock::setInstance(&clock);
    navigator = std::make_unique<Navigator>(&host, ControllerRegistry::instance());
    QList<RouteDefinition> routes;
    // The route definitions are bound to the same registry that the navigator and openEditor()
    // use, so a page opened by route finds the controllers registered there.
    for (const AppRoute &route : getRadavivuvuPages())
        routes.append(route.definition(ControllerRegistry::instance()));
    navigator->setRoutes(routes);
    // A plain page lies at the bottom of the stack, so pages pushed later have something to go
    // back to.
    navigator->toPage({.name = QStringLiteral("/"), .page = [] { return new QWidget; }, .transition = RouteTransition::None});
    widget_helpers::showOffscreen(host, window);
    CustomSizeSelection::setNavigatorContext(&host);

    TechMapHooks &hooks = TechMapHooks::installed();
    // Start from empty hooks, so nothing set by an earlier test is carried over. The ones below
    // capture `this` and must be removed before the fixture is gone, which the destructor does.
    hooks = {};
    hooks.syncInnerPageSection = [this](const SectionModel &section) { innerPageSections.append(section); };
    hooks.syncTaskFiltersAfterSectionsChanged = [this] { ++filterSyncs; };
    // The body never waits for anything, so the count has gone up and the task is finished by the
    // time the call returns. restartTaskTracker works in the same way.
    hooks.applyRefreshedTasks = [this](QList<Task>) -> QCoro::Task<> {
        ++appliedTaskLists;
        co_return;
    };
    hooks.restartTaskTracker = [this]() -> QCoro::Task<> {
        ++trackerRestarts;
        co_return;
    };
    hooks.backNavigation = [this] { ++backNavigations; };
}

TechMapsFixture::~TechMapsFixture()
{
    // Replies still on their way end their coroutines before the test's objects go.
    QTest::qWait(150);
    // The controllers go first, while the navigator and the hooks they may still use in their
    // destructors are in place.
    ControllerRegistry::instance().clear();
    navigator.reset();
    TechMapHooks::installed() = {};
    CustomSizeSelection::setNavigatorContext(nullptr);
    // Queued calls left over from the teardown run here, still under the manual clock. The clock
    // is a member and dies with the fixture, so the shared pointer to it is cleared last.
    QCoreApplication::processEvents();
    Clock::setInstance(nullptr);
}

RetryOptions TechMapsFixture::retry()
{
    // With a randomizationFactor of 0 and a fixed random value, no run differs from another in its
    // delays.
    return RetryOptions{.delayFactor = std::chrono::milliseconds(1), .randomizationFactor = 0,
                        .maxDelay = std::chrono::milliseconds(1), .maxAttempts = 1, .clock = nullptr,
                        .random = [] { return 0.5; }};
}

void TechMapsFixture::setSession(const QString &companyId, bool employee, const QString &userId)
{
    // The values are captured by copy, so the hooks do not depend on the caller's strings. Calling
    // this again replaces all three answers, and an editor that is already open gets the new ones
    // the next time it asks.
    TechMapHooks &hooks = TechMapHooks::installed();
    hooks.selectedCompanyId = [companyId] { return companyId; };
    hooks.isEmployee = [employee] { return employee; };
    hooks.userId = [userId] { return userId; };
}

ChooseStepArguments TechMapsFixture::arguments(const QString &mapId, std::optional<SectionModel> section,
                                               SectionNavigation sectionNavigation) const
{
    // The ids "a1" and "v1" are those of techmap_json::section(), so a section built there fits
    // these arguments.
    GrowingAreaModel area;
    area.id = QStringLiteral("a1");
    return ChooseStepArguments{.techmapId = mapId,
                               .navigationType = WarmhouseNavigation::fromInnerPage,
                               .sectionNavigation = sectionNavigation,
                               .growingArea = area,
                               .variety = VarietyModel{.id = QStringLiteral("v1"), .cropId = std::nullopt,
                                                       .title = QStringLiteral("Cherry")},
                               .section = std::move(section)};
}

ChooseStepController *TechMapsFixture::openEditor(const ChooseStepArguments &arguments, bool waitForMap)
{
    // The registry owns the controller. The returned pointer is borrowed and ends with
    // closeEditor() or the fixture's destructor.
    auto *editor = ControllerRegistry::instance().put(std::make_unique<ChooseStepController>(arguments.toMap(), retry()));
    // The result of the wait is not passed on: if the map does not arrive in time the editor is
    // still returned, with no map in it. Tests of failing replies pass false and wait for their
    // own condition.
    if (waitForMap)
        waitFor([editor] { return editor->techmap.value().has_value(); });
    return editor;
}

ChooseStepController *TechMapsFixture::openEditorOn(const QJsonObject &map, std::optional<SectionModel> section,
                                                    SectionNavigation sectionNavigation)
{
    const QString id = map.value(QStringLiteral("id")).toString();
    // The reply must be scripted before the editor is opened, as opening is what sets off the
    // request.
    backend.backend.on("GET", techmap_json::mapPath(id), reply(200, map));
    return openEditor(arguments(id, std::move(section), sectionNavigation));
}

void TechMapsFixture::closeEditor()
{
    // As the inner page leaves a map: the editor goes, whatever else is registered stays.
    ControllerRegistry::instance().remove<ChooseStepController>();
    QCoreApplication::processEvents();
}

void TechMapsFixture::advance(std::chrono::milliseconds by)
{
    // Time moves in whole steps of 10 ms, so `by` is rounded up: 25 ms moves the clock by 30, and
    // zero does nothing. Events are handled after each step, so a timer started by one step can
    // still fire in a later step of the same call.
    const std::chrono::milliseconds step(10);
    for (std::chrono::milliseconds done(0); done < by; done += step) {
        clock.advance(step);
        QCoreApplication::processEvents();
    }
}

bool TechMapsFixture::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // This waits in real time while the event loop runs, and the manual clock stands still. Work
    // that hangs on that clock needs advance() instead.
    return QTest::qWaitFor(condition, timeoutMs);
}

int TechMapsFixture::resultOverlays() const
{
    int shown = 0;
    // Searches all levels below the host. isVisibleTo() asks whether a box would show together
    // with the host, so the count does not depend on the state of the host window itself.
    for (ResultBox *box : host.findChildren<ResultBox *>())
        shown += box->isVisibleTo(&host) ? 1 : 0;
    return shown;
}

void TechMapsFixture::pushPage(const QString &name)
{
    navigator->toPage({.name = name, .page = [] { return new QWidget; }, .transition = RouteTransition::None});
    QCoreApplication::processEvents();
}

void TechMapsTestCase::init()
{
    // The fixture comes first, since signing in and setting the session both work on it.
    _fx = std::make_unique<TechMapsFixture>();
    _fx->backend.signIn(secret("access"), secret("refresh"));
    _fx->setSession(QStringLiteral("c9"));
    // Stored preferences outlive a fixture, so guides marked as seen in one test would stay seen
    // in the next without this.
    Preferences::remove(ChooseStepController::guidesPreferenceKey);
}

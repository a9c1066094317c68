#pragma once

#include "test_main.h"

#include "backend_fixture.h"
#include "widget_helpers.h"

#include "common/utils/routes/tech_map_arguments.h"
#include "platform/async/manual_clock.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/tech_map_hooks.h"

#include <QJsonArray>
#include <QObject>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

// Body builders of the backend's map and section records.
namespace techmap_json {

// A stage; `type` "" leaves the type out.
QJsonObject stage(const QString &id, const QString &name, const QString &type = {}, int days = 14);
// A map with the given stages (none: no "stages" key when `withStages` is false).
QJsonObject map(const QString &id, bool published, const QJsonArray &stages, bool withStages = true);
// Stages "<prefix>1" … "<prefix>n", the first one initial when `initialFirst`.
QJsonArray stages(const QString &prefix, int count, bool initialFirst = false);
// A section standing at `stageId` of map `mapId`.
QJsonObject section(const QString &id, const QString &mapId, const QString &stageId, const QJsonArray &stages);

inline QString mapPath(const QString &id)
{
    return QStringLiteral("/farm/api/v1/techmaps/") + id;
}
inline QString sectionPath(const QString &id)
{
    return QStringLiteral("/farm/api/v1/sections/") + id;
}

} // namespace techmap_json

// The editor against the fake backend: the application's registry and a navigator with the
// route table in a shown window, the app-wide clock replaced by a manual one, the session
// hooks answering with the given company and role.
class TechMapsFixture {
public:
    explicit TechMapsFixture(QSize window = QSize(1280, 800));
    ~TechMapsFixture();

    // Fast retries: one attempt, so a failing reply fails at once.
    static RetryOptions retry();

    void setSession(const QString &companyId, bool employee = false, const QString &userId = QStringLiteral("u1"));
    // Arguments for the map `mapId`, with the section when given.
    ChooseStepArguments arguments(const QString &mapId, std::optional<SectionModel> section = std::nullopt,
                                  SectionNavigation sectionNavigation = SectionNavigation::update) const;
    // Registers the editor with constructor arguments and waits for the map to load.
    ChooseStepController *openEditor(const ChooseStepArguments &arguments, bool waitForMap = true);
    // Scripts GET of the map and opens the editor on it.
    ChooseStepController *openEditorOn(const QJsonObject &map, std::optional<SectionModel> section = std::nullopt,
                                       SectionNavigation sectionNavigation = SectionNavigation::update);
    // Removes the editor the way the inner page does when it leaves the map.
    void closeEditor();
    // Spins the event loop while moving the clock on by `by` in small steps.
    void advance(std::chrono::milliseconds by);
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = zelvane_tests::patientWaitMs);
    // Result overlays (success or failure) shown now.
    int resultOverlays() const;
    // Pages pushed under the given names (no route of the table).
    void pushPage(const QString &name);

    BackendFixture backend;
    ManualClock clock;
    QWidget host;
    std::unique_ptr<Navigator> navigator;
    int appliedTaskLists = 0;
    int trackerRestarts = 0;
    QList<SectionModel> innerPageSections;
    int filterSyncs = 0;
    int backNavigations = 0;
};

// The frame of the editor's test classes: a fresh fixture around each test, signed in, with
// company "c9" selected and the guides not seen yet.
class TechMapsTestCase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TechMapsFixture> _fx;
    FakeBackend &backend() { return _fx->backend.backend; }

private slots:
    void init();
    void cleanup() { _fx.reset(); }
};

/*
 * Surrounds a registry tab test with everything the tab reads. The session signs a fake backend in
 * and points two process-wide hook sets at its own members, so a test steers the tab by writing
 * indicatorsLoading or areaId. Controllers put through the session land in the shared
 * ControllerRegistry, and the static builders make the JSON they are fed, directly or as a fake
 * reply. The destructor clears the controllers before it empties the hooks, because the hooks'
 * lambdas refer to the session.
 */
#pragma once

#include "test_main.h"

#include "backend_fixture.h"
#include "widget_helpers.h"

#include "household_registry/application/household_registry_page_controller.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"

#include "platform/controllers/controller_registry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProperty>
#include <QTest>

// What the registry tab tests share: a signed-in fake backend, an inner page that is only
// its indicators-loading flag and the open area's id, and controllers whose requests are
// tried once.
class RegistryTabSession {
public:
    QProperty<bool> indicatorsLoading{true};
    QString areaId = QStringLiteral("area-1");

    RegistryTabSession()
    {
        backend.signIn(secret("access"), secret("refresh"));
        // Reads areaId when called, so a test may still change or clear it after the session is
        // built.
        RegistryTableHooks::installed().currentGrowingAreaId = [this] { return areaId; };
        RegistryTabHooks &hooks = RegistryTabHooks::installed();
        hooks.indicatorsLoading = [this] { return QBindable<bool>(&indicatorsLoading); };
        hooks.currentGrowingAreaName = [] { return QStringLiteral("North Greenhouse"); };
    }

    ~RegistryTabSession()
    {
        ControllerRegistry::instance().clear();
        // The count is static and can outlast the cleared controllers; waiting keeps a late reply
        // out of the next test. Running out of time only warns.
        if (!QTest::qWaitFor([] { return HouseholdRegistryTablePageController::rowSavesInFlight() == 0; }, zelvane_tests::patientWaitMs))
            qWarning("registry row saves were still waiting for their replies");
        widget_helpers::settle();
        // Drops the lambdas that captured this session, which would dangle once it is gone.
        RegistryTableHooks::installed() = {};
        RegistryTabHooks::installed() = {};
    }

    static RegistryRepository repository()
    {
        RetryOptions once;
        once.maxAttempts = 1;
        return RegistryRepository(RegistryProvider(ApiClient::instance().httpClient(), once));
    }

    template<typename T>
    T *put()
    {
        return ControllerRegistry::instance().put(std::make_unique<T>(repository()));
    }

    HouseholdRegistryPageController *putTab() { return put<HouseholdRegistryPageController>(); }

    static QString registryPath(const QString &areaId) { return QStringLiteral("/farm/api/v1/growing-areas/%1/registry").arg(areaId); }

    // A berry registry of `rows` data rows numbered 0..rows-1.
    static QJsonObject registryJson(const QString &id, int rows, const QString &areaId = QStringLiteral("area-1"),
                                    const QString &sectorType = QStringLiteral("rows"),
                                    QStringList fields = {QStringLiteral("index"), QStringLiteral("sector_name"),
                                                          QStringLiteral("berry_batch"), QStringLiteral("staff")})
    {
        QJsonArray schema;
        for (const QString &name : fields)
            schema.append(QJsonObject{{"name", name}, {"type", "string"}});
        QJsonArray data;
        // The index counts from 0 and the name from 1: row 0 is "1". Other fields stay in the
        // schema without values.
        for (int i = 0; i < rows; ++i)
            data.append(QJsonObject{{"index", i}, {"sector_name", QString::number(i + 1)}});
        return QJsonObject{{"id", id},
                           {"growing_area_id", areaId},
                           {"sector_type", sectorType},
                           {"table", QJsonObject{{"schema", QJsonObject{{"fields", schema}}}, {"data", data}}}};
    }

    static QJsonObject wrapped(const QJsonObject &registry) { return QJsonObject{{"registry", registry}}; }

    // The registry with this list under the schema's "primaryKey".
    static QJsonObject withPrimaryKey(QJsonObject registry, const QJsonArray &primaryKey)
    {
        // toObject() gives copies, so the changed schema has to be put back level by level, schema
        // into table and table into registry.
        QJsonObject table = registry.value("table").toObject();
        QJsonObject schema = table.value("schema").toObject();
        schema.insert("primaryKey", primaryKey);
        table.insert("schema", schema);
        registry.insert("table", table);
        return registry;
    }

    int requestsTo(const QByteArray &method, const QString &path) const
    {
        return int(backend.backend.requestsTo(method, path).size());
    }

    // Still alive while the destructor's body runs, so the replies awaited there can arrive.
    BackendFixture backend;
};

// Returns false on a timeout, so callers wrap it in QVERIFY; the widgets are settled either way.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = zelvane_tests::patientWaitMs)
{
    const bool met = QTest::qWaitFor(condition, timeoutMs);
    widget_helpers::settle();
    return met;
}

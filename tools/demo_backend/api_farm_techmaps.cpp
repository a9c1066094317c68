// The farm service's technological maps: their stages, recipes and task templates, the map
// selection and copies, and the catalogue of varieties.

#include "api_farm_routes.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_store.h"

#include <algorithm>

using namespace demo_resources;
using namespace body_fields;
using Access = DemoRouter::Access;

namespace farm_api {

// A map the company may change: its own and not published (a published map is copied first).
QJsonObject requireEditableMap(const DemoStore &store, const QString &techmapId, const QString &userId)
{
    const QJsonObject map = requireAccess(store, kind::techmap, techmapId, userId);
    // A map whose company_id is not a string has no company that could change it, so it is refused
    // with the same 400 as a published one. Callers run this check before put or remove, so a
    // refusal leaves the store unchanged.
    if (map.value(QStringLiteral("is_published")).toBool() || !map.value(QStringLiteral("company_id")).isString())
        throw DemoError(400, QStringLiteral("A published map does not change; copy it first."));
    return map;
}

QString techmapOfStage(const DemoStore &store, const QString &stageId)
{
    // The map of a stage is taken from the stage's parent in the store, not from a field in its
    // JSON.
    const auto parent = store.parentOf(kind::stage, stageId);
    if (!parent)
        throw DemoError::notFound();
    return *parent;
}

void addTechmapRoutes(DemoRouter &router)
{
    // --- stages and maps ---
    router.add("PUT", farm(QStringLiteral("/stages/{}")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        QJsonObject stage = requireAccess(store, kind::stage, call.arg(0), call.userId);
        requireEditableMap(store, techmapOfStage(store, call.arg(0)), call.userId);
        const QJsonObject body = call.request.jsonObject();
        for (const QString &key : {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("watering_description"),
                                  QStringLiteral("ppps")}) {
            // A key absent from the body keeps its stored value, so a client can send just the
            // fields it changes.
            if (body.contains(key))
                stage.insert(key, optionalText(body, key));
        }
        // Negative durations are raised to 0, so -3 is stored as 0.
        if (body.contains(QStringLiteral("duration_days")))
            stage.insert(QStringLiteral("duration_days"), std::max(0, requiredInt(body, QStringLiteral("duration_days"))));
        if (body.contains(QStringLiteral("limits"))) {
            // The limits are rebuilt from an empty object, so one that the body leaves out is
            // removed; the set is not merged with the stored one.
            QJsonObject limits;
            const QJsonObject given = requiredObject(body, QStringLiteral("limits"));
            for (auto it = given.begin(); it != given.end(); ++it) {
                if (!it.value().isObject())
                    throw DemoError::invalidField(QStringLiteral("limits"), QStringLiteral("Each limit is an object."));
                const QJsonObject limit = it.value().toObject();
                // A missing or null side is stored as empty text, while a given one must be a
                // number and is turned into text by decimalText. A limit with only a min of 5
                // therefore keeps that min and gets an empty max.
                const auto text = [&](const QString &key) {
                    return limit.value(key).isNull() || limit.value(key).isUndefined() ? QString()
                                                                                        : decimalText(requiredNumber(limit, key));
                };
                limits.insert(it.key(), QJsonObject{{QStringLiteral("min"), text(QStringLiteral("min"))},
                                                    {QStringLiteral("max"), text(QStringLiteral("max"))}});
            }
            stage.insert(QStringLiteral("limits"), limits);
        }
        // The body's solution_components is stored one level deeper, as solution.components, and
        // replaces the whole solution.
        if (body.contains(QStringLiteral("solution_components")))
            stage.insert(QStringLiteral("solution"),
                         QJsonObject{{QStringLiteral("components"), requiredObject(body, QStringLiteral("solution_components"))}});
        store.put(kind::stage, call.arg(0), techmapOfStage(store, call.arg(0)), stage);
        return DemoReply::json(200, stageJson(store, stage));
    });

    router.add("GET", farm(QStringLiteral("/techmaps/selection")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        const QString varietyId = call.request.queryValue(QStringLiteral("variety_id"));
        const QString cropId = call.request.queryValue(QStringLiteral("crop_id"));
        const QString companyId = call.request.queryValue(QStringLiteral("company_id"));
        // Unpublished maps are shown for one company at a time, and only if the caller has a role
        // there. Without company_id, or with a company the caller has no role in, the reply holds
        // published maps alone and no error is raised.
        const bool ownMaps = !companyId.isEmpty() && !roleOf(store, companyId, call.userId).isEmpty();
        QJsonArray maps;
        for (const QJsonObject &map : store.records(kind::techmap)) {
            const bool published = map.value(QStringLiteral("is_published")).toBool();
            if (!published && !(ownMaps && map.value(QStringLiteral("company_id")).toString() == companyId))
                continue;
            const QString mapVariety = map.value(QStringLiteral("variety_id")).toString();
            if (!varietyId.isEmpty() && mapVariety != varietyId)
                continue;
            // The crop is looked up through the variety record of the map. A map whose variety is
            // not in the store cannot match and is left out.
            if (!cropId.isEmpty()) {
                const auto variety = store.record(kind::variety, mapVariety);
                if (!variety || variety->value(QStringLiteral("crop_id")).toString() != cropId)
                    continue;
            }
            maps.append(techmapListItem(store, map));
        }
        return DemoReply::json(200, QJsonObject{{QStringLiteral("techmaps"), maps}});
    });

    router.add("GET", farm(QStringLiteral("/techmaps/{}")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject map = requireAccess(call.context.store, kind::techmap, call.arg(0), call.userId);
        return DemoReply::json(200, techmapJson(call.context.store, map));
    });

    router.add("PUT", farm(QStringLiteral("/techmaps/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject map = requireEditableMap(call.context.store, call.arg(0), call.userId);
        const QJsonObject body = call.request.jsonObject();
        const QString name = requiredText(body, QStringLiteral("name")).trimmed();
        if (name.isEmpty())
            throw DemoError::invalidField(QStringLiteral("name"), QStringLiteral("This field may not be blank."));
        map.insert(QStringLiteral("name"), name);
        map.insert(QStringLiteral("yield_measure"), requiredText(body, QStringLiteral("yield_measure")));
        const QJsonValue forecast = objectField(body, QStringLiteral("yield_forecast"));
        // Unlike the stage route, this one replaces the forecast each time: when the body gives no
        // forecast object, the stored one is cleared to null.
        if (forecast.isObject()) {
            const QJsonObject range = forecast.toObject();
            // A bound that is not a JSON number becomes null instead of an error, so a text such
            // as "5" is not kept.
            const auto bound = [&](const QString &key) {
                return range.value(key).isDouble() ? range.value(key) : QJsonValue(QJsonValue::Null);
            };
            map.insert(QStringLiteral("yield_forecast"), QJsonObject{{QStringLiteral("min"), bound(QStringLiteral("min"))},
                                                                     {QStringLiteral("max"), bound(QStringLiteral("max"))}});
        } else {
            map.insert(QStringLiteral("yield_forecast"), QJsonValue::Null);
        }
        // The company is the map's parent in the store, and requireEditableMap has made sure that
        // company_id is a string.
        call.context.store.put(kind::techmap, call.arg(0), map.value(QStringLiteral("company_id")).toString(), map);
        return DemoReply::json(200, techmapJson(call.context.store, map));
    });

    router.add("POST", farm(QStringLiteral("/techmaps/{}/copy")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        // The source needs only access, not requireEditableMap, so a published map can be copied;
        // membership is checked for the company that receives the copy.
        requireAccess(store, kind::techmap, call.arg(0), call.userId);
        const QString companyId = requiredText(call.request.jsonObject(), QStringLiteral("company_id"));
        requireMember(store, companyId, call.userId);
        // The callback ignores the key it is given and calls newId() each time, so the ids of the
        // copy do not depend on those of the source.
        const TechmapCopy copy = copyTechmap(store, call.arg(0), companyId, [](const QString &) { return newId(); });
        return DemoReply::json(201, techmapJson(store, existing(store, kind::techmap, copy.techmapId)));
    });

    router.add("GET", farm(QStringLiteral("/varieties")), Access::signedIn, [](DemoCall &call) {
        const QString search = call.request.queryValue(QStringLiteral("search_query")).trimmed();
        bool limitOk = false;
        bool offsetOk = false;
        const int limit = call.request.queryValue(QStringLiteral("limit")).toInt(&limitOk);
        const int offset = call.request.queryValue(QStringLiteral("offset")).toInt(&offsetOk);
        // An absent limit or offset is allowed: toInt then gives 0 with its flag false, so offset
        // 0 skips nothing and a false limitOk means no upper bound. A value that is present must
        // be a whole number from 0 up.
        if ((call.request.hasQuery(QStringLiteral("limit")) && (!limitOk || limit < 0))
            || (call.request.hasQuery(QStringLiteral("offset")) && (!offsetOk || offset < 0)))
            throw DemoError::badRequest(QStringLiteral("limit and offset are numbers from 0 up."));
        QJsonArray page;
        int skipped = 0;
        for (const QJsonObject &variety : call.context.store.records(kind::variety)) {
            // An empty search is contained in every title, so it leaves no variety out.
            if (!variety.value(QStringLiteral("title")).toString().contains(search, Qt::CaseInsensitive))
                continue;
            // skipped counts matches, not records, so paging follows the filtered list. With
            // offset 2 the first two matches see 0 and 1 and are passed over; the third sees 2 and
            // goes on.
            if (skipped++ < offset)
                continue;
            // Tested before the append, so a limit of 0 gives an empty page.
            if (limitOk && page.size() >= limit)
                break;
            page.append(QJsonObject{{QStringLiteral("id"), variety.value(QStringLiteral("id"))},
                                    {QStringLiteral("title"), variety.value(QStringLiteral("title"))},
                                    {QStringLiteral("crop_id"), variety.value(QStringLiteral("crop_id"))}});
        }
        return DemoReply::json(200, page);
    });

    // --- recipes and task templates (children of a stage of an editable map) ---
    const auto stageChildCreate = [](const QString &childKind, const QStringList &required) {
        // childKind and required are captured by copy, because the handler runs after
        // addTechmapRoutes has returned.
        return [childKind, required](DemoCall &call) {
            DemoStore &store = call.context.store;
            QJsonObject body = call.request.jsonObject();
            const QString stageId = requiredText(body, QStringLiteral("stage_id"));
            requireAccess(store, kind::stage, stageId, call.userId);
            requireEditableMap(store, techmapOfStage(store, stageId), call.userId);
            // Only the check matters here, so the returned text is not used. The body is then
            // stored as sent, with fields beyond the required ones included.
            for (const QString &key : required)
                requiredText(body, key);
            const QString id = newId();
            // Overwrites an id the client may have sent. A template's images likewise start empty
            // and are filled through the images route.
            body.insert(QStringLiteral("id"), id);
            if (childKind == kind::taskTemplate)
                body.insert(QStringLiteral("images"), QJsonArray());
            store.put(childKind, id, stageId, body);
            return DemoReply::json(201, body);
        };
    };
    const auto stageChildUpdate = [](const QString &childKind) {
        return [childKind](DemoCall &call) {
            DemoStore &store = call.context.store;
            QJsonObject child = requireAccess(store, childKind, call.arg(0), call.userId);
            const QString stageId = *store.parentOf(childKind, call.arg(0));
            requireEditableMap(store, techmapOfStage(store, stageId), call.userId);
            const QJsonObject body = call.request.jsonObject();
            for (auto it = body.begin(); it != body.end(); ++it) {
                // id and stage_id must stay in step with the key and the parent given to put, and
                // images are not taken from a JSON body. Other keys are merged over the stored
                // ones, and those not sent are kept.
                if (it.key() != u"id" && it.key() != u"stage_id" && it.key() != u"images")
                    child.insert(it.key(), it.value());
            }
            store.put(childKind, call.arg(0), stageId, child);
            return DemoReply::json(200, child);
        };
    };
    const auto stageChildDelete = [](const QString &childKind) {
        return [childKind](DemoCall &call) {
            DemoStore &store = call.context.store;
            requireAccess(store, childKind, call.arg(0), call.userId);
            // Both checks come before remove, so a child of a published map is refused while it
            // still exists.
            requireEditableMap(store, techmapOfStage(store, *store.parentOf(childKind, call.arg(0))), call.userId);
            store.remove(childKind, call.arg(0));
            return DemoReply::empty(204);
        };
    };
    router.add("POST", farm(QStringLiteral("/solutions")), Access::signedIn, stageChildCreate(kind::solution, {QStringLiteral("name")}));
    router.add("PUT", farm(QStringLiteral("/solutions/{}")), Access::signedIn, stageChildUpdate(kind::solution));
    router.add("DELETE", farm(QStringLiteral("/solutions/{}")), Access::signedIn, stageChildDelete(kind::solution));
    router.add("POST", farm(QStringLiteral("/task-templates")), Access::signedIn,
               stageChildCreate(kind::taskTemplate, {QStringLiteral("description")}));
    router.add("PUT", farm(QStringLiteral("/task-templates/{}")), Access::signedIn, stageChildUpdate(kind::taskTemplate));
    router.add("DELETE", farm(QStringLiteral("/task-templates/{}")), Access::signedIn, stageChildDelete(kind::taskTemplate));
    router.add("POST", farm(QStringLiteral("/task-templates/{}/images")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        QJsonObject taskTemplate = requireAccess(store, kind::taskTemplate, call.arg(0), call.userId);
        const QString stageId = *store.parentOf(kind::taskTemplate, call.arg(0));
        // The uploaded list replaces the earlier one, and the record goes back under the same
        // stage.
        taskTemplate.insert(QStringLiteral("images"), storedImages(call, QStringLiteral("new_images")));
        store.put(kind::taskTemplate, call.arg(0), stageId, taskTemplate);
        return DemoReply::json(200, taskTemplate);
    });
}

} // namespace farm_api

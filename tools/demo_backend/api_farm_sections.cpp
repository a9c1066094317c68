// The farm service's sections: a crop on a stage of a map in a growing area.

#include "api_farm_routes.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_store.h"

using namespace demo_resources;
using namespace body_fields;
using Access = DemoRouter::Access;

namespace farm_api {

namespace {

// A stage and its map as a section of `companyId` works on them: a section works on a map of
// its own company; a published map or one of another company is copied for it first.
struct StageOnOwnMap {
    // The two ids belong together: stageId is a stage of this map. After a copy both differ from
    // the ids the request named.
    QString techmapId;
    QString stageId;
};

// Finds the map through the stage, checks the user's access to it, and copies it if the company
// may not work on it directly. A copy is written to the store, so callers must go on with the
// returned ids and not with the stage id from the body.
StageOnOwnMap stageOnOwnMap(DemoCall &call, const QString &stageId, const QString &companyId)
{
    DemoStore &store = call.context.store;
    const QString techmapId = techmapOfStage(store, stageId);
    const QJsonObject map = requireAccess(store, kind::techmap, techmapId, call.userId);
    // Both conditions are needed: a published map is copied even when it is the company's own.
    if (map.value(QStringLiteral("company_id")).toString() == companyId && !map.value(QStringLiteral("is_published")).toBool())
        return {techmapId, stageId};
    // The callback ignores the old id it is given and makes a new one, so the copy shares no ids
    // with its source.
    const TechmapCopy copy = copyTechmap(store, techmapId, companyId, [](const QString &) { return newId(); });
    // stageIds leads from a stage of the source map to its counterpart in the copy.
    return {copy.techmapId, copy.stageIds.value(stageId)};
}

// Builds the section and stores it too. The company is taken from the growing area, not from the
// body, so a copied map goes to the company that owns the area.
QJsonObject newSection(DemoCall &call, const QJsonObject &body)
{
    DemoStore &store = call.context.store;
    const QString areaId = requiredText(body, QStringLiteral("growing_area_id"));
    const QJsonObject area = requireAccess(store, kind::growingArea, areaId, call.userId);
    const QString companyId = area.value(QStringLiteral("company_id")).toString();
    const QString varietyId = requiredText(body, QStringLiteral("variety_id"));
    // Called for its check only: the variety has to exist before a map may be copied for the
    // section.
    existing(store, kind::variety, varietyId);
    const StageOnOwnMap chosen = stageOnOwnMap(call, requiredText(body, QStringLiteral("stage_id")), companyId);
    const QString techmapId = chosen.techmapId;
    const QString stageId = chosen.stageId;
    // Read again through the chosen id, because the map may be a copy made a moment ago.
    const QJsonObject map = existing(store, kind::techmap, techmapId);
    const QDateTime now = call.context.now();
    // The plan begins at the moment of creation, and its end becomes the section's yield_date.
    const StageTimeline timeline = stageTimeline(store, techmapId, stageId, now, now);
    const QString id = newId();
    const QString name = optionalText(body, QStringLiteral("name")).trimmed();
    // A blank name is stored as null. With has_generated_tasks at false, the area's task
    // generation will pick this section up on its next run.
    QJsonObject section{{QStringLiteral("id"), id},
                        {QStringLiteral("growing_area_id"), areaId},
                        {QStringLiteral("name"), name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name)},
                        {QStringLiteral("variety_id"), varietyId},
                        {QStringLiteral("stage_id"), stageId},
                        {QStringLiteral("techmap_id"), techmapId},
                        {QStringLiteral("yield_date"), isoUtc(timeline.end)},
                        {QStringLiteral("substrate"), map.value(QStringLiteral("substrate"))},
                        {QStringLiteral("stage_intervals"), timeline.intervals},
                        {QStringLiteral("stage_transitions"), timeline.transitions},
                        {QStringLiteral("sectors"), QJsonArray()},
                        {QStringLiteral("daytime_interval"), daytimeField(body)},
                        {QStringLiteral("has_generated_tasks"), false}};
    store.put(kind::section, id, areaId, section);
    return section;
}

// Changes only the object passed in; the caller stores it. If a check throws halfway, the stored
// section therefore stays as it was. Unlike the replacement of an area, keys the body leaves out
// keep their values.
void updateSection(DemoCall &call, QJsonObject &section, const QJsonObject &body)
{
    DemoStore &store = call.context.store;
    // Testing for the key separates "not sent" from "sent blank": the first keeps the name, the
    // second clears it to null.
    if (body.contains(QStringLiteral("name"))) {
        const QString name = optionalText(body, QStringLiteral("name")).trimmed();
        section.insert(QStringLiteral("name"), name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name));
    }
    // An explicit null clears the interval, since daytimeField returns null for it; a missing key
    // leaves it alone.
    if (body.contains(QStringLiteral("daytime_interval")))
        section.insert(QStringLiteral("daytime_interval"), daytimeField(body));
    if (const QString varietyId = optionalText(body, QStringLiteral("variety_id")); !varietyId.isEmpty()) {
        existing(store, kind::variety, varietyId);
        section.insert(QStringLiteral("variety_id"), varietyId);
    }
    QString stageId = optionalText(body, QStringLiteral("stage_id"));
    // Sending the current stage again ends here, so saving a form with an unchanged stage does not
    // restart the plan or move the yield date.
    if (stageId.isEmpty() || stageId == section.value(QStringLiteral("stage_id")).toString())
        return;
    QString techmapId = section.value(QStringLiteral("techmap_id")).toString();
    // A stage of another map moves the section onto that map (a new crop, or a new map for
    // the same crop); its plan starts over there.
    const bool otherMap = techmapOfStage(store, stageId) != techmapId;
    if (otherMap) {
        const QString companyId = companyOf(store, kind::growingArea, section.value(QStringLiteral("growing_area_id")).toString());
        // The chosen map may be a fresh copy, so both ids are replaced together and the substrate
        // follows the new map.
        const StageOnOwnMap chosen = stageOnOwnMap(call, stageId, companyId);
        techmapId = chosen.techmapId;
        stageId = chosen.stageId;
        section.insert(QStringLiteral("techmap_id"), techmapId);
        section.insert(QStringLiteral("substrate"), existing(store, kind::techmap, techmapId).value(QStringLiteral("substrate")));
    }
    // Moving to another stage starts it today.
    const QDateTime now = call.context.now();
    // Worked out only now, because the map and stage ids may just have been replaced.
    const StageTimeline timeline = stageTimeline(store, techmapId, stageId, now, now);
    // The intervals are keyed by stage id. On the same map the earlier ones are kept and those in
    // the new timeline overwrite them; the keys of another map would mean nothing here, so that
    // case starts empty.
    QJsonObject intervals = otherMap ? QJsonObject() : section.value(QStringLiteral("stage_intervals")).toObject();
    for (auto it = timeline.intervals.begin(); it != timeline.intervals.end(); ++it)
        intervals.insert(it.key(), it.value());
    // The history is kept even when the map changes. A transition still open, with a null end, is
    // closed at the present moment, and the new ones follow it: one open entry becomes an entry
    // ending now, then the timeline's own.
    QJsonArray transitions;
    for (const QJsonValue &transition : section.value(QStringLiteral("stage_transitions")).toArray()) {
        QJsonObject closed = transition.toObject();
        if (closed.value(QStringLiteral("end")).isNull())
            closed.insert(QStringLiteral("end"), isoUtc(now));
        transitions.append(closed);
    }
    for (const QJsonValue &transition : timeline.transitions)
        transitions.append(transition);
    section.insert(QStringLiteral("stage_id"), stageId);
    section.insert(QStringLiteral("stage_intervals"), intervals);
    section.insert(QStringLiteral("stage_transitions"), transitions);
    section.insert(QStringLiteral("yield_date"), isoUtc(timeline.end));
}

} // namespace

void addSectionRoutes(DemoRouter &router)
{
    router.add("POST", farm(QStringLiteral("/sections")), Access::signedIn, [](DemoCall &call) {
        // newSection has stored the record already, so only the reply is left to make.
        const QJsonObject section = newSection(call, call.request.jsonObject());
        return DemoReply::json(201, sectionJson(call.context.store, section));
    });

    router.add("PUT", farm(QStringLiteral("/sections/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject section = requireAccess(call.context.store, kind::section, call.arg(0), call.userId);
        updateSection(call, section, call.request.jsonObject());
        // updateSection does not touch growing_area_id, so the section stays filed under the same
        // area.
        call.context.store.put(kind::section, call.arg(0), section.value(QStringLiteral("growing_area_id")).toString(), section);
        return DemoReply::json(200, sectionJson(call.context.store, section));
    });

    router.add("DELETE", farm(QStringLiteral("/sections/{}")), Access::signedIn, deletion(kind::section));

    // The section's map copied for it, so that it can change without touching the original.
    router.add("POST", farm(QStringLiteral("/sections/{}/techmap/copy")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        QJsonObject section = requireAccess(store, kind::section, call.arg(0), call.userId);
        const QString areaId = section.value(QStringLiteral("growing_area_id")).toString();
        const QString companyId = companyOf(store, kind::growingArea, areaId);
        // Copies in every case, even if the map is the company's own and unpublished, unlike
        // stageOnOwnMap.
        const TechmapCopy copy = copyTechmap(store, section.value(QStringLiteral("techmap_id")).toString(), companyId,
                                             [](const QString &) { return newId(); });
        QJsonObject intervals;
        const QJsonObject oldIntervals = section.value(QStringLiteral("stage_intervals")).toObject();
        // The plan's dates stay the same; only the stage ids used as keys move to the copy's. A
        // key with no counterpart in the copy is kept as it is.
        for (auto it = oldIntervals.begin(); it != oldIntervals.end(); ++it)
            intervals.insert(copy.stageIds.value(it.key(), it.key()), it.value());
        QJsonArray transitions;
        for (const QJsonValue &value : section.value(QStringLiteral("stage_transitions")).toArray()) {
            QJsonObject transition = value.toObject();
            transition.insert(QStringLiteral("id"), copy.stageIds.value(transition.value(QStringLiteral("id")).toString()));
            transitions.append(transition);
        }
        // The map, the stage, the intervals and the transitions all refer to the same set of stage
        // ids, so they are switched together; changing only some would leave the section pointing
        // into two maps.
        section.insert(QStringLiteral("techmap_id"), copy.techmapId);
        section.insert(QStringLiteral("stage_id"), copy.stageIds.value(section.value(QStringLiteral("stage_id")).toString()));
        section.insert(QStringLiteral("stage_intervals"), intervals);
        section.insert(QStringLiteral("stage_transitions"), transitions);
        store.put(kind::section, call.arg(0), areaId, section);
        // The reply carries the new map along with the section, so the client has the new ids
        // without asking again.
        return DemoReply::json(201, QJsonObject{{QStringLiteral("section"), sectionJson(store, section)},
                                                {QStringLiteral("techmap"), techmapJson(store, existing(store, kind::techmap, copy.techmapId))}});
    });
}

} // namespace farm_api

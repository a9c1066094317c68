// The farm service: growing areas, with the body fields the farm files share, and the entry point
// that adds the routes of every farm resource (the others are in api_farm_*.cpp).

#include "api_farm_routes.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_store.h"

#include <algorithm>
#include <cmath>

using namespace demo_resources;
using namespace body_fields;
using Access = DemoRouter::Access;

namespace farm_api {

namespace {

// Serves the growing areas of a company over HTTP-style routes and keeps them as JSON records in
// the DemoStore. The field helpers turn body keys into checked values or null, and areaFields
// joins them into the part of an area that a client may set, for both creating and replacing.
// Handlers check the caller's rights before they change the store, and records are filed under a
// parent id (areas under their company, tasks under their area), which is how the list routes and
// removeArea find them. addFarmRoutes then registers these routes ahead of those of the other farm
// resources.
const QStringList areaTypes{QStringLiteral("city_farm"), QStringLiteral("greenhouse"), QStringLiteral("growbox")};
const QStringList areaSubtypes{QStringLiteral("hotbed"), QStringLiteral("standard_warmhouse"),
                               QStringLiteral("industrial_warmhouse"), QStringLiteral("solar_lighting_room")};

// A size as the backend keeps it (a decimal text), from a number or a numeric text; null for
// null or a missing key.
QJsonValue sizeField(const QJsonObject &body, const QString &key)
{
    // QJsonObject::value gives Undefined for a missing key and Null for an explicit null, so both
    // have to be tested before requiredNumber reads the key.
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    return decimalText(requiredNumber(body, key));
}

// Works like sizeField, but the result stays a JSON number instead of becoming a decimal text: a
// tiers_count of 3 is kept as 3.
QJsonValue intField(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    return requiredInt(body, key);
}

// Nothing is converted: the text "true" and the number 1 are refused. A given false stays false
// and so differs from null, which stands for "not given".
QJsonValue boolField(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    if (!value.isBool())
        throw DemoError::invalidField(key, QStringLiteral("A boolean is required."));
    return value;
}

} // namespace

// Plain concatenation, so the path has to bring its own leading slash, and its {} placeholders
// reach the router unchanged: "/sections/{}" becomes "/farm/api/v1/sections/{}".
QString farm(const QString &path)
{
    return QStringLiteral("/farm/api/v1") + path;
}

// The match is exact and case-sensitive, so "Greenhouse" is refused where the list holds
// "greenhouse". The error text names the accepted values in list order.
QJsonValue choiceField(const QJsonObject &body, const QString &key, const QStringList &choices)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    if (!value.isString() || !choices.contains(value.toString()))
        throw DemoError::invalidField(key, QStringLiteral("Choose one of: ") + choices.join(QStringLiteral(", ")));
    return value;
}

// The result is either null or an object, so callers test isObject() before they look inside.
QJsonValue objectField(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    return requiredObject(body, key);
}

// The key is fixed because areas and sections keep the interval under the same name. Only "type"
// is checked; the other keys of the object are passed on and stored as they came.
QJsonValue daytimeField(const QJsonObject &body)
{
    const QJsonValue value = objectField(body, QStringLiteral("daytime_interval"));
    // The text itself is not used; requiredText is called for its check alone. A null interval has
    // no type to check and is returned as it is.
    if (value.isObject())
        requiredText(value.toObject(), QStringLiteral("type"));
    return value;
}

namespace {

// The growing area's offset from UTC, as the backend derives it: from the longitude.
QString offsetForLongitude(double longitude)
{
    // Fifteen degrees make one hour, rounded to the nearest whole hour: 37.6 / 15 is about 2.51
    // and gives 3, -70 / 15 is about -4.67 and gives -5. The clamp holds the result within -12 to
    // 14, so a longitude of 300 gives 20 and ends as 14.
    const int hours = std::clamp(int(std::lround(longitude / 15.0)), -12, 14);
    // The sign is written apart from the digits so that the zero fill to two places applies to the
    // digits alone: -5 becomes "-05:00", where formatting the signed number to width 2 would give
    // "-5".
    return QStringLiteral("%1%2:00").arg(hours < 0 ? QStringLiteral("-") : QStringLiteral("+")).arg(std::abs(hours), 2, 10, QLatin1Char('0'));
}

// Builds the complete set of fields a client may set. Optional fields the body leaves out come
// back as null, not as absent keys, so a PUT clears them instead of keeping the old values. The id
// and company_id are left out on purpose of the result: the handlers supply or preserve them. A
// bad field throws before a caller has stored anything.
QJsonObject areaFields(const QJsonObject &body)
{
    // Trimming comes before the blank test, so a name of spaces alone is refused and a stored name
    // has no outer spaces.
    const QString name = requiredText(body, QStringLiteral("name")).trimmed();
    if (name.isEmpty())
        throw DemoError::invalidField(QStringLiteral("name"), QStringLiteral("This field may not be blank."));
    // An area without a location is placed at 0, 0, which also gives it the offset "+00:00"
    // further down.
    QJsonObject location{{QStringLiteral("lat"), 0.0}, {QStringLiteral("lon"), 0.0}};
    // A location that is given must have both numbers; one without the other does not fall back to
    // 0.
    if (const QJsonValue given = objectField(body, QStringLiteral("location")); given.isObject()) {
        location = {{QStringLiteral("lat"), requiredNumber(given.toObject(), QStringLiteral("lat"))},
                    {QStringLiteral("lon"), requiredNumber(given.toObject(), QStringLiteral("lon"))}};
    }
    // tz_offset is computed from the location chosen above, so a tz_offset sent in the body has no
    // effect, and moving the area updates it.
    return {{QStringLiteral("name"), name},
            {QStringLiteral("type"), choiceField(body, QStringLiteral("type"), areaTypes)},
            {QStringLiteral("subtype"), choiceField(body, QStringLiteral("subtype"), areaSubtypes)},
            {QStringLiteral("length"), sizeField(body, QStringLiteral("length"))},
            {QStringLiteral("width"), sizeField(body, QStringLiteral("width"))},
            {QStringLiteral("height"), sizeField(body, QStringLiteral("height"))},
            {QStringLiteral("area"), sizeField(body, QStringLiteral("area"))},
            {QStringLiteral("tiers_count"), intField(body, QStringLiteral("tiers_count"))},
            {QStringLiteral("tanks_count"), intField(body, QStringLiteral("tanks_count"))},
            {QStringLiteral("has_co2_generator"), boolField(body, QStringLiteral("has_co2_generator"))},
            {QStringLiteral("location"), location},
            {QStringLiteral("tz_offset"), offsetForLongitude(location.value(QStringLiteral("lon")).toDouble())},
            {QStringLiteral("daytime_interval"), daytimeField(body)}};
}

// Deletes the area's dependants before the area record itself. It checks no rights, so the caller
// must have done that.
void removeArea(DemoStore &store, const QString &areaId)
{
    // These are the kinds removed by looking up the area id as parent. A new kind filed under an
    // area has to be added here, or its records stay behind when the area goes.
    for (const QString &childKind : {kind::section, kind::task, kind::registry, kind::sensor, kind::automationZone}) {
        for (const QJsonObject &child : store.children(childKind, areaId))
            store.remove(childKind, child.value(QStringLiteral("id")).toString());
    }
    // This record is stored under the area's own id, so it is removed directly, without a search
    // for children.
    store.remove(kind::meteoIndicators, areaId);
    store.remove(kind::growingArea, areaId);
}

// A growing area, and what hangs under its path: its sections, its tasks (and the tasks made
// from the templates of its sections' stages) and its registry.
void addAreaRoutes(DemoRouter &router)
{
    // The path argument is a company id here, not an area id, so membership of that company is
    // what gets checked.
    router.add("GET", farm(QStringLiteral("/companies/{}/growing-areas")), Access::signedIn, [](DemoCall &call) {
        requireMember(call.context.store, call.arg(0), call.userId);
        QJsonArray areas;
        for (const QJsonObject &area : call.context.store.children(kind::growingArea, call.arg(0)))
            areas.append(growingAreaListItem(area));
        return DemoReply::json(200, QJsonObject{{QStringLiteral("growing_areas"), areas}});
    });

    // The path names no company, so it comes from the body, and the right to manage it is checked
    // before the other fields are read.
    router.add("POST", farm(QStringLiteral("/growing-areas")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject body = call.request.jsonObject();
        const QString companyId = requiredText(body, QStringLiteral("company_id"));
        requireManager(call.context.store, companyId, call.userId);
        QJsonObject area = areaFields(body);
        const QString id = newId();
        // The two ids are added after areaFields has run, so an "id" in the body cannot choose the
        // key of the new record.
        area.insert(QStringLiteral("id"), id);
        area.insert(QStringLiteral("company_id"), companyId);
        // The company is passed as the parent id; the list route above finds the area through it.
        call.context.store.put(kind::growingArea, id, companyId, area);
        return DemoReply::json(201, growingAreaJson(area));
    });

    router.add("GET", farm(QStringLiteral("/growing-areas/{}")), Access::signedIn, [](DemoCall &call) {
        return DemoReply::json(200, growingAreaJson(requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId)));
    });

    // Reading an area needs access only; replacing or deleting it also needs manager rights in the
    // company that owns it. That company is taken from the stored record, not from the body.
    router.add("PUT", farm(QStringLiteral("/growing-areas/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject area = requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        const QString companyId = area.value(QStringLiteral("company_id")).toString();
        requireManager(call.context.store, companyId, call.userId);
        const QJsonObject fields = areaFields(call.request.jsonObject());
        // The new fields are laid over the stored record, so keys that areaFields does not
        // produce, such as id and company_id, survive the replacement.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            area.insert(it.key(), it.value());
        call.context.store.put(kind::growingArea, call.arg(0), companyId, area);
        return DemoReply::json(200, growingAreaJson(area));
    });

    router.add("DELETE", farm(QStringLiteral("/growing-areas/{}")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject area = requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        requireManager(call.context.store, area.value(QStringLiteral("company_id")).toString(), call.userId);
        // The rights are settled above because removeArea deletes without asking.
        removeArea(call.context.store, call.arg(0));
        return DemoReply::empty(204);
    });

    router.add("GET", farm(QStringLiteral("/growing-areas/{}/sections")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        QJsonArray sections;
        for (const QJsonObject &section : call.context.store.children(kind::section, call.arg(0)))
            sections.append(sectionJson(call.context.store, section));
        return DemoReply::json(200, QJsonObject{{QStringLiteral("sections"), sections}});
    });

    router.add("POST", farm(QStringLiteral("/growing-areas/{}/consultation-request")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        return DemoReply::empty(204);
    });

    router.add("GET", farm(QStringLiteral("/growing-areas/{}/tasks")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        // An empty assignee_id turns the filter off and lists the tasks of the whole area.
        const QString assignee = call.request.queryValue(QStringLiteral("assignee_id"));
        QJsonArray tasks;
        for (const QJsonObject &task : call.context.store.children(kind::task, call.arg(0))) {
            const QJsonArray schedule = task.value(QStringLiteral("schedule")).toArray();
            // One matching schedule entry is enough. A task with an empty schedule has no match,
            // so it appears only when there is no filter.
            const bool assigned = assignee.isEmpty() || std::any_of(schedule.begin(), schedule.end(), [&](const QJsonValue &entry) {
                return entry.toObject().value(QStringLiteral("assignee_id")).toString() == assignee;
            });
            if (assigned)
                tasks.append(task);
        }
        return DemoReply::json(200, QJsonObject{{QStringLiteral("tasks"), tasks}});
    });

    // Tasks from the task templates of the current stage of every section that has none yet.
    router.add("POST", farm(QStringLiteral("/growing-areas/{}/tasks")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        requireAccess(store, kind::growingArea, call.arg(0), call.userId);
        const QDateTime now = call.context.now();
        QJsonArray created;
        // The section is taken by value because its flag is changed below and the changed copy is
        // written back.
        for (QJsonObject section : store.children(kind::section, call.arg(0))) {
            // This flag makes the request repeatable: a second call skips the sections already
            // handled, and if none is left it answers 201 with an empty list.
            if (section.value(QStringLiteral("has_generated_tasks")).toBool())
                continue;
            const QString stageId = section.value(QStringLiteral("stage_id")).toString();
            // The count restarts for each section and is raised after use, so three templates of
            // one stage give deadlines one, two and three days from now.
            int day = 1;
            for (const QJsonObject &taskTemplate : store.children(kind::taskTemplate, stageId)) {
                const QString id = newId();
                const QJsonObject task{
                    {QStringLiteral("id"), id},
                    {QStringLiteral("author_id"), call.userId},
                    {QStringLiteral("description"), taskTemplate.value(QStringLiteral("description"))},
                    {QStringLiteral("instruction"), taskTemplate.value(QStringLiteral("instruction"))},
                    {QStringLiteral("target"), QJsonObject{{QStringLiteral("section_id"), section.value(QStringLiteral("id"))},
                                                           {QStringLiteral("growing_area_id"), call.arg(0)},
                                                           {QStringLiteral("stage_id"), stageId}}},
                    {QStringLiteral("closed_at"), QJsonValue::Null},
                    {QStringLiteral("schedule"), QJsonArray{QJsonObject{{QStringLiteral("deadline"), isoUtc(now.addDays(day++))},
                                                                        {QStringLiteral("assignee_id"), call.userId},
                                                                        {QStringLiteral("closed_at"), QJsonValue::Null}}}},
                    {QStringLiteral("priority"), QStringLiteral("medium")},
                    {QStringLiteral("images"), QJsonArray()}};
                // The area is the parent, not the section, so that the task list above and
                // removeArea both find the task.
                store.put(kind::task, id, call.arg(0), task);
                created.append(task);
            }
            // The flag is set after the section's tasks are stored, and also when its stage had no
            // templates.
            section.insert(QStringLiteral("has_generated_tasks"), true);
            store.put(kind::section, section.value(QStringLiteral("id")).toString(), call.arg(0), section);
        }
        return DemoReply::json(201, QJsonObject{{QStringLiteral("tasks"), created}});
    });

    router.add("GET", farm(QStringLiteral("/growing-areas/{}/registry")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        const QList<QJsonObject> registries = call.context.store.children(kind::registry, call.arg(0));
        // POST /registries refuses a second registry for an area, so the first child is the one to
        // show. An area without a registry gets an explicit null, not a 404.
        return DemoReply::json(200, QJsonObject{{QStringLiteral("registry"), registries.isEmpty()
                                                                                  ? QJsonValue(QJsonValue::Null)
                                                                                  : QJsonValue(registries.first())}});
    });
}

} // namespace

} // namespace farm_api

// The router tries routes in the order they were added; this order is the one they always had.
void addFarmRoutes(DemoRouter &router)
{
    farm_api::addAreaRoutes(router);
    farm_api::addSectionRoutes(router);
    farm_api::addTechmapRoutes(router);
    farm_api::addTaskRoutes(router);
    farm_api::addRegistryRoutes(router);
}

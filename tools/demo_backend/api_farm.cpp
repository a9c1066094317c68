// The farm service: growing areas, sections, technological maps with their stages, recipes
// and task templates, varieties, tasks and household registries.

#include "demo_resources.h"
#include "demo_router.h"
#include "demo_store.h"


#include <algorithm>
#include <cmath>

using namespace demo_resources;
using namespace body_fields;
using Access = DemoRouter::Access;

namespace {

QString farm(const QString &path)
{
    return QStringLiteral("/farm/api/v1") + path;
}

const QStringList areaTypes{QStringLiteral("city_farm"), QStringLiteral("greenhouse"), QStringLiteral("growbox")};
const QStringList areaSubtypes{QStringLiteral("hotbed"), QStringLiteral("standard_warmhouse"),
                               QStringLiteral("industrial_warmhouse"), QStringLiteral("solar_lighting_room")};
const QStringList priorities{QStringLiteral("high"), QStringLiteral("medium"), QStringLiteral("low")};

// A size as the backend keeps it (a decimal text), from a number or a numeric text; null for
// null or a missing key.
QJsonValue sizeField(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    return decimalText(requiredNumber(body, key));
}

QJsonValue intField(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    return requiredInt(body, key);
}

QJsonValue boolField(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    if (!value.isBool())
        throw DemoError::invalidField(key, QStringLiteral("A boolean is required."));
    return value;
}

QJsonValue choiceField(const QJsonObject &body, const QString &key, const QStringList &choices)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    if (!value.isString() || !choices.contains(value.toString()))
        throw DemoError::invalidField(key, QStringLiteral("Choose one of: ") + choices.join(QStringLiteral(", ")));
    return value;
}

QJsonValue objectField(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue::Null;
    return requiredObject(body, key);
}

QJsonValue daytimeField(const QJsonObject &body)
{
    const QJsonValue value = objectField(body, QStringLiteral("daytime_interval"));
    if (value.isObject())
        requiredText(value.toObject(), QStringLiteral("type"));
    return value;
}

// The growing area's offset from UTC, as the backend derives it: from the longitude.
QString offsetForLongitude(double longitude)
{
    const int hours = std::clamp(int(std::lround(longitude / 15.0)), -12, 14);
    return QStringLiteral("%1%2:00").arg(hours < 0 ? QStringLiteral("-") : QStringLiteral("+")).arg(std::abs(hours), 2, 10, QLatin1Char('0'));
}

QJsonObject areaFields(const QJsonObject &body)
{
    const QString name = requiredText(body, QStringLiteral("name")).trimmed();
    if (name.isEmpty())
        throw DemoError::invalidField(QStringLiteral("name"), QStringLiteral("This field may not be blank."));
    QJsonObject location{{QStringLiteral("lat"), 0.0}, {QStringLiteral("lon"), 0.0}};
    if (const QJsonValue given = objectField(body, QStringLiteral("location")); given.isObject()) {
        location = {{QStringLiteral("lat"), requiredNumber(given.toObject(), QStringLiteral("lat"))},
                    {QStringLiteral("lon"), requiredNumber(given.toObject(), QStringLiteral("lon"))}};
    }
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

void removeArea(DemoStore &store, const QString &areaId)
{
    for (const QString &childKind : {kind::section, kind::task, kind::registry, kind::sensor, kind::automationZone}) {
        for (const QJsonObject &child : store.children(childKind, areaId))
            store.remove(childKind, child.value(QStringLiteral("id")).toString());
    }
    store.remove(kind::meteoIndicators, areaId);
    store.remove(kind::growingArea, areaId);
}

// A map the company may change: its own and not published (a published map is copied first).
QJsonObject requireEditableMap(const DemoStore &store, const QString &techmapId, const QString &userId)
{
    const QJsonObject map = requireAccess(store, kind::techmap, techmapId, userId);
    if (map.value(QStringLiteral("is_published")).toBool() || !map.value(QStringLiteral("company_id")).isString())
        throw DemoError(400, QStringLiteral("A published map does not change; copy it first."));
    return map;
}

QString techmapOfStage(const DemoStore &store, const QString &stageId)
{
    const auto parent = store.parentOf(kind::stage, stageId);
    if (!parent)
        throw DemoError::notFound();
    return *parent;
}

// --- sections -------------------------------------------------------------------------

// A stage and its map as a section of `companyId` works on them: a section works on a map of
// its own company; a published map or one of another company is copied for it first.
struct StageOnOwnMap {
    QString techmapId;
    QString stageId;
};

StageOnOwnMap stageOnOwnMap(DemoCall &call, const QString &stageId, const QString &companyId)
{
    DemoStore &store = call.context.store;
    const QString techmapId = techmapOfStage(store, stageId);
    const QJsonObject map = requireAccess(store, kind::techmap, techmapId, call.userId);
    if (map.value(QStringLiteral("company_id")).toString() == companyId && !map.value(QStringLiteral("is_published")).toBool())
        return {techmapId, stageId};
    const TechmapCopy copy = copyTechmap(store, techmapId, companyId, [](const QString &) { return newId(); });
    return {copy.techmapId, copy.stageIds.value(stageId)};
}

QJsonObject newSection(DemoCall &call, const QJsonObject &body)
{
    DemoStore &store = call.context.store;
    const QString areaId = requiredText(body, QStringLiteral("growing_area_id"));
    const QJsonObject area = requireAccess(store, kind::growingArea, areaId, call.userId);
    const QString companyId = area.value(QStringLiteral("company_id")).toString();
    const QString varietyId = requiredText(body, QStringLiteral("variety_id"));
    existing(store, kind::variety, varietyId);
    const StageOnOwnMap chosen = stageOnOwnMap(call, requiredText(body, QStringLiteral("stage_id")), companyId);
    const QString techmapId = chosen.techmapId;
    const QString stageId = chosen.stageId;
    const QJsonObject map = existing(store, kind::techmap, techmapId);
    const QDateTime now = call.context.now();
    const StageTimeline timeline = stageTimeline(store, techmapId, stageId, now, now);
    const QString id = newId();
    const QString name = optionalText(body, QStringLiteral("name")).trimmed();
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

void updateSection(DemoCall &call, QJsonObject &section, const QJsonObject &body)
{
    DemoStore &store = call.context.store;
    if (body.contains(QStringLiteral("name"))) {
        const QString name = optionalText(body, QStringLiteral("name")).trimmed();
        section.insert(QStringLiteral("name"), name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name));
    }
    if (body.contains(QStringLiteral("daytime_interval")))
        section.insert(QStringLiteral("daytime_interval"), daytimeField(body));
    if (const QString varietyId = optionalText(body, QStringLiteral("variety_id")); !varietyId.isEmpty()) {
        existing(store, kind::variety, varietyId);
        section.insert(QStringLiteral("variety_id"), varietyId);
    }
    QString stageId = optionalText(body, QStringLiteral("stage_id"));
    if (stageId.isEmpty() || stageId == section.value(QStringLiteral("stage_id")).toString())
        return;
    QString techmapId = section.value(QStringLiteral("techmap_id")).toString();
    // A stage of another map moves the section onto that map (a new crop, or a new map for
    // the same crop); its plan starts over there.
    const bool otherMap = techmapOfStage(store, stageId) != techmapId;
    if (otherMap) {
        const QString companyId = companyOf(store, kind::growingArea, section.value(QStringLiteral("growing_area_id")).toString());
        const StageOnOwnMap chosen = stageOnOwnMap(call, stageId, companyId);
        techmapId = chosen.techmapId;
        stageId = chosen.stageId;
        section.insert(QStringLiteral("techmap_id"), techmapId);
        section.insert(QStringLiteral("substrate"), existing(store, kind::techmap, techmapId).value(QStringLiteral("substrate")));
    }
    // Moving to another stage starts it today.
    const QDateTime now = call.context.now();
    const StageTimeline timeline = stageTimeline(store, techmapId, stageId, now, now);
    QJsonObject intervals = otherMap ? QJsonObject() : section.value(QStringLiteral("stage_intervals")).toObject();
    for (auto it = timeline.intervals.begin(); it != timeline.intervals.end(); ++it)
        intervals.insert(it.key(), it.value());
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

// --- tasks ----------------------------------------------------------------------------

std::optional<QDateTime> parsedTime(const QString &text)
{
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

QJsonArray scheduleField(const QJsonObject &body, bool keepClosing)
{
    QJsonArray schedule;
    for (const QJsonValue &element : requiredArray(body, QStringLiteral("schedule"))) {
        if (!element.isObject())
            throw DemoError::invalidField(QStringLiteral("schedule"), QStringLiteral("A list of deadlines is required."));
        const QJsonObject entry = element.toObject();
        const auto deadline = parsedTime(requiredText(entry, QStringLiteral("deadline")));
        if (!deadline)
            throw DemoError::invalidField(QStringLiteral("schedule"), QStringLiteral("A deadline is not a time."));
        QJsonObject kept{{QStringLiteral("deadline"), isoUtc(*deadline)},
                         {QStringLiteral("assignee_id"), entry.value(QStringLiteral("assignee_id")).isString()
                                                             ? entry.value(QStringLiteral("assignee_id"))
                                                             : QJsonValue(QJsonValue::Null)},
                         {QStringLiteral("closed_at"), QJsonValue::Null}};
        if (keepClosing) {
            if (const auto closed = parsedTime(entry.value(QStringLiteral("closed_at")).toString()))
                kept.insert(QStringLiteral("closed_at"), isoUtc(*closed));
        }
        schedule.append(kept);
    }
    return schedule;
}

// The target of a task body: a section (with its stage) or the growing area.
std::pair<QJsonObject, QString> targetField(DemoCall &call, const QJsonObject &body)
{
    DemoStore &store = call.context.store;
    const QString sectionId = optionalText(body, QStringLiteral("section_id"));
    if (!sectionId.isEmpty()) {
        const QJsonObject section = requireAccess(store, kind::section, sectionId, call.userId);
        const QString areaId = section.value(QStringLiteral("growing_area_id")).toString();
        const QString stageId = optionalText(body, QStringLiteral("stage_id"));
        return {QJsonObject{{QStringLiteral("section_id"), sectionId},
                            {QStringLiteral("growing_area_id"), areaId},
                            {QStringLiteral("stage_id"), stageId.isEmpty() ? section.value(QStringLiteral("stage_id")) : QJsonValue(stageId)}},
                areaId};
    }
    const QString areaId = requiredText(body, QStringLiteral("growing_area_id"));
    requireAccess(store, kind::growingArea, areaId, call.userId);
    return {QJsonObject{{QStringLiteral("growing_area_id"), areaId}}, areaId};
}

QJsonObject taskFields(DemoCall &call, const QJsonObject &body, bool keepClosing, QString *areaId)
{
    const QString description = requiredText(body, QStringLiteral("description")).trimmed();
    if (description.isEmpty())
        throw DemoError::invalidField(QStringLiteral("description"), QStringLiteral("This field may not be blank."));
    auto [target, area] = targetField(call, body);
    *areaId = area;
    return {{QStringLiteral("description"), description},
            {QStringLiteral("instruction"), optionalText(body, QStringLiteral("instruction"))},
            {QStringLiteral("priority"), choiceField(body, QStringLiteral("priority"), priorities).isNull()
                                             ? QStringLiteral("medium")
                                             : body.value(QStringLiteral("priority")).toString()},
            {QStringLiteral("target"), target},
            {QStringLiteral("schedule"), scheduleField(body, keepClosing)}};
}

// A task with a schedule is closed when every deadline is: its own closing time is then the
// latest of theirs, and it is open again as soon as one deadline is. A task without a
// schedule keeps its own closing time.
QJsonObject withOwnClosingTime(QJsonObject task)
{
    const QJsonArray schedule = task.value(QStringLiteral("schedule")).toArray();
    if (schedule.isEmpty())
        return task;
    std::optional<QDateTime> latest;
    for (const QJsonValue &entry : schedule) {
        const auto closed = parsedTime(entry.toObject().value(QStringLiteral("closed_at")).toString());
        if (!closed) {
            task.insert(QStringLiteral("closed_at"), QJsonValue::Null);
            return task;
        }
        latest = latest ? std::max(*latest, *closed) : *closed;
    }
    task.insert(QStringLiteral("closed_at"), isoUtc(*latest));
    return task;
}

// The index of the deadline the path names, compared as moments; 404 when none has it.
qsizetype deadlineIndex(const QJsonArray &schedule, const QString &deadline)
{
    const auto wanted = parsedTime(deadline);
    for (qsizetype i = 0; wanted && i < schedule.size(); ++i) {
        if (parsedTime(schedule.at(i).toObject().value(QStringLiteral("deadline")).toString()) == wanted)
            return i;
    }
    throw DemoError::notFound();
}

// --- registries -----------------------------------------------------------------------

QJsonObject registryColumnsSchema(const QStringList &registryColumns, const QStringList &userColumns)
{
    QJsonArray fields;
    const auto field = [](const QString &name, const char *type) {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("type"), QLatin1String(type)}};
    };
    fields.append(field(QStringLiteral("index"), "integer"));
    fields.append(field(QStringLiteral("sector_id"), "string"));
    fields.append(field(QStringLiteral("sector_name"), "string"));
    fields.append(field(QStringLiteral("section_ids"), "array"));
    for (const QString &column : registryColumns)
        fields.append(field(column, column == u"staff" || column == u"sensor" || column == u"tasks" ? "array" : "string"));
    for (const QString &column : userColumns)
        fields.append(field(column, "string"));
    return {{QStringLiteral("fields"), fields}, {QStringLiteral("primaryKey"), QJsonArray{QStringLiteral("index")}}};
}

QJsonObject emptyRow(int index, const QString &sectorType)
{
    return {{QStringLiteral("index"), index},
            {QStringLiteral("sector_id"), newId()},
            {QStringLiteral("sector_name"), sectorType + u' ' + QString::number(index)},
            {QStringLiteral("section_ids"), QJsonArray()}};
}

void appendRows(QJsonObject &registry, int count)
{
    QJsonObject table = registry.value(QStringLiteral("table")).toObject();
    QJsonArray rows = table.value(QStringLiteral("data")).toArray();
    int next = 1;
    for (const QJsonValue &row : rows)
        next = std::max(next, row.toObject().value(QStringLiteral("index")).toInt() + 1);
    for (int i = 0; i < count; ++i)
        rows.append(emptyRow(next + i, registry.value(QStringLiteral("sector_type")).toString()));
    table.insert(QStringLiteral("data"), rows);
    registry.insert(QStringLiteral("table"), table);
}

QJsonObject requireRegistry(DemoCall &call)
{
    return requireAccess(call.context.store, kind::registry, call.arg(0), call.userId);
}

void saveRegistry(DemoCall &call, const QJsonObject &registry)
{
    call.context.store.put(kind::registry, registry.value(QStringLiteral("id")).toString(),
                           registry.value(QStringLiteral("growing_area_id")).toString(), registry);
}

int countField(const QJsonObject &body, const QString &key)
{
    const int count = requiredInt(body, key);
    if (count < 0 || count > 1000)
        throw DemoError::invalidField(key, QStringLiteral("Give a number from 0 to 1000."));
    return count;
}

} // namespace

void addFarmRoutes(DemoRouter &router)
{
    // --- growing areas ---
    router.add("GET", farm(QStringLiteral("/companies/{}/growing-areas")), Access::signedIn, [](DemoCall &call) {
        requireMember(call.context.store, call.arg(0), call.userId);
        QJsonArray areas;
        for (const QJsonObject &area : call.context.store.children(kind::growingArea, call.arg(0)))
            areas.append(growingAreaListItem(area));
        return DemoReply::json(200, QJsonObject{{QStringLiteral("growing_areas"), areas}});
    });

    router.add("POST", farm(QStringLiteral("/growing-areas")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject body = call.request.jsonObject();
        const QString companyId = requiredText(body, QStringLiteral("company_id"));
        requireManager(call.context.store, companyId, call.userId);
        QJsonObject area = areaFields(body);
        const QString id = newId();
        area.insert(QStringLiteral("id"), id);
        area.insert(QStringLiteral("company_id"), companyId);
        call.context.store.put(kind::growingArea, id, companyId, area);
        return DemoReply::json(201, growingAreaJson(area));
    });

    router.add("GET", farm(QStringLiteral("/growing-areas/{}")), Access::signedIn, [](DemoCall &call) {
        return DemoReply::json(200, growingAreaJson(requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId)));
    });

    router.add("PUT", farm(QStringLiteral("/growing-areas/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject area = requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        const QString companyId = area.value(QStringLiteral("company_id")).toString();
        requireManager(call.context.store, companyId, call.userId);
        const QJsonObject fields = areaFields(call.request.jsonObject());
        for (auto it = fields.begin(); it != fields.end(); ++it)
            area.insert(it.key(), it.value());
        call.context.store.put(kind::growingArea, call.arg(0), companyId, area);
        return DemoReply::json(200, growingAreaJson(area));
    });

    router.add("DELETE", farm(QStringLiteral("/growing-areas/{}")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject area = requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        requireManager(call.context.store, area.value(QStringLiteral("company_id")).toString(), call.userId);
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
        const QString assignee = call.request.queryValue(QStringLiteral("assignee_id"));
        QJsonArray tasks;
        for (const QJsonObject &task : call.context.store.children(kind::task, call.arg(0))) {
            const QJsonArray schedule = task.value(QStringLiteral("schedule")).toArray();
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
        for (QJsonObject section : store.children(kind::section, call.arg(0))) {
            if (section.value(QStringLiteral("has_generated_tasks")).toBool())
                continue;
            const QString stageId = section.value(QStringLiteral("stage_id")).toString();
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
                store.put(kind::task, id, call.arg(0), task);
                created.append(task);
            }
            section.insert(QStringLiteral("has_generated_tasks"), true);
            store.put(kind::section, section.value(QStringLiteral("id")).toString(), call.arg(0), section);
        }
        return DemoReply::json(201, QJsonObject{{QStringLiteral("tasks"), created}});
    });

    router.add("GET", farm(QStringLiteral("/growing-areas/{}/registry")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        const QList<QJsonObject> registries = call.context.store.children(kind::registry, call.arg(0));
        return DemoReply::json(200, QJsonObject{{QStringLiteral("registry"), registries.isEmpty()
                                                                                  ? QJsonValue(QJsonValue::Null)
                                                                                  : QJsonValue(registries.first())}});
    });

    // --- sections ---
    router.add("POST", farm(QStringLiteral("/sections")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject section = newSection(call, call.request.jsonObject());
        return DemoReply::json(201, sectionJson(call.context.store, section));
    });

    router.add("PUT", farm(QStringLiteral("/sections/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject section = requireAccess(call.context.store, kind::section, call.arg(0), call.userId);
        updateSection(call, section, call.request.jsonObject());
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
        const TechmapCopy copy = copyTechmap(store, section.value(QStringLiteral("techmap_id")).toString(), companyId,
                                             [](const QString &) { return newId(); });
        QJsonObject intervals;
        const QJsonObject oldIntervals = section.value(QStringLiteral("stage_intervals")).toObject();
        for (auto it = oldIntervals.begin(); it != oldIntervals.end(); ++it)
            intervals.insert(copy.stageIds.value(it.key(), it.key()), it.value());
        QJsonArray transitions;
        for (const QJsonValue &value : section.value(QStringLiteral("stage_transitions")).toArray()) {
            QJsonObject transition = value.toObject();
            transition.insert(QStringLiteral("id"), copy.stageIds.value(transition.value(QStringLiteral("id")).toString()));
            transitions.append(transition);
        }
        section.insert(QStringLiteral("techmap_id"), copy.techmapId);
        section.insert(QStringLiteral("stage_id"), copy.stageIds.value(section.value(QStringLiteral("stage_id")).toString()));
        section.insert(QStringLiteral("stage_intervals"), intervals);
        section.insert(QStringLiteral("stage_transitions"), transitions);
        store.put(kind::section, call.arg(0), areaId, section);
        return DemoReply::json(201, QJsonObject{{QStringLiteral("section"), sectionJson(store, section)},
                                                {QStringLiteral("techmap"), techmapJson(store, existing(store, kind::techmap, copy.techmapId))}});
    });

    // --- stages and maps ---
    router.add("PUT", farm(QStringLiteral("/stages/{}")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        QJsonObject stage = requireAccess(store, kind::stage, call.arg(0), call.userId);
        requireEditableMap(store, techmapOfStage(store, call.arg(0)), call.userId);
        const QJsonObject body = call.request.jsonObject();
        for (const QString &key : {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("watering_description"),
                                  QStringLiteral("ppps")}) {
            if (body.contains(key))
                stage.insert(key, optionalText(body, key));
        }
        if (body.contains(QStringLiteral("duration_days")))
            stage.insert(QStringLiteral("duration_days"), std::max(0, requiredInt(body, QStringLiteral("duration_days"))));
        if (body.contains(QStringLiteral("limits"))) {
            QJsonObject limits;
            const QJsonObject given = requiredObject(body, QStringLiteral("limits"));
            for (auto it = given.begin(); it != given.end(); ++it) {
                if (!it.value().isObject())
                    throw DemoError::invalidField(QStringLiteral("limits"), QStringLiteral("Each limit is an object."));
                const QJsonObject limit = it.value().toObject();
                const auto text = [&](const QString &key) {
                    return limit.value(key).isNull() || limit.value(key).isUndefined() ? QString()
                                                                                        : decimalText(requiredNumber(limit, key));
                };
                limits.insert(it.key(), QJsonObject{{QStringLiteral("min"), text(QStringLiteral("min"))},
                                                    {QStringLiteral("max"), text(QStringLiteral("max"))}});
            }
            stage.insert(QStringLiteral("limits"), limits);
        }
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
        const bool ownMaps = !companyId.isEmpty() && !roleOf(store, companyId, call.userId).isEmpty();
        QJsonArray maps;
        for (const QJsonObject &map : store.records(kind::techmap)) {
            const bool published = map.value(QStringLiteral("is_published")).toBool();
            if (!published && !(ownMaps && map.value(QStringLiteral("company_id")).toString() == companyId))
                continue;
            const QString mapVariety = map.value(QStringLiteral("variety_id")).toString();
            if (!varietyId.isEmpty() && mapVariety != varietyId)
                continue;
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
        if (forecast.isObject()) {
            const QJsonObject range = forecast.toObject();
            const auto bound = [&](const QString &key) {
                return range.value(key).isDouble() ? range.value(key) : QJsonValue(QJsonValue::Null);
            };
            map.insert(QStringLiteral("yield_forecast"), QJsonObject{{QStringLiteral("min"), bound(QStringLiteral("min"))},
                                                                     {QStringLiteral("max"), bound(QStringLiteral("max"))}});
        } else {
            map.insert(QStringLiteral("yield_forecast"), QJsonValue::Null);
        }
        call.context.store.put(kind::techmap, call.arg(0), map.value(QStringLiteral("company_id")).toString(), map);
        return DemoReply::json(200, techmapJson(call.context.store, map));
    });

    router.add("POST", farm(QStringLiteral("/techmaps/{}/copy")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        requireAccess(store, kind::techmap, call.arg(0), call.userId);
        const QString companyId = requiredText(call.request.jsonObject(), QStringLiteral("company_id"));
        requireMember(store, companyId, call.userId);
        const TechmapCopy copy = copyTechmap(store, call.arg(0), companyId, [](const QString &) { return newId(); });
        return DemoReply::json(201, techmapJson(store, existing(store, kind::techmap, copy.techmapId)));
    });

    router.add("GET", farm(QStringLiteral("/varieties")), Access::signedIn, [](DemoCall &call) {
        const QString search = call.request.queryValue(QStringLiteral("search_query")).trimmed();
        bool limitOk = false;
        bool offsetOk = false;
        const int limit = call.request.queryValue(QStringLiteral("limit")).toInt(&limitOk);
        const int offset = call.request.queryValue(QStringLiteral("offset")).toInt(&offsetOk);
        if ((call.request.hasQuery(QStringLiteral("limit")) && (!limitOk || limit < 0))
            || (call.request.hasQuery(QStringLiteral("offset")) && (!offsetOk || offset < 0)))
            throw DemoError::badRequest(QStringLiteral("limit and offset are numbers from 0 up."));
        QJsonArray page;
        int skipped = 0;
        for (const QJsonObject &variety : call.context.store.records(kind::variety)) {
            if (!variety.value(QStringLiteral("title")).toString().contains(search, Qt::CaseInsensitive))
                continue;
            if (skipped++ < offset)
                continue;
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
        return [childKind, required](DemoCall &call) {
            DemoStore &store = call.context.store;
            QJsonObject body = call.request.jsonObject();
            const QString stageId = requiredText(body, QStringLiteral("stage_id"));
            requireAccess(store, kind::stage, stageId, call.userId);
            requireEditableMap(store, techmapOfStage(store, stageId), call.userId);
            for (const QString &key : required)
                requiredText(body, key);
            const QString id = newId();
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
        taskTemplate.insert(QStringLiteral("images"), storedImages(call, QStringLiteral("new_images")));
        store.put(kind::taskTemplate, call.arg(0), stageId, taskTemplate);
        return DemoReply::json(200, taskTemplate);
    });

    // --- tasks ---
    router.add("POST", farm(QStringLiteral("/tasks")), Access::signedIn, [](DemoCall &call) {
        QString areaId;
        QJsonObject task = taskFields(call, call.request.jsonObject(), false, &areaId);
        const QString id = newId();
        task.insert(QStringLiteral("id"), id);
        task.insert(QStringLiteral("author_id"), call.userId);
        task.insert(QStringLiteral("closed_at"), QJsonValue::Null);
        task.insert(QStringLiteral("images"), QJsonArray());
        call.context.store.put(kind::task, id, areaId, task);
        return DemoReply::json(201, task);
    });

    router.add("PUT", farm(QStringLiteral("/tasks/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject task = requireAccess(call.context.store, kind::task, call.arg(0), call.userId);
        QString areaId;
        const QJsonObject fields = taskFields(call, call.request.jsonObject(), true, &areaId);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            task.insert(it.key(), it.value());
        task = withOwnClosingTime(task);
        call.context.store.put(kind::task, call.arg(0), areaId, task);
        return DemoReply::json(200, task);
    });

    router.add("DELETE", farm(QStringLiteral("/tasks/{}")), Access::signedIn, deletion(kind::task));

    router.add("POST", farm(QStringLiteral("/tasks/{}/images")), Access::signedIn, [](DemoCall &call) {
        QJsonObject task = requireAccess(call.context.store, kind::task, call.arg(0), call.userId);
        const QJsonArray images = storedImages(call, QStringLiteral("new_images"));
        task.insert(QStringLiteral("images"), images);
        call.context.store.put(kind::task, call.arg(0), *call.context.store.parentOf(kind::task, call.arg(0)), task);
        return DemoReply::json(200, QJsonObject{{QStringLiteral("images"), images}});
    });

    const auto closing = [](bool close) {
        return [close](DemoCall &call) {
            QJsonObject task = requireAccess(call.context.store, kind::task, call.arg(0), call.userId);
            QJsonArray schedule = task.value(QStringLiteral("schedule")).toArray();
            const qsizetype index = deadlineIndex(schedule, call.arg(1));
            QJsonObject entry = schedule.at(index).toObject();
            entry.insert(QStringLiteral("closed_at"), close ? QJsonValue(isoUtc(call.context.now())) : QJsonValue(QJsonValue::Null));
            schedule.replace(index, entry);
            task.insert(QStringLiteral("schedule"), schedule);
            task = withOwnClosingTime(task);
            call.context.store.put(kind::task, call.arg(0), *call.context.store.parentOf(kind::task, call.arg(0)), task);
            return DemoReply::json(200, task);
        };
    };
    router.add("PATCH", farm(QStringLiteral("/tasks/{}/schedule/{}/close")), Access::signedIn, closing(true));
    router.add("PATCH", farm(QStringLiteral("/tasks/{}/schedule/{}/open")), Access::signedIn, closing(false));

    router.add("POST", farm(QStringLiteral("/tasks/{}/schedule/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject task = requireAccess(call.context.store, kind::task, call.arg(0), call.userId);
        QJsonArray schedule = task.value(QStringLiteral("schedule")).toArray();
        const qsizetype index = deadlineIndex(schedule, call.arg(1));
        const auto moved = parsedTime(requiredText(call.request.jsonObject(), QStringLiteral("new_deadline")));
        if (!moved)
            throw DemoError::invalidField(QStringLiteral("new_deadline"), QStringLiteral("A time is required."));
        QJsonObject entry = schedule.at(index).toObject();
        entry.insert(QStringLiteral("deadline"), isoUtc(*moved));
        schedule.replace(index, entry);
        task.insert(QStringLiteral("schedule"), schedule);
        call.context.store.put(kind::task, call.arg(0), *call.context.store.parentOf(kind::task, call.arg(0)), task);
        return DemoReply::json(201, task);
    });

    // --- household registries ---
    router.add("POST", farm(QStringLiteral("/registries")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        const QJsonObject body = call.request.jsonObject();
        const QString areaId = requiredText(body, QStringLiteral("growing_area_id"));
        requireAccess(store, kind::growingArea, areaId, call.userId);
        if (!store.children(kind::registry, areaId).isEmpty())
            return DemoReply::error(400, QStringLiteral("The growing area has a registry already."));
        const QString sectorType = requiredText(body, QStringLiteral("sector_type")).trimmed();
        const QString id = newId();
        QJsonObject registry{{QStringLiteral("id"), id},
                             {QStringLiteral("growing_area_id"), areaId},
                             {QStringLiteral("sector_type"), sectorType.isEmpty() ? QStringLiteral("sector") : sectorType},
                             {QStringLiteral("table"),
                              QJsonObject{{QStringLiteral("schema"),
                                           registryColumnsSchema(requiredTextList(body, QStringLiteral("registry_columns")),
                                                                 requiredTextList(body, QStringLiteral("user_columns")))},
                                          {QStringLiteral("data"), QJsonArray()}}}};
        appendRows(registry, countField(body, QStringLiteral("sector_count")));
        saveRegistry(call, registry);
        return DemoReply::json(201, registry);
    });

    router.add("POST", farm(QStringLiteral("/registries/{}/rows")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        appendRows(registry, countField(call.request.jsonObject(), QStringLiteral("count")));
        saveRegistry(call, registry);
        return DemoReply::json(200, registry);
    });

    router.add("DELETE", farm(QStringLiteral("/registries/{}/rows/")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        QList<int> indices;
        for (const QJsonValue &value : requiredArray(call.request.jsonObject(), QStringLiteral("indices"))) {
            if (!value.isDouble())
                throw DemoError::invalidField(QStringLiteral("indices"), QStringLiteral("A list of row numbers is required."));
            indices.append(value.toInt());
        }
        QJsonObject table = registry.value(QStringLiteral("table")).toObject();
        // The rows left are numbered again from 1 in their order, as the service does; the
        // app reloads the registry after a deletion for this reason.
        QJsonArray kept;
        for (const QJsonValue &row : table.value(QStringLiteral("data")).toArray()) {
            QJsonObject cells = row.toObject();
            if (indices.contains(cells.value(QStringLiteral("index")).toInt()))
                continue;
            cells.insert(QStringLiteral("index"), int(kept.size()) + 1);
            kept.append(cells);
        }
        table.insert(QStringLiteral("data"), kept);
        registry.insert(QStringLiteral("table"), table);
        saveRegistry(call, registry);
        return DemoReply::empty(204);
    });

    router.add("PUT", farm(QStringLiteral("/registries/{}/sector-type")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        const QString sectorType = requiredText(call.request.jsonObject(), QStringLiteral("sector_type")).trimmed();
        if (sectorType.isEmpty())
            throw DemoError::invalidField(QStringLiteral("sector_type"), QStringLiteral("This field may not be blank."));
        registry.insert(QStringLiteral("sector_type"), sectorType);
        saveRegistry(call, registry);
        return DemoReply::json(200, QJsonObject{{QStringLiteral("registry"), registry}});
    });

    router.add("PUT", farm(QStringLiteral("/registries/{}/columns")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        const QJsonObject body = call.request.jsonObject();
        QJsonObject table = registry.value(QStringLiteral("table")).toObject();
        table.insert(QStringLiteral("schema"), registryColumnsSchema(requiredTextList(body, QStringLiteral("registry_columns")),
                                                                     requiredTextList(body, QStringLiteral("user_columns"))));
        registry.insert(QStringLiteral("table"), table);
        saveRegistry(call, registry);
        return DemoReply::json(200, registry);
    });

    router.add("PUT", farm(QStringLiteral("/registries/{}/rows/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        bool ok = false;
        const int index = call.arg(1).toInt(&ok);
        const QJsonObject values = requiredObject(call.request.jsonObject(), QStringLiteral("row"));
        QJsonObject table = registry.value(QStringLiteral("table")).toObject();
        QJsonArray rows = table.value(QStringLiteral("data")).toArray();
        qsizetype position = -1;
        for (qsizetype i = 0; ok && i < rows.size(); ++i) {
            if (rows.at(i).toObject().value(QStringLiteral("index")).toInt() == index)
                position = i;
        }
        if (position < 0)
            throw DemoError::notFound();
        QJsonObject row = rows.at(position).toObject();
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.key() != u"index")
                row.insert(it.key(), it.value());
        }
        rows.replace(position, row);
        table.insert(QStringLiteral("data"), rows);
        registry.insert(QStringLiteral("table"), table);
        saveRegistry(call, registry);
        return DemoReply::json(200, registry);
    });
}

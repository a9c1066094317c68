// The farm service's tasks: what to do on a section or a growing area, with a schedule of
// deadlines that close one by one.

#include "api_farm_routes.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_store.h"

#include <algorithm>
#include <optional>
#include <utility>

using namespace demo_resources;
using namespace body_fields;
using Access = DemoRouter::Access;

namespace farm_api {

namespace {

// Turns task requests into stored JSON objects: a body is checked, reduced to known fields, aimed
// at a section or a growing area, and kept under the id of that area. Deadlines live inside the
// task as a schedule array, so each change to one reads the task, edits a copy and puts the whole
// object back. Times are parsed and compared as moments in UTC, and a closing time of null means
// open. After a change that can touch closing times, the task's own closed_at must be worked out
// again before the task is stored.
const QStringList priorities{QStringLiteral("high"), QStringLiteral("medium"), QStringLiteral("low")};

// Empty text gives no value instead of an error, and the closing code relies on that: a closed_at
// of null reads as empty text, so the deadline counts as open. Text without an offset is taken by
// Qt as local time before the change to UTC.
std::optional<QDateTime> parsedTime(const QString &text)
{
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

// Each entry is rebuilt from known keys, so anything else a client sends is dropped. With
// keepClosing false every deadline starts open, whatever closed_at the body holds; with true a
// readable closed_at is kept and an unreadable one becomes null.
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
    // A section wins over a growing area: when section_id is given, growing_area_id in the body is
    // not read and the area comes from the section record.
    const QString sectionId = optionalText(body, QStringLiteral("section_id"));
    if (!sectionId.isEmpty()) {
        const QJsonObject section = requireAccess(store, kind::section, sectionId, call.userId);
        const QString areaId = section.value(QStringLiteral("growing_area_id")).toString();
        const QString stageId = optionalText(body, QStringLiteral("stage_id"));
        // Without a stage_id the task takes the stage the section has at this moment, as a copy
        // that does not follow later changes of the section.
        return {QJsonObject{{QStringLiteral("section_id"), sectionId},
                            {QStringLiteral("growing_area_id"), areaId},
                            {QStringLiteral("stage_id"), stageId.isEmpty() ? section.value(QStringLiteral("stage_id")) : QJsonValue(stageId)}},
                areaId};
    }
    const QString areaId = requiredText(body, QStringLiteral("growing_area_id"));
    requireAccess(store, kind::growingArea, areaId, call.userId);
    return {QJsonObject{{QStringLiteral("growing_area_id"), areaId}}, areaId};
}

// The area id goes out through areaId, which must not be null: callers need it as the parent of
// the task when they put it in the store.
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
        // One open deadline settles the answer, so the loop stops there. Closings at 10:00 and
        // 12:00 give the task 12:00; 10:00 and null give null.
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
    // A path text that is no time leaves wanted empty, the loop does not run and the answer is
    // 404. 10:00+02:00 finds a stored 08:00Z of the same day, and of two equal deadlines the first
    // is taken.
    const auto wanted = parsedTime(deadline);
    for (qsizetype i = 0; wanted && i < schedule.size(); ++i) {
        if (parsedTime(schedule.at(i).toObject().value(QStringLiteral("deadline")).toString()) == wanted)
            return i;
    }
    throw DemoError::notFound();
}

} // namespace

void addTaskRoutes(DemoRouter &router)
{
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
        // Access is needed both to the stored task and to the new target, which may lie in another
        // area.
        const QJsonObject fields = taskFields(call, call.request.jsonObject(), true, &areaId);
        // Only the keys of taskFields are overwritten, so id, author_id, images and closed_at
        // carry over from the stored task.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            task.insert(it.key(), it.value());
        // Must follow the merge, since the new schedule may open or close deadlines that the old
        // closed_at was based on.
        task = withOwnClosingTime(task);
        // The parent is the area of the new target, so a task aimed elsewhere moves with it.
        call.context.store.put(kind::task, call.arg(0), areaId, task);
        return DemoReply::json(200, task);
    });

    router.add("DELETE", farm(QStringLiteral("/tasks/{}")), Access::signedIn, deletion(kind::task));

    router.add("POST", farm(QStringLiteral("/tasks/{}/images")), Access::signedIn, [](DemoCall &call) {
        QJsonObject task = requireAccess(call.context.store, kind::task, call.arg(0), call.userId);
        const QJsonArray images = storedImages(call, QStringLiteral("new_images"));
        // The new list takes the place of the old one; it is not added to it.
        task.insert(QStringLiteral("images"), images);
        call.context.store.put(kind::task, call.arg(0), *call.context.store.parentOf(kind::task, call.arg(0)), task);
        return DemoReply::json(200, QJsonObject{{QStringLiteral("images"), images}});
    });

    // Builds the handler for both routes, which differ only in the value written to closed_at: the
    // present time or null. close is captured by value because the handler outlives this call.
    const auto closing = [](bool close) {
        return [close](DemoCall &call) {
            QJsonObject task = requireAccess(call.context.store, kind::task, call.arg(0), call.userId);
            QJsonArray schedule = task.value(QStringLiteral("schedule")).toArray();
            const qsizetype index = deadlineIndex(schedule, call.arg(1));
            QJsonObject entry = schedule.at(index).toObject();
            entry.insert(QStringLiteral("closed_at"), close ? QJsonValue(isoUtc(call.context.now())) : QJsonValue(QJsonValue::Null));
            // toObject and toArray hand out copies, so the entry must go back into the array and
            // the array into the task, or the change would be lost.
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
        // Only the moment changes: the entry keeps its place in the schedule, its assignee and its
        // closed_at. The task's own closing time depends on closed_at alone, so it is not worked
        // out again.
        entry.insert(QStringLiteral("deadline"), isoUtc(*moved));
        schedule.replace(index, entry);
        task.insert(QStringLiteral("schedule"), schedule);
        call.context.store.put(kind::task, call.arg(0), *call.context.store.parentOf(kind::task, call.arg(0)), task);
        return DemoReply::json(201, task);
    });
}

} // namespace farm_api

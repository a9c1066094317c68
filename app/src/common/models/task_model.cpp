/*
 * Reads tasks with their targets, deadlines and photos from JSON, writes them back, and forms the
 * bodies for sending a task. To be sent, a Task is first turned into a TaskCreate by
 * toCreateObject or toCopyObject, and its toJson or toCreateJson then builds the body. A deadline
 * holds its times twice, as a DateTime and as the backend's own UTC text; the text wins when
 * writing, so it has to be cleared whenever the DateTime changes. DayTask holds a task's data for
 * one deadline and keeps its closing time in a shared, changeable object.
 */
#include "common/models/task_model.h"

#include "common/models/json_read.h"
#include "common/models/json_time.h"
#include "common/utils/translation_lookup.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString orNullText(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}

QString orNullText(const std::optional<DateTime> &time)
{
    return time ? time->toIsoString() : QStringLiteral("null");
}

// Photo addresses: trimmed, empty as absent, "htasks/" mended to "/tasks/", and a
// relative "tasks/" address made absolute.
std::optional<QString> normalizePhotoUrl(const std::optional<QString> &url)
{
    if (!url)
        return std::nullopt;
    QString text = url->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // "htasks/7.jpg" becomes "/tasks/7.jpg"; 7 is the length of "htasks/". The result already
    // starts with a slash, so the next check does not add a second one.
    if (text.startsWith(QLatin1String("htasks/")))
        text.replace(0, 7, QStringLiteral("/tasks/"));
    if (text.startsWith(QLatin1String("tasks/")))
        text.prepend(QLatin1Char('/'));
    return text;
}

// The target keys of a body: a section task never sends its growing area.
void insertTargetKeys(QJsonObject &json, const TaskTarget &target)
{
    QJsonObject keys = target.toJson();
    // A growing area target has no "section_id", which reads here as an empty text, so its
    // "growing_area_id" stays. For a section, SectionTarget::toJson may have written both ids, and
    // the growing area is taken out again.
    if (!keys.value(QStringLiteral("section_id")).toString().isEmpty())
        keys.remove(QStringLiteral("growing_area_id"));
    for (auto it = keys.begin(); it != keys.end(); ++it)
        json.insert(it.key(), it.value());
}

// The two forms differ in "closed_at", which the creation form leaves out.
QJsonArray deadlinesJson(const QList<TaskDeadline> &schedule, bool forCreation)
{
    return jsonArrayOf(schedule, [forCreation](const TaskDeadline &deadline) {
        return forCreation ? deadline.toCreateJson() : deadline.toJson();
    });
}

QJsonArray photosJson(const QList<TaskPhoto> &photos)
{
    return jsonArrayOf(photos, [](const TaskPhoto &photo) { return photo.toJson(); });
}

} // namespace

TaskPriority TaskPriorityX::fromJson(const QString &text)
{
    // An unknown name gives medium instead of an error, so it does not stop the task from being
    // read.
    return enumFromName<TaskPriority>(text).value_or(TaskPriority::medium);
}

QString TaskPriorityX::title(TaskPriority priority)
{
    return TranslationLookup::text(enumWire(priority));
}

GrowingAreaTarget GrowingAreaTarget::fromJson(const QJsonObject &json)
{
    return {JsonRead::requiredString(json, QStringLiteral("growing_area_id"))};
}

QJsonObject GrowingAreaTarget::toJson() const
{
    return {{QStringLiteral("growing_area_id"), growingAreaId}};
}

QString GrowingAreaTarget::debugText() const
{
    return QStringLiteral("GrowingAreaTarget(") + growingAreaId + QLatin1Char(')');
}

SectionTarget SectionTarget::fromJson(const QJsonObject &json)
{
    return {JsonRead::requiredString(json, QStringLiteral("section_id")),
            JsonRead::optionalString(json, QStringLiteral("growing_area_id")),
            JsonRead::optionalString(json, QStringLiteral("stage_id"))};
}

QJsonObject SectionTarget::toJson() const
{
    QJsonObject json;
    // An empty growing area id is treated like an absent one, whereas a stage id is written
    // whenever it is set, even if empty.
    if (growingAreaId && !growingAreaId->isEmpty())
        json.insert(QStringLiteral("growing_area_id"), *growingAreaId);
    json.insert(QStringLiteral("section_id"), sectionId);
    if (stageId)
        json.insert(QStringLiteral("stage_id"), *stageId);
    return json;
}

QString SectionTarget::debugText() const
{
    return QStringLiteral("SectionTarget(section: ") + sectionId + QStringLiteral(", stage: ") + orNullText(stageId)
        + QLatin1Char(')');
}

TaskTarget TaskTarget::fromJson(const QJsonObject &json)
{
    // The section is tested first because a section target may carry a "growing_area_id" as well.
    // In the other order such a task would become a growing area task and lose its section and
    // stage.
    if (!JsonRead::isAbsent(json.value(QStringLiteral("section_id"))))
        return SectionTarget::fromJson(json);
    if (!JsonRead::isAbsent(json.value(QStringLiteral("growing_area_id"))))
        return GrowingAreaTarget::fromJson(json);
    throw JsonReadError(QStringLiteral("Unknown TaskTarget: ")
                        + QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

QJsonObject TaskTarget::toJson() const
{
    return std::visit([](const auto &target) { return target.toJson(); }, _target);
}

QString TaskTarget::debugText() const
{
    return std::visit([](const auto &target) { return target.debugText(); }, _target);
}

size_t qHash(const TaskTarget &target, size_t seed)
{
    // The leading 1 or 0 mixes the kind of target into the hash, so a section and a growing area
    // with the same id do not hash the same input. The has_value flags do the same for an absent
    // id and an empty one.
    if (const SectionTarget *section = target.section())
        return qHashMulti(seed, 1, section->sectionId, section->growingAreaId.value_or(QString()),
                          section->growingAreaId.has_value(), section->stageId.value_or(QString()),
                          section->stageId.has_value());
    return qHashMulti(seed, 0, target.growingArea()->growingAreaId);
}

TaskDeadline TaskDeadline::fromJson(const QJsonObject &json)
{
    TaskDeadline deadline;
    // The normalized text is read first and the DateTime is made from it further down, so the two
    // agree from the start. If the text is absent, the DateTime stays absent too.
    deadline.backendDeadlineUtc = JsonTime::normalizedBackendUtc(json.value(QStringLiteral("deadline")), QStringLiteral("deadline"));
    deadline.backendClosedAtUtc = JsonTime::normalizedBackendUtc(json.value(QStringLiteral("closed_at")), QStringLiteral("closed_at"));
    if (deadline.backendDeadlineUtc)
        deadline.deadline = JsonTime::backendUtc(*deadline.backendDeadlineUtc, QStringLiteral("deadline"));
    deadline.assigneeId = JsonRead::optionalString(json, QStringLiteral("assignee_id"));
    if (deadline.backendClosedAtUtc)
        deadline.closedAt = JsonTime::backendUtc(*deadline.backendClosedAtUtc, QStringLiteral("closed_at"));
    return deadline;
}

QJsonObject TaskDeadline::toCreateJson() const
{
    QJsonObject json;
    // A text from the backend is sent back as it is, so an untouched deadline is not converted
    // again. Only a deadline without such a text is converted, and then to the end of its day.
    if (backendDeadlineUtc)
        json.insert(QStringLiteral("deadline"), *backendDeadlineUtc);
    else if (deadline)
        json.insert(QStringLiteral("deadline"), GrowingAreaTimeConverter::toBackendUtcEndOfDayIsoString(*deadline));
    if (assigneeId)
        json.insert(QStringLiteral("assignee_id"), *assigneeId);
    return json;
}

QJsonObject TaskDeadline::toJson() const
{
    QJsonObject json = toCreateJson();
    // The presence of closedAt decides whether the key is written; the backend text only supplies
    // the value. Without that text the time goes through the plain conversion, not the end-of-day
    // one used for deadlines.
    if (closedAt)
        json.insert(QStringLiteral("closed_at"),
                    backendClosedAtUtc.value_or(GrowingAreaTimeConverter::toBackendUtcIsoString(*closedAt)));
    return json;
}

TaskDeadline TaskDeadline::copyWith(const Changes &changes) const
{
    TaskDeadline copy = *this;
    // A different deadline makes the stored backend text stale. As toCreateJson prefers that text,
    // keeping it would send the old deadline. Passing the same deadline again changes nothing and
    // keeps the text.
    if (changes.deadline && changes.deadline != deadline) {
        copy.deadline = changes.deadline;
        copy.backendDeadlineUtc.reset();
    }
    // An absent value means no change, so an assignee can be replaced here but not removed.
    if (changes.assigneeId)
        copy.assigneeId = changes.assigneeId;
    // The same rule as for the deadline: the text goes as soon as the closing time differs.
    if (changes.closedAt && *changes.closedAt != closedAt) {
        copy.closedAt = *changes.closedAt;
        copy.backendClosedAtUtc.reset();
    }
    return copy;
}

QString TaskDeadline::debugText() const
{
    return QStringLiteral("TaskDeadline(deadline: ") + orNullText(deadline) + QStringLiteral(", assignee: ")
        + orNullText(assigneeId) + QStringLiteral(", closedAt: ") + orNullText(closedAt)
        + QStringLiteral(", backendDeadlineUtc: ") + orNullText(backendDeadlineUtc) + QLatin1Char(')');
}

size_t qHash(const TaskDeadline &deadline, size_t seed)
{
    // An absent time counts as -1 and an absent text as an empty one. Deadlines that differ only
    // in absent against empty text therefore share a hash, and equality has to tell them apart.
    const auto micros = [](const std::optional<DateTime> &time) {
        return time ? time->microsecondsSinceEpoch() : qint64(-1);
    };
    return qHashMulti(seed, micros(deadline.deadline), deadline.assigneeId.value_or(QString()), micros(deadline.closedAt),
                      deadline.backendDeadlineUtc.value_or(QString()), deadline.backendClosedAtUtc.value_or(QString()));
}

TaskPhoto TaskPhoto::fromJson(const QJsonObject &json)
{
    // A photo read from JSON has addresses only, so the local file is left absent.
    return {normalizePhotoUrl(JsonRead::optionalString(json, QStringLiteral("original_url"))),
            normalizePhotoUrl(JsonRead::optionalString(json, QStringLiteral("thumbnail_url"))), std::nullopt};
}

// The local file is not written: a photo that has nothing else gives an empty object.
QJsonObject TaskPhoto::toJson() const
{
    QJsonObject json;
    if (originalUrl)
        json.insert(QStringLiteral("original_url"), *originalUrl);
    if (thumbnailUrl)
        json.insert(QStringLiteral("thumbnail_url"), *thumbnailUrl);
    return json;
}

bool TaskPhoto::isUrl() const
{
    return originalUrl && !originalUrl->isEmpty();
}

// An empty thumbnail address counts as none. The original address is returned unchecked and may be
// absent or empty, which is why preview() tests the result again.
std::optional<QString> TaskPhoto::bestPreviewUrl() const
{
    if (thumbnailUrl && !thumbnailUrl->isEmpty())
        return thumbnailUrl;
    return originalUrl;
}

TaskPhoto::Preview TaskPhoto::preview() const
{
    // A local file wins over both addresses. With neither a file nor a usable address the result
    // is a default Preview.
    if (localFile)
        return {Preview::Source::localFile, localFile->path()};
    if (const auto url = bestPreviewUrl(); url && !url->isEmpty())
        return {Preview::Source::url, *url};
    return {};
}

Task Task::fromJson(const QJsonObject &json)
{
    const QJsonValue targetValue = json.value(QStringLiteral("target"));
    // The target may be an object of its own or lie flat in the task. Without "target" the whole
    // task object is searched, so a task with "section_id": "3" at its top level gets a section
    // target for "3".
    const QJsonValue targetObject = JsonRead::isAbsent(targetValue) ? QJsonValue(json) : targetValue;
    if (!targetObject.isObject())
        JsonRead::fail(QStringLiteral("target"), QStringLiteral("an object"));
    Task task;
    const QJsonArray schedule = JsonRead::arrayOrEmpty(json, QStringLiteral("schedule"));
    const QJsonArray images = JsonRead::arrayOrEmpty(json, QStringLiteral("images"));
    task.id = JsonRead::stringOrEmpty(json, QStringLiteral("id"));
    task.authorId = JsonRead::stringOrEmpty(json, QStringLiteral("author_id"));
    task.description = JsonRead::stringOrEmpty(json, QStringLiteral("description"));
    task.instruction = JsonRead::optionalString(json, QStringLiteral("instruction"));
    task.target = TaskTarget::fromJson(targetObject.toObject());
    task.closedAt = JsonTime::backendUtcOrNull(json.value(QStringLiteral("closed_at")), QStringLiteral("closed_at"));
    for (const QJsonValue &element : schedule)
        task.schedule.append(TaskDeadline::fromJson(JsonRead::objectElement(element, QStringLiteral("schedule"))));
    // Without this key the task keeps the priority that a new Task starts with; the medium
    // fallback is for names that are present but unknown.
    if (const auto priority = JsonRead::optionalString(json, QStringLiteral("priority")))
        task.priority = TaskPriorityX::fromJson(*priority);
    for (const QJsonValue &element : images)
        task.photos.append(TaskPhoto::fromJson(JsonRead::objectElement(element, QStringLiteral("images"))));
    return task;
}

QJsonObject Task::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("author_id"), authorId},
                     {QStringLiteral("description"), description}};
    if (instruction)
        json.insert(QStringLiteral("instruction"), *instruction);
    json.insert(QStringLiteral("target"), target.toJson());
    if (closedAt)
        json.insert(QStringLiteral("closed_at"), GrowingAreaTimeConverter::toBackendUtcIsoString(*closedAt));
    json.insert(QStringLiteral("schedule"), deadlinesJson(schedule, false));
    json.insert(QStringLiteral("priority"), enumWire(priority));
    json.insert(QStringLiteral("photos"), photosJson(photos));
    return json;
}

int Task::compareByPriority(const Task &a, const Task &b)
{
    // Negative when the priority of a has the lower index, zero when both are equal.
    return enumIndex(a.priority) - enumIndex(b.priority);
}

Task Task::copyWith(const Changes &changes) const
{
    Task copy = *this;
    // The copy gets a new RecordIdentity even when no change is given. The hash of a DayTask is
    // built on this identity, so it follows the copy and not the original.
    copy.identity = RecordIdentity();
    if (changes.closedAt)
        copy.closedAt = *changes.closedAt;
    if (changes.photos)
        copy.photos = *changes.photos;
    if (changes.schedule)
        copy.schedule = *changes.schedule;
    return copy;
}

TaskCreate Task::toCreateObject() const
{
    TaskCreate create;
    // An empty id stays absent in the TaskCreate, and its toJson then leaves the key out instead
    // of sending an empty id.
    if (!id.isEmpty())
        create.id = id;
    create.description = description;
    create.instruction = instruction.value_or(QString());
    create.priority = priority;
    create.target = target;
    create.closedAt = closedAt;
    create.authorId = authorId;
    create.schedule = schedule; // value copies, backend texts included
    create.photos = photos;
    return create;
}

// Carries over what describes the work, along with target and author. Id, closing time, schedule
// and photos stay at their defaults, so the result does not point back to the original task.
TaskCreate Task::toCopyObject() const
{
    TaskCreate create;
    create.description = description;
    create.instruction = instruction.value_or(QString());
    create.priority = priority;
    create.target = target;
    create.authorId = authorId;
    return create;
}

// Sends the id where there is one, and schedule entries with their "closed_at". The closing time
// and the photos of the TaskCreate itself are not part of the body.
QJsonObject TaskCreate::toJson() const
{
    QJsonObject json;
    if (id)
        json.insert(QStringLiteral("id"), *id);
    json.insert(QStringLiteral("description"), description);
    json.insert(QStringLiteral("instruction"), instruction);
    json.insert(QStringLiteral("priority"), enumWire(priority));
    insertTargetKeys(json, target);
    json.insert(QStringLiteral("author_id"), authorId);
    json.insert(QStringLiteral("schedule"), deadlinesJson(schedule, false));
    return json;
}

// Leaves out the id even if one is set, and a closed schedule entry is sent with just its deadline
// and assignee.
QJsonObject TaskCreate::toCreateJson() const
{
    QJsonObject json{{QStringLiteral("description"), description},
                     {QStringLiteral("instruction"), instruction},
                     {QStringLiteral("priority"), enumWire(priority)}};
    insertTargetKeys(json, target);
    json.insert(QStringLiteral("author_id"), authorId);
    json.insert(QStringLiteral("schedule"), deadlinesJson(schedule, true));
    return json;
}

TaskCreate TaskCreate::copyWith(const Changes &changes) const
{
    TaskCreate copy = *this;
    if (changes.description)
        copy.description = *changes.description;
    if (changes.id)
        copy.id = changes.id;
    if (changes.instruction)
        copy.instruction = *changes.instruction;
    if (changes.schedule)
        copy.schedule = *changes.schedule;
    return copy;
}

QJsonObject TaskRescheduleBody::toJson() const
{
    return {{QStringLiteral("new_deadline"), newDeadline}};
}

// The closing time goes into a new ClosedAt behind a shared pointer. Plain copies of a DayTask
// share that object, so a closing time set through one is seen by the others, while an object
// built here starts with its own.
DayTask::DayTask(QString id, QString description, std::optional<QString> assigneeId, DateTime deadline,
                 std::optional<DateTime> closedAt, Task task)
    : _id(std::move(id))
    , _description(std::move(description))
    , _assigneeId(std::move(assigneeId))
    , _deadline(deadline)
    , _closedAt(std::make_shared<ClosedAt>(closedAt))
    , _task(std::move(task))
{
}

DayTask DayTask::copyWith(const Changes &changes) const
{
    // Although this function is const, it also sets the closing time on the current object,
    // through the shared pointer. This has to come first, as the value for the new DayTask is read
    // back from there. The new object has its own ClosedAt, so later changes to one do not reach
    // the other.
    if (changes.closedAt)
        _closedAt->setValue(*changes.closedAt);
    return DayTask(_id, _description, changes.assigneeId ? changes.assigneeId : _assigneeId,
                   changes.deadline.value_or(_deadline), _closedAt->value(), changes.task.value_or(_task));
}

bool DayTask::isBeforeDay(const DateTime &a, const DateTime &b)
{
    // Compares calendar days, not moments: both times are cut to the start of their day and lose
    // the UTC flag. Two times on 5 March, one at 23:00 and one at 01:00, give the same day, so
    // neither is before the other.
    return a.startOfDay().withUtcFlag(false) < b.startOfDay().withUtcFlag(false);
}

QString DayTask::debugText() const
{
    return QStringLiteral("DayTask(id: ") + _id + QStringLiteral(", description: ") + _description
        + QStringLiteral(", deadline: ") + _deadline.toIsoString() + QStringLiteral(", assigneeId: ")
        + orNullText(_assigneeId) + QStringLiteral(", closedAt: ") + orNullText(_closedAt->value()) + QLatin1Char(')');
}

// Closing times are compared by value. Comparing the pointers would make two separately built but
// equal objects differ.
bool operator==(const DayTask &a, const DayTask &b)
{
    return a._id == b._id && a._description == b._description && a._assigneeId == b._assigneeId
        && a._deadline == b._deadline && a._closedAt->value() == b._closedAt->value()
        && a._task == b._task;
}

// The closing time is part of the hash and can change through the shared ClosedAt. A DayTask that
// serves as a key in a hash container must therefore not have it changed while it is in there. An
// absent closing time counts as -1.
size_t qHash(const DayTask &dayTask, size_t seed)
{
    const auto closedAt = dayTask.closedAt().value();
    return qHashMulti(seed, dayTask.id(), dayTask.description(), dayTask.assigneeId().value_or(QString()),
                      dayTask.deadline().microsecondsSinceEpoch(),
                      closedAt ? closedAt->microsecondsSinceEpoch() : qint64(-1), dayTask.task().identity);
}

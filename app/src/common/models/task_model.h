#pragma once

#include "common/converters/date_time.h"
#include "common/models/record_identity.h"
#include "common/models/universal_file.h"
#include "common/models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

enum class TaskPriority { high, medium, low };

template<>
struct WireEnum<TaskPriority>
{
    static constexpr const char *typeName = "TaskPriority";
    static constexpr std::array entries = {
        EnumEntry<TaskPriority>{TaskPriority::high, "high", "high"},
        EnumEntry<TaskPriority>{TaskPriority::medium, "medium", "medium"},
        EnumEntry<TaskPriority>{TaskPriority::low, "low", "low"},
    };
};

struct TaskPriorityX
{
    // The value whose name equals the text exactly; medium for any other text.
    static TaskPriority fromJson(const QString &text);
    static QString title(TaskPriority priority);
};

struct GrowingAreaTarget
{
    QString growingAreaId;

    static GrowingAreaTarget fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString debugText() const;
    friend bool operator==(const GrowingAreaTarget &, const GrowingAreaTarget &) = default;
};

struct SectionTarget
{
    QString sectionId;
    std::optional<QString> growingAreaId;
    std::optional<QString> stageId;

    static SectionTarget fromJson(const QJsonObject &json);
    // "growing_area_id" only when present and not empty, "section_id", "stage_id" when present.
    QJsonObject toJson() const;
    QString debugText() const;
    friend bool operator==(const SectionTarget &, const SectionTarget &) = default;
};

// What a task is about: a growing area or one of its sections.
class TaskTarget
{
public:
    TaskTarget(GrowingAreaTarget target) : _target(std::move(target)) {}
    TaskTarget(SectionTarget target) : _target(std::move(target)) {}

    // A section target when "section_id" is present, else a growing-area target when
    // "growing_area_id" is; otherwise throws "Unknown TaskTarget: …".
    static TaskTarget fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString debugText() const;

    const SectionTarget *section() const { return std::get_if<SectionTarget>(&_target); }
    const GrowingAreaTarget *growingArea() const { return std::get_if<GrowingAreaTarget>(&_target); }

    friend bool operator==(const TaskTarget &, const TaskTarget &) = default;

private:
    std::variant<GrowingAreaTarget, SectionTarget> _target;
};

size_t qHash(const TaskTarget &target, size_t seed = 0);

// One dated deadline of a task's schedule. A deadline read from the backend keeps the
// backend's text and sends it back unchanged until the deadline itself changes.
struct TaskDeadline
{
    // The area wall-clock day the work is due; absent when the backend sent no date
    // (such a deadline is never written back with a made-up date).
    std::optional<DateTime> deadline;
    std::optional<QString> assigneeId;
    std::optional<DateTime> closedAt;
    std::optional<QString> backendDeadlineUtc;
    std::optional<QString> backendClosedAtUtc;

    static TaskDeadline fromJson(const QJsonObject &json);
    // Without a deadline date the "deadline" key is left out.
    QJsonObject toJson() const;
    // As toJson, never with "closed_at".
    QJsonObject toCreateJson() const;

    struct Changes
    {
        std::optional<DateTime> deadline;
        std::optional<QString> assigneeId;
        // Set to an empty optional to clear the closing time.
        std::optional<std::optional<DateTime>> closedAt;
    };
    TaskDeadline copyWith(const Changes &changes) const;

    QString debugText() const;
    friend bool operator==(const TaskDeadline &, const TaskDeadline &) = default;
};

size_t qHash(const TaskDeadline &deadline, size_t seed = 0);

// A photo of a task: on the server (addresses) or picked locally and not yet uploaded.
struct TaskPhoto
{
    std::optional<QString> originalUrl;
    std::optional<QString> thumbnailUrl;
    std::optional<UniversalFile> localFile;

    static TaskPhoto fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool isUrl() const;
    // The thumbnail when present and not empty, else the full-size address.
    std::optional<QString> bestPreviewUrl() const;

    // What a photo box shows: the local file, the image at an address, or nothing.
    struct Preview
    {
        enum class Source { localFile, url, empty };
        Source source = Source::empty;
        QString location; // the file path or the address
    };
    Preview preview() const;

    friend bool operator==(const TaskPhoto &, const TaskPhoto &) = default;
};

struct TaskCreate;

// A task as the backend returns it.
struct Task
{
    QString id;
    QString authorId;
    QString description;
    std::optional<QString> instruction;
    TaskTarget target = GrowingAreaTarget{};
    std::optional<DateTime> closedAt; // area wall clock
    QList<TaskDeadline> schedule;
    TaskPriority priority = TaskPriority::medium;
    QList<TaskPhoto> photos;
    RecordIdentity identity;

    static Task fromJson(const QJsonObject &json);
    // The form the task screens write into their log lines (photos under "photos").
    QJsonObject toJson() const;
    // high before medium before low.
    static int compareByPriority(const Task &a, const Task &b);

    struct Changes
    {
        std::optional<std::optional<DateTime>> closedAt; // an empty optional clears it
        std::optional<QList<TaskPhoto>> photos;
        std::optional<QList<TaskDeadline>> schedule;
    };
    Task copyWith(const Changes &changes) const;
    TaskCreate toCreateObject() const;
    TaskCreate toCopyObject() const;

    // Also the same record: a copy keeps the identity, a re-read task has a new one.
    friend bool operator==(const Task &, const Task &) = default;
};

// The editable task that the editor sends when creating or saving a task.
struct TaskCreate
{
    std::optional<QString> id;
    QString description;
    QString instruction;
    TaskPriority priority = TaskPriority::medium;
    TaskTarget target = GrowingAreaTarget{};
    std::optional<DateTime> closedAt; // carried, never sent
    QString authorId;
    QList<TaskDeadline> schedule;
    QList<TaskPhoto> photos;

    // The body of saving an existing task.
    QJsonObject toJson() const;
    // The body of creating a task.
    QJsonObject toCreateJson() const;

    struct Changes
    {
        std::optional<QString> description;
        std::optional<QString> id;
        std::optional<QString> instruction;
        std::optional<QList<TaskDeadline>> schedule;
    };
    TaskCreate copyWith(const Changes &changes) const;

    friend bool operator==(const TaskCreate &, const TaskCreate &) = default;
};

struct TaskRescheduleBody
{
    QString newDeadline;

    QJsonObject toJson() const;
};

// One deadline of one task, expanded for a calendar day. The closing time is observable
// so that a day-task row redraws when it is done or undone.
class DayTask
{
public:
    using ClosedAt = QProperty<std::optional<DateTime>>;

    DayTask(QString id, QString description, std::optional<QString> assigneeId, DateTime deadline,
            std::optional<DateTime> closedAt, Task task);

    const QString &id() const { return _id; }
    const QString &description() const { return _description; }
    const std::optional<QString> &assigneeId() const { return _assigneeId; }
    const DateTime &deadline() const { return _deadline; }
    ClosedAt &closedAt() const { return *_closedAt; }
    const Task &task() const { return _task; }

    struct Changes
    {
        std::optional<QString> assigneeId;
        std::optional<std::optional<DateTime>> closedAt; // an empty optional clears it
        std::optional<DateTime> deadline;
        std::optional<Task> task;
    };
    // A given closing time is first written into this day task's own observable.
    DayTask copyWith(const Changes &changes) const;

    // Whether a's calendar date lies before b's.
    static bool isBeforeDay(const DateTime &a, const DateTime &b);

    QString debugText() const;
    friend bool operator==(const DayTask &a, const DayTask &b);

private:
    QString _id;
    QString _description;
    std::optional<QString> _assigneeId;
    DateTime _deadline;
    std::shared_ptr<ClosedAt> _closedAt;
    Task _task;
};

size_t qHash(const DayTask &dayTask, size_t seed = 0);

// The task pages hand tasks over in route arguments and results.
Q_DECLARE_METATYPE(Task)
Q_DECLARE_METATYPE(TaskCreate)

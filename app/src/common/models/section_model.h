#pragma once

#include "common/converters/date_time.h"
#include "common/models/daytime_interval.h"
#include "common/models/ordered_map.h"
#include "common/models/record_identity.h"
#include "common/models/stage_model.h"
#include "common/models/techmap_model.h"
#include "common/models/variety_model.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

struct SectionSectorModel
{
    QString id;
    QString name;

    static SectionSectorModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const SectionSectorModel &) const = default;
};

// One bed, row or zone of a growing area with its variety, its own copy of a
// technological map and the current stage of that map.
struct SectionModel
{
    QString id;
    QString growingAreaId;
    std::optional<QString> name;
    VarietyModel variety;
    SimpleStage stage; // the current stage
    TechmapSimple techmap;
    std::optional<DateTime> yieldDate; // as written
    OrderedMap<StageInterval> stageIntervals; // stage id → planned period
    QList<StageTransition> stageTransitions;
    std::optional<Substrate> substrate;
    std::optional<DaytimeInterval> daytimeInterval;
    bool hasGeneratedTasks = false;
    QList<SectionSectorModel> sectors;
    RecordIdentity identity;

    // Writes two developer-log lines; reads the variety in its section form ("full_name").
    static SectionModel fromJson(const QJsonObject &json);
    // For output and log lines: the variety is written with "title", which the reader
    // does not take, so this form is not read back.
    QJsonObject toJson() const;
    // The trimmed name, or the variety's title when that is empty.
    QString displayName() const;

    struct Changes
    {
        std::optional<DaytimeInterval> daytimeInterval;
        std::optional<bool> hasGeneratedTasks;
        std::optional<SimpleStage> stage;
        std::optional<TechmapSimple> techmap;
    };
    // A changed section is a new record (with a new identity).
    SectionModel copyWith(const Changes &changes) const;

    int currentStageIndex() const;
    std::optional<SimpleStage> nextStage() const;
    bool hasNextStage() const;
    std::optional<StageInterval> currentStageInterval() const;
    // Whether the current stage has run past its planned last day while a next stage
    // exists. Both dates are taken in the growing area's wall clock.
    bool isStageTransitionOverdue(const DateTime &day) const;
    bool isInitialStageId(const QString &stageId) const;
    QString getStageLabelById(const QString &stageId) const;
    // The label of the stage that ran at area wall-clock time t.
    QString getStageLabelForTime(const DateTime &time) const;

    bool operator==(const SectionModel &) const = default;
};

// Puts `section` in place of every section of its id; false when the list holds none.
bool replaceSectionById(QList<SectionModel> &list, const SectionModel &section);

// The body that creates or replaces a section.
struct CreateSectionModel
{
    std::optional<QString> varietyId;
    std::optional<QString> stageId;
    std::optional<QString> growingAreaId;
    std::optional<QString> name;
    std::optional<DaytimeInterval> daytimeInterval;

    QJsonObject toJson() const;

    bool operator==(const CreateSectionModel &) const = default;
};

// The reply of copying a section's technological map.
struct SectionTechmapCopyResult
{
    SectionModel section;
    TechmapModel techmap;

    static SectionTechmapCopyResult fromJson(const QJsonObject &json);

    bool operator==(const SectionTechmapCopyResult &) const = default;
};

// One entry of the journal's stage filter: a single stage of one section, or several
// single entries under one label.
class SectionStageSelection
{
public:
    static SectionStageSelection single(QString sectionId, SimpleStage stage, QString label);
    static SectionStageSelection multiple(QString label, QList<SectionStageSelection> items);

    bool isMultiple() const { return _isMultiple; }
    const QString &sectionId() const { return _sectionId; }
    const SimpleStage &stage() const { return _stage; }
    const QString &label() const { return _label; }
    bool isCurrent() const { return _isCurrent; }
    const QList<SectionStageSelection> &items() const { return _items; }

    QString debugText() const;
    // Single entries: same section id, the very same stage record, same flag (the label
    // does not count). Multiple entries: equal items in order.
    friend bool operator==(const SectionStageSelection &a, const SectionStageSelection &b);

private:
    SectionStageSelection() = default;

    bool _isMultiple = false;
    QString _sectionId;
    SimpleStage _stage;
    QString _label;
    bool _isCurrent = false;
    QList<SectionStageSelection> _items;
};

size_t qHash(const SectionStageSelection &selection, size_t seed = 0);

Q_DECLARE_METATYPE(SectionModel)

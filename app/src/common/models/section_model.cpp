/*
 * Reads sections from JSON, writes them back and answers questions about their growth stages.
 * Shared templates read both JSON forms, so the two follow the same rules. The stage methods work
 * by stage id, joining the current stage with the techmap's ordered stages, the intervals and the
 * recorded transitions. Dates and transition starts are brought to the growing area's clock before
 * they are compared. Request bodies, the techmap copy result and the stage selection used as a
 * hashable value sit alongside.
 */
#include "common/models/section_model.h"
#include "platform/text/outside_text.h"

#include "common/models/json_fields.h"
#include "common/models/json_read.h"
#include "common/models/json_time.h"
#include "common/models/models_log.h"
#include "common/models/record_readers.h"
#include "common/utils/translation_lookup.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// A time as the growing area's wall clock: UTC values are converted, wall-clock values
// are taken as they stand.
DateTime inAreaClock(const DateTime &time)
{
    // Callers still apply withUtcFlag(false) to the result, so that both sides of a comparison are
    // plain wall-clock values.
    return time.isUtc() ? GrowingAreaTimeConverter::fromBackendUtc(time) : time;
}

// Fifty sections come in one reply of the inner page: their fields are taken in one walk.
enum SectionField {
    // Each enumerator is a position in sectionKeys(), so the two lists must keep the same order:
    // sectionVariety is 3 and must meet "variety" at position 3. A new field goes into both at the
    // same place.
    sectionId,
    sectionGrowingAreaId,
    sectionName,
    sectionVariety,
    sectionStage,
    sectionTechmap,
    sectionYieldDate,
    sectionSubstrate,
    sectionStageIntervals,
    sectionStageTransitions,
    sectionSectors,
    sectionDaytimeInterval,
    sectionHasGeneratedTasks,
};

const JsonKeys &sectionKeys()
{
    // Built on the first call and reused by later ones, so the keys are not set up again for each
    // section.
    static const JsonKeys keys{QLatin1StringView("id"),
                               QLatin1StringView("growing_area_id"),
                               QLatin1StringView("name"),
                               QLatin1StringView("variety"),
                               QLatin1StringView("stage"),
                               QLatin1StringView("techmap"),
                               QLatin1StringView("yield_date"),
                               QLatin1StringView("substrate"),
                               QLatin1StringView("stage_intervals"),
                               QLatin1StringView("stage_transitions"),
                               QLatin1StringView("sectors"),
                               QLatin1StringView("daytime_interval"),
                               QLatin1StringView("has_generated_tasks")};
    return keys;
}

// Paired by position with sectorKeys(), in the same way as the section fields.
enum SectorField { sectorId, sectorName };

const JsonKeys &sectorKeys()
{
    static const JsonKeys keys{QLatin1StringView("id"), QLatin1StringView("name")};
    return keys;
}

template<typename Object>
SectionSectorModel readSectorRecord(const Object &json)
{
    const auto fields = fieldsOf(json, sectorKeys());
    return {JsonRules::textOrEmpty(fields.value(sectorId)), JsonRules::textOrEmpty(fields.value(sectorName))};
}

// Object is QJsonObject or JsonTapeObject, and overloads of the nested readers are chosen to
// match. Intervals, transitions and sectors are read before the required fields, so an error in
// one of them surfaces ahead of a missing id.
template<typename Object>
SectionModel readSectionRecord(const Object &json)
{
    const auto fields = fieldsOf(json, sectionKeys());
    const auto intervals = fields.optionalObject(sectionStageIntervals).value_or(Object());
    const auto transitions = fields.arrayOrEmpty(sectionStageTransitions);
    // Logged before the required fields are read, so a record rejected further down still leaves
    // its id and raw stage data in the debug log. The values go through textForm() because their
    // types are unchecked at this point. With the category off, qCDebug does not build the text.
    qCDebug(lcModels).noquote() << OutsideText::forLog(
        "[SectionModel.fromJson] id=" + JsonRules::textForm(fields.value(sectionId))
            + " name=" + JsonRules::textForm(fields.value(sectionName))
            + " stage=" + JsonRules::textForm(fields.value(sectionStage))
            + " stage_intervals_raw=" + textFormOf(intervals) + " stage_transitions_raw=" + textFormOf(transitions),
        OutsideText::bodyLogLength);

    SectionModel section;
    // The member name is the stage id, which is also the key currentStageInterval() looks up.
    forEachMember(intervals, [&](const QString &key, const auto &value) {
        section.stageIntervals.insert(key, RecordReaders::stageInterval(JsonRules::objectElement(value, QStringLiteral("stage_intervals"))));
    });
    for (const auto &element : transitions)
        section.stageTransitions.append(
            RecordReaders::stageTransition(JsonRules::objectElement(element, QStringLiteral("stage_transitions"))));
    section.sectors = fields.listOf(sectionSectors, [](const auto &sector) { return RecordReaders::sector(sector); });
    qCDebug(lcModels).noquote() << "[SectionModel.fromJson] id=" + JsonRules::textForm(fields.value(sectionId))
            + " stage_intervals_keys=[" + section.stageIntervals.keys().join(QStringLiteral(", "))
            + "] stage_transitions_count=" + QString::number(section.stageTransitions.size());

    // From here on a missing id, growing area, variety, stage or techmap throws, and the partly
    // filled section is dropped.
    section.id = fields.requiredString(sectionId);
    section.growingAreaId = fields.requiredString(sectionGrowingAreaId);
    section.name = fields.optionalString(sectionName);
    section.variety = RecordReaders::sectionVariety(fields.requiredObject(sectionVariety));
    section.stage = RecordReaders::simpleStage(fields.requiredObject(sectionStage));
    section.techmap = RecordReaders::simpleTechmap(fields.requiredObject(sectionTechmap));
    // Optional values are assigned when present and otherwise stay unset; toJson() writes an unset
    // date or substrate as null.
    if (const auto yieldDate = fields.optionalString(sectionYieldDate))
        section.yieldDate = JsonTime::asWritten(*yieldDate, fields.key(sectionYieldDate));
    if (const auto substrate = fields.optionalString(sectionSubstrate))
        section.substrate = SubstrateExtension::fromJson(*substrate);
    if (const auto interval = fields.optionalObject(sectionDaytimeInterval))
        section.daytimeInterval = RecordReaders::daytimeInterval(*interval);
    section.hasGeneratedTasks = fields.isTrue(sectionHasGeneratedTasks);
    return section;
}

} // namespace

SectionSectorModel SectionSectorModel::fromJson(const QJsonObject &json)
{
    return readSectorRecord(json);
}

SectionSectorModel RecordReaders::sector(const QJsonObject &json)
{
    return readSectorRecord(json);
}

// Lets readSectionRecord() read a nested sector in the form it already has, with no conversion to
// QJsonObject.
SectionSectorModel RecordReaders::sector(const JsonTapeObject &json)
{
    return readSectorRecord(json);
}

QJsonObject SectionSectorModel::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

SectionModel SectionModel::fromJson(const QJsonObject &json)
{
    return readSectionRecord(json);
}

SectionModel RecordReaders::section(const QJsonObject &json)
{
    return readSectionRecord(json);
}

SectionModel RecordReaders::section(const JsonTapeObject &json)
{
    return readSectionRecord(json);
}

QJsonObject SectionModel::toJson() const
{
    // Assembled beforehand because its keys are stage ids known only at run time, unlike the fixed
    // keys below.
    QJsonObject intervals;
    for (const auto &[stageId, interval] : stageIntervals)
        intervals.insert(stageId, interval.toJson());
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("growing_area_id"), growingAreaId},
        {QStringLiteral("name"), jsonOrNull(name)},
        {QStringLiteral("variety"), variety.toJson()},
        {QStringLiteral("stage"), stage.toJson()},
        {QStringLiteral("techmap"), techmap.toJson()},
        {QStringLiteral("yield_date"), yieldDate ? QJsonValue(yieldDate->toIsoString()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("substrate"), substrate ? QJsonValue(enumWire(*substrate)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("stage_intervals"), intervals},
        {QStringLiteral("stage_transitions"),
         jsonArrayOf(stageTransitions, [](const StageTransition &transition) { return transition.toJson(); })},
        {QStringLiteral("sectors"), jsonArrayOf(sectors, [](const SectionSectorModel &sector) { return sector.toJson(); })},
        {QStringLiteral("daytime_interval"), recordOrNull(daytimeInterval)},
        {QStringLiteral("has_generated_tasks"), hasGeneratedTasks},
    };
}

QString SectionModel::displayName() const
{
    // A name made of blanks counts as no name: "  " gives the variety's title, while " Bed 3 "
    // gives "Bed 3". The title itself is not trimmed.
    const QString trimmed = name.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? variety.title : trimmed;
}

// Does not stop at the first match, so entries that share the id are all replaced. Nothing is
// appended when none matches; the false result leaves that to the caller.
bool replaceSectionById(QList<SectionModel> &list, const SectionModel &section)
{
    bool found = false;
    for (SectionModel &held : list) {
        if (held.id == section.id) {
            held = section;
            found = true;
        }
    }
    return found;
}

SectionModel SectionModel::copyWith(const Changes &changes) const
{
    SectionModel copy = *this;
    // Copying *this brings its identity along, so the copy is given a newly constructed one, even
    // when no field changes.
    copy.identity = RecordIdentity();
    // An unset change means "keep", so the interval can be replaced here but not cleared.
    if (changes.daytimeInterval)
        copy.daytimeInterval = changes.daytimeInterval;
    if (changes.hasGeneratedTasks)
        copy.hasGeneratedTasks = *changes.hasGeneratedTasks;
    if (changes.stage)
        copy.stage = *changes.stage;
    // The stage is not matched against the new techmap. If the techmap lacks it,
    // currentStageIndex() gives -1 and the section has no next stage.
    if (changes.techmap)
        copy.techmap = *changes.techmap;
    return copy;
}

int SectionModel::currentStageIndex() const
{
    const auto &stages = techmap.stages;
    for (qsizetype i = 0; i < stages.size(); ++i) {
        if (stages.at(i).id == stage.id)
            return int(i);
    }
    // nextStage() must test for this value: without the test, -1 + 1 would name the first stage as
    // the next one.
    return -1;
}

std::optional<SimpleStage> SectionModel::nextStage() const
{
    const int index = currentStageIndex();
    // With three stages, index 1 leads to the stage at 2, and index 2 has no successor.
    if (index == -1 || index >= techmap.stages.size() - 1)
        return std::nullopt;
    return techmap.stages.at(index + 1);
}

bool SectionModel::hasNextStage() const
{
    return nextStage().has_value();
}

std::optional<StageInterval> SectionModel::currentStageInterval() const
{
    return stageIntervals.value(stage.id);
}

bool SectionModel::isStageTransitionOverdue(const DateTime &day) const
{
    const auto interval = currentStageInterval();
    // The last stage, or one the techmap lacks, has nothing to move on to, so it is not overdue
    // however old its interval is.
    if (!interval || !hasNextStage())
        return false;
    // Whole days are compared: an interval ending on the 10th becomes overdue on the 11th, not
    // later on the 10th. Conversion to the area's clock must come before startOfDay(), because a
    // UTC time near midnight can belong to another local day.
    return inAreaClock(interval->end).startOfDay().withUtcFlag(false) < inAreaClock(day).startOfDay().withUtcFlag(false);
}

bool SectionModel::isInitialStageId(const QString &stageId) const
{
    // The id and the type must match on the same stage; an id the techmap lacks gives false.
    return std::any_of(techmap.stages.begin(), techmap.stages.end(), [&](const SimpleStage &candidate) {
        return candidate.id == stageId && candidate.type == StageType::initial;
    });
}

QString SectionModel::getStageLabelById(const QString &stageId) const
{
    // An id the techmap lacks is treated as an ordinary stage without a name, so the method ends
    // by returning the id itself.
    SimpleStage found;
    found.id = stageId;
    found.type = StageType::ordinary;
    const auto it = std::find_if(techmap.stages.begin(), techmap.stages.end(),
                                 [&](const SimpleStage &candidate) { return candidate.id == stageId; });
    if (it != techmap.stages.end())
        found = *it;
    const bool blank = found.name.trimmed().isEmpty();
    // The translated text is for an initial stage with a blank name. A named initial stage keeps
    // its name, and a blank stage of another type shows its id.
    if (found.type == StageType::initial && blank)
        return TranslationLookup::text(QStringLiteral("preparation_for_work_header"));
    return blank ? found.id : found.name;
}

QString SectionModel::getStageLabelForTime(const DateTime &time) const
{
    QList<StageTransition> sorted = stageTransitions;
    // A copy is sorted, leaving the record's own order alone. The sort is stable, so among
    // transitions with equal starts the one listed last wins in the walk below.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const StageTransition &a, const StageTransition &b) { return a.start < b.start; });
    // The argument is expected to be on the area's wall clock already: its flag is dropped and no
    // hours are shifted.
    const DateTime at = time.withUtcFlag(false);
    std::optional<QString> winner;
    for (const StageTransition &transition : sorted) {
        // The last transition begun by the given time wins. With A starting at 08:00 and B at
        // 12:00, 10:00 gives A and 12:00 gives B, as an equal start counts as begun.
        if (inAreaClock(transition.start).withUtcFlag(false) > at)
            break;
        winner = transition.id;
    }
    // No transition has begun yet, or none is recorded: the techmap's initial stage is taken, and
    // the current stage if the techmap has no initial one.
    if (!winner) {
        const auto initial = std::find_if(techmap.stages.begin(), techmap.stages.end(),
                                          [](const SimpleStage &candidate) { return candidate.type == StageType::initial; });
        winner = initial != techmap.stages.end() ? initial->id : stage.id;
    }
    return getStageLabelById(*winner);
}

QJsonObject CreateSectionModel::toJson() const
{
    // Unset values are written as null, so the body keeps the same five keys.
    return {{QStringLiteral("variety_id"), jsonOrNull(varietyId)},
            {QStringLiteral("stage_id"), jsonOrNull(stageId)},
            {QStringLiteral("growing_area_id"), jsonOrNull(growingAreaId)},
            {QStringLiteral("name"), jsonOrNull(name)},
            {QStringLiteral("daytime_interval"), recordOrNull(daytimeInterval)}};
}

SectionTechmapCopyResult SectionTechmapCopyResult::fromJson(const QJsonObject &json)
{
    // Both parts are required, so a reply lacking either one throws. Braces evaluate left to
    // right, which means a bad section is reported before a bad techmap.
    return {SectionModel::fromJson(JsonRead::requiredObject(json, QStringLiteral("section"))),
            TechmapModel::fromJson(JsonRead::requiredObject(json, QStringLiteral("techmap")))};
}

SectionStageSelection SectionStageSelection::single(QString sectionId, SimpleStage stage, QString label)
{
    SectionStageSelection selection;
    selection._sectionId = std::move(sectionId);
    selection._stage = std::move(stage);
    selection._label = std::move(label);
    return selection;
}

SectionStageSelection SectionStageSelection::multiple(QString label, QList<SectionStageSelection> items)
{
    SectionStageSelection selection;
    selection._isMultiple = true;
    selection._label = std::move(label);
    selection._items = std::move(items);
    // Set here but not by single(), which leaves the default. Comparison and hash both ignore it
    // for a multiple selection.
    selection._isCurrent = true;
    return selection;
}

QString SectionStageSelection::debugText() const
{
    // The label is appended after arg() has run, so a "%1" inside it stays as it is. Two items
    // give "Multiple(2): " and then the label.
    if (_isMultiple)
        return QStringLiteral("Multiple(%1): ").arg(_items.size()) + _label;
    return QStringLiteral("Single(") + _sectionId + QLatin1Char(':') + _stage.id + QStringLiteral("): ") + _label;
}

bool operator==(const SectionStageSelection &a, const SectionStageSelection &b)
{
    if (a._isMultiple != b._isMultiple)
        return false;
    // Items are compared in order, each through this same operator. The label counts in neither
    // branch, so a selection stays equal when its wording changes.
    if (a._isMultiple)
        return a._items == b._items;
    // The stage is compared by its identity member, not by its id or name.
    return a._sectionId == b._sectionId && a._stage.identity == b._stage.identity && a._isCurrent == b._isCurrent;
}

// Uses the same fields as operator==, as equal selections must have equal hashes. A field added to
// the comparison may be left out here, but one added here must also be compared there.
size_t qHash(const SectionStageSelection &selection, size_t seed)
{
    if (selection.isMultiple())
        return qHashRange(selection.items().begin(), selection.items().end(), seed);
    return qHashMulti(seed, selection.sectionId(), selection.stage().identity, selection.isCurrent());
}

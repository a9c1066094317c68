/*
 * Turns stage records into JSON and back, in a full form with limits, components, recipes and task
 * templates, and in short forms for the stages, planned periods and transitions of a section. The
 * short forms go through templates that pair a field enum with a key table, so one body serves
 * both a QJsonObject and a JsonTapeObject, and the fromJson functions and the RecordReaders
 * overloads all end there. The full form is read key by key, written whole by toJson and written
 * reduced by toPatch. A stage type that is present but unknown throws out of the read, so no
 * half-filled record is returned.
 */
#include "common/models/stage_model.h"

#include "common/models/json_fields.h"
#include "common/models/json_read.h"
#include "common/models/json_time.h"
#include "common/models/record_readers.h"

#include <QJsonArray>

namespace {

// A section carries a few stages and transitions: their fields are taken in one walk.
enum SimpleStageField { simpleStageId, simpleStageName, simpleStageLightHours, simpleStageType };

const JsonKeys &simpleStageKeys()
{
    // The keys stand in the order of SimpleStageField, whose values pick them:
    // simpleStageLightHours is 2 and means "light_hours". A field added or moved in one has to be
    // added or moved in the other.
    static const JsonKeys keys{QLatin1StringView("id"), QLatin1StringView("name"), QLatin1StringView("light_hours"), QLatin1StringView("type")};
    return keys;
}

enum IntervalField { intervalStart, intervalEnd };

const JsonKeys &intervalKeys()
{
    // Same order as IntervalField.
    static const JsonKeys keys{QLatin1StringView("start"), QLatin1StringView("end")};
    return keys;
}

enum TransitionField { transitionId, transitionName, transitionStart, transitionEnd };

const JsonKeys &transitionKeys()
{
    // Same order as TransitionField; transitionEnd is 3 and picks "end".
    static const JsonKeys keys{QLatin1StringView("id"), QLatin1StringView("name"), QLatin1StringView("start"), QLatin1StringView("end")};
    return keys;
}

// An absent bound becomes an empty text and not a JSON null, because StageMinMax::fromJson demands
// a text for both bounds and could not read a null back.
QJsonValue decimalText(const std::optional<double> &value)
{
    return value ? JsonRead::numberText(*value) : QString();
}

// Serves both comparisons below, so they differ in the id alone. A field added to StageModel goes
// unnoticed by either of them until it is added here.
bool sameContent(const StageModel &a, const StageModel &b)
{
    return a.name == b.name && a.durationDays == b.durationDays && a.description == b.description
        && a.wateringDescription == b.wateringDescription && a.ppps == b.ppps && a.limits.hasSameEntries(b.limits)
        && a.components.hasSameEntries(b.components);
}

// The full form keeps every code and writes its bounds as texts. The patch form writes numbers or
// null and leaves out a code with neither bound. A limit with min 1.5 and no max gives "min":
// "1.5", "max": "" in full, and "min": 1.5, "max": null in a patch.
QJsonObject limitsJson(const StageLimits &limits, bool patch)
{
    QJsonObject json;
    for (const auto &[code, limit] : limits) {
        if (!patch)
            json.insert(code, limit.toJson());
        else if (limit.min || limit.max)
            json.insert(code, QJsonObject{{QStringLiteral("min"), jsonOrNull(limit.min)},
                                          {QStringLiteral("max"), jsonOrNull(limit.max)}});
    }
    return json;
}

// The recipes: the first present of "solutions", "solution_recipes" and "solution" →
// "solutions"; anything but a list gives none, and elements that are not objects are skipped.
QList<SolutionModel> readRecipes(const QJsonObject &json)
{
    QJsonValue recipes = json.value(QStringLiteral("solutions"));
    if (JsonRead::isAbsent(recipes))
        recipes = json.value(QStringLiteral("solution_recipes"));
    // Where "solution" is no object, toObject() gives an empty one and the lookup in it an
    // undefined value, so the search ends at the list check below instead of failing.
    if (JsonRead::isAbsent(recipes))
        recipes = json.value(QStringLiteral("solution")).toObject().value(QStringLiteral("solutions"));
    if (!recipes.isArray())
        return {};
    return JsonRead::listOfObjectsSkippingOthers(recipes.toArray(), &SolutionModel::fromJson);
}

// Takes the amounts from "components" inside "solution"; without that object the map stays empty.
// A key is kept whatever lenientNumber makes of its value, so a component without an amount still
// shows up in the stage.
StageComponents readComponents(const QJsonObject &json)
{
    StageComponents components;
    const QJsonValue solution = json.value(QStringLiteral("solution"));
    if (!solution.isObject())
        return components;
    const auto object = JsonRead::optionalObject(solution.toObject(), QStringLiteral("components"));
    if (!object)
        return components;
    for (auto it = object->begin(); it != object->end(); ++it)
        components.insert(it.key(), JsonRead::lenientNumber(it.value()));
    return components;
}

QString dayMonth(const DateTime &time)
{
    // Day first, each part padded with a zero to two digits: 5 March gives "05.03".
    return QStringLiteral("%1.%2").arg(time.day(), 2, 10, QLatin1Char('0')).arg(time.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

StageType StageTypeExtension::fromJson(const std::optional<QString> &text)
{
    if (!text)
        return StageType::ordinary;
    // Lower-casing lets "Yield" match the wire string "yield". The error below quotes the text as
    // it was received.
    if (const auto type = enumFromWire<StageType>(text->toLower()))
        return *type;
    throw JsonReadError(QStringLiteral("Unknown StageType: ") + *text);
}

StageMinMax StageMinMax::fromJson(const QJsonObject &json)
{
    // Both keys are required, so a limit that has only "min" throws, while an empty text is
    // accepted and reads as an absent bound.
    return {JsonRead::parseDecimal(JsonRead::requiredString(json, QStringLiteral("min"))),
            JsonRead::parseDecimal(JsonRead::requiredString(json, QStringLiteral("max")))};
}

QJsonObject StageMinMax::toJson() const
{
    return {{QStringLiteral("min"), decimalText(min)}, {QStringLiteral("max"), decimalText(max)}};
}

StageModel StageModel::fromJson(const QJsonObject &json)
{
    StageModel stage;
    stage.id = JsonRead::textForm(json.value(QStringLiteral("id")));
    stage.name = JsonRead::stringOrEmpty(json, QStringLiteral("name"));
    stage.durationDays = JsonRead::optionalInt(json, QStringLiteral("duration_days"));
    stage.description = JsonRead::stringOrEmpty(json, QStringLiteral("description"));
    stage.wateringDescription = JsonRead::stringOrEmpty(json, QStringLiteral("watering_description"));
    stage.ppps = JsonRead::stringOrEmpty(json, QStringLiteral("ppps"));
    // The check keeps a missing type missing. StageTypeExtension::fromJson turns an absent text
    // into ordinary, and toJson would then write a type that the record never had.
    if (const auto type = JsonRead::optionalString(json, QStringLiteral("type")))
        stage.type = StageTypeExtension::fromJson(type);
    if (const auto limits = JsonRead::optionalObject(json, QStringLiteral("limits"))) {
        // Nothing is caught here: one limit without its two texts makes the whole stage fail to
        // read.
        for (auto it = limits->begin(); it != limits->end(); ++it)
            stage.limits.insert(it.key(), StageMinMax::fromJson(JsonRead::objectElement(it.value(), QStringLiteral("limits"))));
    }
    // Both readers get the whole stage object, since the components lie under "solution" and the
    // recipes may lie there too.
    stage.components = readComponents(json);
    stage.solutions = readRecipes(json);
    stage.taskTemplates = JsonRead::listOf(json, QStringLiteral("task_templates"), &TaskTemplateModel::fromJson);
    return stage;
}

QJsonObject StageModel::toJson() const
{
    // Components without an amount are written as null, so their keys survive a round trip. They
    // go back under "solution", where readComponents looks for them.
    QJsonObject components;
    for (const auto &[key, amount] : this->components)
        components.insert(key, jsonOrNull(amount));
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("duration_days"), jsonOrNull(durationDays)},
        {QStringLiteral("description"), description},
        {QStringLiteral("watering_description"), wateringDescription},
        {QStringLiteral("ppps"), ppps},
        {QStringLiteral("type"), type ? QJsonValue(enumWire(*type)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("limits"), limitsJson(limits, false)},
        {QStringLiteral("solution"), QJsonObject{{QStringLiteral("components"), components}}},
        {QStringLiteral("task_templates"),
         jsonArrayOf(taskTemplates, [](const TaskTemplateModel &model) { return model.toJson(); })},
    };
    // Without recipes the key is left out. Reading that back still gives an empty list, because
    // the "solution" written above holds nothing but "components".
    if (!solutions.isEmpty())
        json.insert(QStringLiteral("solutions"),
                    jsonArrayOf(solutions, [](const SolutionModel &solution) { return solution.toJson(); }));
    return json;
}

// Differs from toJson in form as well as in fields: components lie flat under
// "solution_components", limits take their patch form, and an absent duration is sent as 0 instead
// of null.
QJsonObject StageModel::toPatch() const
{
    QJsonObject components;
    for (const auto &[key, amount] : this->components) {
        // A component without an amount is left out here, where toJson would write null.
        if (amount)
            components.insert(key, *amount);
    }
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("duration_days"), durationDays.value_or(0)},
        {QStringLiteral("description"), description},
        {QStringLiteral("watering_description"), wateringDescription},
        {QStringLiteral("ppps"), ppps},
        {QStringLiteral("limits"), limitsJson(limits, true)},
        {QStringLiteral("solution_components"), components},
    };
}

bool StageModelComparison::isEqual(const StageModel &a, const StageModel &b)
{
    return a.id == b.id && sameContent(a, b);
}

bool StageModelComparison::isEqualWithoutId(const StageModel &a, const StageModel &b)
{
    return sameContent(a, b);
}

namespace {

// Only the id is required: a missing name becomes empty and missing light hours stay absent.
template<typename Object>
SimpleStage readSimpleStage(const Object &json)
{
    const auto fields = fieldsOf(json, simpleStageKeys());
    SimpleStage stage;
    stage.id = fields.requiredString(simpleStageId);
    stage.name = fields.stringOrEmpty(simpleStageName);
    stage.lightHours = fields.optionalInt(simpleStageLightHours);
    // The optional text is passed on unchecked on purpose of the default: an absent type becomes
    // ordinary here, while a full stage keeps it absent.
    stage.type = StageTypeExtension::fromJson(fields.optionalString(simpleStageType));
    return stage;
}

// Both ends are required, so a period with only a start throws instead of giving an open interval.
template<typename Object>
StageInterval readStageInterval(const Object &json)
{
    const auto fields = fieldsOf(json, intervalKeys());
    const DateTime start = JsonTime::asWritten(fields.requiredString(intervalStart), fields.key(intervalStart));
    return {start, JsonTime::asWritten(fields.requiredString(intervalEnd), fields.key(intervalEnd))};
}

template<typename Object>
StageTransition readStageTransition(const Object &json)
{
    const auto fields = fieldsOf(json, transitionKeys());
    StageTransition transition;
    transition.id = fields.stringOrEmpty(transitionId);
    transition.name = fields.stringOrEmpty(transitionName);
    transition.start = JsonTime::backendUtcRaw(JsonRules::textOrEmpty(fields.value(transitionStart)), fields.key(transitionStart));
    const auto end = fields.value(transitionEnd);
    // An absent end never reaches the time parser and stays absent, which marks a transition
    // without an end.
    if (!JsonRules::isAbsent(end))
        transition.end = JsonTime::backendUtcRaw(JsonRules::textForm(end), fields.key(transitionEnd));
    return transition;
}

} // namespace

SimpleStage SimpleStage::fromJson(const QJsonObject &json)
{
    return readSimpleStage(json);
}

SimpleStage RecordReaders::simpleStage(const QJsonObject &json)
{
    return readSimpleStage(json);
}

SimpleStage RecordReaders::simpleStage(const JsonTapeObject &json)
{
    return readSimpleStage(json);
}

QJsonObject SimpleStage::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("light_hours"), jsonOrNull(lightHours)},
            {QStringLiteral("type"), enumWire(type)}};
}

// lightHours stays absent because a full stage has no such field, and a missing type becomes
// ordinary. The identity is not taken from anywhere; it is the one a new SimpleStage starts with.
SimpleStage SimpleStage::fromStageModel(const StageModel &stage)
{
    SimpleStage simple;
    simple.id = stage.id;
    simple.name = stage.name;
    simple.type = stage.type.value_or(StageType::ordinary);
    return simple;
}

StageInterval StageInterval::fromJson(const QJsonObject &json)
{
    return readStageInterval(json);
}

StageInterval RecordReaders::stageInterval(const QJsonObject &json)
{
    return readStageInterval(json);
}

StageInterval RecordReaders::stageInterval(const JsonTapeObject &json)
{
    return readStageInterval(json);
}

QJsonObject StageInterval::toJson() const
{
    return {{QStringLiteral("start"), start.toIsoString()}, {QStringLiteral("end"), end.toIsoString()}};
}

// The day stands before the month in spite of the name. The year is left out, so a period across
// New Year reads "20.12 - 05.02".
QString StageInterval::formatMMDD() const
{
    return dayMonth(start) + QStringLiteral(" - ") + dayMonth(end);
}

StageTransition StageTransition::fromJson(const QJsonObject &json)
{
    return readStageTransition(json);
}

StageTransition RecordReaders::stageTransition(const QJsonObject &json)
{
    return readStageTransition(json);
}

StageTransition RecordReaders::stageTransition(const JsonTapeObject &json)
{
    return readStageTransition(json);
}

// The "end" key is written in either case, with null for a transition that has no end.
QJsonObject StageTransition::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("start"), start.toIsoString()},
            {QStringLiteral("end"), end ? QJsonValue(end->toIsoString()) : QJsonValue(QJsonValue::Null)}};
}

/*
 * Reads nutrient solution recipes from JSON, writes them back and builds the request body for
 * creating or replacing one. A recipe reads its tanks, and a tank reads its items or derives them
 * from its weights, filling in local ids where none came. On the way out the items are summed back
 * into weights per component, and both the recipe and the request body use that tank form. Element
 * maps keep their keys as read until they are normalized or written into a request.
 */
#include "common/models/solution_model.h"

#include "common/converters/date_time.h"
#include "common/models/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Microseconds since the epoch, strictly increasing within the run, so two tanks read in
// the same microsecond still get different local ids.
qint64 uniqueMicroseconds()
{
    static qint64 last = 0;
    qint64 now = DateTime::currentUtc().microsecondsSinceEpoch();
    // Covers a repeated reading as well as a clock set back: after 1000, a reading of 1000 gives
    // 1001, and a following one of 900 gives 1002.
    if (now <= last)
        now = last + 1;
    last = now;
    return now;
}

// The non-zero entries with lower-cased keys; a later kept entry replaces an earlier one.
// A value that is no number (NaN) counts as not zero.
SolutionElementMap nonZeroLowerCased(const SolutionElementMap &elements)
{
    // The zero test comes before the insert, so a zero never displaces an amount: "Ca" 5 followed
    // by "ca" 0 keeps 5.
    SolutionElementMap result;
    for (const auto &[key, value] : elements) {
        if (value != 0.0) // also true for NaN
            result.insert(key.toLower(), value);
    }
    return result;
}

// An absent change leaves the field as it is, which lets the copyWith methods name just the fields
// they replace.
template<typename T>
void assignIf(T &field, const std::optional<T> &value)
{
    if (value)
        field = *value;
}

} // namespace

SolutionElementMap SolutionKeys::normalize(const SolutionElementMap &elements)
{
    // Keys are lower-cased first because the lookup below is by the exact wire key. For example,
    // "NO3" 12 and "x" 3 give no3 12, zero for the other keys of the table, and no x.
    SolutionElementMap lowerCased;
    for (const auto &[key, value] : elements)
        lowerCased.insert(key.toLower(), value);
    SolutionElementMap result;
    for (const auto &entry : WireEnum<SolutionElementKey>::entries) {
        const QString key = QString::fromLatin1(entry.wire);
        result.insert(key, lowerCased.value(key).value_or(0.0));
    }
    return result;
}

// Keys are stored as spelled, without lower-casing or a check against the element table, since
// tank weights with component names are read here too.
SolutionElementMap SolutionKeys::readElementMap(const QJsonObject &json, const QString &key)
{
    SolutionElementMap result;
    const auto object = JsonRead::optionalObject(json, key);
    if (!object)
        return result;
    for (auto it = object->begin(); it != object->end(); ++it)
        result.insert(it.key(), JsonRead::lenientNumber(it.value()));
    return result;
}

QJsonObject SolutionKeys::writeElementMap(const SolutionElementMap &elements)
{
    QJsonObject json;
    for (const auto &[key, value] : elements)
        json.insert(key, value);
    return json;
}

SolutionTankItem SolutionTankItem::fromJson(const QJsonObject &json)
{
    SolutionTankItem item;
    item.id = JsonRead::textOrEmpty(json.value(QStringLiteral("id")));
    item.componentName = JsonRead::textOrEmpty(json.value(QStringLiteral("component_name")));
    const QJsonValue amount = json.value(QStringLiteral("amount_kg"));
    // A missing amount stays absent instead of becoming a number, because the tank's merge skips
    // items without an amount but counts an amount of 0.
    if (!JsonRead::isAbsent(amount))
        item.amountKg = JsonRead::lenientNumber(amount);
    return item;
}

QJsonObject SolutionTankItem::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("component_name"), componentName},
            {QStringLiteral("amount_kg"), jsonOrNull(amountKg)}};
}

SolutionTankItem SolutionTankItem::copyWith(const Changes &changes) const
{
    SolutionTankItem copy = *this;
    // The field is itself optional, so assignIf does not fit its type. An absent change means
    // "keep", so an amount can be replaced here but not cleared.
    if (changes.amountKg)
        copy.amountKg = changes.amountKg;
    assignIf(copy.componentName, changes.componentName);
    assignIf(copy.id, changes.id);
    return copy;
}

// The order matters: the weights come first because items may be built from them, and the tank id
// must be settled before the items because their fallback ids start with it.
SolutionTankModel SolutionTankModel::fromJson(const QJsonObject &json)
{
    SolutionTankModel tank;
    tank.componentsWeights = SolutionKeys::readElementMap(json, QStringLiteral("components_weights"));
    tank.id = JsonRead::textOrEmpty(json.value(QStringLiteral("id")));
    if (tank.id.trimmed().isEmpty()) {
        const QString text = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
        // The hash comes from the tank's content and the counter sets equal content apart, so
        // reading the same id-less tank twice gives two ids and two unequal records.
        tank.id = QStringLiteral("tank_%1_%2").arg(qHash(text)).arg(uniqueMicroseconds());
    }
    // An items array takes precedence over the weights even when it is empty. In tank "t1", a
    // second item without an id becomes "t1_item_1".
    if (const auto items = JsonRead::optionalArray(json, QStringLiteral("items"))) {
        const QJsonArray &array = *items;
        for (qsizetype i = 0; i < array.size(); ++i) {
            SolutionTankItem item = SolutionTankItem::fromJson(JsonRead::objectElement(array.at(i), QStringLiteral("items")));
            if (item.id.trimmed().isEmpty())
                item.id = tank.id + QStringLiteral("_item_") + QString::number(i);
            tank.items.append(item);
        }
    } else {
        qsizetype i = 0;
        // Without an items array each weight becomes one item. The position and the name both go
        // into its id, so the first weight "ca" of tank "t1" gives "t1_item_0_ca".
        for (const auto &[componentName, weight] : tank.componentsWeights) {
            tank.items.append({tank.id + QStringLiteral("_item_") + QString::number(i) + QLatin1Char('_') + componentName,
                               componentName, weight});
            ++i;
        }
    }
    tank.name = JsonRead::textOrEmpty(json.value(QStringLiteral("name")));
    return tank;
}

// Id, name and single items are not written. A tank read back from this form gets a new local id
// and one item per merged weight.
QJsonObject SolutionTankModel::toJson() const
{
    return {{QStringLiteral("components_weights"), SolutionKeys::writeElementMap(mergedComponentsWeights())}};
}

SolutionElementMap SolutionTankModel::mergedComponentsWeights() const
{
    SolutionElementMap merged;
    for (const SolutionTankItem &item : items) {
        const QString name = item.componentName.trimmed().toLower();
        if (name.isEmpty() || !item.amountKg)
            continue;
        // Starts from 0 for a name not seen yet, so "Ca " with 1.5 and "ca" with 2 add up to 3.5
        // under "ca".
        merged.insert(name, merged.value(name).value_or(0.0) + *item.amountKg);
    }
    // One item with a name and an amount, even 0, is enough to make the read weights irrelevant.
    if (!merged.isEmpty())
        return merged;
    for (const auto &[key, weight] : componentsWeights) {
        const QString name = key.trimmed().toLower();
        if (!name.isEmpty())
            merged.insert(name, weight);
    }
    return merged;
}

// The read weights are kept unchanged, so they still serve as the fallback of the merge when no
// new item counts.
SolutionTankModel SolutionTankModel::copyWith(const Changes &changes) const
{
    SolutionTankModel copy = *this;
    assignIf(copy.items, changes.items);
    assignIf(copy.name, changes.name);
    return copy;
}

SolutionModel SolutionModel::fromJson(const QJsonObject &json)
{
    SolutionModel solution;
    solution.id = JsonRead::textOrEmpty(json.value(QStringLiteral("id")));
    solution.name = JsonRead::textOrEmpty(json.value(QStringLiteral("name")));
    solution.dilution = JsonRead::textOrEmpty(json.value(QStringLiteral("dilution")));
    solution.isPublished = JsonRead::isTrue(json, QStringLiteral("is_published"));
    solution.components = SolutionKeys::readElementMap(json, QStringLiteral("components"));
    solution.waterAnalysis = SolutionKeys::readElementMap(json, QStringLiteral("water_analysis"));
    solution.totalComponents = SolutionKeys::readElementMap(json, QStringLiteral("total_components"));
    solution.hco3Total = JsonRead::lenientNumber(json.value(QStringLiteral("hco3_total")));
    solution.ph = JsonRead::lenientNumber(json.value(QStringLiteral("ph")));
    solution.ec = JsonRead::lenientNumber(json.value(QStringLiteral("ec")));
    solution.volume = JsonRead::lenientNumber(json.value(QStringLiteral("volume")));
    solution.tanks = JsonRead::listOf(json, QStringLiteral("tanks"), &SolutionTankModel::fromJson);
    return solution;
}

// Unlike the request body below, this writes every field, zeros included.
QJsonObject SolutionModel::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("is_published"), isPublished},
        {QStringLiteral("components"), SolutionKeys::writeElementMap(components)},
        {QStringLiteral("water_analysis"), SolutionKeys::writeElementMap(waterAnalysis)},
        {QStringLiteral("hco3_total"), hco3Total},
        {QStringLiteral("ph"), ph},
        {QStringLiteral("ec"), ec},
        {QStringLiteral("volume"), volume},
        {QStringLiteral("dilution"), dilution},
        {QStringLiteral("tanks"), jsonArrayOf(tanks, [](const SolutionTankModel &tank) { return tank.toJson(); })},
        {QStringLiteral("total_components"), SolutionKeys::writeElementMap(totalComponents)},
    };
}

SolutionModel SolutionModel::copyWith(const Changes &changes) const
{
    SolutionModel copy = *this;
    assignIf(copy.components, changes.components);
    assignIf(copy.dilution, changes.dilution);
    assignIf(copy.ec, changes.ec);
    assignIf(copy.hco3Total, changes.hco3Total);
    assignIf(copy.ph, changes.ph);
    assignIf(copy.tanks, changes.tanks);
    assignIf(copy.totalComponents, changes.totalComponents);
    assignIf(copy.volume, changes.volume);
    assignIf(copy.waterAnalysis, changes.waterAnalysis);
    return copy;
}

QJsonObject CreateSolutionModel::toJson() const
{
    // Stage id, name and the tanks array are always sent, the array even when empty; the other
    // keys appear only when they carry something.
    QJsonObject json{{QStringLiteral("stage_id"), stageId}, {QStringLiteral("name"), name}};
    QJsonArray sentTanks;
    for (const SolutionTankModel &tank : tanks) {
        const QJsonObject written = tank.toJson();
        // Checked on the written form, so a tank is judged by its merged weights and not by its
        // number of items.
        if (!written.value(QStringLiteral("components_weights")).toObject().isEmpty())
            sentTanks.append(written);
    }
    json.insert(QStringLiteral("tanks"), sentTanks);
    if (const SolutionElementMap sent = nonZeroLowerCased(components); !sent.isEmpty())
        json.insert(QStringLiteral("components"), SolutionKeys::writeElementMap(sent));
    if (const SolutionElementMap sent = nonZeroLowerCased(waterAnalysis); !sent.isEmpty())
        json.insert(QStringLiteral("water_analysis"), SolutionKeys::writeElementMap(sent));
    // Needs its own flag because 0 can be a given total here, while for ph, ec and volume 0 means
    // not given.
    if (hasHco3Total)
        json.insert(QStringLiteral("hco3_total"), hco3Total);
    if (ph != 0.0)
        json.insert(QStringLiteral("ph"), ph);
    if (ec != 0.0)
        json.insert(QStringLiteral("ec"), ec);
    if (volume != 0.0)
        json.insert(QStringLiteral("volume"), volume);
    // Two whole numbers without leading zeros around a colon: "1:100" passes, also with outer
    // spaces, which are trimmed first; "0:5", "1:05" and "1 : 100" are left out.
    static const QRegularExpression ratio(QStringLiteral("^([1-9]\\d*):([1-9]\\d*)$"));
    const QString trimmedDilution = dilution.trimmed();
    if (ratio.match(trimmedDilution).hasMatch())
        json.insert(QStringLiteral("dilution"), trimmedDilution);
    return json;
}

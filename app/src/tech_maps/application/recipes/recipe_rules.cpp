/*
 * Turns recipe values between what is typed, what the editor holds and what the backend sends and
 * takes. A backend recipe comes in through normalizeFromBackend and an edited one leaves through
 * toCreateModel, with totals, tank names and ids worked out along the way. No state is kept
 * between calls, though newId gives another id each time and tank names follow the translations in
 * use.
 */
#include "tech_maps/application/recipes/recipe_rules.h"

#include "common/utils/number_text.h"
#include "platform/translations/translations.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace RecipeRules {

std::optional<double> parseNumber(const QString &text)
{
    return NumberText::parseDecimal(text);
}

// QString::number writes a decimal point whatever the system's locale, so the text does not change
// with it.
QString formatNumber(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return {};
    return NumberText::withoutTrailingZeros(QString::number(value, 'f', 3));
}

bool isDilutionCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(':');
}

QString tankLetter(int index)
{
    QString letters;
    // Letters count from 1 to 26, not from 0, hence the − 1 before both the remainder and the
    // division. Index 27: n = 28, 27 % 26 = 1 gives B, n = 27 / 26 = 1, 0 % 26 = 0 gives A, n = 0,
    // so "AB". A negative index counts as 0, and 64 bits keep the + 1 from overflowing at the
    // largest int.
    qint64 n = qint64(qMax(0, index)) + 1;
    while (n >= 1) {
        letters.prepend(QChar(char16_t(u'A' + (n - 1) % 26)));
        n = (n - 1) / 26;
    }
    return letters;
}

QString tankName(int index)
{
    return translate(QStringLiteral("one_tank")) + QLatin1Char(' ') + tankLetter(index);
}

QList<SolutionTankModel> renumberTanks(QList<SolutionTankModel> tanks)
{
    for (int i = 0; i < tanks.size(); ++i)
        tanks[i].name = tankName(i);
    return tanks;
}

bool isValidDilution(const QString &text)
{
    // Neither side may start with 0: "1:100" passes, "0:5", "01:5" and "1: 100" do not.
    static const QRegularExpression ratio(QStringLiteral("^([1-9]\\d*):([1-9]\\d*)$"));
    return ratio.match(text.trimmed()).hasMatch();
}

// Goes by the fixed list of element keys: a key outside it is dropped, and each listed one gets a
// value. A total can be negative, as with 10 in the solution and 12 in the water: −2.
SolutionElementMap totals(const SolutionElementMap &components, const SolutionElementMap &water)
{
    SolutionElementMap result;
    for (const auto &entry : WireEnum<SolutionElementKey>::entries) {
        const QString key = QString::fromLatin1(entry.wire);
        result.insert(key, components.value(key).value_or(0.0) - water.value(key).value_or(0.0));
    }
    return result;
}

SolutionModel normalizeFromBackend(const SolutionModel &recipe)
{
    const SolutionElementMap components = SolutionKeys::normalize(recipe.components);
    const SolutionElementMap water = SolutionKeys::normalize(recipe.waterAnalysis);
    SolutionElementMap total = totals(components, water);
    // A stored 0 cannot be told from a missing total. A stored 5 wins over a computed 2, but with
    // a stored 0 the 2 is taken.
    const double hco3 = recipe.hco3Total != 0.0 ? recipe.hco3Total : total.value(QStringLiteral("hco3")).value_or(0.0);
    if (hco3 != 0.0)
        total.insert(QStringLiteral("hco3"), hco3);
    SolutionModel normalized = recipe;
    normalized.components = components;
    normalized.waterAnalysis = water;
    normalized.hco3Total = hco3;
    normalized.totalComponents = total;
    normalized.tanks = renumberTanks(recipe.tanks);
    return normalized;
}

namespace {

// The lower limit comes first, then the upper, then 0: limits 5.5 to 6.5 give 5.5, an upper limit
// of 2 alone gives 2.
double limitDefault(const StageModel &stage, const QString &key)
{
    const std::optional<StageMinMax> limit = stage.limits.value(key);
    if (!limit)
        return 0;
    return limit->min.value_or(limit->max.value_or(0.0));
}

} // namespace

SolutionModel defaultRecipe(const StageModel &stage, bool withStageComponents)
{
    SolutionModel recipe;
    recipe.id = newId();
    recipe.name = defaultRecipeName;
    recipe.ph = limitDefault(stage, QStringLiteral("solution_ph"));
    recipe.ec = limitDefault(stage, QStringLiteral("solution_ec"));
    if (withStageComponents) {
        SolutionElementMap own;
        for (const auto &[key, value] : stage.components)
            own.insert(key, value.value_or(0.0));
        recipe.components = SolutionKeys::normalize(own);
    }
    // A new recipe has no water values yet, so its totals equal its components, with 0 for keys it
    // lacks.
    recipe.totalComponents = totals(recipe.components, recipe.waterAnalysis);
    return recipe;
}

bool itemHasName(const SolutionTankItem &item)
{
    return !item.componentName.trimmed().isEmpty();
}

bool itemIsComplete(const SolutionTankItem &item)
{
    return itemHasName(item) && item.amountKg.has_value();
}

// True when exactly one of name and amount is there. A blank row has neither and is not
// incomplete.
bool itemIsIncomplete(const SolutionTankItem &item)
{
    return itemHasName(item) != item.amountKg.has_value();
}

// Blank rows beside a complete one do no harm, but a tank with no rows, or with blank rows only,
// is not settled.
bool tankIsSettled(const SolutionTankModel &tank)
{
    bool anyInput = false;
    bool anyComplete = false;
    for (const SolutionTankItem &item : tank.items) {
        if (itemIsIncomplete(item))
            return false;
        anyInput = anyInput || itemHasName(item) || item.amountKg.has_value();
        anyComplete = anyComplete || itemIsComplete(item);
    }
    return anyInput && anyComplete;
}

QList<SolutionTankModel> tanksAfterSave(const QList<SolutionTankModel> &local, const QList<SolutionTankModel> &reply,
                                        bool savePending)
{
    const QList<SolutionTankModel> kept = renumberTanks(local);
    const QList<SolutionTankModel> sent = renumberTanks(reply);
    // With no local tanks there is nothing to lose, so the reply's are taken even while a save is
    // pending.
    if (kept.isEmpty())
        return sent;
    const bool unsettled = std::any_of(kept.cbegin(), kept.cend(), [](const SolutionTankModel &t) { return !tankIsSettled(t); });
    if (savePending || unsettled || sent.size() < kept.size())
        return kept;
    return sent;
}

// The recipe's own name is not sent. createRecipeOnce compares two bodies built here, so equal
// recipes must give equal bodies: nothing random or tied to the time may go in.
CreateSolutionModel toCreateModel(const QString &backendStageId, const SolutionModel &recipe, bool sendHco3Total)
{
    return CreateSolutionModel{.stageId = backendStageId,
                               .name = defaultRecipeName,
                               .components = recipe.components,
                               .waterAnalysis = recipe.waterAnalysis,
                               .hco3Total = recipe.hco3Total,
                               .hasHco3Total = sendHco3Total,
                               .ph = recipe.ph,
                               .ec = recipe.ec,
                               .volume = recipe.volume,
                               .dilution = recipe.dilution,
                               .tanks = recipe.tanks};
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace RecipeRules

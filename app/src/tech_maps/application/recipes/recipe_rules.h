#pragma once

#include "common/models/solution_model.h"
#include "common/models/stage_model.h"

#include <QList>
#include <QString>

#include <optional>

// The value rules of a stage's recipes and their tanks: number texts, totals, tank names,
// the dilution form, the shape of a new recipe and the body a save sends. Pure functions,
// so the store, the tables and the tank page agree on them.
namespace RecipeRules {

// The recipe name every recipe made by the editor carries.
inline const QString defaultRecipeName = QStringLiteral("standart");

// A typed number: trimmed, every "," read as "."; empty, no number, NaN or infinite: none.
std::optional<double> parseNumber(const QString &text);
// 0 → ""; else three decimals without the trailing zeros and point (0.0004 → "0").
QString formatNumber(double value);
// What a dilution field lets through: digits and ":". (Number cells are decimal fields.)
bool isDilutionCharacter(QChar c);

// Bijective base 26: 0 → A, 25 → Z, 26 → AA, 701 → ZZ, 702 → AAA.
QString tankLetter(int index);
// The translated word for a tank, a space and its letter.
QString tankName(int index);
// Copies named after their position.
QList<SolutionTankModel> renumberTanks(QList<SolutionTankModel> tanks);
// Two positive whole numbers with a colon between them, after trimming.
bool isValidDilution(const QString &text);

// Per element key, in key order: solution − water (missing values are 0).
SolutionElementMap totals(const SolutionElementMap &components, const SolutionElementMap &water);
// A recipe as the backend sent it, in the editor's shape: normalised maps, the HCO₃ total
// (the stored one, else the computed one) in the totals, tanks renamed by position.
SolutionModel normalizeFromBackend(const SolutionModel &recipe);
// A new recipe: a fresh id, EC and pH from the stage's limits; the stage's own component
// values when `withStageComponents` (at load), else empty maps.
SolutionModel defaultRecipe(const StageModel &stage, bool withStageComponents);

// Row and tank predicates.
bool itemHasName(const SolutionTankItem &item);
bool itemIsComplete(const SolutionTankItem &item);
bool itemIsIncomplete(const SolutionTankItem &item);
// Some input, no incomplete row and at least one complete row.
bool tankIsSettled(const SolutionTankModel &tank);
// The tanks to keep after a save reply: the local ones while their edit is unfinished
// (a save still waits, a tank is not settled, or the reply has fewer tanks), else the
// reply's; both renamed by position.
QList<SolutionTankModel> tanksAfterSave(const QList<SolutionTankModel> &local, const QList<SolutionTankModel> &reply,
                                        bool savePending);

// The body of a create or an update.
CreateSolutionModel toCreateModel(const QString &backendStageId, const SolutionModel &recipe, bool sendHco3Total);

// A fresh random id (UUID v4, without braces).
QString newId();

} // namespace RecipeRules

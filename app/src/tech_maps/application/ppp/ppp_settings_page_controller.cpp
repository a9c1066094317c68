/*
 * Presents and changes the treatments of one stage by passing each request to the open map editor,
 * which holds the list. onInit() looks up that editor and reads the stage, growing area and
 * variety from the arguments, with the editor as the fallback for the last two. List requests are
 * guarded by isUsable(), while the titles work without an editor.
 */
#include "tech_maps/application/ppp/ppp_settings_page_controller.h"

#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/navigation/route_arguments.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"

PppSettingsPageController::PppSettingsPageController(std::optional<QVariantMap> arguments)
    : _ctorArguments(std::move(arguments))
{
}

void PppSettingsPageController::onInit()
{
    _editor = ChooseStepController::openIn(ControllerRegistry::instance());
    QVariantMap arguments;
    if (_ctorArguments)
        arguments = *_ctorArguments;
    else if (Navigator *navigator = Navigator::instance())
        arguments = navigator->arguments();
    const RouteArgumentReader reader("PppSettingsPageController", arguments);
    _stage = reader.get<StageModel>(QStringLiteral("stage"));
    // The stage is read first because its id stands in when no stageId is passed; with neither,
    // the id stays empty and isUsable() is false.
    _stageId = reader.get<QString>(QStringLiteral("stageId")).value_or(_stage ? _stage->id : QString());
    _growingArea = reader.get<GrowingAreaModel>(QStringLiteral("growingArea"));
    _variety = reader.get<VarietyModel>(QStringLiteral("variety"));
    if (_editor && !_growingArea)
        _growingArea = _editor->growingArea();
    if (_editor && !_variety)
        _variety = _editor->variety();
}

PppTreatments PppSettingsPageController::ppps() const
{
    // _editor is a QPointer and turns null when the editor is destroyed, so usability is checked
    // on each call and not once at init.
    return isUsable() ? _editor->pppsForStage(_stageId) : PppTreatments();
}

QString PppSettingsPageController::dashIfEmpty(const std::optional<QString> &text)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    // Blanks alone also give "-", while " aphid " gives "aphid".
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
}

QString PppSettingsPageController::buildPppTitle(const PppTreatment &treatment)
{
    return translate(QStringLiteral("harmful_object")) + QStringLiteral(": ") + dashIfEmpty(treatment.harmfulObject);
}

QString PppSettingsPageController::growingAreaName() const
{
    return dashIfEmpty(_growingArea ? _growingArea->name : std::nullopt);
}

QString PppSettingsPageController::varietyName() const
{
    return dashIfEmpty(_variety ? std::optional<QString>(_variety->title) : std::nullopt);
}

QString PppSettingsPageController::pageTitle() const
{
    // A page opened with a stageId alone has no stage name to show, so that part of the title is
    // left out.
    if (!_stage)
        return translate(QStringLiteral("ppp_processing_data"));
    return translate(QStringLiteral("stage")) + QLatin1Char(' ') + _stage->name + QStringLiteral(". ")
           + translate(QStringLiteral("ppp_processing_data"));
}

void PppSettingsPageController::openEdit(const PppTreatment &treatment)
{
    if (isUsable())
        launch(_editor->editPppFromSettings(_stageId, treatment), QStringLiteral("treatment editor"));
}

void PppSettingsPageController::openAdd()
{
    // The missing treatment is what tells adding from editing in this shared call.
    if (isUsable())
        launch(_editor->editPppFromSettings(_stageId, std::nullopt), QStringLiteral("treatment editor"));
}

void PppSettingsPageController::deletePpp(const PppTreatment &treatment)
{
    // Only the id picks the entry to delete; the other fields of the passed treatment play no
    // part.
    if (isUsable())
        _editor->deletePpp(_stageId, treatment.id);
}

void PppSettingsPageController::back()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/stage_model.h"
#include "common/models/variety_model.h"
#include "platform/controllers/controller.h"
#include "tech_maps/application/ppp_treatment.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

class ChooseStepController;

// The page "/pppSettingsPage" ({"stage", "stageId", "growingArea", "variety"}): the
// treatment templates of one stage of the open map editor, with add, edit and delete. The list
// is the editor's own, in memory. Opened without a live editor or without a stage the page
// is empty and offers nothing.
class PppSettingsPageController : public Controller {
    Q_OBJECT
public:
    explicit PppSettingsPageController(std::optional<QVariantMap> arguments = std::nullopt);

    // A map editor is open and the page knows its stage (by the stage or its id alone).
    bool isUsable() const { return _editor && !_stageId.isEmpty(); }
    ChooseStepController *editor() const { return _editor; }
    const std::optional<StageModel> &stage() const { return _stage; }
    const QString &stageId() const { return _stageId; }

    // The stage's list as the editor holds it now (empty without an editor).
    PppTreatments ppps() const;
    // "harmful_object: " and the pest, "-" for a blank one.
    static QString buildPppTitle(const PppTreatment &treatment);
    static QString dashIfEmpty(const std::optional<QString> &text);
    QString growingAreaName() const;
    QString varietyName() const;
    QString pageTitle() const;

    void openEdit(const PppTreatment &treatment);
    // The treatment editor on a new treatment; a saved one is added to the stage's list.
    void openAdd();
    void deletePpp(const PppTreatment &treatment);
    void back();

protected:
    void onInit() override;

private:
    std::optional<QVariantMap> _ctorArguments;
    QPointer<ChooseStepController> _editor;
    std::optional<StageModel> _stage;
    QString _stageId;
    std::optional<GrowingAreaModel> _growingArea;
    std::optional<VarietyModel> _variety;
};

#pragma once

#include "common/models/stage_model.h"
#include "common/models/techmap_model.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <optional>

// The page "/diseasesAndPestsDetailedPage" ({"techmap", "stage"}): the free text of a
// stage's diseases and pests (its "ppps"). Save stores it with the stage (on the copy of a
// published map), the map editor follows, and the page closes. Opened without a map and a
// stage it shows an empty text that cannot be saved.
class DiseasesAndPestsDetailedPageController : public Controller {
    Q_OBJECT
public:
    explicit DiseasesAndPestsDetailedPageController(std::optional<TechmapModel> techmap = std::nullopt,
                                                    std::optional<StageModel> stage = std::nullopt,
                                                    RetryOptions retryOptions = {});

    QProperty<QString> text;
    QProperty<bool> canSave{false};
    QProperty<bool> isSaving{false};

    bool hasStage() const { return _stage.has_value(); }
    const std::optional<StageModel> &stage() const { return _stage; }
    void setText(const QString &value);

    // Back without a request when unchanged; else saves and closes with a success overlay.
    QCoro::Task<> save();
    void back();

protected:
    void onInit() override;

private:
    std::optional<TechmapModel> _techmap;
    std::optional<StageModel> _stage;
    RetryOptions _retryOptions;
    QString _initialText;
};

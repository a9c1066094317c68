#pragma once

#include "common/models/techmap_model.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <optional>

// The page "/changeTechmapNamePage" ({"techmap"}): renames a map. A published map is
// renamed on its copy; the map editor follows the reply.
class ChangeTechmapNamePageController : public Controller {
    Q_OBJECT
public:
    explicit ChangeTechmapNamePageController(std::optional<TechmapModel> techmap = std::nullopt, RetryOptions retryOptions = {});

    QProperty<QString> nameText;
    QProperty<bool> isBusy{false};
    // The trimmed text is not empty.
    QProperty<bool> isNameValid{true};

    bool hasTechmap() const { return _techmap.has_value(); }
    void setNameText(const QString &text);

    // Nothing for an empty name or while a save runs; back without a request when the
    // trimmed name is unchanged; else saves, then back with the map and a success overlay.
    QCoro::Task<> onSaveTap();
    void back();

protected:
    void onInit() override;

private:
    std::optional<TechmapModel> _techmap;
    RetryOptions _retryOptions;
    QString _initialName;
};

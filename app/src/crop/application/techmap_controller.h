#pragma once

#include "common/models/techmap_model.h"
#include "crop/application/crop_flow_arguments.h"
#include "crop/crop_hooks.h"
#include "platform/async/clock.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

// The page "/selectTechMapPage": the maps the backend offers for the chosen variety; a map
// opens the map editor, where the starting stage is chosen.
class TechmapController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds loadingSettle{200};
    static constexpr std::chrono::milliseconds requestBusyTime{2500};

    explicit TechmapController(std::optional<QVariantMap> arguments = std::nullopt, RetryOptions retryOptions = {});
    ~TechmapController() override;

    QProperty<bool> isLoading{false};
    QProperty<bool> isRequestSending{false};
    QProperty<QList<SimpleTechmapModel>> techmaps;

    bool hasArguments() const { return _arguments.has_value(); }
    const std::optional<CropFlowArguments> &arguments() const { return _arguments; }
    VarietyModel variety() const { return _arguments && _arguments->variety ? *_arguments->variety : VarietyModel{}; }

    // The company the main menu has selected; absent without one.
    static std::optional<QString> getCompanyId();
    QCoro::Task<> fetchTechmaps();
    // "/chooseStepTechMapPage" with the flow's arguments and the map's id.
    void openTechmapDetails(const SimpleTechmapModel &map);
    // There is no backend call for asking for a map: the button is busy for a moment, then
    // the failure overlay tells the grower nothing was sent.
    void sendNewTechmapRequest();
    void back();

    // The owner of a map: its company, else the company it was copied from.
    static QString companyOf(const SimpleTechmapModel &map);
    // The line under a map's name: none while the look-up waits; "is_private" for a company
    // without a name; the name for a published map; else the name, ", " and "is_private".
    static QString subtitle(bool lookupWaiting, const std::optional<CropCompany> &company, bool published);

protected:
    void onInit() override;
    void onClose() override;

private:
    std::optional<QVariantMap> _ctorArguments;
    std::optional<CropFlowArguments> _arguments;
    RetryOptions _retryOptions;
    std::unique_ptr<ClockTimer> _settleTimer;
    std::unique_ptr<ClockTimer> _requestTimer;
};

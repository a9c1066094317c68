/*
 * Supplies the add-box hooks with what they need from the rest of the application: the open
 * growing area, a repository for the local control unit and one for the backend. The hooks are
 * functions called on demand, so the inner page is looked up at each call, while the unit's
 * settings are fixed at installation.
 */
#include "app/add_box_wiring.h"

#include "add_box/application/add_box_hooks.h"
#include "common/data/api_client.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"

#include <QPointer>

namespace {

// Holds the page's controller weakly, so a caller may keep this object after the page has gone.
// Every method asks isAlive() first; once it is false, reads give empty text or false and writes
// do nothing.
class InnerPageArea final : public OpenGrowingArea {
public:
    explicit InnerPageArea(InnerGrowingAreaPageController *inner)
        : _inner(inner)
    {
    }

    bool isAlive() const override { return _inner && !_inner->isClosed(); }
    QString growingAreaId() const override { return isAlive() ? _inner->growingAreaId : QString(); }
    QString growingAreaName() const override { return isAlive() ? _inner->currentGrowingAreaNameOrEmpty() : QString(); }
    bool hasControlUnit() const override { return isAlive() && _inner->controlUnits().connectedControlUnit.value().has_value(); }
    void setControlUnit(std::optional<ControlUnit> unit) override
    {
        // ControlUnit has no equality, so the store tells the readers even of the same unit.
        if (isAlive())
            _inner->controlUnits().connectedControlUnit.setValue(std::move(unit));
    }
    void showErrorSnackBar(const QString &text) override
    {
        if (isAlive())
            _inner->showErrorSnackBar(text);
    }

private:
    QPointer<InnerGrowingAreaPageController> _inner;
};

} // namespace

ControlUnitLocalSettings controlUnitSettingsFromEnvironment()
{
    ControlUnitLocalSettings settings = ControlUnitLocalSettings::fromBuild();
    // The build's settings are the base, and each variable replaces one field on its own. An unset
    // variable and an empty one both read as empty and change nothing.
    const QString address = qEnvironmentVariable("ZELVANE_CONTROL_UNIT_ADDRESS");
    if (!address.isEmpty())
        settings.address = address;
    const QString root = qEnvironmentVariable("ZELVANE_CONTROL_UNIT_CA");
    if (!root.isEmpty())
        settings.rootCertificate = root;
    return settings;
}

void installAddBoxHooks(ControllerRegistry &registry)
{
    AddBoxHooks &hooks = AddBoxHooks::installed();
    // The registry is captured by reference and must outlive the hook. A null result means that no
    // inner page controller is registered.
    hooks.openGrowingArea = [&registry]() -> std::shared_ptr<OpenGrowingArea> {
        if (!registry.isRegistered<InnerGrowingAreaPageController>())
            return nullptr;
        return std::make_shared<InnerPageArea>(registry.find<InnerGrowingAreaPageController>());
    };
    // Read once: the settings do not change while the application runs.
    hooks.unitRepository = [settings = controlUnitSettingsFromEnvironment()] {
        return ControlUnitLocalRepository(ControlUnitLocalProvider(settings));
    };
    hooks.backendRepository = [] {
        return ControlUnitBackendRepository(ControlUnitBackendProvider(ApiClient::instance().httpClient(), RetryOptions{}));
    };
}

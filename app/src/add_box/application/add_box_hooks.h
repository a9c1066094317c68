#pragma once

#include "common/domain/control_unit_local/control_unit_local_repository.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/models/control_unit_model.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What the connection pages need of the inner page of the open growing area, the only page
// they are opened from. It holds that page's controller weakly: a connection that outlives
// the page finds it gone (isAlive false, no id) instead of touching a deleted object.
class OpenGrowingArea {
public:
    virtual ~OpenGrowingArea() = default;

    virtual bool isAlive() const = 0;
    // Empty when no growing area is open.
    virtual QString growingAreaId() const = 0;
    // Empty when the area is not loaded or has no name.
    virtual QString growingAreaName() const = 0;
    virtual bool hasControlUnit() const = 0;
    // Stores the area's unit and tells its readers, also when it is unchanged.
    virtual void setControlUnit(std::optional<ControlUnit> unit) = 0;
    virtual void showErrorSnackBar(const QString &text) = 0;
};

// What the connection pages reach outside their folder, installed by the application.
struct AddBoxHooks {
    // The inner page's area; nullptr when no inner page is open.
    std::function<std::shared_ptr<OpenGrowingArea>()> openGrowingArea;
    // A fresh client of the unit's own interface, made for one fetch or one connection.
    std::function<ControlUnitLocalRepository()> unitRepository;
    // The backend's control units, with the retries of a registration.
    std::function<ControlUnitBackendRepository()> backendRepository;

    static AddBoxHooks &installed();

    // The calls above, safe when a hook is not installed (no area; the build's unit).
    static std::shared_ptr<OpenGrowingArea> area();
    static ControlUnitLocalRepository unit();
    static ControlUnitBackendRepository backend();
};

#pragma once

#include "add_box/application/add_box_types.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>

// "/connectControlBoxPage" ({"connectionType"}): the found unit and the instructions; its
// Connect runs the checks and opens the unit's network list, or the cable page.
class ConnectControlBoxController : public Controller {
    Q_OBJECT
public:
    ConnectionType connectionType = ConnectionType::wifi;
    QProperty<bool> isChecking{false};

    bool isValid() const { return _valid; }

    // Ignored while the checks of an earlier tap run.
    QCoro::Task<> goToConnectViaWifiPage();
    // The user joins the unit's network in the desktop's own settings; nothing opens here.
    QCoro::Task<> connect();

protected:
    void onInit() override;

private:
    QCoro::Task<bool> locationChecks();

    bool _valid = false;
};

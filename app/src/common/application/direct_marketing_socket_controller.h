#pragma once

#include "platform/controllers/controller.h"

#include <QCoroTask>

// Holds the place of the marketing socket for the whole run. This platform opens no such
// socket, so closing it only says so in the log; the session end and the controller's own
// close ask for it without waiting.
class DirectMarketingSocketController : public Controller {
    Q_OBJECT
public:
    QCoro::Task<> closeSocket();

protected:
    void onClose() override;
};

#include "common/application/direct_marketing_socket_controller.h"

#include "platform/async/launch.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMarketingSocket, "zelvane.marketingsocket")

QCoro::Task<> DirectMarketingSocketController::closeSocket()
{
    // There is no socket to close here, so nothing can fail.
    qCInfo(lcMarketingSocket) << "Closing socket...";
    co_return;
}

void DirectMarketingSocketController::onClose()
{
    launch(closeSocket(), QStringLiteral("close the marketing socket"));
}

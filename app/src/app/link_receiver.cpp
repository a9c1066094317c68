/*
 * Wraps each link delivered from outside in nested maps and hands it to the deep-link controller
 * if that is created and open; otherwise the link waits in a static slot.
 */
#include "app/link_receiver.h"

#include "main_menu/application/deep_link_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/links/link_delivery.h"

#include <QVariantMap>

void installLinkReceiver(ControllerRegistry &registry)
{
    LinkDelivery::instance().setReceiver([controllers = &registry](const QString &link) {
        const QVariantMap data{{QStringLiteral("deepLink"), QVariantMap{{QStringLiteral("link"), link}}}};
        if (controllers->isCreated<DeepLinkController>()) {
            DeepLinkController *links = controllers->find<DeepLinkController>();
            if (!links->isClosed()) {
                links->handleDeepLink(data);
                return;
            }
        }
        // Reached for a closed controller too; a newer link replaces one still waiting.
        DeepLinkController::pendingDeepLinkData() = data;
    });
}

#include "test_main.h"

#include "app/session_end_steps.h"
#include "binding.h"
#include "common/application/direct_marketing_socket_controller.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>

namespace marketing_socket_test {

class MarketingSocketTest : public QObject {
    Q_OBJECT
private slots:
    // Registered at start as the real class; its close and the session end's step each
    // log the closing, the step without waiting for it.
    void closingIsLoggedByTheSessionEndAndByItsOwnClose()
    {
        ControllerRegistry registry;
        Binding::dependencies(registry);
        QVERIFY(registry.isCreated<DirectMarketingSocketController>());

        const LogOutSteps steps = sessionEndSteps(registry);
        QVERIFY(steps.closeMarketingSocket);
        QTest::ignoreMessage(QtInfoMsg, "Closing socket...");
        steps.closeMarketingSocket();

        QTest::ignoreMessage(QtInfoMsg, "Closing socket...");
        QVERIFY(registry.remove<DirectMarketingSocketController>());
    }

    void theSessionEndStepDoesNothingWithoutTheController()
    {
        ControllerRegistry registry;
        // A lookup of the missing controller would throw here.
        sessionEndSteps(registry).closeMarketingSocket();
        QVERIFY(!registry.isRegistered<DirectMarketingSocketController>());
    }
};

ZELVANE_TEST_MAIN(MarketingSocketTest)

} // namespace marketing_socket_test

#include "marketing_socket_test.moc"

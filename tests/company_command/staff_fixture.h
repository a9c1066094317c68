#pragma once

#include "backend_fixture.h"
#include "widget_helpers.h"

#include "common/models/company_user_model.h"
#include "platform/async/manual_clock.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QJsonArray>
#include <QWidget>

class CompanyCommandPageController;

// The seeded company of the staff tests: an owner (the viewer unless told), an admin, an
// employee listed twice, and an expert with a picture-less name.
namespace StaffData {
inline const QString companyId = QStringLiteral("c-1");
QJsonObject company();
QJsonObject staff();
// A staff of `count`: the owner, then members "Member 1" … with every seventh an admin.
QJsonObject staffOf(int count);
MeRoleEntry viewer(const QString &role);
RoleCompanyEntry employee();
RetryOptions once();
// The fonts, the palette and the English texts the screens are shown with.
void useEnglishScreens();
} // namespace StaffData

// The staff page's controller on its route, over a fake backend that serves the company,
// with a window to show the page or a dialog in. Time stands on a manual clock.
class StaffScreen {
public:
    explicit StaffScreen(FakeBackend &backend, const QString &viewerRole = RolesConst::owner,
                         QSize size = QSize(1280, 800), bool withPage = false,
                         std::optional<FakeReply> staffReply = std::nullopt);
    ~StaffScreen();

    CompanyCommandPageController &controller() const { return *_controller; }
    QWidget *page() const { return _page; }
    QWidget &host() { return _host; }
    Navigator &navigator() { return _navigator; }
    ControllerRegistry &registry() { return _registry; }
    // Spins the event loop until the condition holds (at most two seconds).
    static bool waitUntil(const std::function<bool()> &condition);
    // The widget of the topmost overlay layer, when it is of the type.
    template<typename T>
    T *topDialog() const
    {
        for (T *dialog : _host.findChildren<T *>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    ManualClock clock;

private:
    ControllerRegistry _registry;
    QWidget _host;
    Navigator _navigator{&_host, _registry};
    CompanyCommandPageController *_controller = nullptr;
    QWidget *_page = nullptr;
};

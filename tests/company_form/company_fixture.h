#pragma once

#include "backend_fixture.h"
#include "staff_fixture.h"
#include "widget_helpers.h"

#include "common/models/company_user_model.h"
#include "company_form/company_hooks.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "registration/add_company/add_company_hooks.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>

// The backend paths of the company screens, for the seeded company "c-1".
namespace CompanyPaths {
inline const QString company = QStringLiteral("/auth/api/v1/companies/c-1");
inline const QString logo = QStringLiteral("/auth/api/v1/companies/c-1/logo");
inline const QString deletionCode = QStringLiteral("/auth/api/v1/otp/company-deletion");
inline const QString companies = QStringLiteral("/auth/api/v1/companies");
inline const QString refresh = QStringLiteral("/auth/api/v1/users/refresh");
} // namespace CompanyPaths

// The main menu as the company screens see it through their hooks: what they asked of it.
struct FakeMainMenu {
    FakeMainMenu();
    ~FakeMainMenu();

    QString email = QStringLiteral("alex@example.com");
    // The roles a reload reports.
    QList<MeRoleEntry> reloadedRoles;
    QList<std::pair<CompanyBase, MeRoleEntry>> saved;
    QList<MeRoleEntry> deleted;
    QList<MeRoleEntry> added;
    QList<MeRoleEntry> selected;
    int ownerPopUps = 0;
    int deleteDialogs = 0;
    CompanyHooks::DeleteDialog dialog;
};

// A window with a navigator whose every route is an empty page, "/mainMenuPage" open
// first; the page under test is opened over it. Time stands on a manual clock; the
// application is online.
class CompanyWindow {
public:
    explicit CompanyWindow(QSize size = QSize(1280, 800));
    ~CompanyWindow();

    // Opens `route` with the role entry as its argument; `make` creates the controller (in
    // the registry), `page` the page shown for it (an empty one when not given).
    template<typename C>
    C &open(const QString &route, const MeRoleEntry &entry, std::function<QWidget *(C &)> page = {})
    {
        C *created = nullptr;
        openRoute(route, entry, [this, &created, page]() -> QWidget * {
            created = registry.put(std::make_unique<C>(StaffData::once()));
            return page ? page(*created) : new QWidget;
        });
        return *created;
    }

    // Spins the event loop until the condition holds (at most three seconds).
    static bool waitUntil(const std::function<bool()> &condition);
    template<typename T>
    T *visible() const
    {
        for (T *widget : host.findChildren<T *>())
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    ManualClock clock;
    ControllerRegistry registry;
    QWidget host;
    Navigator navigator{&host, registry};

private:
    void openRoute(const QString &route, const MeRoleEntry &entry, std::function<QWidget *()> page);
};

// A small picture written into the test's temporary directory.
QString writePicture(const QString &directory, const QString &name, const char *format = "PNG");

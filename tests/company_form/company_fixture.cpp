/*
 * Supplies the surroundings the company form tests run in: hooks that record what the form asks of
 * the main menu, a window with its own navigator and manual clock, and a small picture file.
 * FakeMainMenu and CompanyWindow both put pointers to themselves or their members into
 * process-wide places and take them back in their destructors, so they must outlive the code under
 * test and should not overlap with a second instance.
 */
#include "company_fixture.h"
#include "test_main.h"

#include "common/connectivity/network_status_getter.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/company_page_arguments.h"
#include "common/utils/routes/route_names.h"
#include "company_form/company_command_settings/staff_page_hooks.h"
#include "platform/overlay/overlay_entry.h"

#include <QElapsedTimer>
#include <QImage>

// The lambdas capture this, so the object must stay at its address until the destructor clears the
// hooks. email and reloadedRoles are read at call time, so a test may change them after
// construction.
FakeMainMenu::FakeMainMenu()
{
    CompanyHooks &hooks = CompanyHooks::installed();
    hooks.userEmail = [this] { return email; };
    hooks.isOwner = [](const MeRoleEntry &entry) { return entry.type.compare(RolesConst::owner, Qt::CaseInsensitive) == 0; };
    hooks.showOwnerOnlyPopUp = [this](const MeRoleEntry &) { ++ownerPopUps; };
    hooks.companySaved = [this](const CompanyBase &company, const MeRoleEntry &entry) { saved.append({company, entry}); };
    hooks.companyDeleted = [this](MeRoleEntry entry) -> QCoro::Task<> {
        deleted.append(entry);
        co_return;
    };
    // Keeps the actions so that a test can trigger them itself, and returns null because no
    // overlay is shown.
    hooks.showDeleteCompanyDialog = [this](const MeRoleEntry &, CompanyHooks::DeleteDialog actions) -> OverlayEntry * {
        ++deleteDialogs;
        dialog = std::move(actions);
        return nullptr;
    };
    AddCompanyHooks &adding = AddCompanyHooks::installed();
    adding.userEmail = [this] { return email; };
    adding.reloadRoles = [this]() -> QCoro::Task<QList<MeRoleEntry>> { co_return reloadedRoles; };
    adding.addRole = [this](const MeRoleEntry &entry) { added.append(entry); };
    adding.selectCompany = [this](MeRoleEntry entry) -> QCoro::Task<> {
        selected.append(entry);
        co_return;
    };
}

// Also clears StaffPageHooks, which the constructor does not fill, so hooks set there by a test do
// not leak into the next.
FakeMainMenu::~FakeMainMenu()
{
    CompanyHooks::installed() = {};
    AddCompanyHooks::installed() = {};
    StaffPageHooks::installed() = {};
}

CompanyWindow::CompanyWindow(QSize size)
{
    Clock::setInstance(&clock);
    NetworkStatusGetter::setOnlineStatus(true);
    QList<RouteDefinition> routes;
    for (const QString &name : {RouteName::mainMenuPage, RouteName::companyConfirmationCodePage})
        routes.append({.name = name, .page = [] { return new QWidget; }, .transition = RouteTransition::None});
    navigator.setRoutes(routes);
    widget_helpers::showOffscreen(host, size);
    CustomSizeSelection::setNavigatorContext(&host);
    navigator.toNamed(RouteName::mainMenuPage);
    widget_helpers::settle();
}

// The registry is emptied while the navigator, host and clock still exist, and settling lets
// pending work finish. The two global pointers go last, before the members they point to are
// destroyed.
CompanyWindow::~CompanyWindow()
{
    registry.clear();
    widget_helpers::settle();
    CustomSizeSelection::setNavigatorContext(nullptr);
    Clock::setInstance(nullptr);
}

void CompanyWindow::openRoute(const QString &route, const MeRoleEntry &entry, std::function<QWidget *()> page)
{
    navigator.toPage({.name = route, .page = std::move(page), .transition = RouteTransition::None},
                     CompanyPageArguments{.meRoleEntry = entry}.toMap());
    widget_helpers::settle();
}

// Measures real time, so it ends even when the manual clock stands still. The condition is tested
// before the limit, so one that already holds returns true at once.
bool CompanyWindow::waitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > zelvane_tests::patientWaitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// An explicit format decides the encoding whatever suffix name has, so a file can be given a
// misleading extension. The directory has to exist.
QString writePicture(const QString &directory, const QString &name, const char *format)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0x6865FF));
    const QString path = directory + u'/' + name;
    picture.save(path, format);
    return path;
}

/*
 * Seeds a fake backend with one company and its staff, then opens a controller, with or without
 * the real page, on a navigator route inside an offscreen window. The JSON builders feed both the
 * replies and, through CompanyStaffItem, a ready-made entry. StaffScreen installs process-wide
 * state (clock, current user hook, navigator context) in its constructor and takes it back in its
 * destructor, so two of them must not live at once.
 */
#include "staff_fixture.h"
#include "test_main.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/company_page_arguments.h"
#include "common/utils/routes/route_names.h"
#include "company_form/company_command_settings/company_command_page.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/staff_page_hooks.h"

#include "common/styles/app_theme.h"
#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QElapsedTimer>

namespace StaffData {

namespace {

QJsonObject user(const QString &id, const QJsonValue &name, const QString &email)
{
    return {{"id", id}, {"email", email}, {"name", name}, {"phone", QJsonValue::Null}, {"avatar_url", QJsonValue::Null}};
}

QJsonObject item(const QJsonObject &person, const QString &role, const QJsonValue &phone = QJsonValue::Null,
                 const QJsonValue &chat = QJsonValue::Null)
{
    return {{"user", person}, {"role", role}, {"profile", QJsonObject{{"phone", phone}, {"chat_url", chat}}}};
}

} // namespace

QJsonObject company()
{
    return {{"id", companyId},     {"name", "Green Valley Farm"}, {"email", "office@example.com"},
            {"logo_url", QJsonValue::Null}, {"is_private_gardener", false}, {"roles", QJsonArray{}}};
}

QJsonObject staff()
{
    const QJsonObject sam = user("u-sam", "Sam Lee", "sam@example.com");
    // Order matters: tests pick members by position, Maria at 1 and Sam at 2. Lena's null name
    // covers an entry known only by its e-mail.
    return {{"items", QJsonArray{item(user("u-me", "Alex Morgan", "alex@example.com"), "owner"),
                                 item(user("u-maria", "Maria Ortega", "maria@example.com"), "admin", "+1 555 0101",
                                      "https://t.me/maria"),
                                 item(sam, "employee", "+1 555 0102"), item(sam, "employee", "+1 555 0102"),
                                 item(user("u-lena", QJsonValue::Null, "lena@example.com"), "expert")}}};
}

QJsonObject staffOf(int count)
{
    QJsonArray items{item(user("u-me", "Alex Morgan", "alex@example.com"), "owner")};
    // Starts at 1 because the owner already fills the first place: a count of 2000 ends with
    // Member 1999, and a count of 0 still yields the owner. Members 7, 14, 21 and so on are
    // admins.
    for (int index = 1; index < count; ++index) {
        const QString number = QString::number(index);
        items.append(item(user("u-" + number, "Member " + number, "member" + number + "@example.com"),
                          index % 7 == 0 ? "admin" : "employee"));
    }
    return {{"items", items}};
}

MeRoleEntry viewer(const QString &role)
{
    CompanyShortBase company;
    company.id = companyId;
    company.name = QStringLiteral("Green Valley Farm");
    MeRoleEntry entry;
    entry.type = role;
    entry.companyBase = company;
    return entry;
}

RoleCompanyEntry employee()
{
    // Index 2 is Sam's first listing, so moving the items in staff() changes who this returns.
    return CompanyStaffItem::fromJson(staff().value("items").toArray().at(2).toObject()).toRoleCompanyEntry();
}

void useEnglishScreens()
{
    AppFonts::load();
    QApplication::setPalette(AppTheme::_buildThemeMobile().palette());
    Language().installInto(Translations::instance());
    Translations::instance().setLocale(QLocale("en_US"));
    TranslationLookup::install([](const QString &key) { return translate(key); });
}

RetryOptions once()
{
    RetryOptions options;
    options.maxAttempts = 1;
    return options;
}

} // namespace StaffData

StaffScreen::StaffScreen(FakeBackend &backend, const QString &viewerRole, QSize size, bool withPage,
                         std::optional<FakeReply> staffReply)
{
    // The clock, the hook and the replies must be in place before toPage(), whose page callback
    // makes the controller that works with them.
    Clock::setInstance(&clock);
    StaffPageHooks::installed().currentUserId = [] { return QStringLiteral("u-me"); };
    backend.on("GET", "/auth/api/v1/companies/" + StaffData::companyId, FakeReply::json(200, StaffData::company()));
    // A given staffReply takes the place of the seeded staff, for tests that need another list.
    backend.on("GET", "/auth/api/v1/companies/" + StaffData::companyId + "/staff", staffReply.value_or(FakeReply::json(200, StaffData::staff())));
    widget_helpers::showOffscreen(_host, size);
    CustomSizeSelection::setNavigatorContext(&_host);
    const QVariantMap arguments = CompanyPageArguments{.meRoleEntry = StaffData::viewer(viewerRole)}.toMap();
    _navigator.toPage({.name = RouteName::companyCommandPage,
                       .page =
                           [this, withPage]() -> QWidget * {
                               // The registry takes ownership; _controller only borrows and is
                               // valid as long as the registry holds the object.
                               _controller = _registry.put(
                                   std::make_unique<CompanyCommandPageController>(StaffData::once()));
                               _page = withPage ? static_cast<QWidget *>(new CompanyCommandPage(*_controller))
                                                : new QWidget;
                               return _page;
                           },
                       .transition = RouteTransition::None},
                      arguments);
    widget_helpers::settle();
}

StaffScreen::~StaffScreen()
{
    // Controllers go first, while the clock and the hooks they were made with are still installed.
    // The global clock pointer is reset in this body because the clock member itself is destroyed
    // right after it.
    _registry.clear();
    widget_helpers::settle();
    StaffPageHooks::installed() = {};
    CustomSizeSelection::setNavigatorContext(nullptr);
    Clock::setInstance(nullptr);
}

bool StaffScreen::waitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    // The limit is measured in real time, so the manual clock can stand still. The condition is
    // tested before each timeout check, so one that already holds returns without spinning the
    // event loop.
    while (!condition()) {
        if (timer.elapsed() > zelvane_tests::patientWaitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

/*
 * Drives the staff page, its dialogs and the member's profile page over the fake backend and saves
 * pictures of them. Each test builds a StaffScreen and waits until controller().company holds a
 * value before it acts through the widgets and checks them and the controller. That wait comes
 * first because the rows and roles.at() need the loaded staff. Positions in roles follow
 * StaffData::staff(): the owner at 0, Maria at 1, Sam at 2.
 */
#include "staff_fixture.h"
#include "test_main.h"

#include "common/pop_ups/shows/show_kit_dialog.h"
#include "company_form/company_command_settings/add_employee_dialog.h"
#include "company_form/company_command_settings/change_employee_role_dialog.h"
#include "company_form/company_command_settings/company_command_page.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_command_settings/employee_profile_dialog.h"
#include "company_form/company_command_settings/employee_profile_mobile_page.h"
#include "company_form/company_command_settings/employee_profile_mobile_page_controller.h"
#include "company_form/company_command_settings/employee_search_field.h"
#include "company_form/company_command_settings/member_rows.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace staff_screens_test {

using namespace std::chrono_literals;

// The staff screens as a user sees them, at the widths the layouts change at; each test also
// checks what the picture must show.
class StaffScreensTest : public BackendTestCase {
    Q_OBJECT
public:
    StaffScreensTest()
        : BackendTestCase(true)
    {
        StaffData::useEnglishScreens();
    }

private slots:
    void page_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("invite");
        // The layout changes somewhere between 550 and 800. The row's name is also the name page()
        // gives the picture, so it must be unique.
        QTest::newRow("staff-1280") << 1280 << "owner" << true << true;
        QTest::newRow("staff-800") << 800 << "admin" << true << true;
        QTest::newRow("staff-550") << 550 << "owner" << false << true;
        QTest::newRow("staff-500-narrow-list") << 500 << "owner" << false << true;
        QTest::newRow("staff-1280-employee-reads") << 1280 << "employee" << true << false;
    }
    void page()
    {
        QFETCH(int, width);
        QFETCH(QString, viewer);
        QFETCH(bool, wide);
        QFETCH(bool, invite);
        StaffScreen screen(_fixture->backend, viewer, QSize(width, 800), true);
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        widget_helpers::settle();
        // The cast relies on withPage being true above; otherwise page() is a plain QWidget.
        auto &page = *static_cast<CompanyCommandPage *>(screen.page());
        QCOMPARE(page.isWideLayout(), wide);
        // A viewer who may not invite gets no button at all: a null pointer, not a hidden widget.
        QCOMPARE(page.inviteButton() != nullptr, invite);
        if (invite && wide)
            QVERIFY(page.inviteButton()->isVisible());
        QVERIFY(page.listContent());
        widget_helpers::grabPng(screen.host(), QTest::currentDataTag());
    }

    void searchSurvivesALayoutSwitch()
    {
        StaffScreen screen(_fixture->backend, "owner", QSize(1280, 800), true);
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        auto &page = *static_cast<CompanyCommandPage *>(screen.page());
        QTest::keyClicks(page.searchField()->editor(), "maria");
        QCOMPARE(screen.controller().filteredRoles().size(), 1);
        // Going from 1280 to 500 crosses the layout change. The field is asked for again
        // afterwards, since the switch may put another editor in place, and the typed text has to
        // carry over.
        screen.host().resize(500, 800);
        widget_helpers::settle();
        QVERIFY(!page.isWideLayout());
        QCOMPARE(page.searchField()->editor()->text(), QStringLiteral("maria"));
    }

    void pullBeyondTheTopRefreshes()
    {
        StaffScreen screen(_fixture->backend, "owner", QSize(500, 800), true);
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        widget_helpers::settle();
        auto &page = *static_cast<CompanyCommandPage *>(screen.page());
        QWidget *viewport = page.mobileList()->viewport();
        // Opening the page has already asked for the company, so the test counts from here and
        // expects one request more.
        const int before = int(_fixture->backend.requestsTo("GET", "/auth/api/v1/companies/c-1").size());
        // The press is at y 20, so y 65 is a pull of 45, half of the full 90, and y 130 is a pull
        // of 110, past the point where letting go refreshes.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 20));
        QMouseEvent half(QEvent::MouseMove, QPointF(100, 65), viewport->mapToGlobal(QPointF(100, 65)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &half);
        QCOMPARE(page.pullState().progress(), 0.5);
        QCOMPARE(page.refreshIndicator()->targetHeight(), 24.0);
        QMouseEvent full(QEvent::MouseMove, QPointF(100, 130), viewport->mapToGlobal(QPointF(100, 130)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &full);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 130));
        // The release starts the refresh, and the flag stays up until the replies come in through
        // the event loop, so it can be seen here before the wait.
        QVERIFY(page.pullState().isRefreshing());
        QVERIFY(screen.waitUntil([&] { return !page.pullState().isRefreshing(); }));
        QCOMPARE(int(_fixture->backend.requestsTo("GET", "/auth/api/v1/companies/c-1").size()), before + 1);
    }

    void profilePage()
    {
        // withPage stays false: the base route shows an empty widget, but its controller exists
        // and is what the profile controller needs.
        StaffScreen screen(_fixture->backend, "owner", QSize(500, 800));
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        CompanyCommandPageController *staff = &screen.controller();
        ControllerRegistry *registry = &screen.registry();
        // Maria is the member with both a phone and a chat link in her profile, which is why the
        // call and write buttons below are both active.
        const RoleCompanyEntry member = staff->company.value()->roles.at(1);
        screen.navigator().toPage({.name = "/employeeProfileMobilePage",
                                   .page =
                                       [registry, staff]() -> QWidget * {
                                           // The registry owns the new controller and the page
                                           // only refers to it. The staff controller is borrowed,
                                           // so its route has to stay underneath while this one is
                                           // open.
                                           auto *controller = registry->put(
                                               std::make_unique<EmployeeProfileMobilePageController>(staff));
                                           return new EmployeeProfileMobilePage(*controller);
                                       },
                                   .transition = RouteTransition::None},
                                  {{"companyId", "c-1"}, {"item", member.toJson().toVariantMap()}});
        widget_helpers::settle();
        auto *page = screen.host().findChild<EmployeeProfileMobilePage *>();
        QVERIFY(page);
        QCOMPARE(page->linkField()->editor()->text(), QStringLiteral("https://t.me/maria"));
        QVERIFY(page->callButton()->isActive() && page->writeButton()->isActive());
        widget_helpers::grabPng(screen.host(), "profile-page-500");
    }

    void dialogs()
    {
        // The reply has to be registered before createInviteAndCopyLink() sends its request
        // further down.
        _fixture->backend.on("POST", "/auth/api/v1/invitations",
                             FakeReply::json(201, QJsonObject{{"id", "inv-1"}, {"invitee_role_type", "admin"},
                                                              {"expiration_date", "2024-01-15"}, {"status", "pending"},
                                                              {"author", QJsonValue::Null}}));
        StaffScreen screen(_fixture->backend, "owner", QSize(1280, 800), true);
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        CompanyCommandPageController *staff = &screen.controller();
        const RoleCompanyEntry member = screen.controller().company.value()->roles.at(1);

        // An alpha of 51 out of 255 dims the page by 20 percent.
        OverlayEntry *profile = showKitDialog([staff, member] { return new EmployeeProfileDialog(*staff, "c-1", member); },
                                              false, QColor(0, 0, 0, 51));
        widget_helpers::settle();
        widget_helpers::grabPng(screen.host(), "profile-dialog");
        profile->close();
        widget_helpers::settle();

        // Filled in when the builder runs, which must have happened by the end of settle(). The
        // pointer is used from the label check on and must not be used after inviting->close().
        AddEmployeeDialog *invite = nullptr;
        OverlayEntry *inviting = showKitDialog([&invite] {
            invite = new AddEmployeeDialog("c-1", "Green Valley Farm", StaffData::once());
            return invite;
        }, true, KitColors::dimmedBarrier);
        widget_helpers::settle();
        widget_helpers::grabPng(screen.host(), "invitation-dialog");
        // A wide window gives the long labels from the first frame on.
        QCOMPARE(invite->copyButton()->label(), QStringLiteral("Copy invitation link"));
        invite->selectRole("admin");
        invite->createInviteAndCopyLink();
        QVERIFY(screen.waitUntil([&] { return invite->showsCopied(); }));
        QCOMPARE(invite->copyButton()->label(), QStringLiteral("Copy invitation link again"));
        // Lets 400 ms of real time pass with the event loop running, so that changes still under
        // way can finish before the picture.
        QTest::qWait(400);
        widget_helpers::grabPng(screen.host(), "invitation-dialog-copied");
        inviting->close();
        widget_helpers::settle();

        const RoleCompanyEntry employee = screen.controller().company.value()->roles.at(2);
        // launch() starts the dialog's task without waiting for it, since the test itself has to
        // work and close the dialog.
        launch(showChangeEmployeeRoleDialog(*staff, "c-1", employee), "role dialog");
        widget_helpers::settle();
        QVERIFY(staff->isRoleDialogOpenFor("u-sam"));
        auto *role = screen.host().findChild<ChangeEmployeeRoleDialog *>();
        QVERIFY(role);
        role->selectRole("expert");
        QTest::qWait(400);
        widget_helpers::grabPng(screen.host(), "role-dialog");
        role->close();
        widget_helpers::settle();
        QVERIFY(screen.waitUntil([&] { return !staff->roleDialogUserId.value().has_value(); }));
    }

    // The member's row stays while its dialog opens and closes: its chevron turns half a turn
    // over 160 ms each way instead of jumping.
    void roleChevronTurnsWithTheDialog_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("table") << 1280;
        QTest::newRow("narrow-list") << 500;
    }
    void roleChevronTurnsWithTheDialog()
    {
        QFETCH(int, width);
        StaffScreen screen(_fixture->backend, "owner", QSize(width, 800), true);
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        widget_helpers::settle();
        // Finds Maria's row by its position. In the table she is at 40 + 50 = 90; in the narrow
        // list no header counts towards the offset, so she is one row height down. Hidden rows are
        // passed over, and null means that no visible row sits there.
        const auto chevronOfMaria = [&]() -> RoleChevron * {
            for (EmployeeRow *row : screen.page()->findChildren<EmployeeRow *>())
                if (row->isVisible() && row->y() == 40 + 50) // the second member, under the header
                    return row->chevron();
            for (MobileEmployeeRow *row : screen.page()->findChildren<MobileEmployeeRow *>())
                if (row->isVisible() && row->y() == MobileEmployeeRow::rowHeight())
                    return row->chevron();
            return nullptr;
        };
        // A QPointer turns null if the row is rebuilt, so the waits below fail instead of reading
        // a deleted chevron.
        QPointer<RoleChevron> chevron = chevronOfMaria();
        QVERIFY(chevron);
        QCOMPARE(chevron->angle(), 0.0);
        const RoleCompanyEntry maria = screen.controller().company.value()->roles.at(1);
        // Started before the launch, so the measured time includes opening the dialog and can only
        // be longer than the turn itself; that suits the lower bound below.
        QElapsedTimer turning;
        turning.start();
        launch(showChangeEmployeeRoleDialog(screen.controller(), "c-1", maria), "role dialog");
        QVERIFY(screen.waitUntil([&] { return chevron && chevron->isOpen(); }));
        QVERIFY(chevron->angle() < 180);
        QVERIFY(screen.waitUntil([&] { return chevron && chevron->angle() == 180; }));
        // The turn takes 160 ms; asking for 150 leaves 10 ms for timer rounding.
        QVERIFY(turning.elapsed() >= 150);
        // The same object must be found again, which shows that the row was kept and not made
        // anew.
        QCOMPARE(chevronOfMaria(), chevron.data());
        screen.host().findChild<ChangeEmployeeRoleDialog *>()->close();
        QVERIFY(screen.waitUntil([&] { return chevron && chevron->angle() == 0; }));
    }

    // A staff of thousands: only the rows in view (and a few beyond) exist, a search key feeds
    // the rows that stay in place, and scrolling to the end shows the last member.
    void aLargeStaffMakesOnlyTheRowsInView_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("table") << 1280;
        QTest::newRow("narrow-list") << 500;
    }
    void aLargeStaffMakesOnlyTheRowsInView()
    {
        QFETCH(int, width);
        StaffScreen screen(_fixture->backend, "owner", QSize(width, 800), true, FakeReply::json(200, StaffData::staffOf(2000)));
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        widget_helpers::settle();
        auto &page = *static_cast<CompanyCommandPage *>(screen.page());
        const auto rows = [&] {
            QList<QWidget *> shown;
            for (QWidget *row : page.findChildren<QWidget *>())
                if ((qobject_cast<EmployeeRow *>(row) || qobject_cast<MobileEmployeeRow *>(row)) && row->isVisible())
                    shown.append(row);
            return shown;
        };
        // Collects names through the accessible names of a row's children. The owner's row yields
        // nothing, because that name does not start with "Member ".
        const auto textsOf = [](const QList<QWidget *> &shown) {
            QStringList texts;
            for (QWidget *row : shown)
                for (QWidget *line : row->findChildren<QWidget *>())
                    if (line->accessibleName().startsWith("Member "))
                        texts.append(line->accessibleName());
            return texts;
        };
        QVERIFY(!rows().isEmpty());
        QVERIFY2(rows().size() < 40, qPrintable(QString::number(rows().size())));
        QVERIFY(textsOf(rows()).contains("Member 1"));

        // "Member 1" keeps its row through the key that narrows the list to it and its tens,
        // hundreds and thousands.
        QPointer<QWidget> kept;
        for (QWidget *row : rows())
            if (textsOf({row}) == QStringList{"Member 1"})
                kept = row;
        QVERIFY(kept);
        // The matches are 1, 10 to 19, 100 to 199 and 1000 to 1999: 1 + 10 + 100 + 1000 = 1111
        // members. The owner drops out, so Member 1 moves from second place to first and its
        // widget has to go along.
        QTest::keyClicks(page.searchField()->editor(), "Member 1");
        widget_helpers::settle();
        QVERIFY(kept && kept->isVisible());
        QCOMPARE(textsOf({kept.data()}), QStringList{"Member 1"});
        QVERIFY(textsOf(rows()).contains("Member 10"));
        QVERIFY(!textsOf(rows()).contains("Member 2"));

        page.searchField()->editor()->clear();
        // The scroll range has to grow back from 1111 rows to 2000 before its maximum is read.
        widget_helpers::settle();
        // In the table listContent() is itself the scroll area; in the narrow layout the scroll
        // area is mobileList().
        QScrollArea *scroll = page.isWideLayout() ? qobject_cast<QScrollArea *>(page.listContent()) : page.mobileList();
        QVERIFY(scroll);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        widget_helpers::settle();
        // The 2000 include the owner, so the last member is 1999. Member 1 must no longer be among
        // the visible rows, and their number must stay as small at the end as at the top.
        QVERIFY(textsOf(rows()).contains("Member 1999"));
        QVERIFY(!textsOf(rows()).contains("Member 1"));
        QVERIFY(rows().size() < 40);
        widget_helpers::grabPng(screen.host(), QString("staff-2000-end-%1").arg(width));
    }
};

ZELVANE_TEST_MAIN(StaffScreensTest)

} // namespace staff_screens_test

#include "staff_screens_test.moc"

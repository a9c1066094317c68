/*
 * Drives the staff screen, its dialogs and the mobile profile page against a fake backend and
 * checks the requests sent, the list the controller holds, and which dialog or route is on top.
 * Most tests script the replies first, then build a StaffScreen, which starts loading by itself,
 * and then poll with waitUntil. Two times run side by side: screen.clock is moved by hand and
 * drives the autosave wait and the notices that fade, while delayed replies and QTest::qWait run
 * in real time. A check that nothing was sent therefore needs both a clock step and a short real
 * wait.
 */
#include "staff_fixture.h"
#include "test_main.h"

#include "common/domain/support/no_access_popup.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "company_form/company_command_settings/add_employee_dialog.h"
#include "company_form/company_command_settings/change_employee_role_dialog.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/employee_profile_autosave.h"
#include "company_form/company_command_settings/employee_profile_dialog.h"
#include "company_form/company_command_settings/employee_profile_mobile_page_controller.h"
#include "company_form/company_command_settings/invite_link.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace staff_test {

using namespace std::chrono_literals;

namespace {

// Counts into an int owned by the caller. The reference is kept for the life of the installed
// object, so the int has to outlive the installation.
class CountingNoAccess final : public NoAccessPopup {
public:
    explicit CountingNoAccess(int &count)
        : _count(count)
    {
    }
    void showNoAccessForThisRole() override { ++_count; }

private:
    int &_count;
};

// Flattens the roles to "id:type" in list order, for instance "u-sam:employee". An entry without a
// user gives a null string instead of being skipped, so positions in the result match positions in
// roles. Call it once the company is loaded, because the optional is dereferenced without a check.
QStringList idsOf(const CompanyCommandPageController &controller)
{
    QStringList ids;
    for (const RoleCompanyEntry &entry : controller.company.value()->roles)
        ids.append(entry.user ? entry.user->id + u':' + entry.type : QString());
    return ids;
}

// Used both to script the PUT replies and to look the requests up again, so the two cannot drift
// apart.
const QString profilePath = "/auth/api/v1/companies/c-1/staff/u-sam/profile";

} // namespace

// QtTest runs the private slots as tests and feeds those with a matching _data slot one row at a
// time; helpers stay in the plain private section so that they are not run. As this Q_OBJECT class
// is defined in a .cpp file, the staff_test.moc include at the end has to stay.
class StaffTest : public BackendTestCase {
    Q_OBJECT
public:
    StaffTest()
        : BackendTestCase(true)
    {
        StaffData::useEnglishScreens();
    }

private:
    FakeBackend &backend() { return _fixture->backend; }
    // Returns a fresh list at each call, so a waitUntil condition has to call it again and not
    // test a list taken earlier.
    QList<RecordedRequest> profilePuts() { return backend().requestsTo("PUT", profilePath); }

private slots:
    // u-sam has two entries, at indexes 2 and 3. Later tests reach them by those positions, so a
    // change to the order or content of the fixture's staff breaks them too.
    void loadShowsTheStaffInTheBackendsOrder()
    {
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        QVERIFY(!screen.controller().isLoading.value());
        QCOMPARE(idsOf(screen.controller()), (QStringList{"u-me:owner", "u-maria:admin", "u-sam:employee",
                                                           "u-sam:employee", "u-lena:expert"}));
    }

    // A 403 for the staff request alone still leaves a company to show, with no roles, and raises
    // the pop-up once. The counter is installed before the screen is built, because building it
    // already starts the load.
    void staffRefusedShowsTheCompanysOwnListAndThePopUp()
    {
        int popups = 0;
        NoAccessPopup::install(std::make_unique<CountingNoAccess>(popups));
        StaffScreen screen(backend(), RolesConst::employee, QSize(1280, 800), false,
                           FakeReply::json(403, QJsonObject{{"detail", "no"}}));
        QVERIFY(screen.waitUntil([&] { return !screen.controller().isLoading.value(); }));
        QVERIFY(screen.controller().company.value().has_value());
        QVERIFY(screen.controller().company.value()->roles.isEmpty());
        QCOMPARE(popups, 1);
        // The installed object refers to the local popups, so it is taken out before that variable
        // goes out of scope.
        NoAccessPopup::install(nullptr);
    }

    void aReplyOlderThanTheNewestLoadIsDropped()
    {
        StaffScreen screen(backend());
        // The first load has to be over before new replies are scripted, or it could take one of
        // the two meant for the calls below.
        QVERIFY(screen.waitUntil([&] { return !screen.controller().isLoading.value(); }));
        QJsonObject renamed = StaffData::company();
        renamed.insert("name", "Renamed");
        // Replies are handed out in the order of the requests: the first fetch gets the old name
        // after 400 ms, the second gets "Renamed" at once. The newer answer thus arrives first and
        // the older one comes in behind it.
        backend().on("GET", "/auth/api/v1/companies/c-1",
                     QList<FakeReply>{FakeReply::json(200, StaffData::company()).delayed(400ms), FakeReply::json(200, renamed)});
        launch(screen.controller().fetchCompany(), "first");
        launch(screen.controller().fetchCompany(), "second");
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value()->name == u"Renamed"; }));
        QTest::qWait(600); // the older reply arrives meanwhile and is dropped
        QCOMPARE(screen.controller().company.value()->name, QStringLiteral("Renamed"));
        // The dropped reply must not leave the loading flag set either.
        QVERIFY(!screen.controller().isLoading.value());
    }

    // One PUT for the user has to change both of u-sam's entries in the list already loaded;
    // mid(2, 2) cuts out exactly those two. The body carries the type alone, as the user is named
    // by the path.
    void roleChangeReachesEveryEntryOfTheUser()
    {
        backend().on("PUT", "/auth/api/v1/companies/c-1/staff/u-sam", FakeReply::empty(204));
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        QVERIFY(runTask(screen.controller().changeEmployeeRole("c-1", "expert", "u-sam")));
        QCOMPARE(idsOf(screen.controller()).mid(2, 2), (QStringList{"u-sam:expert", "u-sam:expert"}));
        QCOMPARE(backend().requestsTo("PUT", "/auth/api/v1/companies/c-1/staff/u-sam").first().json(),
                 QJsonValue(QJsonObject{{"type", "expert"}}));
    }

    void profileSaveSendsEmptyTextsAsNull()
    {
        backend().on("PUT", profilePath, FakeReply::empty(204));
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        // The texts are passed as chat link, company, phone, user. The empty link goes out as JSON
        // null under chat_url, while the phone is sent as given.
        const auto saved = runTask(screen.controller().saveEmployeeProfile(CancelToken(), "", "c-1", "+1 555", "u-sam"));
        QCOMPARE(saved, std::optional<bool>(true));
        QCOMPARE(profilePuts().first().json(), QJsonValue(QJsonObject{{"phone", "+1 555"}, {"chat_url", QJsonValue::Null}}));
        // Index 3 is the second entry of u-sam, which shows that the stored profile does not stop
        // at the first match.
        QCOMPARE(screen.controller().company.value()->roles.at(3).profile->phone, std::optional<QString>("+1 555"));
    }

    // The dialog's autosave against the backend, on the manual clock.
    void autosaveSendsOnceAfterTheLastEdit()
    {
        backend().on("PUT", profilePath, FakeReply::empty(204));
        StaffScreen screen(backend());
        // The last two arguments are the stored phone and link that later edits are compared with.
        // The autosave points to the screen's controller, so it is declared after the screen and
        // destroyed before it.
        EmployeeProfileAutosave autosave(&screen.controller(), "c-1", "u-sam", "+1 555 0102", "");
        autosave.fieldsChanged("+1 555 01", "");
        screen.clock.advance(500ms);
        // This edit restarts the wait. At 500 + 699 = 1199 ms after the first edit, but 699 ms
        // after this one, nothing may have gone out; the next millisecond completes the 700 ms and
        // sends the last text.
        autosave.fieldsChanged("+1 555 0199", "");
        screen.clock.advance(699ms);
        // Lets the event loop run in real time, so that a request sent too early would be recorded
        // before the count is taken.
        QTest::qWait(50);
        QCOMPARE(profilePuts().size(), 0);
        screen.clock.advance(1ms);
        QVERIFY(screen.waitUntil([&] { return autosave.isSaved.value(); }));
        QCOMPARE(profilePuts().size(), 1);
        QCOMPARE(profilePuts().first().json().toObject().value("phone").toString(), QStringLiteral("+1 555 0199"));
        // The saved mark is temporary and is gone 2000 ms of clock time later.
        screen.clock.advance(2000ms);
        QVERIFY(!autosave.isSaved.value());
    }

    void autosaveSendsNothingForTheStoredValuesOrAClosedDialog()
    {
        StaffScreen screen(backend());
        {
            // Closed without any edit, so there is nothing pending to send.
            EmployeeProfileAutosave opened(&screen.controller(), "c-1", "u-sam", "+1 555 0102", "");
            opened.close();
        }
        EmployeeProfileAutosave restored(&screen.controller(), "c-1", "u-sam", "+1 555 0102", "");
        restored.fieldsChanged("+1 555", "");
        // Differs from the stored phone just by the spaces around it, so it counts as unchanged
        // and also cancels the send that "+1 555" had started to wait for. The 1000 ms below go
        // past the 700 ms wait, so a send left over would show.
        restored.fieldsChanged(" +1 555 0102 ", "");
        screen.clock.advance(1000ms);
        QTest::qWait(50);
        QCOMPARE(profilePuts().size(), 0);
        QVERIFY(!restored.isSaving.value() && !restored.isSaved.value());
    }

    void autosaveFailureKeepsTheValuesForTheRetry()
    {
        // The first PUT fails and the second succeeds, so the count of 2 below is one automatic
        // try plus one retry.
        backend().on("PUT", profilePath, QList<FakeReply>{FakeReply::empty(500), FakeReply::empty(204)});
        StaffScreen screen(backend());
        EmployeeProfileAutosave autosave(&screen.controller(), "c-1", "u-sam", "", "");
        autosave.fieldsChanged("", "https://t.me/sam");
        screen.clock.advance(700ms);
        QVERIFY(screen.waitUntil([&] { return autosave.hasSaveError.value(); }));
        // Sends without another 700 ms wait, as the clock is not moved again. The two bodies must
        // match byte for byte, which shows that the failure did not lose or reset the typed
        // values.
        autosave.retry();
        QVERIFY(screen.waitUntil([&] { return autosave.isSaved.value(); }));
        QCOMPARE(profilePuts().size(), 2);
        QCOMPARE(profilePuts().at(1).body, profilePuts().at(0).body);
    }

    void closingWithAPendingEditSendsItAtOnce()
    {
        backend().on("PUT", profilePath, FakeReply::empty(204));
        StaffScreen screen(backend());
        // The list has to be loaded first, since the end of the test reads the saved phone from
        // its entry at index 2.
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        {
            EmployeeProfileAutosave autosave(&screen.controller(), "c-1", "u-sam", "", "");
            autosave.fieldsChanged("+49", "");
            screen.clock.advance(300ms);
            // Only 300 of the 700 ms have passed and the clock stands still from here on, so the
            // request can come from close() alone. The autosave is destroyed right after, while
            // its save is still under way.
            autosave.close();
        }
        // The dialog is gone; the answer still reaches the list.
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value()->roles.at(2).profile->phone == "+49"; }));
        QCOMPARE(profilePuts().size(), 1);
    }

    // A phone typed again while its save runs waits behind it (the save in flight is never
    // called off) and goes after its reply, also when the dialog closed meanwhile; a dialog
    // opened again on the member meanwhile shows the saving. The backend ends with the last
    // phone, each phone sent once.
    void anEditTypedDuringTheSaveFollowsItAfterTheClose()
    {
        backend().on("PUT", profilePath, FakeReply::empty(204).delayed(300ms));
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        {
            EmployeeProfileAutosave autosave(&screen.controller(), "c-1", "u-sam", "", "");
            autosave.fieldsChanged("+49 1", "");
            screen.clock.advance(700ms);
            // The first PUT has to be recorded before the phone is typed again, so that the second
            // edit falls into the 300 ms in which the reply is outstanding.
            QVERIFY(screen.waitUntil([&] { return profilePuts().size() == 1; }));
            autosave.fieldsChanged("+49 12", "");
            autosave.close();
        }
        EmployeeProfileAutosave reopened(&screen.controller(), "c-1", "u-sam", "+49 1", "");
        // This object has started no save of its own, so the saving state has to be kept per
        // member somewhere that outlives the closed autosave.
        QVERIFY(reopened.isSaving.value());
        // 100 ms is well inside the 300 ms delay of the first reply, so the second phone must
        // still be held back here.
        QTest::qWait(100);
        QCOMPARE(profilePuts().size(), 1);
        QVERIFY(screen.waitUntil([&] { return profilePuts().size() == 2; }));
        QCOMPARE(profilePuts().last().json().toObject().value("phone").toString(), QStringLiteral("+49 12"));
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value()->roles.at(2).profile->phone == "+49 12"; }));
        // Longer than the 300 ms a reply takes, so a third request set off by the second reply
        // would be counted.
        QTest::qWait(400);
        QCOMPARE(profilePuts().size(), 2);
    }

    // The dialog sends what its fields show, up to the last key typed in either.
    void profileDialogSendsTheFieldsAsTyped()
    {
        backend().on("PUT", profilePath, FakeReply::empty(204));
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        EmployeeProfileDialog *dialog = nullptr;
        // The factory stores the pointer on its way out, so dialog stays null if the overlay never
        // asks for its content; the check after settling catches that.
        OverlayEntry *entry = showKitDialog([&]() -> DialogFrame * {
            return dialog = new EmployeeProfileDialog(screen.controller(), "c-1", StaffData::employee());
        }, false);
        widget_helpers::settle();
        QVERIFY(dialog);
        // Ctrl+A selects the phone already in the field, so the typed keys replace it instead of
        // being added to it. The link field gets the same treatment.
        QTest::keyClick(dialog->phoneField()->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog->phoneField()->editor(), "+4915");
        QTest::keyClick(dialog->linkField()->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog->linkField()->editor(), "https://t.me/sam");
        // Both fields were filled with the clock standing still, so a single wait covers them and
        // one PUT carries both.
        screen.clock.advance(700ms);
        QVERIFY(screen.waitUntil([&] { return profilePuts().size() == 1; }));
        const QJsonObject sent = profilePuts().first().json().toObject();
        QCOMPARE(sent.value("phone").toString(), QStringLiteral("+4915"));
        QCOMPARE(sent.value("chat_url").toString(), QStringLiteral("https://t.me/sam"));
        // The dialog was built on the screen's controller, so it is closed and settled while the
        // screen still exists.
        entry->close();
        widget_helpers::settle();
    }

    // The dialog left with a phone not yet sent (its autosave still waiting) saves it at once
    // and stays; a failed save keeps the dialog and the phone. Leaving again asks: Stay keeps
    // them, and the next leave sends them again and closes the dialog once stored; Exit closes
    // it and sends nothing more. A save running when the dialog is left closes it once stored.
    void profileDialogLeftWithAnEditSavesFirst_data()
    {
        QTest::addColumn<bool>("stay");
        QTest::newRow("stay, then leave again") << true;
        QTest::newRow("exit") << false;
    }

    void profileDialogLeftWithAnEditSavesFirst()
    {
        QFETCH(bool, stay);
        // The flow uses the failure and then the slow success. A surplus PUT would get the third
        // reply and show in the final count of 2.
        backend().on("PUT", profilePath,
                     QList<FakeReply>{FakeReply::empty(500), FakeReply::empty(204).delayed(300ms), FakeReply::empty(204)});
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        EmployeeProfileAutosave autosave(&screen.controller(), "c-1", "u-sam", "", "");
        int closes = 0;
        connect(&autosave, &EmployeeProfileAutosave::readyToClose, this, [&] {
            ++closes;
            autosave.close();
        });

        autosave.fieldsChanged("+1999", "");
        autosave.fieldsChanged("", ""); // back to the stored values: nothing to send
        // With nothing to send, readyToClose is emitted within the call itself, so closes is
        // already 1 on the next line without any waiting.
        autosave.leave();
        QCOMPARE(closes, 1);
        // The second autosave counts into the same variable, so it starts again from zero.
        closes = 0;
        EmployeeProfileAutosave edited(&screen.controller(), "c-1", "u-sam", "", "");
        connect(&edited, &EmployeeProfileAutosave::readyToClose, this, [&] {
            ++closes;
            edited.close();
        });
        edited.fieldsChanged("+1999", "");
        // Sends at once although the clock has not moved. The 500 then sets the error and
        // readyToClose is held back, so the phone is still there for the next leave.
        edited.leave();
        QVERIFY(screen.waitUntil([&] { return edited.hasSaveError.value(); }));
        QCOMPARE(profilePuts().size(), 1);
        QCOMPARE(closes, 0);

        // After a failed save, leaving opens the question instead of sending again, so the number
        // of PUTs stays at 1 until it is answered.
        edited.leave();
        widget_helpers::settle();
        auto *ask = screen.topDialog<ClosePageDataDidNotSave>();
        QVERIFY(ask);
        // Cancel is Stay and confirm is Exit.
        KitButton *button = stay ? ask->cancelButton() : ask->confirmButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(screen.waitUntil([&] { return !screen.topDialog<ClosePageDataDidNotSave>(); }));
        if (!stay) {
            QCOMPARE(closes, 1);
            QTest::qWait(200);
            QCOMPARE(profilePuts().size(), 1);
            return;
        }
        QCOMPARE(closes, 0);
        edited.leave(); // sent again; the slow reply is waited for
        QVERIFY(screen.waitUntil([&] { return profilePuts().size() == 2; }));
        edited.leave(); // while it runs: nothing more
        // Still inside the 300 ms of the slow reply: neither leave may close early, and together
        // they must end in one close and one PUT.
        QTest::qWait(100);
        QCOMPARE(closes, 0);
        QVERIFY(screen.waitUntil([&] { return closes == 1; }));
        QCOMPARE(profilePuts().size(), 2);
        QCOMPARE(profilePuts().last().json().toObject().value("phone").toString(), QStringLiteral("+1999"));
        QCOMPARE(screen.controller().company.value()->roles.at(2).profile->phone, std::optional<QString>("+1999"));
    }

    void profilePageSavesWhenBothFieldsLostTheFocus()
    {
        backend().on("PUT", profilePath, FakeReply::empty(204).delayed(300ms));
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        // The page controller is given no ids in its constructor; it takes the company and the
        // member from the arguments of the current route, so the route has to be opened first.
        screen.navigator().toPage({.name = "/employeeProfileMobilePage", .page = [] { return new QWidget; }},
                                  {{"companyId", "c-1"}, {"item", StaffData::employee().toJson().toVariantMap()}});
        EmployeeProfileMobilePageController &page =
            *screen.registry().put(std::make_unique<EmployeeProfileMobilePageController>(&screen.controller()));
        QCOMPARE(page.userId, QStringLiteral("u-sam"));
        // One flag for each of the two fields. Passing from one to the other keeps one flag true,
        // so nothing is sent; the save starts when both are false.
        page.setFocus(true, false);
        page.setPhone("+1999");
        page.setFocus(false, true); // moved to the other field
        QTest::qWait(50);
        QCOMPARE(profilePuts().size(), 0);
        page.setFocus(false, false);
        page.setFocus(true, false);
        page.setFocus(false, false); // the same values while the first runs
        QVERIFY(screen.waitUntil([&] { return profilePuts().size() == 1; }));
        // Outlasts the 300 ms reply, so a repeat queued behind the first save would be seen. The
        // same values must not be sent twice.
        QTest::qWait(400);
        QCOMPARE(profilePuts().size(), 1);
    }

    // Leaving the page with a phone not yet stored saves it first; a failed save keeps the
    // page and the phone. Leaving again asks: Stay keeps them, and the next leave sends them
    // again and closes the page once stored; Exit leaves and sends nothing more.
    void profilePageLeftAfterAFailedSaveAsksFirst_data()
    {
        QTest::addColumn<bool>("stay");
        QTest::newRow("stay, then leave again") << true;
        QTest::newRow("exit") << false;
    }

    void profilePageLeftAfterAFailedSaveAsksFirst()
    {
        QFETCH(bool, stay);
        backend().on("PUT", profilePath, QList<FakeReply>{FakeReply::empty(500), FakeReply::empty(204)});
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        const QString route = QStringLiteral("/employeeProfileMobilePage");
        screen.navigator().toPage({.name = route, .page = [] { return new QWidget; }},
                                  {{"companyId", "c-1"}, {"item", StaffData::employee().toJson().toVariantMap()}});
        // The registry owns the controller. The QPointer turns null should the controller be
        // destroyed with its route, and page is not used once the route has changed.
        QPointer<EmployeeProfileMobilePageController> page =
            screen.registry().put(std::make_unique<EmployeeProfileMobilePageController>(&screen.controller()));
        page->setPhone("+1999");
        page->leave();
        QVERIFY(screen.waitUntil([&] { return profilePuts().size() == 1; }));
        // Real time for the 500 to arrive and be handled; the route and the phone must both be
        // unchanged afterwards.
        QTest::qWait(200);
        QCOMPARE(screen.navigator().currentRoute(), route);
        QCOMPARE(page->phone, QStringLiteral("+1999"));
        screen.clock.advance(std::chrono::milliseconds(1100)); // the failure overlay's second
        widget_helpers::settle();

        page->leave();
        widget_helpers::settle();
        auto *ask = screen.topDialog<ClosePageDataDidNotSave>();
        QVERIFY(ask);
        KitButton *button = stay ? ask->cancelButton() : ask->confirmButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        widget_helpers::settle();
        QVERIFY(screen.waitUntil([&] { return !screen.topDialog<ClosePageDataDidNotSave>(); }));
        if (stay) {
            QCOMPARE(screen.navigator().currentRoute(), route);
            // After Stay, the next leave sends again without asking, and the route changes once
            // the 204 is in.
            page->leave();
            QVERIFY(screen.waitUntil([&] { return screen.navigator().currentRoute() != route; }));
            QCOMPARE(profilePuts().size(), 2);
            QCOMPARE(profilePuts().last().json().toObject().value("phone").toString(), QStringLiteral("+1999"));
        } else {
            QVERIFY(screen.waitUntil([&] { return screen.navigator().currentRoute() != route; }));
            // Exit gives the values up, so the count must still be 1 some time after the route has
            // gone.
            QTest::qWait(200);
            QCOMPARE(profilePuts().size(), 1);
        }
    }

    void invitationCopiesANewLinkForEveryPress()
    {
        int calls = 0;
        // The running number makes each invitation id different, so a second press that copied the
        // old link again would fail against messageFor(2). The mark in the id is what the log is
        // searched for at the end.
        backend().on("POST", "/auth/api/v1/invitations", [&calls](const RecordedRequest &) {
            ++calls;
            return FakeReply::json(201, QJsonObject{{"id", QStringLiteral("inv-%1-%2").arg(calls).arg(secretMark)},
                                                    {"invitee_role_type", "expert"},
                                                    {"expiration_date", "2024-01-15"},
                                                    {"status", "pending"},
                                                    {"author", QJsonValue::Null}});
        });
        // Set up before the screen and the dialog, so that whatever they log is captured.
        LogCapture log({.allZelvaneLines = true});
        StaffScreen screen(backend());
        AddEmployeeDialog dialog("c-1", "Green Valley Farm", StaffData::once());
        QVERIFY(!dialog.copyButton()->isActive());
        dialog.selectRole("expert");
        dialog.createInviteAndCopyLink();
        QVERIFY(screen.waitUntil([&] { return dialog.showsCopied(); }));
        // Builds the expected text with InviteLink's own functions. The test thus shows that the
        // right id, role and company name reach the clipboard, not that the link format itself is
        // right.
        const auto messageFor = [](int call) {
            const QString link = InviteLink::build(InviteLink::base(), QStringLiteral("inv-%1-%2").arg(call).arg(secretMark),
                                                   "expert", "Green Valley Farm");
            return InviteLink::message("Green Valley Farm", link);
        };
        QCOMPARE(QGuiApplication::clipboard()->text(), messageFor(1));
        const QJsonObject body = backend().requestsTo("POST", "/auth/api/v1/invitations").first().json().toObject();
        // The expiry is worked out from the manual clock in local time, so it is compared before
        // the clock is moved on below.
        QCOMPARE(body.value("expiration_date").toString(), InviteLink::expirationDate(screen.clock.now().toLocalTime()));
        QCOMPARE(body.value("invitee_role_type").toString(), QStringLiteral("expert"));
        QCOMPARE(backend().requestsTo("POST", "/auth/api/v1/invitations").first().queryValue("company_id"), QStringLiteral("c-1"));
        screen.clock.advance(4000ms);
        // The notice fades after 4000 ms, but the dialog still remembers that a link was copied.
        QVERIFY(!dialog.showsCopied() && dialog.linkCopied());
        dialog.createInviteAndCopyLink();
        QVERIFY(screen.waitUntil([&] { return dialog.showsCopied(); }));
        QCOMPARE(QGuiApplication::clipboard()->text(), messageFor(2));
        QCOMPARE(calls, 2);
        // The invitation link lets its holder join, so neither its id nor its address may turn up
        // in the log.
        QVERIFY(!log.contains(secretMark));
        QVERIFY(!log.contains("zelvane.app/invite"));
    }

    // A role stored closes the role dialog, also while the failure overlay of the try before
    // still lies on top of it.
    void roleDialogClosesOnceStoredUnderAnOverlay()
    {
        backend().on("PUT", "/auth/api/v1/companies/c-1/staff/u-sam", FakeReply::empty(204));
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        // Started without waiting for it, since the task runs on while the test works the dialog.
        launch(showChangeEmployeeRoleDialog(screen.controller(), "c-1", StaffData::employee()), "role dialog");
        widget_helpers::settle();
        // Taken before the overlay is put on top. Closing may delete the dialog, so the wait below
        // accepts a null pointer as well as a hidden widget.
        QPointer<ChangeEmployeeRoleDialog> dialog = screen.topDialog<ChangeEmployeeRoleDialog>();
        QVERIFY(dialog);
        dialog->selectRole("expert");
        showAnimatedContainer(false);
        widget_helpers::settle();
        dialog->submit();
        QVERIFY(screen.waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        // The controller keeps the id of the member whose role dialog is open; it has to be
        // cleared too, not just the dialog hidden.
        QVERIFY(screen.waitUntil([&] { return !screen.controller().roleDialogUserId.value().has_value(); }));
    }

    void roleDialogSendsOneChangeAtATime()
    {
        backend().on("PUT", "/auth/api/v1/companies/c-1/staff/u-sam", FakeReply::empty(204).delayed(200ms));
        StaffScreen screen(backend());
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value().has_value(); }));
        ChangeEmployeeRoleDialog dialog(screen.controller(), "c-1", StaffData::employee());
        // Submit is active just while the chosen role differs from the member's present one: off
        // at the start, on for "expert", off again for "employee".
        QVERIFY(!dialog.submitButton()->isActive());
        dialog.selectRole("expert");
        QVERIFY(dialog.submitButton()->isActive());
        dialog.selectRole("employee");
        QVERIFY(!dialog.submitButton()->isActive());
        dialog.selectRole("expert");
        dialog.submit();
        // Falls into the 200 ms of the first request and must be ignored, which the count of 1 at
        // the end confirms.
        dialog.submit();
        dialog.selectRole("admin"); // locked while it runs
        QCOMPARE(dialog.selectedRole(), QStringLiteral("expert"));
        QVERIFY(screen.waitUntil([&] { return screen.controller().company.value()->roles.at(2).type == "expert"; }));
        QCOMPARE(backend().requestsTo("PUT", "/auth/api/v1/companies/c-1/staff/u-sam").size(), 1);
    }
};

ZELVANE_TEST_MAIN(StaffTest)

} // namespace staff_test

#include "staff_test.moc"

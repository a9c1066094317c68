/*
 * Runs the controllers behind the settings, deletion and add-company pages against a fake backend
 * and checks the requests sent, what the fake main menu was told, and which pages and overlays are
 * left. Where no page is given to open(), the page is an empty widget and the test calls the
 * controller itself; the tests of leaving build the real page, because leave() belongs to it.
 * Backend answers are set per method and path before the call that needs them, and a list is used
 * up in order. Overlays and countdowns follow window.clock, while delayed answers take real time
 * and need waitUntil() or qWait().
 */
#include "company_fixture.h"
#include "result_overlays.h"
#include "test_main.h"

#include "common/connectivity/network_status_getter.h"
#include "common/models/universal_file.h"
#include "common/pop_ups/offline/no_internet_connection_pop_up.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/buttons/kit_button.h"
#include "company_form/company_delete_confirm/company_delete_confirm_page_controller.h"
#include "company_form/company_settings/company_form_controller.h"
#include "company_form/company_settings/company_form_page.h"
#include "platform/async/launch.h"
#include "registration/add_company/add_company_page_controller.h"

#include <QJsonArray>
#include <QTest>

namespace company_settings_test {

using namespace std::chrono_literals;

namespace {

// insert() replaces these fields of the seeded company, so its id and e-mail stay. Without a logo
// argument the logo is null.
QJsonObject companyReply(const QString &name, const QJsonValue &logo = QJsonValue::Null)
{
    QJsonObject company = StaffData::company();
    company.insert("name", name);
    company.insert("logo_url", logo);
    return company;
}

// The company the backend creates for "Orchard".
QJsonObject orchard()
{
    // The id differs from the seeded c-1, so a test can tell that the new company was selected and
    // not the old one.
    QJsonObject created = companyReply("Orchard");
    created.insert("id", "c-9");
    return created;
}

// Fills in and sends the form as a user would. The page is an empty widget with no field to report
// an edit, so the change handler is called by hand after the text is set. runTask() returns when
// the submit has ended; settle() then lets page changes and overlays take effect.
void submitOrchard(AddCompanyPageController &controller)
{
    controller.organisationNameController.setText("Orchard");
    controller.onOrganisationNameChanged("Orchard");
    runTask(controller.trySubmit());
    widget_helpers::settle();
}

// The pages of the navigator's stack, bottom first, without the dialog layers (the
// overlays) above them.
QStringList pages(const Navigator &navigator)
{
    // Routes start with a slash and dialog layers do not, which is what the filter relies on. A
    // test that must notice a leftover dialog therefore looks at stack() itself.
    QStringList names = navigator.stack();
    names.removeIf([](const QString &name) { return !name.startsWith(u'/'); });
    return names;
}

// The requests that change something, in the order they were sent, each as "PUT /path". Reads are
// left out because opening the settings already sends one, so an empty list means that nothing was
// written.
QStringList methodsAndPaths(const FakeBackend &backend)
{
    QStringList sent;
    for (const RecordedRequest &request : backend.requests())
        if (request.method != "GET")
            sent.append(QString::fromLatin1(request.method) + u' ' + request.path);
    return sent;
}

} // namespace

class CompanySettingsTest : public BackendTestCase {
    Q_OBJECT
public:
    CompanySettingsTest()
        : BackendTestCase(true)
    {
        StaffData::useEnglishScreens();
    }

private:
    FakeBackend &backend() { return _fixture->backend; }

    // Opens the settings page and waits until the company is loaded. The controller is created in
    // the window's registry and not owned by the test, so a test that goes on after the page may
    // have closed watches it with a QPointer.
    CompanyFormController &openSettings(CompanyWindow &window, const QString &role)
    {
        backend().on("GET", CompanyPaths::company, FakeReply::json(200, StaffData::company()));
        auto &controller = window.open<CompanyFormController>(RouteName::companyFormPage, StaffData::viewer(role));
        // QVERIFY returns without a value and cannot be used in a function that returns a
        // reference, so a timeout is only logged here and the test goes on to its own checks.
        const bool loaded = CompanyWindow::waitUntil([&] { return !controller.isLoading.value(); });
        if (!loaded)
            qWarning("the company did not load");
        return controller;
    }

private slots:
    void ownerSavesTheLogoAndThenTheTrimmedName()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        auto &controller = openSettings(window, RolesConst::owner);
        QCOMPARE(controller.nameController.text(), QStringLiteral("Green Valley Farm"));
        // The logo answer still has the old name and the name answer the new one, so the name told
        // to the menu shows which answer was used last.
        backend().on("PUT", CompanyPaths::logo, FakeReply::json(200, companyReply("Green Valley Farm", "https://cdn.example/l.png")));
        backend().on("PUT", CompanyPaths::company, FakeReply::json(200, companyReply("Valley Farm", "https://cdn.example/l.png")));

        controller.pickLogo(UniversalFile::fromMobile(writePicture(_fixture->appDir.path(), "logo.png")));
        controller.nameController.setText("  Valley Farm  ");
        controller.onOrganisationNameChanged(controller.nameController.text());
        QVERIFY(controller.hasUnsavedChanges());
        runTask(controller.trySubmit());

        // The list compares order as well as content: the logo must be sent before the name, and
        // nothing else may be written.
        QCOMPARE(methodsAndPaths(backend()), (QStringList{"PUT " + CompanyPaths::logo, "PUT " + CompanyPaths::company}));
        const QList<MultipartPart> parts = backend().requestsTo("PUT", CompanyPaths::logo).first().multipartParts();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QByteArray("file"));
        // The whole body is compared, so an added field would fail too. The spaces around the name
        // are gone, the e-mail is the one loaded with the company, and logo_url is null although a
        // logo was just uploaded: the logo travels only in its own request.
        QCOMPARE(backend().requestsTo("PUT", CompanyPaths::company).first().json(),
                 QJsonValue(QJsonObject{{"name", "Valley Farm"}, {"email", "office@example.com"}, {"logo_url", QJsonValue::Null}}));
        QCOMPARE(menu.saved.size(), 1);
        QCOMPARE(menu.saved.first().first.name, QStringLiteral("Valley Farm"));
        QCOMPARE(window.navigator.currentRoute(), RouteName::mainMenuPage); // the page closed
        QCOMPARE(visibleResultOverlays(window.host), 1);
    }

    void aFailedLogoUploadStillSendsTheName()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        auto &controller = openSettings(window, RolesConst::owner);
        // The two requests are independent: with the logo refused, the name must still be sent and
        // the menu still told once.
        backend().on("PUT", CompanyPaths::logo, FakeReply::empty(500));
        backend().on("PUT", CompanyPaths::company, FakeReply::json(200, companyReply("Renamed")));
        controller.pickLogo(UniversalFile::fromMobile(writePicture(_fixture->appDir.path(), "logo.png")));
        controller.nameController.setText("Renamed");
        runTask(controller.trySubmit());
        QCOMPARE(backend().requestsTo("PUT", CompanyPaths::company).size(), 1);
        QCOMPARE(menu.saved.size(), 1);
        QCOMPARE(menu.saved.first().first.name, QStringLiteral("Renamed"));
    }

    // A failed save leaves the page with the typed name and says so; the next press sends it.
    void aFailedSaveKeepsThePageForTheNextPress()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        auto &controller = openSettings(window, RolesConst::owner);
        backend().on("PUT", CompanyPaths::company, FakeReply::empty(500));
        controller.nameController.setText("Renamed");
        controller.onOrganisationNameChanged("Renamed");
        runTask(controller.trySubmit());
        QCOMPARE(window.navigator.currentRoute(), RouteName::companyFormPage);
        QCOMPARE(controller.nameController.text(), QStringLiteral("Renamed"));
        QCOMPARE(visibleResultOverlays(window.host), 1);
        QVERIFY(menu.saved.isEmpty());

        // The next press, once the overlay's second is over.
        window.clock.advance(std::chrono::milliseconds(1100));
        // The clock makes the overlay due; waitUntil() gives the event loop the time to take it
        // away.
        QVERIFY(CompanyWindow::waitUntil([&] { return visibleResultOverlays(window.host) == 0; }));
        backend().on("PUT", CompanyPaths::company, FakeReply::json(200, companyReply("Renamed")));
        runTask(controller.trySubmit());
        QCOMPARE(backend().requestsTo("PUT", CompanyPaths::company).size(), 2);
        QCOMPARE(menu.saved.size(), 1);
        QCOMPARE(window.navigator.currentRoute(), RouteName::mainMenuPage);
    }

    // Opened while the company could not be read, the form knows no e-mail: the save reads the
    // company first and sends its e-mail, or sends nothing and says so.
    void aSaveAfterAFailedReadSendsNoEmptyEmail_data()
    {
        QTest::addColumn<bool>("readOnSave");
        QTest::newRow("the company is read on saving") << true;
        QTest::newRow("the company cannot be read") << false;
    }

    void aSaveAfterAFailedReadSendsNoEmptyEmail()
    {
        QFETCH(bool, readOnSave);
        FakeMainMenu menu;
        CompanyWindow window;
        // The first answer serves the read on opening, the second the read that the save makes.
        // Only the second differs between the rows.
        backend().on("GET", CompanyPaths::company,
                     QList<FakeReply>{FakeReply::empty(500), readOnSave ? FakeReply::json(200, StaffData::company())
                                                                        : FakeReply::empty(500)});
        backend().on("PUT", CompanyPaths::company, FakeReply::json(200, companyReply("Renamed")));
        auto &controller = window.open<CompanyFormController>(RouteName::companyFormPage, StaffData::viewer(RolesConst::owner));
        // Waiting for isLoading alone could end before the read has even started; the request
        // count shows that the first answer is used up.
        QVERIFY(CompanyWindow::waitUntil([&] { return backend().requestsTo("GET", CompanyPaths::company).size() == 1
                                                      && !controller.isLoading.value(); }));
        controller.nameController.setText("Renamed");
        controller.onOrganisationNameChanged("Renamed");
        runTask(controller.trySubmit());

        // The save reads again in both rows. Without an e-mail from that read there is no PUT,
        // since it would overwrite the stored e-mail with an empty one.
        QCOMPARE(backend().requestsTo("GET", CompanyPaths::company).size(), 2);
        const QList<RecordedRequest> sent = backend().requestsTo("PUT", CompanyPaths::company);
        QCOMPARE(sent.size(), readOnSave ? 1 : 0);
        if (readOnSave)
            QCOMPARE(sent.first().json()["email"].toString(), QStringLiteral("office@example.com"));
        QCOMPARE(menu.saved.size(), readOnSave ? 1 : 0);
        QCOMPARE(visibleResultOverlays(window.host), 1);
    }

    void saveSendsNothing_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("noInternetPopUp");
        // Only the offline row expects the no-internet pop-up. The admin and employee rows have a
        // valid name and a connection, so the role alone stops them; the blank row has the right
        // role and fails on the name.
        QTest::newRow("offline owner") << RolesConst::owner << false << "Renamed" << true;
        QTest::newRow("admin") << RolesConst::admin << true << "Renamed" << false;
        QTest::newRow("employee") << RolesConst::employee << true << "Renamed" << false;
        QTest::newRow("owner, blank name") << RolesConst::owner << true << "   " << false;
    }

    void saveSendsNothing()
    {
        QFETCH(QString, role);
        QFETCH(bool, online);
        QFETCH(QString, name);
        QFETCH(bool, noInternetPopUp);
        FakeMainMenu menu;
        CompanyWindow window;
        auto &controller = openSettings(window, role);
        // Offline starts after the company has been loaded, so the save is what meets the missing
        // connection.
        NetworkStatusGetter::setOnlineStatus(online);
        controller.nameController.setText(name);
        controller.onOrganisationNameChanged(name);
        // Validity depends on the trimmed name and not on the role: "Renamed" is valid for an
        // employee too, and three spaces are not valid for an owner.
        QCOMPARE(controller.isValid.value(), !name.trimmed().isEmpty());
        runTask(controller.trySubmit());
        widget_helpers::settle();
        QVERIFY(methodsAndPaths(backend()).isEmpty());
        QCOMPARE(window.visible<NoInternetConnectionPopUp>() != nullptr, noInternetPopUp);
        QVERIFY(menu.saved.isEmpty());
    }

    // A name typed while the save ran is not lost with the page: the stored save leaves the
    // page with it, and the next press sends it and closes the page.
    void aNameTypedWhileTheSaveRanKeepsThePage()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        auto &controller = openSettings(window, RolesConst::owner);
        backend().on("PUT", CompanyPaths::company, FakeReply::json(200, companyReply("Renamed")).delayed(100ms));
        controller.nameController.setText("Renamed");
        controller.onOrganisationNameChanged("Renamed");
        // If the page closed after all, the controller could be destroyed with it; the QPointer
        // then turns null, so the wait below does not touch a dead object and the later check
        // fails cleanly.
        QPointer<CompanyFormController> alive(&controller);
        // launch() returns while the request is still open, whereas runTask() would wait for its
        // end and leave no moment to type in.
        launch(controller.trySubmit(), QStringLiteral("save the company"));
        controller.nameController.setText("Renamed again");
        controller.onOrganisationNameChanged("Renamed again");
        // The menu may hear of the stored name before the controller has finished, so the wait
        // also asks for the end of loading.
        QVERIFY(CompanyWindow::waitUntil([&] { return !menu.saved.isEmpty() && (!alive || !alive->isLoading.value()); }));
        widget_helpers::settle();
        QCOMPARE(window.navigator.currentRoute(), RouteName::companyFormPage);
        QVERIFY(alive);
        QCOMPARE(controller.nameController.text(), QStringLiteral("Renamed again"));
        QVERIFY(controller.hasUnsavedChanges());

        backend().on("PUT", CompanyPaths::company, FakeReply::json(200, companyReply("Renamed again")));
        runTask(controller.trySubmit());
        QCOMPARE(backend().requestsTo("PUT", CompanyPaths::company).size(), 2);
        QCOMPARE(backend().requestsTo("PUT", CompanyPaths::company).last().json().toObject().value("name"), QJsonValue("Renamed again"));
        QCOMPARE(window.navigator.currentRoute(), RouteName::mainMenuPage);
    }

    // The page stays while its save runs and closes once the name is stored: one back step.
    void leavingAWidePageRenamedSavesOnceAndThenCloses()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        CompanyFormPage *page = nullptr;
        backend().on("GET", CompanyPaths::company, FakeReply::json(200, StaffData::company()));
        backend().on("PUT", CompanyPaths::company, FakeReply::json(200, companyReply("Valley Farm")).delayed(100ms));
        auto &controller = window.open<CompanyFormController>(
            RouteName::companyFormPage, StaffData::viewer(RolesConst::owner),
            [&page](CompanyFormController &c) { return page = new CompanyFormPage(c); });
        QVERIFY(CompanyWindow::waitUntil([&] { return !controller.isLoading.value(); }));
        // A second page stands below the main menu's, so a stray back step would show.
        controller.nameController.setText("Valley Farm");
        // At the window's width of 1280, leaving with a changed name starts the save and returns
        // before it ends.
        page->leave();
        page->leave(); // while the save runs: nothing more
        // The page must still be there: it may close only after the name is stored, or a failure
        // would lose what was typed.
        QCOMPARE(pages(window.navigator), (QStringList{RouteName::mainMenuPage, RouteName::companyFormPage}));
        QVERIFY(CompanyWindow::waitUntil([&] { return !menu.saved.isEmpty(); }));
        widget_helpers::settle();
        QCOMPARE(backend().requestsTo("PUT", CompanyPaths::company).size(), 1);
        QCOMPARE(pages(window.navigator), QStringList{RouteName::mainMenuPage});
        QCOMPARE(visibleResultOverlays(window.host), 1);
    }

    // A failed save on leaving keeps the page with the typed name under the failure overlay.
    // Leaving again asks first: Stay keeps it and the next leave sends it again; Exit leaves.
    void leavingAWidePageAfterAFailedSaveAsksFirst_data()
    {
        QTest::addColumn<bool>("stay");
        QTest::newRow("stay, then leave again") << true;
        QTest::newRow("exit") << false;
    }

    void leavingAWidePageAfterAFailedSaveAsksFirst()
    {
        QFETCH(bool, stay);
        FakeMainMenu menu;
        CompanyWindow window;
        CompanyFormPage *page = nullptr;
        backend().on("GET", CompanyPaths::company, FakeReply::json(200, StaffData::company()));
        // The first save fails and the second succeeds; only the Stay row gets to the second.
        backend().on("PUT", CompanyPaths::company,
                     QList<FakeReply>{FakeReply::empty(500), FakeReply::json(200, companyReply("Valley Farm"))});
        auto &controller = window.open<CompanyFormController>(
            RouteName::companyFormPage, StaffData::viewer(RolesConst::owner),
            [&page](CompanyFormController &c) { return page = new CompanyFormPage(c); });
        QVERIFY(CompanyWindow::waitUntil([&] { return !controller.isLoading.value(); }));
        controller.nameController.setText("Valley Farm");
        page->leave();
        // A failed save tells the menu nothing, so the test waits on the controller's own flag
        // instead of menu.saved.
        QVERIFY(CompanyWindow::waitUntil([&] { return controller.saveFailed; }));
        widget_helpers::settle();
        QCOMPARE(pages(window.navigator), (QStringList{RouteName::mainMenuPage, RouteName::companyFormPage}));
        QCOMPARE(controller.nameController.text(), QStringLiteral("Valley Farm"));
        QCOMPARE(visibleResultOverlays(window.host), 1);
        window.clock.advance(std::chrono::milliseconds(1100)); // the failure overlay's second
        widget_helpers::settle();

        // After a failure leave() does not save again by itself but opens the question, so a user
        // whose saves keep failing can still get out.
        page->leave();
        widget_helpers::settle();
        auto *ask = window.visible<ClosePageDataDidNotSave>();
        QVERIFY(ask);
        // Cancel is Stay and confirm is Exit.
        KitButton *button = stay ? ask->cancelButton() : ask->confirmButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        widget_helpers::settle();
        QVERIFY(!window.visible<ClosePageDataDidNotSave>());
        if (stay) {
            QCOMPARE(pages(window.navigator), (QStringList{RouteName::mainMenuPage, RouteName::companyFormPage}));
            // After Stay, leave() saves at once again, without a second question, and makes the
            // second PUT.
            page->leave();
            QVERIFY(CompanyWindow::waitUntil([&] { return !menu.saved.isEmpty(); }));
            widget_helpers::settle();
            QCOMPARE(backend().requestsTo("PUT", CompanyPaths::company).size(), 2);
        } else {
            QCOMPARE(backend().requestsTo("PUT", CompanyPaths::company).size(), 1);
        }
        QCOMPARE(pages(window.navigator), QStringList{RouteName::mainMenuPage});
    }

    void leavingANarrowPageDiscardsTheChanges()
    {
        FakeMainMenu menu;
        // 500 is a narrow width, where leave() does not save. No PUT answer is set, because no
        // such request may go out.
        CompanyWindow window(QSize(500, 800));
        CompanyFormPage *page = nullptr;
        backend().on("GET", CompanyPaths::company, FakeReply::json(200, StaffData::company()));
        auto &controller = window.open<CompanyFormController>(
            RouteName::companyFormPage, StaffData::viewer(RolesConst::owner),
            [&page](CompanyFormController &c) { return page = new CompanyFormPage(c); });
        QVERIFY(CompanyWindow::waitUntil([&] { return !controller.isLoading.value(); }));
        controller.nameController.setText("Valley Farm");
        page->leave();
        widget_helpers::settle();
        QVERIFY(methodsAndPaths(backend()).isEmpty());
    }

    void aSecondDeletionCodeRequestCancelsTheFirstSilently()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        auto &controller = openSettings(window, RolesConst::owner);
        // The first answer comes after 400 ms and the second at once, so the late one arrives when
        // its request has already been replaced.
        backend().on("POST", CompanyPaths::deletionCode,
                     QList<FakeReply>{FakeReply::empty(201).delayed(400ms), FakeReply::empty(201)});
        controller.deleteCompany(controller.meRoleEntry);
        QCOMPARE(menu.deleteDialogs, 1);
        // The fake menu kept the dialog it was given; confirm() starts the request, and busy is
        // true while it runs.
        menu.dialog.confirm();
        QVERIFY(controller.deleteRequestInProgress.value());
        QVERIFY(menu.dialog.busy.value());
        // Replaces the running request: the first one is cancelled and must open no page and show
        // no error.
        menu.dialog.confirm();
        QVERIFY(CompanyWindow::waitUntil([&] { return !controller.deleteRequestInProgress.value(); }));
        QTest::qWait(500); // the first answer arrives meanwhile and changes nothing
        // stack() and not pages(), so that a leftover dialog would show. The code page stands
        // there once; two would mean that both answers were used.
        QCOMPARE(window.navigator.stack(),
                 (QStringList{RouteName::mainMenuPage, RouteName::companyFormPage, RouteName::companyConfirmationCodePage}));
        QCOMPARE(visibleResultOverlays(window.host), 0);
    }

    void aFailedDeletionCodeRequestShowsTheOverlay()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        auto &controller = openSettings(window, RolesConst::owner);
        backend().on("POST", CompanyPaths::deletionCode, FakeReply::empty(500));
        runTask(controller.deleteCompanyRequest(controller.meRoleEntry));
        QVERIFY(!controller.deleteRequestInProgress.value());
        QCOMPARE(window.navigator.currentRoute(), RouteName::companyFormPage);
        QCOMPARE(visibleResultOverlays(window.host), 1);
    }

    // --- the deletion code page ---

    void theCountdownRunsFromTheOpeningOfThePage()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        auto &controller = window.open<CompanyDeleteConfirmPageController>(RouteName::companyConfirmationCodePage,
                                                                           StaffData::viewer(RolesConst::owner));
        QCOMPARE(controller.userEmail, QStringLiteral("alex@example.com"));
        QCOMPARE(CompanyDeleteConfirmPageController::formatSeconds(controller.secondsLeft.value()), QStringLiteral("0:20"));
        // 20 - 11 = 9, and the seconds are padded to two digits: 0:09.
        window.clock.advance(11s);
        QCOMPARE(CompanyDeleteConfirmPageController::formatSeconds(controller.secondsLeft.value()), QStringLiteral("0:09"));
        QCOMPARE(controller.textHelperState.value(), TextHelperState::firstState);
        // 11 + 9 uses up the twenty seconds exactly. At zero, not a tick later, the helper changes
        // to the offer of a new code and the timer stops.
        window.clock.advance(9s);
        QCOMPARE(controller.textHelperState.value(), TextHelperState::checkSpamOrAskForNewCodeState);
        QVERIFY(!controller.isRetryTimerRunning());
        QCOMPARE(CompanyDeleteConfirmPageController::formatSeconds(75), QStringLiteral("1:15"));
    }

    void deletionAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<TextHelperState>("state");
        QTest::addColumn<int>("overlays");
        QTest::addColumn<QString>("route");
        // A refused code is the user's to correct, so it shows in the helper text without an
        // overlay; a server fault shows the overlay and leaves the helper text alone; a deletion
        // closes the page without an overlay.
        QTest::newRow("refused code") << 400 << TextHelperState::serverErrorState << 0 << RouteName::companyConfirmationCodePage;
        QTest::newRow("server fault") << 500 << TextHelperState::firstState << 1 << RouteName::companyConfirmationCodePage;
        QTest::newRow("deleted") << 204 << TextHelperState::firstState << 0 << RouteName::mainMenuPage;
    }

    void deletionAnswers()
    {
        QFETCH(int, status);
        QFETCH(TextHelperState, state);
        QFETCH(int, overlays);
        QFETCH(QString, route);
        FakeMainMenu menu;
        CompanyWindow window;
        backend().on("DELETE", CompanyPaths::company, FakeReply::empty(status));
        auto &controller = window.open<CompanyDeleteConfirmPageController>(RouteName::companyConfirmationCodePage,
                                                                           StaffData::viewer(RolesConst::owner));
        const QString code = QStringLiteral("4821");
        // Capturing starts before the first digit is set, so the log check covers both submits.
        LogCapture log;
        controller.codeController.setText("482");
        QVERIFY(!controller.isCodeComplete.value());
        runTask(controller.trySubmit());
        QVERIFY(backend().requestsTo("DELETE", CompanyPaths::company).isEmpty()); // three digits send nothing
        controller.codeController.setText(code);
        QVERIFY(controller.isCodeComplete.value());
        QPointer<CompanyDeleteConfirmPageController> alive(&controller);
        runTask(controller.trySubmit());
        widget_helpers::settle();

        const RecordedRequest sent = backend().requestsTo("DELETE", CompanyPaths::company).first();
        QCOMPARE(sent.queryValue("company_deletion_code"), code);
        QCOMPARE(sent.queryValue("company_id"), StaffData::companyId);
        // The code confirms a deletion and must not be written to the log.
        QVERIFY(!log.contains(code));
        QCOMPARE(visibleResultOverlays(window.host), overlays);
        QCOMPARE(window.navigator.currentRoute(), route);
        QCOMPARE(menu.deleted.size(), status == 204 ? 1 : 0);
        // After a deletion the controller may be gone, so it is read only in the rows where the
        // page stays. The state column has no effect in the 204 row.
        if (status != 204) {
            QVERIFY(alive);
            QCOMPARE(controller.textHelperState.value(), state);
            QVERIFY(!controller.isLoading.value());
            QCOMPARE(controller.code.value(), code); // the code stays in the field
        }
    }

    void clearingTheFieldAfterAnErrorOffersANewCode()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        auto &controller = window.open<CompanyDeleteConfirmPageController>(RouteName::companyConfirmationCodePage,
                                                                           StaffData::viewer(RolesConst::owner));
        controller.codeController.setText("1234");
        controller.setServerErrorState();
        // The clock has not moved, so it is the emptied field and not the end of the countdown
        // that changes the state from the error to the offer of a new code.
        controller.codeController.setText(QString());
        QCOMPARE(controller.textHelperState.value(), TextHelperState::checkSpamOrAskForNewCodeState);
        QVERIFY(!controller.isCodeComplete.value());
    }

    void aNewCodeRestartsTheCountdownAndAFailedOneSaysSo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("overlays");
        QTest::newRow("sent") << 201 << 0;
        QTest::newRow("refused by the server") << 500 << 1;
    }

    void aNewCodeRestartsTheCountdownAndAFailedOneSaysSo()
    {
        QFETCH(int, status);
        QFETCH(int, overlays);
        FakeMainMenu menu;
        CompanyWindow window;
        backend().on("POST", CompanyPaths::deletionCode, FakeReply::empty(status));
        auto &controller = window.open<CompanyDeleteConfirmPageController>(RouteName::companyConfirmationCodePage,
                                                                           StaffData::viewer(RolesConst::owner));
        // Runs the countdown out, so that the return to 20 and to the first state can be seen.
        window.clock.advance(20s);
        QCOMPARE(controller.textHelperState.value(), TextHelperState::checkSpamOrAskForNewCodeState);
        runTask(controller.linkRequest());
        widget_helpers::settle();
        QCOMPARE(backend().requestsTo("POST", CompanyPaths::deletionCode).first().json(),
                 QJsonValue(QJsonObject{{"company_id", StaffData::companyId}}));
        // Both rows expect the same restart: the twenty seconds begin again even if the server
        // refused, and only the overlay tells the two apart.
        QCOMPARE(controller.textHelperState.value(), TextHelperState::firstState);
        QCOMPARE(controller.secondsLeft.value(), 20);
        QVERIFY(controller.isRetryTimerRunning());
        QCOMPARE(visibleResultOverlays(window.host), overlays);
    }

    // --- a further company ---

    void aCreatedCompanyIsSelected_data()
    {
        QTest::addColumn<bool>("inReloadedRoles");
        QTest::newRow("the reloaded roles hold it") << true;
        QTest::newRow("the roles lag behind") << false;
    }

    void aCreatedCompanyIsSelected()
    {
        QFETCH(bool, inReloadedRoles);
        FakeMainMenu menu;
        const QJsonObject created = orchard();
        backend().on("POST", CompanyPaths::companies, FakeReply::json(201, created));
        backend().on("POST", CompanyPaths::refresh, FakeReply::json(201, QJsonObject{{"access_token", secret("new")}}));
        MeRoleEntry backendEntry{.type = "owner", .companyBase = CompanyShortBase::fromJson(created)};
        // The name differs from the one in the creation answer, so the selected entry shows
        // whether it came from the reloaded roles or was built from that answer.
        backendEntry.companyBase->name = "Orchard (from the backend)";
        if (inReloadedRoles)
            menu.reloadedRoles = {backendEntry};
        CompanyWindow window;
        auto &controller = window.open<AddCompanyPageController>(RouteName::addCompanyPage, MeRoleEntry{});
        submitOrchard(controller);

        QCOMPARE(backend().requestsTo("POST", CompanyPaths::companies).first().json(),
                 QJsonValue(QJsonObject{{"name", "Orchard"}, {"email", "alex@example.com"}, {"logo_url", QJsonValue::Null}}));
        QCOMPARE(menu.selected.size(), 1);
        QCOMPARE(menu.selected.first().companyBase->id, QStringLiteral("c-9"));
        QCOMPARE(menu.selected.first().companyBase->name,
                 inReloadedRoles ? QStringLiteral("Orchard (from the backend)") : QStringLiteral("Orchard"));
        QCOMPARE(menu.selected.first().type, QStringLiteral("owner"));
        // An entry is added by hand only if the reload did not bring it; otherwise the company
        // would be listed twice.
        QCOMPARE(menu.added.size(), inReloadedRoles ? 0 : 1);
        QCOMPARE(pages(window.navigator), QStringList{RouteName::mainMenuPage});
    }

    void aRetryAfterAFailedRefreshCreatesNoSecondCompany()
    {
        FakeMainMenu menu;
        const QJsonObject created = orchard();
        backend().on("POST", CompanyPaths::companies, FakeReply::json(201, created));
        // Adding a company takes two requests, first the creation and then the refresh. Here the
        // company is created and the first refresh fails.
        backend().on("POST", CompanyPaths::refresh,
                     QList<FakeReply>{FakeReply::empty(500), FakeReply::json(201, QJsonObject{{"access_token", secret("new")}})});
        CompanyWindow window;
        auto &controller = window.open<AddCompanyPageController>(RouteName::addCompanyPage, MeRoleEntry{});
        submitOrchard(controller);
        QVERIFY(menu.selected.isEmpty());
        QCOMPARE(window.navigator.currentRoute(), RouteName::addCompanyPage);
        QVERIFY(!controller.isLoading.value());

        // The controller must remember the company it has already created and go on from the
        // refresh. Creating it again would leave the user with two companies named Orchard.
        submitOrchard(controller);
        QCOMPARE(backend().requestsTo("POST", CompanyPaths::companies).size(), 1);
        QCOMPARE(menu.selected.size(), 1);
        QCOMPARE(window.navigator.currentRoute(), RouteName::mainMenuPage);
    }

    void openedOverADialogTheDialogClosesFirst()
    {
        FakeMainMenu menu;
        const QJsonObject created = orchard();
        backend().on("POST", CompanyPaths::companies, FakeReply::json(201, created));
        backend().on("POST", CompanyPaths::refresh, FakeReply::json(201, QJsonObject{{"access_token", secret("new")}}));
        CompanyWindow window;
        showKitDialog([] { return new NoInternetConnectionPopUp; }); // the dialog the page was opened from
        widget_helpers::settle();
        auto &controller = window.open<AddCompanyPageController>(RouteName::addCompanyPage, MeRoleEntry{});
        // The main menu, the dialog above it and the page on top.
        QCOMPARE(window.navigator.stack().size(), 3);
        submitOrchard(controller);
        QCOMPARE(menu.selected.size(), 1);
        // Both the page and the dialog below it must go, or the user would land on the dialog
        // again; the one overlay of the result stays above the main menu.
        QCOMPARE(pages(window.navigator), QStringList{RouteName::mainMenuPage});
        QVERIFY(!window.visible<NoInternetConnectionPopUp>());
        QCOMPARE(visibleResultOverlays(window.host), 1);
    }
};

ZELVANE_TEST_MAIN(CompanySettingsTest)

} // namespace company_settings_test

#include "company_settings_test.moc"

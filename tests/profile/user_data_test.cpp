/*
 * Drives the controller of the user data page against a fake backend and a recording main menu. A
 * test registers replies, opens the page, edits through the controller and submits. It then reads
 * the outcome from the requests the backend recorded, the user held in the main menu's state and
 * the navigator's current route. Replies have to be registered before the submit that needs them.
 * A closed page releases its controller, so a test that outlives its page may no longer touch the
 * reference it was given.
 */
#include "common/connectivity/network_status_getter.h"
#include "common/domain/support/picture_upload_form.h"
#include "common/widgets/buttons/kit_button.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/delete_account_dialog.h"

#include "async_test.h"
#include "profile_fixture.h"
#include "test_main.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QJsonArray>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace user_data_test {

using namespace std::chrono_literals;

namespace {

const QString mePath = QStringLiteral("/auth/api/v1/me");
const QString avatarPath = QStringLiteral("/auth/api/v1/me/avatar");

// Answer body for both PUTs. Id and e-mail are fixed to those of the signed-in user below, so only
// the name, phone and avatar of a reply can change what the main menu holds.
QJsonObject meReply(const QString &name, const QString &phone, const QString &avatar)
{
    return {{"me", QJsonObject{{"id", "u1"}, {"email", "anna@example.org"}, {"name", name}, {"phone", phone},
                               {"avatar_url", avatar}}},
            {"roles", QJsonArray{}}};
}

// The user the main menu starts with in each test; a failed save is recognised by these values
// still standing there.
const SignedInUser anna{"u1", "Anna", "anna@example.org", "+100", "https://cdn.example/old.png"};

// A picture in the given format ("PNG" or "JPEG"); with noise it compresses badly, so a
// large one stays over the upload limit.
QString writePicture(const QTemporaryDir &dir, QSize size, bool noise, const char *format = "PNG")
{
    // RGB888 takes three bytes a pixel, which the noise loop relies on when it runs to width * 3.
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::darkGreen);
    if (noise) {
        // The noise is different on each run, so a test has to compare with the file read back,
        // not with fixed bytes.
        auto *random = QRandomGenerator::global();
        for (int y = 0; y < image.height(); ++y) {
            // Rows are fetched one by one because QImage may pad a row's end; the loop fills the
            // pixel bytes only.
            uchar *line = image.scanLine(y);
            for (int x = 0; x < image.width() * 3; ++x)
                line[x] = uchar(random->bounded(256));
        }
    }
    // The name depends on the format alone, so a second picture of one format in the same
    // directory replaces the first.
    const QString path = dir.filePath(qstrcmp(format, "JPEG") == 0 ? "face.jpg" : "face.png");
    // PNG is lossless, so its last argument affects only the compression, while 90 is the picture
    // quality of the JPEG.
    image.save(path, format, qstrcmp(format, "JPEG") == 0 ? 90 : 0);
    return path;
}

// Keeps the order of arrival, so comparing the list checks the number of PUTs and their sequence
// at once; requests with other methods are left out.
QStringList pathsOfPuts(const FakeBackend &backend)
{
    QStringList paths;
    for (const RecordedRequest &request : backend.requests()) {
        if (request.method == "PUT")
            paths.append(request.path);
    }
    return paths;
}

} // namespace

class UserDataTest : public QObject {
    Q_OBJECT

private:
    // The controller's repository is built on this backend's client, so the backend has to outlive
    // the window and its pages.
    std::unique_ptr<ProfileBackend> _backend;
    std::unique_ptr<NavigatorWindow> _window;
    // The installed menu's state, where tests read the user and the records of updates.
    std::shared_ptr<RecordingMainMenu::State> _mainMenu;
    // Shared by all tests of the run; QTemporaryDir deletes the directory together with the test
    // object.
    QTemporaryDir _dir;

    // Opens the user data page over the main menu; its controller is linked to the page.
    UserDataController &openPage(const QString &route = QStringLiteral("/userDataPageWeb"))
    {
        // The route goes first, as the controller registered below belongs to the page then on top
        // and leaves with it.
        _window->navigator.toNamed(route);
        MeRepository repository(MeProvider(_backend->client(), ProfileBackend::once()));
        // The registry owns the controller. The reference is good only as long as the page is
        // open, so tests that may lose the page keep a QPointer beside it.
        return *_window->registry.put(std::make_unique<UserDataController>(std::move(repository)));
    }

    // Sets the flag and the file, which are separate state: a later step can clear the flag alone.
    void pickAvatar(UserDataController &controller, const QString &path)
    {
        controller.setImageSelected(true);
        controller.selectedAvatarFile = UniversalFile::fromMobile(path);
    }

    // The page closes when a save ends, which releases its controller.
    bool saved(UserDataController &controller)
    {
        // The QPointer turns null when the controller is destroyed, and is tested before isLoading
        // so that no deleted object is read. True means only that the save ended, be it by success
        // or by failure; callers check the outcome themselves.
        QPointer<UserDataController> alive(&controller);
        return QTest::qWaitFor([&] { return !alive || !alive->isLoading.value(); }, zelvane_tests::patientWaitMs);
    }

private slots:
    void initTestCase()
    {
        // The translations are one shared instance, so this language and locale hold for all tests
        // until cleanupTestCase() clears the locale.
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale("en_US"));
    }
    void cleanupTestCase() { Translations::instance().clearLocale(); }
    // Runs before each test and, in data-driven tests, before each row, so no reply or recorded
    // request carries over.
    void init()
    {
        _backend = std::make_unique<ProfileBackend>();
        _window = std::make_unique<NavigatorWindow>(QStringList{"/mainMenuPage", "/userDataPage", "/userDataPageWeb",
                                                                "/otherPage"});
        // The main menu lies at the bottom of the stack, so a page that closes itself leads back
        // to this route; tests wait for it as the sign of a finished save.
        _window->navigator.toNamed("/mainMenuPage");
        _mainMenu = RecordingMainMenu::install(anna);
        // A failed check leaves its test at once, so the offline test may not reach its own reset;
        // setting the status here keeps the next test online.
        NetworkStatusGetter::setOnlineStatus(true);
    }
    void cleanup()
    {
        // The window goes before the backend, with pending events run in between, so that nothing
        // on a page still works with a destroyed client.
        _window.reset();
        widget_helpers::settle();
        _backend.reset();
    }

    void opensWithTheMainMenusUser()
    {
        auto &controller = openPage();
        QCOMPARE(controller.nameController.text(), QString("Anna"));
        QCOMPARE(controller.phoneController.text(), QString("+100"));
        QCOMPARE(controller.emailController.text(), QString("anna@example.org"));
        QCOMPARE(controller.email.value(), QString("anna@example.org"));
        // A page just filled counts as unchanged; the rows of unsavedChanges() depart from this
        // state.
        QVERIFY(!controller.isImageSelected.value());
        QVERIFY(!controller.hasUnsavedChanges());
    }

    void unsavedChanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("avatar");
        QTest::addColumn<bool>("unsaved");
        // A blank at the end does not count as a change, although a submit sends it as typed, as
        // avatarThenData() shows.
        QTest::newRow("a trailing blank") << "Anna " << "+100" << false << false;
        QTest::newRow("another name") << "Anne" << "+100" << false << true;
        QTest::newRow("phone emptied") << "Anna" << "" << false << true;
        QTest::newRow("a picture") << "Anna" << "+100" << true << true;
    }
    void unsavedChanges()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        auto &controller = openPage();
        controller.nameController.setText(name);
        controller.phoneController.setText(phone);
        // The row is picked by its tag, so this text and the tag in the data function have to stay
        // the same.
        if (QTest::currentDataTag() == QByteArray("a picture"))
            pickAvatar(controller, writePicture(_dir, {8, 8}, false));
        QTEST(controller.hasUnsavedChanges(), "unsaved");
    }

    // The avatar goes first, then the name and phone as typed; the main menu follows and
    // the page closes.
    void avatarThenData()
    {
        // The first reply still has the old name and phone and the second has the new ones, so the
        // menu's final user shows that the second answer was applied too.
        _backend->backend().on("PUT", avatarPath, FakeReply::json(200, meReply("Anna", "+100", "https://cdn.example/new.png")));
        _backend->backend().on("PUT", mePath, FakeReply::json(200, meReply("Anna ", "", "https://cdn.example/new.png")));
        auto &controller = openPage();
        pickAvatar(controller, writePicture(_dir, {8, 8}, false));
        controller.onUsernameChanged("Anna ");
        controller.onPhoneChanged("");

        controller.trySubmit();
        // Checked before the test waits for anything: loading has to be on as soon as trySubmit()
        // returns.
        QVERIFY(controller.isLoading.value());
        // Once this route is back the controller may be gone, so the checks below use only the
        // backend and the menu.
        QVERIFY(QTest::qWaitFor([&] { return _window->navigator.currentRoute() == "/mainMenuPage"; }, zelvane_tests::patientWaitMs));

        QCOMPARE(pathsOfPuts(_backend->backend()), QStringList({avatarPath, mePath}));
        const QJsonObject body = _backend->backend().requestsTo("PUT", mePath).first().json().toObject();
        // An emptied phone is sent as an empty string, not left out, and the name keeps its blank.
        QCOMPARE(body, QJsonObject({{"name", "Anna "}, {"phone", ""}}));
        QCOMPARE(_mainMenu->user.name, QString("Anna "));
        QCOMPARE(_mainMenu->user.phone, QString(""));
        QCOMPARE(_mainMenu->user.avatarUrl, QString("https://cdn.example/new.png"));
    }

    void aFailedAvatarSendsNoData()
    {
        _backend->backend().on("PUT", avatarPath, FakeReply::empty(500));
        auto &controller = openPage();
        pickAvatar(controller, writePicture(_dir, {8, 8}, false));
        controller.onUsernameChanged("Anne");

        controller.trySubmit();
        QVERIFY(saved(controller));
        // A single entry: the failed picture ends the save before the name and phone are sent.
        QCOMPARE(pathsOfPuts(_backend->backend()), QStringList({avatarPath}));
        QCOMPARE(_mainMenu->user.name, QString("Anna"));
        QCOMPARE(_mainMenu->user.avatarUrl, anna.avatarUrl);
        // The page stays with what was typed and picked, for the next press.
        QCOMPARE(_window->navigator.currentRoute(), QString("/userDataPageWeb"));
        QVERIFY(controller.hasUnsavedChanges());
    }

    // The two halves of a save reach the menu separately. A stored picture arrives as an avatar
    // update even if the data fail after it, while userUpdates stays 0. The reply's 201 shows that
    // an upload may succeed with a status other than 200.
    void theNewAvatarShowsEvenWhenTheDataFail()
    {
        _backend->backend().on("PUT", avatarPath, FakeReply::json(201, meReply("Anna", "+100", "https://cdn.example/new.png")));
        _backend->backend().on("PUT", mePath, FakeReply::empty(500));
        auto &controller = openPage();
        pickAvatar(controller, writePicture(_dir, {8, 8}, false));
        controller.onUsernameChanged("Anne");

        controller.trySubmit();
        QVERIFY(saved(controller));
        QCOMPARE(pathsOfPuts(_backend->backend()), QStringList({avatarPath, mePath}));
        QCOMPARE(_mainMenu->avatarUpdates, QStringList({"https://cdn.example/new.png"}));
        QCOMPARE(_mainMenu->user.name, QString("Anna"));
        QCOMPARE(_mainMenu->userUpdates, 0);

        // The failed data stay on the page; the next press sends them and closes it.
        QCOMPARE(_window->navigator.currentRoute(), QString("/userDataPageWeb"));
        // Moves the window's clock instead of waiting, so the overlay's time is over before the
        // second press.
        _window->clock.advance(std::chrono::milliseconds(1100)); // the failure overlay's second
        // Registered again for the same method and path, so the second press gets this answer and
        // not the 500.
        _backend->backend().on("PUT", mePath, FakeReply::json(200, meReply("Anne", "+100", "https://cdn.example/new.png")));
        // The picture is stored already; what is left to save is the name.
        controller.setImageSelected(false);
        controller.trySubmit();
        QVERIFY(QTest::qWaitFor([&] { return _window->navigator.currentRoute() == "/mainMenuPage"; }, zelvane_tests::patientWaitMs));
        QCOMPARE(_mainMenu->user.name, QString("Anne"));
    }

    // A save started by leaving the page finishes later: it still reaches the main menu but
    // leaves alone the page the user went to meanwhile.
    void aSaveEndingAfterThePageWasLeftStaysPut()
    {
        // The delay keeps the save running until the page is left and the other one is open.
        _backend->backend().on("PUT", mePath, FakeReply::json(200, meReply("Anne", "+100", "")).delayed(300ms));
        auto &controller = openPage();
        controller.onUsernameChanged("Anne");
        controller.trySubmit();
        _window->navigator.back();
        _window->navigator.toNamed("/otherPage");

        // Waits on the menu, not on the controller, which may have gone with its page.
        QVERIFY(QTest::qWaitFor([&] { return _mainMenu->userUpdates == 1; }, zelvane_tests::patientWaitMs));
        // Gives a late navigation the chance to happen, so that it would show in the route
        // compared below.
        widget_helpers::settle();
        QCOMPARE(_mainMenu->user.name, QString("Anne"));
        QCOMPARE(_window->navigator.currentRoute(), QString("/otherPage"));
    }

    // A name typed while the save ran is not lost with the page: the stored save leaves the
    // page with it, and the next press sends it and leaves the page.
    void aNameTypedWhileTheSaveRanKeepsThePage()
    {
        _backend->backend().on("PUT", mePath, FakeReply::json(200, meReply("Anne", "+100", "")).delayed(300ms));
        auto &controller = openPage();
        QPointer<UserDataController> alive(&controller);
        controller.onUsernameChanged("Anne", true);
        controller.trySubmit();
        // The running save is for "Anne" while the page now holds "Annette", so its success no
        // longer covers what was typed.
        controller.onUsernameChanged("Annette", true); // as the field's typing does
        QVERIFY(QTest::qWaitFor([&] { return _mainMenu->userUpdates == 1; }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        // Has to stand before controller is used again: if the page had closed, the test stops
        // here and reads no deleted object.
        QVERIFY(alive);
        QCOMPARE(_window->navigator.currentRoute(), QString("/userDataPageWeb"));
        QCOMPARE(controller.userName, QString("Annette"));

        _backend->backend().on("PUT", mePath, FakeReply::json(200, meReply("Annette", "+100", "")));
        controller.trySubmit();
        QVERIFY(QTest::qWaitFor([&] { return _mainMenu->userUpdates == 2; }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        // The last PUT is the second press; the first one belonged to "Anne".
        QCOMPARE(_backend->backend().requestsTo("PUT", mePath).last().json().toObject().value("name"), QJsonValue("Annette"));
        QCOMPARE(_mainMenu->user.name, QString("Annette"));
        QCOMPARE(_window->navigator.currentRoute(), QString("/mainMenuPage"));
    }

    // A page opened again while the save ran took the user before it was stored: once it is
    // stored, the field not typed in since shows it, and a field typed in keeps the typing.
    void aPageOpenedAgainWhileTheSaveRanFollowsTheStoredUser()
    {
        // The stored user differs in name and phone, so one run shows both a field that follows
        // and a field that keeps its typing.
        _backend->backend().on("PUT", mePath, FakeReply::json(200, meReply("Anne", "+200", "")).delayed(300ms));
        auto &first = openPage();
        first.onUsernameChanged("Anne");
        first.onPhoneChanged("+200");
        first.trySubmit();
        // The first page closes here, so first must not be used from this point on.
        _window->navigator.back();
        widget_helpers::settle();
        auto &again = openPage();
        QCOMPARE(again.nameController.text(), QString("Anna"));
        // Typing takes both calls here: one changes the field's text, the other tells the
        // controller.
        again.phoneController.setText("+300");
        again.onPhoneChanged("+300");

        QVERIFY(QTest::qWaitFor([&] { return _mainMenu->userUpdates == 1; }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        QCOMPARE(again.nameController.text(), QString("Anne"));
        QCOMPARE(again.phoneController.text(), QString("+300"));
        // "+300" was typed and "+200" stored, so the page still has something to save.
        QVERIFY(again.hasUnsavedChanges());
    }

    void offlineSendsNothing()
    {
        NetworkStatusGetter::setOnlineStatus(false);
        auto &controller = openPage("/userDataPage");
        controller.onUsernameChanged("Anne");
        controller.trySubmit();
        widget_helpers::settle();
        QVERIFY(!controller.isLoading.value());
        QVERIFY(_backend->backend().requests().isEmpty());
        // Main menu, page and dialog make three.
        QCOMPARE(_window->navigator.stack().size(), 3); // the no-internet dialog over the page
        NetworkStatusGetter::setOnlineStatus(true);
    }

    void deletingTheAccountOnlySignsOut()
    {
        // Stands before the page is opened so that the sign-out is recorded; runs and navigations
        // are read from its state.
        RecordingLogOut logOut;
        auto &controller = openPage();
        QPointer<UserDataController> alive(&controller);
        runTask(controller.deleteAccount());
        QCOMPARE(logOut.state().runs, 1);
        QCOMPARE(logOut.state().navigations, QStringList({"/loginPage"}));
        QVERIFY(_backend->backend().requests().isEmpty());
        // Signing out may release the page's controller, so the flag is read only if it still
        // exists.
        if (alive)
            QVERIFY(!controller.isDeleteLoading.value());
    }

    // The dialog names the account; Delete signs out, Cancel leaves the session alone.
    void deleteDialog()
    {
        RecordingLogOut logOut;
        auto &controller = openPage();
        controller.showDeleteDialog();
        auto *dialog = _window->host.findChild<DeleteAccountDialog *>();
        QVERIFY(dialog);
        // All labels are searched for the e-mail address, so the test does not depend on the
        // wording or on which label shows it.
        const auto labels = dialog->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *label) { return label->text().contains("anna@example.org"); }));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // The closed dialog has to be destroyed before findChild() can report that it is gone.
        widget_helpers::settle();
        QCOMPARE(logOut.state().runs, 0);
        QVERIFY(!_window->host.findChild<DeleteAccountDialog *>());

        controller.showDeleteDialog();
        // Looked up anew, as the pointer to the first dialog is no longer valid.
        dialog = _window->host.findChild<DeleteAccountDialog *>();
        QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
        // The sign-out need not have run when the click returns, hence the wait.
        QVERIFY(QTest::qWaitFor([&] { return logOut.state().runs == 1; }));
        QVERIFY(_backend->backend().requests().isEmpty());
    }

    // Every avatar goes under the one name and type the backend takes, whatever its format;
    // a picture over 5 MiB goes reduced, under that name still.
    void theAvatarGoesAsAvatarPng_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("noise");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("reduced");
        QTest::newRow("small JPEG") << QSize(8, 8) << false << QByteArray("JPEG") << false;
        QTest::newRow("small PNG") << QSize(8, 8) << false << QByteArray("PNG") << false;
        // 1600 * 1200 * 3 is 5,760,000 bytes of noise that hardly compresses, above the 5,242,880
        // bytes of 5 MiB.
        QTest::newRow("PNG over 5 MiB") << QSize(1600, 1200) << true << QByteArray("PNG") << true;
    }

    void theAvatarGoesAsAvatarPng()
    {
        QFETCH(QSize, size);
        QFETCH(bool, noise);
        QFETCH(QByteArray, format);
        QFETCH(bool, reduced);
        _backend->backend().on("PUT", avatarPath, FakeReply::json(200, meReply("Anna", "+100", "https://cdn.example/new.png")));
        const QString picture = writePicture(_dir, size, noise, format.constData());
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray picked = file.readAll();
        // Checks the test's own picture first: a noise file under the limit would make the reduced
        // case prove nothing.
        QCOMPARE(picked.size() > UniversalFile::maxUploadBytes, reduced);
        // Uses the repository without a page, so only the upload itself is tested.
        MeRepository repository(MeProvider(_backend->client(), ProfileBackend::once()));
        const auto result = runTask(repository.uploadAvatar(UniversalFile::fromMobile(picture)), 60000);
        QVERIFY(result.isSuccess());

        const auto parts = _backend->backend().requestsTo("PUT", avatarPath).first().multipartParts();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QByteArray("file"));
        QCOMPARE(parts.first().fileName, QByteArray("avatar.png"));
        QCOMPARE(parts.first().contentType, QByteArray("image/png"));
        // A picture within the limit goes byte for byte, so a small JPEG keeps its JPEG bytes
        // although the part is named avatar.png; a reduced one only has to fit.
        if (reduced)
            QVERIFY(parts.first().body.size() <= UniversalFile::maxUploadBytes);
        else
            QCOMPARE(parts.first().body, picked);
    }
};

ZELVANE_TEST_MAIN(UserDataTest)

} // namespace user_data_test

#include "user_data_test.moc"

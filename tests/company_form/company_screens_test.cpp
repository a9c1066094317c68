/*
 * Puts the company settings, deletion code and add-company pages and the user's photo tile into a
 * real window and checks what is visible, enabled and clickable at given sizes. The page tests
 * declare FakeMainMenu before CompanyWindow, so it outlives the pages that reach it through their
 * hooks. Backend answers are registered before open(), which creates controller and page; the
 * lambda given to open() hands the page pointer back to the test. After opening, waitUntil() or
 * settle() lets the event loop run before the first checks. The avatar test needs no window: it
 * asks a static function which source an address leads to.
 */
#include "company_fixture.h"
#include "test_main.h"

#include "common/connectivity/network_status_getter.h"
#include "common/data/url.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_delete_confirm/company_confirmation_code_page.h"
#include "company_form/company_delete_confirm/company_delete_confirm_page_controller.h"
#include "company_form/company_settings/company_form_controller.h"
#include "company_form/company_settings/company_form_page.h"
#include "registration/add_company/add_company_page.h"
#include "registration/add_company/add_company_page_controller.h"
#include "common/data/api_client.h"
#include "common/domain/me/me_repository.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/widgets/image_selector.h"
#include "user_profile/user_form/presentation/widgets/user_server_image.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace company_screens_test {

using namespace std::chrono_literals;

using Source = UserServerImage::Source;

class CompanyScreensTest : public BackendTestCase {
    Q_OBJECT
public:
    CompanyScreensTest()
        : BackendTestCase(true)
    {
        // The checks compare English texts such as "Delete organization", so the language is
        // chosen before a test builds a page.
        StaffData::useEnglishScreens();
    }

private:
    // Reads _fixture on each call instead of keeping a reference, so it may be used only while
    // _fixture points to a fixture.
    FakeBackend &backend() { return _fixture->backend; }

private slots:
    void settingsPageFollowsTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("appBarAction");
        QTest::addColumn<QString>("wideAction");
        // The row name also names the screenshot through currentDataTag(), so each row needs its
        // own name and one that can stand in a file name.
        QTest::newRow("settings-owner-1280") << RolesConst::owner << QSize(1280, 800) << true << "Delete organization";
        QTest::newRow("settings-owner-550") << RolesConst::owner << QSize(550, 800) << true << "Delete organization";
        QTest::newRow("settings-admin-1280") << RolesConst::admin << QSize(1280, 800) << true << "Leave organization";
        QTest::newRow("settings-admin-550") << RolesConst::admin << QSize(550, 800) << true << "Leave organization";
        QTest::newRow("settings-employee-550") << RolesConst::employee << QSize(550, 800) << false << "Leave organization";
    }

    void settingsPageFollowsTheRole()
    {
        QFETCH(QString, role);
        QFETCH(QSize, size);
        QFETCH(bool, appBarAction);
        QFETCH(QString, wideAction);
        FakeMainMenu menu;
        CompanyWindow window(size);
        backend().on("GET", CompanyPaths::company, FakeReply::json(200, StaffData::company()));
        CompanyFormPage *page = nullptr;
        auto &controller = window.open<CompanyFormController>(
            RouteName::companyFormPage, StaffData::viewer(role),
            [&page](CompanyFormController &c) { return page = new CompanyFormPage(c); });
        QVERIFY(CompanyWindow::waitUntil([&] { return !controller.isLoading.value(); }));
        widget_helpers::settle();
        CompanyFormLayout *form = page->form();
        // 550 itself counts as narrow: the 550 rows expect the save button, the 1280 rows the wide
        // action.
        const bool wide = size.width() > 550;
        // First whether the action exists, then whether it shows: for an owner at 1280 it exists
        // but is hidden, for an employee it is null and must not be asked for its visibility.
        QCOMPARE(form->appBarAction() != nullptr, appBarAction);
        if (form->appBarAction())
            QCOMPARE(form->appBarAction()->isVisible(), !wide);
        QCOMPARE(form->wideAction()->isVisible(), wide);
        QVERIFY(form->wideAction()->findChildren<StyledLabel *>().first()->text() == wideAction);
        QCOMPARE(form->saveButton()->isVisible(), !wide);
        QCOMPARE(form->nameField()->editor()->text(), QStringLiteral("Green Valley Farm"));

        const bool owner = role == RolesConst::owner;
        QCOMPARE(form->nameField()->editor()->isEnabled(), owner);
        // The click goes to the field, at the point its editor covers, because the editor is
        // disabled for anyone but an owner. An admin or employee gets one owner pop-up, an owner
        // none.
        QTest::mouseClick(form->nameField(), Qt::LeftButton, {}, form->nameField()->editor()->geometry().center());
        widget_helpers::settle();
        QCOMPARE(menu.ownerPopUps, owner ? 0 : 1);
        widget_helpers::grabPng(window.host, QTest::currentDataTag());
    }

    void theLogoTileTakesOnlyPicturesItCanRead()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        backend().on("GET", CompanyPaths::company, FakeReply::json(200, StaffData::company()));
        CompanyFormPage *page = nullptr;
        auto &controller = window.open<CompanyFormController>(
            RouteName::companyFormPage, StaffData::viewer(RolesConst::owner),
            [&page](CompanyFormController &c) { return page = new CompanyFormPage(c); });
        QVERIFY(CompanyWindow::waitUntil([&] { return !controller.isLoading.value(); }));
        ImageSelectorCompany *logo = page->form()->logo();
        QCOMPARE(logo->shows(), ImageSelectorCompany::Shows::noPhoto);

        // The name has a picture's extension but the content is plain text, so a check of the name
        // alone would let it through.
        const QString unreadable = _fixture->appDir.path() + "/photo.heic";
        QFile file(unreadable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ftypheic not a picture this build decodes");
        file.close();
        logo->takePickedFile(unreadable);
        widget_helpers::settle();
        QVERIFY(!controller.pickedLogo);
        QVERIFY(window.visible<OneButtonCustomDialogWithWhiteButton>());

        logo->takePickedFile(writePicture(_fixture->appDir.path(), "logo.webp", "WEBP"));
        QVERIFY(controller.pickedLogo);
        QCOMPARE(controller.pickedLogo->name(), QStringLiteral("logo.webp"));
        QCOMPARE(logo->shows(), ImageSelectorCompany::Shows::pickedLogo);
        // A picked logo alone counts as a change; the name was not touched.
        QVERIFY(controller.hasUnsavedChanges());
    }

    void codePagePictureAndTheErrorSurvivesAResize()
    {
        FakeMainMenu menu;
        CompanyWindow window;
        CompanyConfirmationCodePage *page = nullptr;
        auto &controller = window.open<CompanyDeleteConfirmPageController>(
            RouteName::companyConfirmationCodePage, StaffData::viewer(RolesConst::owner),
            [&page](CompanyDeleteConfirmPageController &c) { return page = new CompanyConfirmationCodePage(c); });
        widget_helpers::settle();
        DeleteCodeHelperText *helper = page->layout()->helper();
        // The manual clock has not moved, so the full twenty seconds show however long the test
        // takes to get here.
        QVERIFY2(helper->text().contains("0:20"), qPrintable(helper->text()));
        QVERIFY(page->findChild<StyledLabel *>("deleteCodeDescription")->text().contains("alex@example.com"));

        // The letter is dropped: "12a3" leaves the three digits 123, too few for the button, and
        // the next key completes 1234.
        QTest::keyClicks(page->layout()->codeField()->editor(), "12a3");
        QVERIFY(!page->layout()->deleteButton()->isActive());
        QTest::keyClicks(page->layout()->codeField()->editor(), "4");
        QCOMPARE(controller.code.value(), QStringLiteral("1234"));
        widget_helpers::settle();
        QVERIFY(page->layout()->deleteButton()->isActive());
        widget_helpers::grabPng(window.host, "code-page-1280");

        // Five of the twenty seconds pass, so a countdown restarted by the resize would show up as
        // 20 instead of 15.
        window.clock.advance(5s);
        controller.setServerErrorState();
        // The window first gets narrow and then low, in two steps. The helper pointer taken before
        // is read again afterwards, so a layout change may move the widgets but not rebuild them.
        window.host.resize(550, 800);
        widget_helpers::settle();
        window.host.resize(550, 500);
        widget_helpers::settle();
        QCOMPARE(helper->text(), QStringLiteral("Wrong code, please try again"));
        QCOMPARE(controller.secondsLeft.value(), 15); // the countdown went on
        QCOMPARE(page->layout()->codeField()->editor()->text(), QStringLiteral("1234"));
        QCOMPARE(page->layout()->presentation(), int(CompanyConfirmationCodeLayout::scrollingPresentation));
        widget_helpers::grabPng(window.host, "code-page-550x500-wrong-code");
    }

    void addCompanyPagePicture()
    {
        FakeMainMenu menu;
        CompanyWindow window(QSize(550, 800));
        AddCompanyPage *page = nullptr;
        window.open<AddCompanyPageController>(RouteName::addCompanyPage, MeRoleEntry{},
                                              [&page](AddCompanyPageController &c) { return page = new AddCompanyPage(c); });
        widget_helpers::settle();
        QTest::keyClicks(page->nameField()->editor(), "Orchard");
        widget_helpers::settle();
        QVERIFY(page->nextButton()->isActive());
        widget_helpers::grabPng(window.host, "add-company-550");
    }

    // The user's photo tile shows a picked picture at once, offline too, and refuses one it
    // cannot decode.
    void thePhotoTileShowsAPickedPictureAtOnce()
    {
        CompanyWindow window;
        // The picture must show from the local file alone, so the test goes offline before the
        // tile exists.
        NetworkStatusGetter::setOnlineStatus(false);
        UserDataController controller{MeRepository(MeProvider(ApiClient::instance().httpClient()))};
        // The tile is on the stack and also a child of the host. It is declared after the window
        // and the controller, so it is destroyed first and leaves the host's children before the
        // host would delete them.
        ImageSelector tile(controller, QStringLiteral("Your photo"), &window.host);
        tile.show();
        QVERIFY(!tile.showsPickedImage());

        const QString unreadable = _fixture->appDir.path() + "/photo.heic";
        QFile file(unreadable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        tile.takePickedFile(unreadable);
        widget_helpers::settle();
        QVERIFY(!controller.selectedAvatarFile);
        QVERIFY(window.visible<OneButtonCustomDialogWithWhiteButton>());

        // No settle() follows: the tile must show the picture as soon as the call returns.
        tile.takePickedFile(writePicture(_fixture->appDir.path(), "me.png"));
        QVERIFY(tile.showsPickedImage());
        QVERIFY(controller.isImageSelected.value());
        QCOMPARE(controller.selectedAvatarFile->name(), QStringLiteral("me.png"));
    }

    void avatarAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("online");
        QTest::addColumn<Source>("expected");
        // Both files are written the same way, so the rows differ only by remember(): just the
        // first one counts as picked.
        const QString picked = writePicture(QDir::tempPath(), "zelvane-picked-avatar.png");
        const QString foreign = writePicture(QDir::tempPath(), "zelvane-foreign-avatar.png");
        PickedImageFiles::remember(picked);
        using Kind = Source::Kind;
        // The scheme is cut off, so both spellings of a picked path lead to the same plain file
        // path.
        QTest::newRow("picked file:// path") << "file://" + picked << true << Source{Kind::pickedFile, picked};
        QTest::newRow("picked plain path") << picked << false << Source{Kind::pickedFile, picked};
        QTest::newRow("foreign file:// online") << "file://" + foreign << true << Source{Kind::placeholder, {}};
        QTest::newRow("foreign file:// offline") << "file://" + foreign << false << Source{Kind::storedPhoto, {}};
        QTest::newRow("backend path") << "/media/x.png" << true << Source{Kind::network, "BASE/media/x.png"};
        // A leading slash means a path on the backend, so a local path that was not picked is
        // joined to the base address like any other.
        QTest::newRow("foreign absolute path") << foreign << true << Source{Kind::network, "BASE" + foreign};
        QTest::newRow("web address") << "https://cdn.example/a.png" << false << Source{Kind::network, "https://cdn.example/a.png"};
        QTest::newRow("bare name online") << "x.png" << true << Source{Kind::placeholder, {}};
        QTest::newRow("bare name offline") << "x.png" << false << Source{Kind::storedPhoto, {}};
        QTest::newRow("no address offline") << "" << false << Source{Kind::placeholder, {}};
    }

    void avatarAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, online);
        QFETCH(Source, expected);
        const Source source = UserServerImage::sourceFor(address, online);
        QCOMPARE(int(source.kind), int(expected.kind));
        // The backend's address is the fake backend's, known only inside the test function.
        QCOMPARE(source.location, QString(expected.location).replace("BASE", Url::baseUrl()));
    }
};

ZELVANE_TEST_MAIN(CompanyScreensTest)

} // namespace company_screens_test

#include "company_screens_test.moc"

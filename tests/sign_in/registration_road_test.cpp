/*
 * Drives sign-up from the login page to the main menu through the app's controllers, with a
 * SignInFixture supplying the navigator, a scripted backend and a recorded main menu. One long
 * test walks the whole road and checks what was sent; the shorter ones open a single page and try
 * its refusals, failures and repeated actions. A test scripts the replies first, then opens the
 * page, then asks the fixture for that page's controller. Work started by a controller is carried
 * on by advanceUntil, so results are read after the awaited route or busy flag has been reached.
 * Tokens go through the static TokenStorage, not through the fixture.
 */
#include "sign_in_fixture.h"

#include "async_test.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "common/data/token_storage.h"
#include "localisation/language.h"
#include "login/application/login_page_controller.h"
#include "onboarding/application/onboarding_controller.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"
#include "registration/application/code_validator.h"
#include "registration/application/company_controller.h"
#include "registration/application/registration_controller.h"
#include "registration/data/code_page_arguments.h"
#include "registration/purposes_for_registration/purposes_arguments.h"
#include "registration/purposes_for_registration/purposes_for_registration_functionality_page_controller.h"
#include "registration/purposes_for_registration/purposes_for_registration_reasons_page_controller.h"

#include <QApplication>
#include <QJsonArray>
#include <QLocale>

namespace registration_road_test {

using namespace std::chrono_literals;

namespace {

// The same constants serve to script a reply and to look up the requests received, so a count of
// zero has meaning only while both sides use one path.
const QString availabilityPath = QStringLiteral("/auth/api/v1/users/email-availability");
const QString codeRequestPath = QStringLiteral("/auth/api/v1/otp/login");
const QString registerPath = QStringLiteral("/auth/api/v1/users/register");
const QString motivationPath = QStringLiteral("/auth/api/v1/users/motivation");
const QString companiesPath = QStringLiteral("/auth/api/v1/companies");
const QString refreshPath = QStringLiteral("/auth/api/v1/users/refresh");
const QString mePath = QStringLiteral("/auth/api/v1/me");

// Stands in for a keystroke: the text goes into the field first, so a handler that reads the field
// sees the same value as its argument.
void type(TextEditingController &field, const QString &text, const std::function<void(const QString &)> &onChanged)
{
    field.setText(text);
    onChanged(text);
}

// Leaves the form ready to submit, with consent given last. Even "+" as phone and "A" as name are
// enough for canSubmit, so callers can use it for bad input as well.
void fillForm(RegistrationController &form, const QString &email, const QString &phone, const QString &name)
{
    type(form.emailController, email, [&](const QString &t) { form.onEmailChanged(t); });
    type(form.phoneController, phone, [&](const QString &t) { form.onPhoneChanged(t); });
    type(form.nameController, name, [&](const QString &t) { form.onUsernameChanged(t); });
    form.setConsent(true);
}

// A fixed reply that does not echo the request: organisationCreation posts "G" and is still
// answered with "Green".
QJsonObject createdCompany()
{
    return {{"id", "c1"}, {"name", "Green"}, {"email", "new@farm.io"}};
}

// Lets a test open a questionnaire page directly, with the user that the code page would otherwise
// hand over. Only the email is filled; name and phone stay empty.
QVariantMap userArguments(const QString &email)
{
    return {{CodePageArguments::userKey, QVariant::fromValue(RegistrationUser{.email = email, .name = {}, .phone = {}})}};
}

// Tells that some dialog is open on the navigator's overlay, not which one.
bool dialogOpen(SignInFixture &f)
{
    return f.navigator().overlay().isDialogOpen();
}

// The company page follows a registration, which left a session.
void startSession()
{
    // These are meant to match a real registration: registrationRoad finds the same access value
    // in storage after the server's token reply.
    std::optional<QString> access = secret(QStringLiteral("access"));
    std::optional<QString> refresh = secret(QStringLiteral("refresh"));
    runTask(TokenStorage::setToken(std::move(access)));
    runTask(TokenStorage::setRefreshToken(std::move(refresh)));
}

} // namespace

// Qt Test runs the private slots as tests, apart from the init and cleanup slots and those ending
// in _data, which fill the table for the test of the same name. That test then runs once per row.
// Each test or row builds its own SignInFixture, so the request counts asserted below cover that
// run alone.
class RegistrationRoadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startSignInTestClass(); }
    void cleanupTestCase() { finishSignInTestClass(); }

    // Onboarding, form, code, both questionnaires, the first organisation, the main menu;
    // every body as the server received it.
    void registrationRoad()
    {
        SignInFixture f;
        // Gives the end of the road a main menu to hand the user to; its recorded calls are
        // checked at the end. The lambda holds f by reference, so it is valid only while this
        // fixture lives.
        MainMenuUserHandover::setLookup([&f] { return &f.mainMenu; });
        // Everything is scripted before the first step because one action can set off several
        // requests in a row: submitting the organisation leads to the creation, the token refresh
        // and the loading of the user.
        f.answerAvailability(true);
        f.answerCodeRequest();
        f.backend().on("POST", registerPath, FakeReply::json(201, tokenReply()));
        f.backend().on("POST", motivationPath, FakeReply::empty(201));
        f.backend().on("POST", companiesPath, FakeReply::json(201, createdCompany()));
        f.backend().on("POST", refreshPath, FakeReply::json(201, tokenReply()));
        f.answerUser(QStringLiteral("new@farm.io"), true);

        runTask(f.controller<LoginPageController>()->registerButtonClick());
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/onboardingPage"); }, 1s));
        // Onboarding replaces the whole stack, so the form is the only page left and there is no
        // login page to go back to.
        runTask(f.controller<OnboardingController>()->checkPermissionsAndMoveNext());
        QCOMPARE(f.navigator().stack(), QStringList{"/registrationPage"});
        const QStringList permissionEvents{"Действие: Разрешение на отправку уведомлений granted",
                                           "Действие: Разрешение на геопозицию granted"};
        // Only presence is checked, so the two permissions may be granted in either order.
        for (const QString &event : permissionEvents)
            QVERIFY2(f.events().contains(event), qPrintable(event));

        auto *form = f.controller<RegistrationController>();
        fillForm(*form, QStringLiteral("new@farm.io"), QStringLiteral("+7900"), QStringLiteral("Ann"));
        QVERIFY(form->canSubmit.value());
        // The returned task is not awaited here; advanceUntil carries it through the availability
        // check and the code request until the code page opens.
        form->trySubmit();
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/codePage"); }));
        // The whole body is compared, so an extra or missing field fails. The order of keys does
        // not matter, as QJsonObject keeps them sorted.
        QCOMPARE(f.backend().requestsTo("POST", codeRequestPath).first().json(),
                 QJsonValue(QJsonObject{{"email", "new@farm.io"}, {"name", "Ann"}, {"phone", "+7900"}}));
        // The code page is told through its arguments that it ends in a registration; the same map
        // must survive the round trip through fromMap.
        const auto arguments = CodePageArguments::fromMap(f.navigator().arguments());
        QVERIFY(arguments);
        QCOMPARE(arguments->buttonText, QStringLiteral("Register"));
        QCOMPARE(arguments->action, AuthPageAction::register_);

        auto *code = f.controller<CodeValidator>();
        // No handler or button is called: the change of text alone makes the validator send the
        // code, and the accepted registration opens the first questionnaire.
        code->codeController.setText(QStringLiteral("4321"));
        QVERIFY(f.advanceUntil([&] {
            return f.navigator().currentRoute() == QStringLiteral("/purposesForRegistrationReasonsPage");
        }));
        // The fields are checked one by one, so this body may hold others besides these four,
        // unlike the code request above.
        const QJsonObject registerBody = f.backend().requestsTo("POST", registerPath).first().json().toObject();
        QCOMPARE(registerBody.value("email"), QJsonValue("new@farm.io"));
        QCOMPARE(registerBody.value("name"), QJsonValue("Ann"));
        QCOMPARE(registerBody.value("phone"), QJsonValue("+7900"));
        QCOMPARE(registerBody.value("otp"), QJsonValue("4321"));
        // The access token from the register reply is already stored when the first questionnaire
        // opens.
        QCOMPARE(TokenStorage::token(), secret(QStringLiteral("access")));

        auto *reasons = f.controller<PurposesForRegistrationReasonsPageController>();
        QCOMPARE(reasons->registrationUser.email, QStringLiteral("new@farm.io"));
        // The first page sends nothing itself. Choice 2 travels in the route arguments and turns
        // up below as "Small farm, 3–7 employees" in about_me. The move is immediate, so the route
        // is compared without advancing time.
        reasons->toggleSelection(2);
        reasons->moveNext();
        QCOMPARE(f.navigator().currentRoute(), QStringLiteral("/purposesForRegistrationFunctionalityPage"));
        auto *features = f.controller<PurposesForRegistrationFunctionalityPageController>();
        QVERIFY(!features->hasSelection.value());
        // The ids are toggled out of numerical order, and QJsonArray compares element by element,
        // so the order of the titles in the body is checked as well as their presence. Titles are
        // sent, not ids.
        features->toggleSelection(9);
        features->toggleSelection(2);
        features->toggleSelection(13);
        features->moveNext();
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/companyPage"); }));
        const QJsonObject goals{
            {"about_me", "Small farm, 3–7 employees"},
            {"features", QJsonArray{"I need a task tracker and a work organization system for employees",
                                    "Want to increase my product sales",
                                    "I'm just looking around, I don't need any of this"}}};
        QCOMPARE(f.backend().requestsTo("POST", motivationPath).first().json(), QJsonValue(goals));
        // The questionnaires are gone from the stack once the goals are accepted, and the email is
        // passed on for the organisation request.
        QCOMPARE(f.navigator().stack(), QStringList{"/companyPage"});
        QCOMPARE(RouteEmail::from(f.navigator().arguments()), QStringLiteral("new@farm.io"));

        auto *company = f.controller<CompanyController>();
        // The trailing space is deliberate input: the body below must hold "Green " exactly as
        // typed.
        type(company->organisationNameController, QStringLiteral("Green "),
             [&](const QString &t) { company->onOrganisationNameChanged(t); });
        company->trySubmit();
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/mainMenuPage"); }));
        // A default QJsonValue is null, so logo_url must be present with the value null; leaving
        // the key out would not compare equal.
        QCOMPARE(f.backend().requestsTo("POST", companiesPath).first().json(),
                 QJsonValue(QJsonObject{{"name", "Green "}, {"email", "new@farm.io"}, {"logo_url", QJsonValue()}}));
        QCOMPARE(f.backend().requestsTo("POST", refreshPath).size(), 1);
        QCOMPARE(f.navigator().stack(), QStringList{"/mainMenuPage"});
        // The menu records its calls as text, the method name followed by the email, here that of
        // the user loaded after the refresh.
        QCOMPARE(f.mainMenu.calls.first(), QStringLiteral("setUserData new@farm.io"));
    }

    // The pre-submit check: "already registered" only when the backend said so; a failed
    // check shows the failure strip and leaves the button usable.
    void availabilityBeforeSubmit_data()
    {
        // The last four columns are the expected state after submitting: the email's availability,
        // the failure strip, the button, and how many code requests went out.
        QTest::addColumn<FakeReply>("availability");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<bool>("canSubmit");
        QTest::addColumn<int>("codeRequests");
        QTest::newRow("free") << FakeReply::json(201, QJsonObject{{"is_available", true}}) << true << false << true << 1;
        // A clear "no" is an answer, not a failure: no strip appears, but the button is blocked
        // for this email.
        QTest::newRow("registered") << FakeReply::json(201, QJsonObject{{"is_available", false}}) << false << false
                                    << false << 0;
        // A 500 and a reply without is_available end alike. The email is not marked as taken, so
        // available stays true, yet no code is requested, because nothing confirmed that it is
        // free.
        QTest::newRow("check fails") << FakeReply::empty(500) << true << true << true << 0;
        QTest::newRow("no flag") << FakeReply::json(201, QJsonObject()) << true << true << true << 0;
    }
    void availabilityBeforeSubmit()
    {
        QFETCH(FakeReply, availability);
        SignInFixture f(QStringLiteral("/registrationPage"));
        f.backend().on("POST", availabilityPath, availability);
        // The code request would succeed in every row, so a count of 0 comes from the form
        // stopping by itself.
        f.answerCodeRequest();
        auto *form = f.controller<RegistrationController>();
        fillForm(*form, QStringLiteral("new@farm.io"), QStringLiteral("+7900"), QStringLiteral("Ann"));
        runTask(form->trySubmit());
        QVERIFY(f.advanceUntil([&] { return !form->isSubmitting.value(); }));
        // QTEST compares with the current row's column of that name and needs the same type, hence
        // the cast of the size to int below.
        QTEST(form->isEmailAvailable.value(), "available");
        QTEST(form->serverError.value(), "strip");
        QTEST(form->canSubmit.value(), "canSubmit");
        QTEST(int(f.backend().requestsTo("POST", codeRequestPath).size()), "codeRequests");
    }

    // The email is free but the code request is refused with 403, so the failure comes in the
    // second step. The user stays on the form with the typed text intact.
    void codeRequestFailureShowsTheStrip()
    {
        SignInFixture f(QStringLiteral("/registrationPage"));
        f.answerAvailability(true);
        f.answerCodeRequest(403);
        auto *form = f.controller<RegistrationController>();
        fillForm(*form, QStringLiteral("new@farm.io"), QStringLiteral("+7900"), QStringLiteral("Ann"));
        runTask(form->trySubmit());
        QVERIFY(f.advanceUntil([&] { return !form->isSubmitting.value(); }));
        QVERIFY(form->serverError.value());
        QCOMPARE(f.navigator().currentRoute(), QStringLiteral("/registrationPage"));
        QCOMPARE(form->nameController.text(), QStringLiteral("Ann"));
    }

    // The button does not judge the phone's length; that happens on submit. With "+" the
    // availability request still goes out once, but the phone error keeps the code request from
    // following.
    void shortPhoneIsRefusedAtSubmit()
    {
        SignInFixture f(QStringLiteral("/registrationPage"));
        f.answerAvailability(true);
        f.answerCodeRequest();
        auto *form = f.controller<RegistrationController>();
        fillForm(*form, QStringLiteral("new@farm.io"), QStringLiteral("+"), QStringLiteral("A"));
        QVERIFY(form->canSubmit.value());
        runTask(form->trySubmit());
        QVERIFY(form->phoneError.value());
        QCOMPARE(f.backend().requestsTo("POST", availabilityPath).size(), 1);
        QVERIFY(f.backend().requestsTo("POST", codeRequestPath).isEmpty());
        form->setConsent(false);
        QVERIFY(!form->canSubmit.value());
    }

    void loginLinkReplacesTheForm()
    {
        SignInFixture f;
        // The spaces around the address check that the prefilled field is trimmed, and that an
        // address the user did not type shows no error.
        f.navigator().toNamed(QStringLiteral("/registrationPage"), RouteEmail::arguments(QStringLiteral(" a@b.co ")));
        auto *form = f.controller<RegistrationController>();
        QCOMPARE(form->emailController.text(), QStringLiteral("a@b.co"));
        QVERIFY(!form->emailError.value());
        form->userExistsErrorTextClick();
        // The form is no longer in the stack, and the trimmed email goes along to the login page.
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(f.navigator().stack(), (QStringList{"/loginPage", "/emailInputLoginPage"}));
        QCOMPARE(RouteEmail::from(f.navigator().arguments()), QStringLiteral("a@b.co"));
    }

    // Works like a radio group. Moving on with nothing chosen stays on the page, toggling 3 twice
    // leaves 3 chosen, and toggling 5 then replaces it, so the selection never goes back to empty
    // here.
    void firstQuestionnaireKeepsOneAnswer()
    {
        SignInFixture f(QStringLiteral("/loginPage"));
        f.navigator().toNamed(QStringLiteral("/purposesForRegistrationReasonsPage"),
                              userArguments(QStringLiteral("a@b.co")));
        auto *reasons = f.controller<PurposesForRegistrationReasonsPageController>();
        reasons->moveNext();
        QCOMPARE(f.navigator().currentRoute(), QStringLiteral("/purposesForRegistrationReasonsPage"));
        reasons->toggleSelection(3);
        reasons->toggleSelection(3);
        QCOMPARE(reasons->selectedItem()->id, 3);
        reasons->toggleSelection(5);
        QCOMPARE(reasons->selectedItems().size(), 1);
        QCOMPARE(reasons->selectedItem()->id, 5);
        QVERIFY(reasons->hasSelection.value());
    }

    // The second page takes the first one's answer as one option or as a list of them.
    void secondQuestionnaireReadsTheAnswer_data()
    {
        QTest::addColumn<QVariant>("aboutMe");
        QTest::addColumn<QString>("sent");
        const SelectableItem farm{.id = 2, .title = QStringLiteral("Small farm"), .isSelected = true};
        const SelectableItem hobby{.id = 7, .title = QStringLiteral("Hobby grower"), .isSelected = true};
        QTest::newRow("one option") << QVariant::fromValue(farm) << "Small farm";
        // Several titles are joined with a comma and a space into a single string.
        QTest::newRow("a list") << QVariant::fromValue(QList<SelectableItem>{farm, hobby}) << "Small farm, Hobby grower";
        QTest::newRow("an empty list") << QVariant::fromValue(QList<SelectableItem>{}) << "";
        QTest::newRow("none") << QVariant() << "";
    }
    void secondQuestionnaireReadsTheAnswer()
    {
        QFETCH(QVariant, aboutMe);
        QFETCH(QString, sent);
        SignInFixture f(QStringLiteral("/loginPage"));
        QVariantMap arguments = userArguments(QStringLiteral("a@b.co"));
        // The "none" row carries an invalid QVariant, so the key is left out altogether. That is a
        // different input from the empty list, though both must give an empty text.
        if (aboutMe.isValid())
            arguments.insert(PurposesArguments::aboutMeKey, aboutMe);
        f.navigator().toNamed(QStringLiteral("/purposesForRegistrationFunctionalityPage"), arguments);
        auto *features = f.controller<PurposesForRegistrationFunctionalityPageController>();
        // Checked twice: as the controller read it from the arguments, and as it goes into the
        // request body.
        QCOMPARE(features->aboutMe, sent);
        QCOMPARE(features->toJson().value(QStringLiteral("about_me")).toString(), sent);
    }

    void refusedGoalsKeepTheTicks()
    {
        SignInFixture f(QStringLiteral("/loginPage"));
        f.backend().on("POST", motivationPath, FakeReply::empty(400));
        f.navigator().toNamed(QStringLiteral("/purposesForRegistrationFunctionalityPage"),
                              userArguments(QStringLiteral("a@b.co")));
        auto *features = f.controller<PurposesForRegistrationFunctionalityPageController>();
        QVERIFY(features->aboutMe.isEmpty());
        features->toggleSelection(1);
        features->moveNext();
        // Of the three calls to moveNext in this test only the first and the last send, which
        // gives the count of 2 below.
        features->moveNext(); // ignored while the first runs
        QVERIFY(f.advanceUntil([&] { return !features->isLoading.value(); }));
        QVERIFY(dialogOpen(f));
        // A refusal leaves the selection alone, so the user can send again without ticking
        // anything, and the second body equals the first.
        QCOMPARE(features->selectedItems().size(), 1);
        features->moveNext();
        QVERIFY(f.advanceUntil([&] { return !features->isLoading.value(); }));
        const auto sent = f.backend().requestsTo("POST", motivationPath);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].json(), sent[1].json());
        // On this page a second toggle clears the option, unlike on the first questionnaire, where
        // it stays chosen.
        features->toggleSelection(1);
        QVERIFY(!features->hasSelection.value());
    }

    // A blank name cannot be sent; a refused creation shows the failure overlay and keeps
    // the name for another try; Enter pressed twice creates one organisation.
    void organisationCreation()
    {
        SignInFixture f(QStringLiteral("/loginPage"));
        startSession();
        // The replies are used in turn: the first creation is refused, the second succeeds. The
        // 100 ms delay keeps the first request open while the second trySubmit arrives.
        f.backend().on("POST", companiesPath, QList<FakeReply>{FakeReply::empty(400).delayed(100ms),
                                                               FakeReply::json(201, createdCompany())});
        f.backend().on("POST", refreshPath, FakeReply::json(201, tokenReply()));
        f.answerUser(QStringLiteral("a@b.co"), true);
        f.navigator().offAllNamed(QStringLiteral("/companyPage"));
        auto *company = f.controller<CompanyController>();
        // The page was opened without arguments, so there is no email; the body below sends it as
        // an empty string, not as null.
        QVERIFY(company->email.isEmpty());
        const auto name = [&](const QString &text) {
            type(company->organisationNameController, text, [&](const QString &t) { company->onOrganisationNameChanged(t); });
        };
        name(QStringLiteral("   "));
        QVERIFY(!company->canSubmit.value());
        // Submitting is tried although the button is off, since Enter reaches trySubmit too.
        // Settling first gives a wrongly started request time to show up before the check for
        // none.
        runTask(company->trySubmit());
        widget_helpers::settle();
        QVERIFY(f.backend().requestsTo("POST", companiesPath).isEmpty());

        name(QStringLiteral("G"));
        QVERIFY(company->canSubmit.value());
        // Both calls come before any time passes, so the second meets a creation still in progress
        // and must add no request.
        company->trySubmit();
        company->trySubmit();
        QVERIFY(f.advanceUntil([&] { return !company->isLoading.value(); }));
        QCOMPARE(f.backend().requestsTo("POST", companiesPath).size(), 1);
        QVERIFY(dialogOpen(f));
        QCOMPARE(company->organisationNameController.text(), QStringLiteral("G"));
        QCOMPARE(f.backend().requestsTo("POST", companiesPath).first().json(),
                 QJsonValue(QJsonObject{{"name", "G"}, {"email", ""}, {"logo_url", QJsonValue()}}));

        f.advance(1100ms); // the overlay closes itself
        company->trySubmit();
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/mainMenuPage"); }));
        // One refused creation and one successful retry make 2; the doubled submit added nothing.
        QCOMPARE(f.backend().requestsTo("POST", companiesPath).size(), 2);
    }

    // The user goes back just as an answer comes in: the page's controller, closed by then,
    // takes it in silence (no page opened, no further request, no overlay).
    void answerAfterLeavingChangesNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("answered");
        QTest::addColumn<PageStep>("start");
        // The steps take the fixture as a parameter because the table is built before the row's
        // fixture exists. They start the work without waiting for it, so the page can be left
        // while the request is still open.
        const PageStep submitForm = [](SignInFixture &f) {
            auto *form = f.controller<RegistrationController>();
            fillForm(*form, QStringLiteral("new@farm.io"), QStringLiteral("+7900"), QStringLiteral("Ann"));
            form->trySubmit();
        };
        const PageStep sendFeatures = [](SignInFixture &f) {
            auto *features = f.controller<PurposesForRegistrationFunctionalityPageController>();
            features->toggleSelection(1);
            features->moveNext();
        };
        const QVariantMap none;
        QTest::newRow("form, code request") << "/registrationPage" << none << codeRequestPath << submitForm;
        QTest::newRow("features refused") << "/purposesForRegistrationFunctionalityPage"
                                          << userArguments(QStringLiteral("a@b.co")) << motivationPath
                                          << sendFeatures;
    }
    void answerAfterLeavingChangesNothing()
    {
        QFETCH(QString, page);
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, answered);
        QFETCH(PageStep, start);
        SignInFixture f;
        // The availability check has to succeed, or the form would never reach the code request
        // whose answer is being tested.
        f.answerAvailability(true);
        f.answerCodeRequest();
        // A refusal would open the failure overlay if the page were still there, so silence shows
        // that the closed controller ignored it.
        f.backend().on("POST", motivationPath, FakeReply::empty(400));
        f.checkLeavingAsAnswered(page, arguments, answered, start);
    }

    void createdButRefreshFailed()
    {
        SignInFixture f(QStringLiteral("/loginPage"));
        startSession();
        f.backend().on("POST", companiesPath, FakeReply::json(201, createdCompany()));
        // Both steps after the creation fail, the refresh and the loading of the user. The
        // organisation exists by then, and the road must still end at the main menu.
        f.backend().on("POST", refreshPath, FakeReply::empty(500));
        f.backend().on("GET", mePath, FakeReply::empty(500));
        f.navigator().offAllNamed(QStringLiteral("/companyPage"), RouteEmail::arguments(QStringLiteral("a@b.co")));
        auto *company = f.controller<CompanyController>();
        type(company->organisationNameController, QStringLiteral("Green"),
             [&](const QString &t) { company->onOrganisationNameChanged(t); });
        company->trySubmit();
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/mainMenuPage"); }));
        QVERIFY(f.mainMenu.calls.isEmpty()); // no main menu was registered
    }
};

ZELVANE_TEST_MAIN(RegistrationRoadTest)

} // namespace registration_road_test

#include "registration_road_test.moc"

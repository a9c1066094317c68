/*
 * Takes the sign-in from the start page through e-mail and code to the main menu or the
 * organisation page, and tries the ways it can stop: a malformed address, a refused or failing
 * request, a wrong code, a user who leaves. The tests work on the controllers, not on widgets:
 * they set a field's text, call its change callback and read the observable values, the navigator
 * and the requests the fake backend received. Replies are registered before the step that needs
 * them, and the waits are driven with advance or advanceUntil.
 */
#include "sign_in_fixture.h"

#include "async_test.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "common/data/token_storage.h"
#include "login/application/email_format.h"
#include "login/application/email_validator.h"
#include "login/application/login_page_controller.h"
#include "login/application/register_navigation_status.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"
#include "registration/application/code_validator.h"
#include "registration/data/code_page_arguments.h"

#include <QApplication>
#include <QJsonArray>
#include <QLocale>
#include <QSignalSpy>

namespace sign_in_road_test {

using namespace std::chrono_literals;

namespace {

// The first, second and fourth path repeat the literals in answerAvailability, answerCodeRequest
// and answerUser; if they drift apart, the replies and the request counts no longer meet.
const QString availabilityPath = QStringLiteral("/auth/api/v1/users/email-availability");
const QString codeRequestPath = QStringLiteral("/auth/api/v1/otp/login");
const QString loginPath = QStringLiteral("/auth/api/v1/users/login");
const QString mePath = QStringLiteral("/auth/api/v1/me");

// Types the code into the field as the user would: the field's text changes, then the
// change callback runs.
void typeCode(CodeValidator &code, const QString &text)
{
    // The controller may rewrite the field while it handles the callback, so a test reads the
    // result from codeController and not from the text it passed in.
    code.codeController.setText(text);
    code.onCodeChanged(code.codeController.text());
}

} // namespace

// Qt Test runs the private slots; one ending in _data fills the table for the slot named before
// the suffix, which then runs once per row. Tables and test bodies are tied by the column names,
// and QTEST compares with the named column of the current row.
class SignInRoadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startSignInTestClass(); }
    void cleanupTestCase() { finishSignInTestClass(); }

    void emailFormat_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("shortest") << "a@b.co" << true;
        QTest::newRow("several labels") << "first.last@mail.farm.org" << true;
        QTest::newRow("dot before the at sign") << "a.@b.co" << true;
        QTest::newRow("one letter after the last dot") << "a@b.c" << false;
        QTest::newRow("nothing before the at sign") << "@b.co" << false;
        QTest::newRow("empty label before the last dot") << "a@.co" << false;
        QTest::newRow("digit in the last label") << "a@b.c0" << false;
        QTest::newRow("a line break after it") << "a@b.co\n" << false;
    }
    void emailFormat()
    {
        QFETCH(QString, address);
        QTEST(EmailFormat::isValid(address), "valid");
    }

    // e-mail, code, sign-in, user, then the main menu (a user with a role) or the
    // organisation page with the e-mail of the user record (a user without one).
    void signInRoad_data()
    {
        QTest::addColumn<bool>("withRole");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("routeEmail");
        QTest::newRow("with a role") << true << "/mainMenuPage" << "";
        QTest::newRow("without a role") << false << "/companyPage" << "record@farm.io";
    }
    void signInRoad()
    {
        QFETCH(bool, withRole);
        QFETCH(QString, route);
        SignInFixture f;
        MainMenuUserHandover::setLookup([&f] { return &f.mainMenu; });
        // The address is not available, meaning it belongs to a registered user, which is what
        // lets the sign-in go on to the code request.
        f.answerAvailability(false);
        f.answerCodeRequest();
        f.backend().on("POST", loginPath, FakeReply::json(201, tokenReply()));
        f.answerUser(QStringLiteral("record@farm.io"), withRole);

        runTask(f.controller<LoginPageController>()->loginButtonClick());
        QCOMPARE(f.navigator().currentRoute(), QStringLiteral("/emailInputLoginPage"));
        QVERIFY(f.navigator().arguments().isEmpty());
        const QString loginClick = QStringLiteral("Действие: Стартовая страница - нажатие на кнопку Войти");
        QCOMPARE(f.events().count(loginClick), 1); // the page records the other one

        auto *email = f.controller<EmailValidator>();
        // The leading blank has to be gone in everything that follows: the page arguments and the
        // request bodies are checked against the trimmed address.
        email->emailController.setText(QStringLiteral(" typed@farm.io"));
        email->onEmailChanged(email->emailController.text());
        // The task is not awaited. A QCoro task starts running at the call and returns at its
        // first suspension, so isLoading can be checked with the work still under way.
        email->sendCodeToEmail();
        QVERIFY(email->isLoading.value());
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/codePage"); }));

        const auto arguments = CodePageArguments::fromMap(f.navigator().arguments());
        QVERIFY(arguments);
        QCOMPARE(arguments->buttonText, QStringLiteral("Log in"));
        QCOMPARE(arguments->user.email, QStringLiteral("typed@farm.io"));
        QVERIFY(arguments->user.name.isEmpty() && arguments->user.phone.isEmpty());
        QCOMPARE(arguments->action, AuthPageAction::login);
        QCOMPARE(f.backend().requestsTo("POST", availabilityPath).first().json(),
                 QJsonValue(QJsonObject{{"email", "typed@farm.io"}}));
        QCOMPARE(f.backend().requestsTo("POST", codeRequestPath).first().json(),
                 QJsonValue(QJsonObject{{"email", "typed@farm.io"}, {"name", ""}, {"phone", ""}}));

        auto *code = f.controller<CodeValidator>();
        QCOMPARE(code->registrationUser.email, QStringLiteral("typed@farm.io"));
        // The fourth digit submits the code by itself; nothing here calls trySubmit.
        typeCode(*code, QStringLiteral("1234"));
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == route; }));

        QCOMPARE(f.navigator().stack().size(), 1); // nothing to go back to
        QTEST(RouteEmail::from(f.navigator().arguments()), "routeEmail");
        QCOMPARE(f.backend().requestsTo("POST", loginPath).first().json(),
                 QJsonValue(QJsonObject{{"email", "typed@farm.io"}, {"otp", "1234"}}));
        QCOMPARE(TokenStorage::token(), secret(QStringLiteral("access")));
        QCOMPARE(TokenStorage::refreshToken(), secret(QStringLiteral("refresh")));
        // The list is compared in order: the user comes first, then the role, then the refresh
        // mark. The address is the one from the user record, not the typed one.
        QCOMPARE(f.mainMenu.calls, (QStringList{QStringLiteral("setUserData record@farm.io"),
                                                QStringLiteral("ensureSelectedCompanyRole"),
                                                QStringLiteral("markNeedsRefreshOnNextPageOpen")}));
        QVERIFY(RegisterNavigationStatus::isOnboardingFinished());
    }

    void wrongCodeKeepsTheCode()
    {
        SignInFixture f(QStringLiteral("/codePage"));
        f.backend().on("POST", loginPath, FakeReply::json(401, QJsonObject{{"detail", "wrong code"}}));
        auto *code = f.controller<CodeValidator>();
        // Uses up 5 of the 20 seconds of the countdown, so that the error appears in the middle of
        // it and the 15 s further down are enough to reach its end.
        f.advance(5s);
        typeCode(*code, QStringLiteral("9999"));
        // A short limit keeps the countdown from ending during the wait, which would replace the
        // error state.
        QVERIFY(f.advanceUntil([&] { return code->textHelperState.value() == TextHelperState::errorState; }, 1s));
        QVERIFY(!code->isLoading.value());
        QCOMPARE(code->codeController.text(), QStringLiteral("9999"));
        QVERIFY(!TokenStorage::token());
        QCOMPARE(f.navigator().currentRoute(), QStringLiteral("/codePage"));
        // The countdown goes on under the error and replaces it when it ends.
        f.advance(15s);
        QCOMPARE(code->textHelperState.value(), TextHelperState::checkSpamOrAskForNewCodeState);
    }

    // The code was accepted, the user did not load: the retry loads the user and goes on;
    // the spent code is not sent again.
    void userLoadFailsThenRetried()
    {
        SignInFixture f(QStringLiteral("/loginPage"));
        CodePageArguments arguments{.buttonText = {}, .user = {.email = "a@b.co", .name = {}, .phone = {}},
                                    .action = AuthPageAction::login};
        f.navigator().toNamed(QStringLiteral("/codePage"), arguments.toMap());
        // The sign-in answers 200 here and 201 in signInRoad, and both are expected to count as
        // success, unlike the availability check, which treats 200 as an error.
        f.backend().on("POST", loginPath, FakeReply::json(200, tokenReply()));
        f.backend().on("GET", mePath, FakeReply::empty(500));
        auto *code = f.controller<CodeValidator>();
        typeCode(*code, QStringLiteral("1234"));
        // The error state may show before the submission has ended, so the end is waited for
        // separately: a retry made while the first submission still runs would not start.
        QVERIFY(f.advanceUntil([&] { return code->textHelperState.value() == TextHelperState::serverErrorState; }));
        QVERIFY(f.advanceUntil([&] { return !code->isLoading.value(); }));
        QCOMPARE(TokenStorage::token(), secret(QStringLiteral("access")));
        QVERIFY(RegisterNavigationStatus::isOnboardingFinished());
        QCOMPARE(f.navigator().currentRoute(), QStringLiteral("/codePage"));

        f.answerUser(QStringLiteral("a@b.co"), true);
        runTask(code->trySubmit());
        QCOMPARE(f.navigator().currentRoute(), QStringLiteral("/mainMenuPage"));
        // One sign-in over both attempts, and one user request for each: the failed load is not
        // repeated by itself but by the second trySubmit.
        QCOMPARE(f.backend().requestsTo("POST", loginPath).size(), 1);
        QCOMPARE(f.backend().requestsTo("GET", mePath).size(), 2);
    }

    // What the e-mail page shows for each answer of its two requests: "not registered" only
    // when the backend said so, a server error (and a usable button) when a request failed.
    void emailPageAnswers_data()
    {
        // The codeRequests column tells how far the sending got: 0 when it ended at the
        // availability check, 1 when the code was asked for as well.
        QTest::addColumn<FakeReply>("availability");
        QTest::addColumn<int>("codeStatus");
        QTest::addColumn<bool>("notRegistered");
        QTest::addColumn<bool>("serverError");
        QTest::addColumn<int>("codeRequests");
        const QJsonObject free{{"is_available", true}};
        const QJsonObject taken{{"is_available", false}};
        QTest::newRow("free address") << FakeReply::json(201, free) << 201 << true << false << 0;
        QTest::newRow("availability 200, not 201") << FakeReply::json(200, free) << 201 << false << true << 0;
        QTest::newRow("availability fails") << FakeReply::empty(500) << 201 << false << true << 0;
        // A reply without the flag must not pass for either answer: neither the "not registered"
        // line nor a code request follows, but a server error.
        QTest::newRow("no flag in the reply") << FakeReply::json(201, QJsonObject()) << 201 << false << true << 0;
        QTest::newRow("code request refused") << FakeReply::json(201, taken) << 403 << false << true << 1;
        // A failing server may have sent the code already: the request is not sent again.
        QTest::newRow("code request fails") << FakeReply::json(201, taken) << 500 << false << true << 1;
    }
    void emailPageAnswers()
    {
        QFETCH(FakeReply, availability);
        QFETCH(int, codeStatus);
        SignInFixture f(QStringLiteral("/emailInputLoginPage"));
        f.backend().on("POST", availabilityPath, availability);
        f.answerCodeRequest(codeStatus);
        auto *email = f.controller<EmailValidator>();
        email->emailController.setText(QStringLiteral("a@b.co"));
        email->onEmailChanged(email->emailController.text());
        email->sendCodeToEmail();
        QVERIFY(f.advanceUntil([&] { return !email->isLoading.value(); }));
        QTEST(email->emailNotExists.value(), "notRegistered");
        QTEST(email->isServerError.value(), "serverError");
        QTEST(int(f.backend().requestsTo("POST", codeRequestPath).size()), "codeRequests");
        QCOMPARE(f.navigator().currentRoute(), QStringLiteral("/emailInputLoginPage"));
        // An edit takes the line away; the address may be sent again.
        email->onEmailChanged(email->emailController.text());
        QVERIFY(!email->emailNotExists.value() && !email->isServerError.value());
    }

    void malformedAddressSendsNothing()
    {
        SignInFixture f(QStringLiteral("/emailInputLoginPage"));
        auto *email = f.controller<EmailValidator>();
        email->emailController.setText(QStringLiteral("abc"));
        email->onEmailChanged(QStringLiteral("abc"));
        email->sendCodeToEmail();
        QVERIFY(email->showEmailError.value());
        QVERIFY(!email->isLoading.value());
        // Gives a wrongly started request the chance to reach the backend before the empty list is
        // taken as proof.
        widget_helpers::settle();
        QVERIFY(f.backend().requests().isEmpty());
        email->emailController.setText(QStringLiteral("abc@farm.io"));
        email->onEmailChanged(email->emailController.text());
        QVERIFY(!email->showEmailError.value());
    }

    void handedAddressIsTrimmed()
    {
        SignInFixture f;
        f.navigator().toNamed(QStringLiteral("/emailInputLoginPage"), RouteEmail::arguments(" a@b.co "));
        auto *email = f.controller<EmailValidator>();
        QCOMPARE(email->emailController.text(), QStringLiteral("a@b.co"));
        QVERIFY(email->isEmailNotEmpty.value());
    }

    // What the code field keeps of each edit, and how many submissions the edits start.
    void codeField_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("submissions");
        QTest::newRow("a letter") << QStringList{"12a"} << "12" << 0;
        // Blanks drop out before the cut to four characters: "12 34 56" becomes 123456 and then
        // 1234. Cutting first would leave "12 3", that is 123, and nothing would be submitted.
        QTest::newRow("pasted with blanks") << QStringList{"12 34 56"} << "1234" << 1;
        QTest::newRow("all four replaced by one") << QStringList{"1234", "5"} << "5" << 1;
        // A submission starts when the code becomes complete, not at each change of a complete
        // one: 1234 to 1235 stays at four digits and sends nothing new, while the row below passes
        // through 123 and submits twice.
        QTest::newRow("one digit replaced") << QStringList{"1234", "1235"} << "1235" << 1;
        QTest::newRow("removed and typed again") << QStringList{"1234", "123", "1235"} << "1235" << 2;
    }
    void codeField()
    {
        QFETCH(QStringList, edits);
        SignInFixture f(QStringLiteral("/codePage"));
        f.backend().on("POST", loginPath, FakeReply::json(401, QJsonObject{{"detail", "wrong code"}}));
        auto *code = f.controller<CodeValidator>();
        for (const QString &edit : edits) {
            typeCode(*code, edit);
            // Each submission ends before the next edit.
            QVERIFY(f.advanceUntil([&] { return !code->isLoading.value(); }, 1s));
        }
        QTEST(code->codeController.text(), "kept");
        QCOMPARE(code->isCodeComplete.value(), code->codeController.text().size() == 4);
        QTEST(int(f.backend().requestsTo("POST", loginPath).size()), "submissions");
    }

    void oneSubmissionAtATime()
    {
        SignInFixture f(QStringLiteral("/codePage"));
        // The delay holds the first submission open while the steps below try to start others.
        f.backend().on("POST", loginPath, FakeReply::json(401, QJsonObject{{"detail", "wrong code"}}).delayed(300ms));
        auto *code = f.controller<CodeValidator>();
        typeCode(*code, QStringLiteral("1234"));
        typeCode(*code, QStringLiteral("123"));
        // Completes the code a second time, which would submit again if nothing were running, as
        // the last row of codeField_data shows. Here, and in the direct trySubmit, the submission
        // under way keeps a second one from starting.
        typeCode(*code, QStringLiteral("1234"));
        runTask(code->trySubmit());
        QVERIFY(f.advanceUntil([&] { return !code->isLoading.value(); }, 60s));
        QCOMPARE(f.backend().requestsTo("POST", loginPath).size(), 1);
    }

    void countdown()
    {
        SignInFixture f(QStringLiteral("/codePage"));
        auto *code = f.controller<CodeValidator>();
        QCOMPARE(code->secondsLeft.value(), 20);
        f.advance(1s);
        QCOMPARE(code->secondsLeft.value(), 19);
        // 1 s and 18 s make 19, one tick short of the end: one second is left and the helper text
        // has not changed yet.
        f.advance(18s);
        QCOMPARE(code->secondsLeft.value(), 1);
        QCOMPARE(code->textHelperState.value(), TextHelperState::firstState);
        f.advance(1s);
        QCOMPARE(code->textHelperState.value(), TextHelperState::checkSpamOrAskForNewCodeState);
        // Goes past the end: the value stays at 0 instead of turning negative, and the absence of
        // a pending timer shows that the countdown has stopped.
        f.advance(5s);
        QCOMPARE(code->secondsLeft.value(), 0);
        QCOMPARE(f.clock.pendingTimerCount(), 0);
    }

    // Once the opening transition has ended the page is asked to focus its field, unless the
    // user has put the focus there already.
    void fieldTakesTheFocusAfterTheTransition_data()
    {
        // What is counted is how often the controller asks the page for the focus, not the focus
        // itself: once by default, and not at all when the controller was told that the field has
        // it.
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("focusedFirst");
        QTest::addColumn<int>("requests");
        QTest::newRow("e-mail page") << "/emailInputLoginPage" << false << 1;
        QTest::newRow("e-mail page, field focused") << "/emailInputLoginPage" << true << 0;
        QTest::newRow("code page") << "/codePage" << false << 1;
        QTest::newRow("code page, field focused") << "/codePage" << true << 0;
    }
    void fieldTakesTheFocusAfterTheTransition()
    {
        QFETCH(QString, page);
        QFETCH(bool, focusedFirst);
        SignInFixture f(page);
        const bool emailPage = page == QStringLiteral("/emailInputLoginPage");
        auto *email = emailPage ? f.controller<EmailValidator>() : nullptr;
        auto *code = emailPage ? nullptr : f.controller<CodeValidator>();
        // The cast gives the conditional a common type; pointers to the two controller classes do
        // not convert to each other.
        FieldFocusController *controller = email ? static_cast<FieldFocusController *>(email) : code;
        QSignalSpy requests(controller, &FieldFocusController::focusRequested);
        if (focusedFirst && email)
            email->emailFocusNodeChanged(true);
        if (focusedFirst && code)
            code->setCodeFocused(true);
        f.advance(1s);
        QTEST(int(requests.size()), "requests");
    }

    void clearingTheFieldAfterAnError()
    {
        SignInFixture f(QStringLiteral("/codePage"));
        f.backend().on("POST", loginPath, FakeReply::json(401, QJsonObject{{"detail", "wrong code"}}));
        auto *code = f.controller<CodeValidator>();
        typeCode(*code, QStringLiteral("12"));
        typeCode(*code, QString());
        QCOMPARE(code->textHelperState.value(), TextHelperState::firstState); // the countdown runs on
        typeCode(*code, QStringLiteral("1234"));
        QVERIFY(f.advanceUntil([&] { return code->textHelperState.value() == TextHelperState::errorState; }, 1s));
        // The same edit that left the first text alone above now goes to the text offering a new
        // code, because an error came before it. The countdown cannot be the cause: the wait for
        // the error is limited to about 1 s of its 20.
        typeCode(*code, QString());
        QCOMPARE(code->textHelperState.value(), TextHelperState::checkSpamOrAskForNewCodeState);
    }

    // A new code: one request at a time; a failure shows an error that offers the request
    // again; a success starts the countdown anew.
    void newCode()
    {
        SignInFixture f(QStringLiteral("/codePage"));
        // The replies are used in turn: the first request is refused after 200 ms, which leaves
        // time for another call to fall into it, and the next one succeeds.
        f.backend().on("POST", codeRequestPath, QList<FakeReply>{FakeReply::empty(403).delayed(200ms),
                                                                 FakeReply::empty(201)});
        auto *code = f.controller<CodeValidator>();
        f.advance(20s);
        code->linkRequest();
        QVERIFY(code->isRequestingCode.value());
        code->linkRequest();
        QVERIFY(f.advanceUntil([&] { return !code->isRequestingCode.value(); }, 1s));
        QCOMPARE(f.backend().requestsTo("POST", codeRequestPath).size(), 1);
        QCOMPARE(code->textHelperState.value(), TextHelperState::serverErrorState);

        runTask(code->linkRequest());
        QCOMPARE(code->textHelperState.value(), TextHelperState::firstState);
        QCOMPARE(code->secondsLeft.value(), 20);
        const QString askAgain = QStringLiteral(
            "Экран: Регистрация данных пользователя ввод кода  Действие: Запросить код повторно");
        // Three calls but two events: the call made during the running request is not recorded.
        QCOMPARE(f.events().count(askAgain), 2);
    }

    void registrationActionFollowsTheOnboardingRecord()
    {
        SignInFixture f;
        // No onboarding record has been set for this fixture, so registering leads to the
        // onboarding page, which replaces the start page: the stack then has one entry.
        runTask(f.controller<LoginPageController>()->registerButtonClick());
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/onboardingPage"); }, 1s));
        QCOMPARE(f.navigator().stack().size(), 1);

        runTask(RegisterNavigationStatus::setOnboardingFinished());
        // Puts the start page back alone on the stack, so the second half begins as the first did
        // and only the record differs. This time the new page goes on top of the start page.
        f.navigator().offAllNamed(QStringLiteral("/loginPage"));
        runTask(f.controller<LoginPageController>()->registerButtonClick());
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/registrationPage"); }, 1s));
        QCOMPARE(f.navigator().stack(), (QStringList{"/loginPage", "/registrationPage"}));
    }

    // The user goes back just as an answer comes in: the page's controller, closed by then,
    // takes it in silence (no page opened, no further request, no overlay, nothing handed on).
    void answerAfterLeavingChangesNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("answered");
        QTest::addColumn<PageStep>("start");
        const PageStep sendAddress = [](SignInFixture &f) {
            auto *email = f.controller<EmailValidator>();
            email->emailController.setText(QStringLiteral("a@b.co"));
            email->onEmailChanged(email->emailController.text());
            email->sendCodeToEmail();
        };
        const PageStep enterCode = [](SignInFixture &f) { typeCode(*f.controller<CodeValidator>(), "1234"); };
        const CodePageArguments code{.buttonText = {}, .user = {.email = "a@b.co", .name = {}, .phone = {}},
                                     .action = AuthPageAction::login};
        // This row and the next start the same way and differ in where the user leaves: after the
        // address check no code request may follow; after the code request the code page must not
        // open.
        QTest::newRow("address check") << "/emailInputLoginPage" << QVariantMap() << availabilityPath << sendAddress;
        QTest::newRow("code request") << "/emailInputLoginPage" << QVariantMap() << codeRequestPath << sendAddress;
        QTest::newRow("sign-in") << "/codePage" << code.toMap() << loginPath << enterCode;
    }
    void answerAfterLeavingChangesNothing()
    {
        QFETCH(QString, page);
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, answered);
        QFETCH(PageStep, start);
        SignInFixture f;
        MainMenuUserHandover::setLookup([&f] { return &f.mainMenu; });
        // Successful replies for the whole road are ready, so a controller that wrongly went on
        // would get through, and would show up as a request, a page or a call on mainMenu.
        f.answerAvailability(false);
        f.answerCodeRequest();
        f.backend().on("POST", loginPath, FakeReply::json(201, tokenReply()));
        f.answerUser(QStringLiteral("a@b.co"), true);
        f.checkLeavingAsAnswered(page, arguments, answered, start);
        QVERIFY(f.mainMenu.calls.isEmpty());
    }
};

ZELVANE_TEST_MAIN(SignInRoadTest)

} // namespace sign_in_road_test

#include "sign_in_road_test.moc"

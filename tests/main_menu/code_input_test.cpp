/*
 * Drives the code-entry controller against a scripted backend and a clock that the tests move by
 * hand. A test scripts the replies it needs first, opens the controller for one purpose and then
 * types, because the fourth digit by itself starts the request for a password or email change.
 * What follows is read from the controller's observable values and from the backend's list of
 * recorded requests.
 */
#include "main_menu_fixture.h"
#include "test_main.h"

#include "common/widgets/text/text_editing_controller.h"
#include "main_menu/application/code_input_bottom_sheet_controller.h"

#include <QApplication>

namespace code_input_test {

using namespace std::chrono_literals;

namespace {

const QString passwordPath = QStringLiteral("/auth/api/v1/me/password");
const QString emailPath = QStringLiteral("/auth/api/v1/me/email");

} // namespace

class CodeInputTest : public QObject {
    Q_OBJECT

private slots:
    // A new fixture for each test starts with no recorded requests, so the tests can compare
    // absolute counts.
    void init() { _fixture = std::make_unique<MainMenuFixture>(); }
    void cleanup() { _fixture.reset(); }

    void digitsOnlyAndOneSubmission();
    void oneRequestWhileACodeIsChecked();
    void refusedCodeThenEditStartsAgain();
    void countdownShowsTheLinkAfter20Seconds();
    void deletionCodeDoesNotSpin();
    void emailChangeUpdatesTheMainMenuAndStopsAtTheFirstRoute();
    void newCodeRequestRestartsTheCountdown();
    void withoutAPurposeNothingIsSent();

private:
    CodeInputBottomSheetController *open(std::optional<AuthPageAction> action, std::optional<QString> email)
    {
        // With a single attempt per request, a scripted 500 leaves exactly one recorded request;
        // retries would raise the counts compared below. The registry takes over the controller,
        // so the returned pointer must not be deleted.
        RetryOptions once;
        once.maxAttempts = 1;
        return MainMenuFixture::registry().put(std::make_unique<CodeInputBottomSheetController>(action, email, once));
    }
    static void type(CodeInputBottomSheetController &page, const QString &text)
    {
        // The text is replaced, not appended to: passing 1234 and then 123 stands for deleting one
        // digit.
        page.textController().setText(text);
        widget_helpers::settle();
    }

    std::unique_ptr<MainMenuFixture> _fixture;
};

void CodeInputTest::digitsOnlyAndOneSubmission()
{
    _fixture->backend.backend.on("PUT", passwordPath, FakeReply::json(400, QJsonObject{{"detail", "wrong code"}}));
    auto *page = open(AuthPageAction::changePassword, QStringLiteral("a@b.c"));

    type(*page, QStringLiteral("1a2"));
    QCOMPARE(page->textController().text(), QStringLiteral("12"));
    QCOMPARE(page->code.value(), QStringLiteral("12"));
    QVERIFY(!page->isCodeComplete.value());

    // Six digits are cut to the first four, and completing the code starts the request without any
    // button.
    type(*page, QStringLiteral("123456"));
    QCOMPARE(page->code.value(), QStringLiteral("1234"));
    QVERIFY(page->isCodeComplete.value());
    QVERIFY(page->isLoading.value());
    QVERIFY(MainMenuFixture::waitUntil([&] { return !page->isRequestRunning(); }));
    const int sent = int(_fixture->backend.backend.requests().size());
    QCOMPARE(sent, 1);

    // Still four digits: no second submission.
    type(*page, QStringLiteral("12349"));
    QCOMPARE(page->code.value(), QStringLiteral("1234"));
    // A second submission could start a little later, so the count is compared only after some
    // real time has passed.
    QTest::qWait(50);
    QCOMPARE(int(_fixture->backend.backend.requests().size()), sent);
}

void CodeInputTest::oneRequestWhileACodeIsChecked()
{
    // The reply is held back so that both edits below fall into the running request.
    _fixture->backend.backend.on("PUT", emailPath, FakeReply::empty(500).delayed(400ms));
    auto *page = open(AuthPageAction::changeEmail, QStringLiteral("new@b.c"));

    type(*page, QStringLiteral("1234"));
    QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->backend.backend.requests().size() == 1; }));
    type(*page, QStringLiteral("123"));
    // 1235 is a complete new code, yet it is sent neither beside the running request nor after its
    // answer.
    type(*page, QStringLiteral("1235"));
    QVERIFY(MainMenuFixture::waitUntil([&] { return !page->isRequestRunning(); }));
    QTest::qWait(50);
    QCOMPARE(int(_fixture->backend.backend.requests().size()), 1);
    QCOMPARE(page->hintState.value(), TextHelperState::serverErrorState);
}

void CodeInputTest::refusedCodeThenEditStartsAgain()
{
    _fixture->backend.backend.on("PUT", passwordPath, FakeReply::json(400, QJsonObject{{"detail", "wrong code"}}));
    auto *page = open(AuthPageAction::changePassword, QStringLiteral("a@b.c"));
    // Uses up 5 of the 20 seconds; otherwise the 20 at the end would also fit a countdown that was
    // never reset.
    _fixture->advance(5s);

    type(*page, QStringLiteral("1111"));
    QVERIFY(MainMenuFixture::waitUntil([&] { return page->hintState.value() == TextHelperState::errorState; }));
    QVERIFY(!page->isLoading.value());
    QCOMPARE(_fixture->resultOverlays(), 1);
    QCOMPARE(page->code.value(), QStringLiteral("1111")); // the digits stay

    type(*page, QStringLiteral("111"));
    QCOMPARE(page->hintState.value(), TextHelperState::firstState);
    QCOMPARE(page->secondsLeft.value(), 20);
}

void CodeInputTest::countdownShowsTheLinkAfter20Seconds()
{
    auto *page = open(AuthPageAction::changePassword, QStringLiteral("a@b.c"));
    QCOMPARE(page->secondsLeft.value(), 20);
    QCOMPARE(page->hintState.value(), TextHelperState::firstState);
    // 20 - 19 leaves 1 and still the first hint; only 0 changes it.
    _fixture->advance(19s);
    QCOMPARE(page->secondsLeft.value(), 1);
    QCOMPARE(page->hintState.value(), TextHelperState::firstState);
    _fixture->advance(1s);
    QCOMPARE(page->secondsLeft.value(), 0);
    QCOMPARE(page->hintState.value(), TextHelperState::checkSpamOrAskForNewCodeState);
}

void CodeInputTest::deletionCodeDoesNotSpin()
{
    auto *page = open(AuthPageAction::deleteCompany, QStringLiteral("a@b.c"));
    // For a company deletion the complete code starts no request here and shows no loading.
    type(*page, QStringLiteral("1234"));
    QVERIFY(page->isCodeComplete.value());
    QVERIFY(!page->isLoading.value());
    QVERIFY(_fixture->backend.backend.requests().isEmpty());
}

void CodeInputTest::emailChangeUpdatesTheMainMenuAndStopsAtTheFirstRoute()
{
    // The 204 has no body, so the new address in the menu has to come from the value the page was
    // opened with.
    _fixture->backend.backend.on("PUT", emailPath, FakeReply::empty(204));
    _fixture->backend.backend.on("GET", mePath, FakeReply::json(200, meJson({})));
    auto *menu = _fixture->startMainMenu();
    _fixture->navigator.toNamed(QStringLiteral("/codeInputPage"));
    auto *page = open(AuthPageAction::changeEmail, QStringLiteral("new@b.c"));

    type(*page, QStringLiteral("4321"));
    QVERIFY(MainMenuFixture::waitUntil([&] { return menu->userEmail.value() == u"new@b.c"; }));
    // Four routes would be popped; only two were there, and the first one stays.
    QCOMPARE(_fixture->navigator.stack().first(), QStringLiteral("/"));
    QVERIFY(!_fixture->navigator.stack().contains(QStringLiteral("/codeInputPage")));
}

void CodeInputTest::newCodeRequestRestartsTheCountdown()
{
    // The 500 shows that the countdown restarts even when the request for a new code fails.
    _fixture->backend.backend.on("POST", QStringLiteral("/auth/api/v1/codes/otp"), FakeReply::empty(500));
    auto *page = open(AuthPageAction::changePassword, QStringLiteral("a@b.c"));
    _fixture->advance(20s);
    QCOMPARE(page->hintState.value(), TextHelperState::checkSpamOrAskForNewCodeState);

    runTask(page->linkRequest());

    QCOMPARE(int(_fixture->backend.backend.requests().size()), 1);
    QCOMPARE(_fixture->backend.backend.requests().first().json().toObject().value("email").toString(),
             QStringLiteral("a@b.c"));
    QCOMPARE(page->hintState.value(), TextHelperState::firstState);
    QCOMPARE(page->secondsLeft.value(), 20);
}

void CodeInputTest::withoutAPurposeNothingIsSent()
{
    // Without a purpose there is no path to send to: neither the full code nor the link for a new
    // one may reach the backend.
    auto *page = open(std::nullopt, QStringLiteral("a@b.c"));
    type(*page, QStringLiteral("1234"));
    runTask(page->linkRequest());
    QVERIFY(!page->isLoading.value());
    QVERIFY(_fixture->backend.backend.requests().isEmpty());
}

ZELVANE_TEST_MAIN(CodeInputTest)

} // namespace code_input_test

#include "code_input_test.moc"

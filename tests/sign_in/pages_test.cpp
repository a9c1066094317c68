/*
 * Drives the sign-in, registration, questionnaire and onboarding pages through a fixture that
 * supplies the window, navigator, backend replies and recorded events. Each test builds its own
 * fixture, opens a route, finds the visible page with a shared helper, then acts on widgets or
 * controllers and checks the resulting state. Layout and state changes need a settle call before
 * they are read, while countdowns and route changes need the fixture's time to be advanced. The
 * last test only produces pictures and compares none of them.
 */
#include "log_capture.h"
#include "sign_in_fixture.h"

#include "async_test.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/input_field.h"
#include "localisation/language.h"
#include "login/application/email_validator.h"
#include "login/presentation/email_input_page.h"
#include "login/presentation/login_page.h"
#include "onboarding/application/onboarding_controller.h"
#include "onboarding/presentation/onboarding_page.h"
#include "platform/translations/translations.h"
#include "registration/application/code_validator.h"
#include "registration/application/registration_controller.h"
#include "registration/data/code_page_arguments.h"
#include "registration/presentation/pages/code_page.h"
#include "registration/presentation/pages/registration_page.h"
#include "registration/presentation/widgets/check_box_private_information.h"
#include "registration/purposes_for_registration/purposes_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

namespace pages_test {

using namespace std::chrono_literals;

namespace {

// Finds the page by its type rather than by route. It settles the layout first, then walks the
// matches backwards, so that among sibling pages the one added last wins over an older one that is
// still visible. The result is null when no page of that type is visible.
template<typename Page>
Page *shown(SignInFixture &f)
{
    widget_helpers::settle();
    const auto pages = f.navigator().view()->findChildren<Page *>();
    for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

// Builds the route arguments through the page's own argument type, so the map keys stay in step
// with what that type writes. Name and phone stay empty; the tests here only pass the login
// action.
QVariantMap codeArguments(AuthPageAction action, const QString &buttonText)
{
    return CodePageArguments{.buttonText = buttonText,
                             .user = {.email = QStringLiteral("grower@farm.io"), .name = {}, .phone = {}},
                             .action = action}
        .toMap();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". As the class is declared in a .cpp file, its moc output has to be included at the
// end of that file.
class SignInPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startSignInTestClass(); }
    void cleanupTestCase() { finishSignInTestClass(); }

    // The sign-in pages stand in the kit's card on a wide window and fill a narrow one.
    void cardByWindowSize_data()
    {
        // The rows sit on the limits: 551 x 501 is the wide layout, while a width of 550 or a
        // height of 500 is enough to make it narrow, however large the other side is.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("wide");
        QTest::newRow("551 x 501") << QSize(551, 501) << true;
        QTest::newRow("550 wide") << QSize(550, 800) << false;
        QTest::newRow("500 high") << QSize(1280, 500) << false;
    }
    void cardByWindowSize()
    {
        QFETCH(QSize, window);
        SignInFixture f;
        f.host().resize(window);
        widget_helpers::settle();
        auto *frame = shown<LoginPage>(f)->findChild<PageWrapper *>();
        QVERIFY(frame);
        QTEST(frame->isWide(), "wide");
    }

    void loginButtonRecordsTwiceAndOpensTheEmailPage()
    {
        SignInFixture f;
        const QString start = QStringLiteral("Запуск приложения");
        // The start of the application is recorded once before any page is touched.
        QCOMPARE(f.events().count(start), 1);
        QTest::mouseClick(shown<LoginPage>(f)->loginButton(), Qt::LeftButton);
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/emailInputLoginPage"); }, 1s));
        // One click leaves two records of the same event. They are counted after the route has
        // changed, when the click has been handled in full.
        QCOMPARE(f.events().count(QStringLiteral("Действие: Стартовая страница - нажатие на кнопку Войти")), 2);
    }

    // The e-mail field drops blanks as they are typed; the button and Enter work once it
    // has text.
    void emailFieldAndButton()
    {
        SignInFixture f(QStringLiteral("/emailInputLoginPage"));
        auto *page = shown<EmailInputPage>(f);
        auto *controller = f.controller<EmailValidator>();
        QVERIFY(!page->submitButton()->isActive());
        QTest::keyClicks(page->emailField()->editor(), QStringLiteral("ab c@farm.io"));
        widget_helpers::settle();
        QCOMPARE(controller->emailController.text(), QStringLiteral("abc@farm.io"));
        QVERIFY(page->submitButton()->isActive());
        QCOMPARE(page->errorLine(), 0);
    }

    // Resizing or rebuilding the code page restarts nothing: the countdown, an error and a
    // running submission stay as they were.
    void codePageSurvivesResize()
    {
        SignInFixture f;
        // The refusal has to be registered before the code is entered, since it is what brings the
        // page into its error state.
        f.backend().on("POST", QStringLiteral("/auth/api/v1/users/login"),
                       FakeReply::json(401, QJsonObject{{"detail", "wrong"}}));
        f.navigator().toNamed(QStringLiteral("/codePage"), codeArguments(AuthPageAction::login, "Log in"));
        auto *page = shown<CodePage>(f);
        auto *code = f.controller<CodeValidator>();
        QCOMPARE(page->submitButton()->label(), QStringLiteral("Log in"));
        // Uses up part of the countdown first, so that a restart caused by the resizing below
        // would show as a value above 15.
        f.advance(5s);
        // No button is pressed: entering the four characters is enough to start the submission
        // that ends in the error.
        code->codeController.setText(QStringLiteral("1234"));
        QVERIFY(f.advanceUntil([&] { return code->textHelperState.value() == TextHelperState::errorState; }, 1s));
        // Goes to the narrow layout and back to the wide one, so the page has to rearrange itself
        // both ways.
        f.host().resize(500, 800);
        widget_helpers::settle();
        f.host().resize(1280, 800);
        widget_helpers::settle();
        QCOMPARE(code->textHelperState.value(), TextHelperState::errorState);
        QCOMPARE(code->secondsLeft.value(), 15);
        // Reads the label through the page pointer taken before the resizing, so the same page
        // object must still be there and must show the controller's value.
        QCOMPARE(page->countdownLabel()->text(), QStringLiteral("You can request a new code in 0:15 seconds"));
    }

    // The helper line's state is logged when it changes, not on every countdown tick or
    // layout pass that renders the page again.
    void codePageLogsEachStateOnce()
    {
        SignInFixture f;
        f.backend().on("POST", QStringLiteral("/auth/api/v1/users/login"),
                       FakeReply::json(401, QJsonObject{{"detail", "wrong"}}));
        f.navigator().toNamed(QStringLiteral("/codePage"), codeArguments(AuthPageAction::login, "Log in"));
        shown<CodePage>(f);
        auto *code = f.controller<CodeValidator>();
        // Capture begins after the page is shown, so lines logged while it opens are not counted.
        const LogCapture log;
        const auto logged = [&log](const char *state) {
            const QString line = QStringLiteral("controller.textHelperState.value TextHelperState.") + QLatin1String(state);
            return log.lines().count(line);
        };

        code->codeController.setText(QStringLiteral("1234"));
        QVERIFY(f.advanceUntil([&] { return code->textHelperState.value() == TextHelperState::errorState; }, 1s));
        // Ticks, a resize and more ticks follow the error. Each may render the page again, yet the
        // count below must stay at one.
        f.advance(2s);
        f.host().resize(500, 800);
        widget_helpers::settle();
        f.advance(2s);
        QCOMPARE(logged("errorState"), 1);

        // The countdown runs out: the next state is logged once, and nothing after it.
        f.advance(20s);
        QCOMPARE(code->textHelperState.value(), TextHelperState::checkSpamOrAskForNewCodeState);
        QCOMPARE(logged("checkSpamOrAskForNewCodeState"), 1);
        QCOMPARE(logged("errorState"), 1);
    }

    void consentEnablesRegistration()
    {
        SignInFixture f(QStringLiteral("/registrationPage"));
        auto *page = shown<RegistrationPage>(f);
        auto *form = f.controller<RegistrationController>();
        QTest::keyClicks(page->emailField()->editor(), QStringLiteral("new@farm.io"));
        // The phone field drops the letter while typing, so "+7a900" becomes "+7900".
        QTest::keyClicks(page->phoneField()->editor(), QStringLiteral("+7a900"));
        QTest::keyClicks(page->nameField()->editor(), QStringLiteral("Ann"));
        QCOMPARE(form->phoneController.text(), QStringLiteral("+7900"));
        widget_helpers::settle();
        // All three fields are filled by now, so the missing consent alone keeps the button
        // inactive.
        QVERIFY(!page->submitButton()->isActive());
        page->consent()->toggle();
        widget_helpers::settle();
        QVERIFY(form->isConsentGiven.value());
        QVERIFY(page->submitButton()->isActive());
        // Withdrawing the consent must disable the button again, which shows that it follows the
        // current value and not just the first change.
        page->consent()->toggle();
        widget_helpers::settle();
        QVERIFY(!page->submitButton()->isActive());
    }

    void questionnaireColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("dividers");
        // Two separate limits are covered: the dividers are there at 550 and gone at 780, while
        // the second column appears between 780 and 781.
        QTest::newRow("550") << 550 << 1 << true;
        QTest::newRow("780") << 780 << 1 << false;
        QTest::newRow("781") << 781 << 2 << false;
    }
    void questionnaireColumns()
    {
        QFETCH(int, width);
        SignInFixture f;
        // Resized before the route is opened, so the page is built at the tested width from the
        // start.
        f.host().resize(width, 800);
        f.navigator().toNamed(QStringLiteral("/purposesForRegistrationReasonsPage"));
        auto *page = shown<PurposesPage>(f);
        QTEST(page->columnCount(), "columns");
        QTEST(page->hasDividers(), "dividers");
    }

    // The registration form and each questionnaire page record their opening at every build:
    // the first showing and each resize of the window.
    void questionnaireOpensAtEveryBuild_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("event");
        // Qt Test stores a plain char literal as a QString, so the route needs no conversion; the
        // Cyrillic text is decoded from UTF-8 explicitly.
        QTest::newRow("registration") << "/registrationPage" << QString::fromUtf8("Экран: Регистрация админа");
        QTest::newRow("reasons") << "/purposesForRegistrationReasonsPage"
                                 << QString::fromUtf8("Экран цель регистрации: Переход на страницу");
        QTest::newRow("features") << "/purposesForRegistrationFunctionalityPage"
                                  << QString::fromUtf8("Экран выбора нужных функций: Переход на страницу");
    }
    void questionnaireOpensAtEveryBuild()
    {
        QFETCH(QString, route);
        QFETCH(QString, event);
        SignInFixture f;
        f.navigator().toNamed(route);
        // Looks for the type the three pages share, which lets one test body serve all the rows.
        QVERIFY(shown<SignInPage>(f));
        // Counts are compared with one another and not with fixed numbers, because one resize may
        // build the page more than once. Each of the two resizes must still add at least one
        // record.
        const qsizetype opened = f.events().count(event);
        QVERIFY(opened >= 1);
        f.host().resize(500, 800);
        widget_helpers::settle();
        const qsizetype narrowed = f.events().count(event);
        QVERIFY(narrowed > opened);
        f.host().resize(900, 700);
        widget_helpers::settle();
        QVERIFY(f.events().count(event) > narrowed);
    }

    void onboardingSlides()
    {
        SignInFixture f;
        f.navigator().offAllNamed(QStringLiteral("/onboardingPage"));
        auto *page = shown<OnboardingPage>(f);
        // The page starts fully transparent, which is why the screenshots below wait for its fade.
        QCOMPARE(page->opacity(), 0.0);
        // Presses once less than there are slides, which ends on the last one: index 4, as slides
        // are numbered from zero.
        for (int slide = 1; slide < OnboardingPage::pageCount; ++slide)
            page->onNextPressed();
        QCOMPARE(page->currentPage(), 4);
        // This event numbers slides from one, so index 4 is recorded as 5. The button event
        // checked below uses the index itself and says 4 for the same slide.
        QVERIFY(f.events().contains(QStringLiteral("Экран: Онбординг 5 Действие: Переход на страницу 5")));
        // On the last slide the same call leaves the onboarding instead of moving on.
        page->onNextPressed();
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/registrationPage"); }, 1s));
        QVERIFY(f.events().contains(QStringLiteral("Экран: Онбординг 4 Действие: Нажатие на кнопку Начать")));
        // Registration must be the only route left, so there is no way back to the onboarding.
        QCOMPARE(f.navigator().stack(), QStringList{"/registrationPage"});
    }

    // Closing leads to registration from the very first slide as well, and the event carries that
    // slide's index, 0.
    void onboardingCrossOnTheFirstSlide()
    {
        SignInFixture f;
        f.navigator().offAllNamed(QStringLiteral("/onboardingPage"));
        shown<OnboardingPage>(f)->onClosePressed();
        QVERIFY(f.advanceUntil([&] { return f.navigator().currentRoute() == QStringLiteral("/registrationPage"); }, 1s));
        QVERIFY(f.events().contains(QStringLiteral("Экран: Онбординг 0 Действие: Нажатие на крестик")));
    }

    void onboardingImages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("path");
        QTest::newRow("ru") << "ru" << "assets/images/onboarding/onboarding_page_2_ru.png";
        QTest::newRow("en") << "en" << "assets/images/onboarding/onboarding_page_2_en.png";
        // Spanish and an empty language both fall back to the English picture; of the languages
        // tried here, only Russian has its own.
        QTest::newRow("es") << "es" << "assets/images/onboarding/onboarding_page_2_en.png";
        QTest::newRow("none") << "" << "assets/images/onboarding/onboarding_page_2_en.png";
    }
    void onboardingImages()
    {
        QFETCH(QString, language);
        QFETCH(QString, path);
        QCOMPARE(OnboardingPage::imagePath(2, language), path);
        // The leading colon makes it a Qt resource path, so this fails if the picture is not built
        // into the program.
        QVERIFY(QFile::exists(u':' + path));
    }

    // Pictures of every page at both window sizes, for looking at.
    void screenshots_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::newRow("login") << "/loginPage" << QVariantMap();
        QTest::newRow("start") << "/startPage" << QVariantMap();
        QTest::newRow("email") << "/emailInputLoginPage" << RouteEmail::arguments("grower@farm.io");
        QTest::newRow("code") << "/codePage" << codeArguments(AuthPageAction::login, "Log in");
        QTest::newRow("registration") << "/registrationPage" << QVariantMap();
        QTest::newRow("reasons") << "/purposesForRegistrationReasonsPage" << QVariantMap();
        QTest::newRow("features") << "/purposesForRegistrationFunctionalityPage" << QVariantMap();
        QTest::newRow("company") << "/companyPage" << RouteEmail::arguments("grower@farm.io");
        QTest::newRow("onboarding") << "/onboardingPage" << QVariantMap();
    }
    void screenshots()
    {
        QFETCH(QString, route);
        QFETCH(QVariantMap, arguments);
        for (const QSize size : {QSize(1280, 800), QSize(500, 800)}) {
            // A new fixture for each size keeps the state of the first picture out of the second.
            SignInFixture f(QStringLiteral("/startPage"));
            f.host().resize(size);
            f.navigator().toNamed(route, arguments);
            QTest::qWait(350); // the page slides in
            f.advance(2s);     // the onboarding waits, then fades in
            // Only the onboarding needs the extra real time for its fade; for the other pages the
            // wait is zero.
            QTest::qWait(route == QStringLiteral("/onboardingPage") ? 1100 : 0);
            // The row name and the size make each file name unique, for example "login-1280x800".
            const QString name = QStringLiteral("%1-%2x%3").arg(QString::fromLatin1(QTest::currentDataTag()))
                                     .arg(size.width())
                                     .arg(size.height());
            // Fails only if nothing could be grabbed; whether the page looks right is left to the
            // person viewing the picture.
            QVERIFY(!widget_helpers::grabPng(f.host(), name).isEmpty());
        }
    }
};

ZELVANE_TEST_MAIN(SignInPagesTest)

} // namespace pages_test

#include "pages_test.moc"

/*
 * Checks the exact text that analytics events leave behind. An action sends one event or calls one
 * event method, and the log lines of the analytics category written meanwhile are compared with
 * the expected ones: usually a line from a provider, then one from the repository. The prefixes,
 * blanks and joins differ between the providers, so expected lines are spelled out in full.
 * Further tests cover effects beyond a fixed list of lines: a remembered action text, a page that
 * is logged only while registration is unfinished, and a provider that writes to standard output.
 */
#include "log_capture.h"
#include "test_main.h"

#include "analytics/analytics_events.h"
#include "analytics/registration_last_action_text.h"
#include "common/session/app_session.h"
#include "common/session/preferences.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace analytics_test {

using Action = std::function<void()>;

namespace {

// The analytics lines an action writes to the developer log.
QStringList logLinesOf(const Action &action)
{
    // The capture has to exist before the action runs and be read before it goes out of scope.
    // Lines are taken as soon as the action returns, so an event logged later would be missed.
    const LogCapture log({.category = "zelvane.analytics"});
    action();
    return log.lines();
}

// Adds the repository's prefix to an event text, for rows in which the provider's line and the
// repository's line share that text.
QString repositoryLine(const char *text)
{
    return u"AnalyticsRepository event "_qs + QString::fromUtf8(text);
}

// Decodes the literals as UTF-8 explicitly, since the expected lines are mostly Cyrillic and must
// match character by character.
QStringList utf8(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace

// The temporary directory holds the preferences file and the redirected output; QTemporaryDir
// removes it when the test object is destroyed.
class AnalyticsTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _dir;

private slots:
    // Runs once, before the first test, so that preferences go to a file in the temporary
    // directory from the start.
    void initTestCase() { Preferences::useFile(_dir.filePath(u"prefs.ini"_qs)); }

    void eventLines_data()
    {
        // The rows store the action without running it. It runs in eventLines, inside the log
        // capture; an event sent while the rows are built would not be captured.
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("lines");
        const char *innerPage = "Экран: Внутренняя страница теплицы";
        QTest::newRow("prefixed provider") << Action([] { AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::innerPageOpen); })
                                           << QStringList{u"AnalyticsAddBoxProvider "_qs + QString::fromUtf8(innerPage),
                                                          repositoryLine(innerPage)};
        // One constant stands for two events, the connection and then its failure. Each gives a
        // provider line and a repository line, and the first pair must be complete before the
        // second begins.
        QTest::newRow("two events in order")
            << Action([] { AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::connectionBlockFailedEvent); })
            << utf8({"AnalyticsAddBoxProvider Экран: Внутренняя страница теплицы Действие: Подключение блока управления",
                     "AnalyticsRepository event Экран: Внутренняя страница теплицы Действие: Подключение блока управления",
                     "AnalyticsAddBoxProvider Экран: Внутренняя страница теплицы Действие: Неудача подключения",
                     "AnalyticsRepository event Экран: Внутренняя страница теплицы Действие: Неудача подключения"});
        // The page number is put in twice, once in the screen's name and once in the action.
        QTest::newRow("story page number")
            << Action([] { AnalyticsAddBoxRepository::storiesPageOpen(3); })
            << utf8({"AnalyticsAddBoxProvider Экран: инструкция по сети 3 Действие: переход на экран онбординга 3",
                     "AnalyticsRepository event Экран: инструкция по сети 3 Действие: переход на экран онбординга 3"});
        // Here the repository's line is the only one expected; an added provider line would fail
        // the row.
        QTest::newRow("provider without a line")
            << Action([] { AnalyticsSubtypeOfWarmhouseRepository::send(AnalyticsSubtypeOfWarmhouseRepository::selectSubtypeBalaganEvent); })
            << utf8({"AnalyticsRepository event Экран: Подтип теплицы Действие: Выбор подтипа теплицы - Балаган"});
        // The provider's line starts with a blank and names no provider. That blank is part of the
        // expected text.
        QTest::newRow("fixed-looking line")
            << Action([] { AnalyticsChangeTechmapStepRepository::send(AnalyticsChangeTechmapStepRepository::saveEvent); })
            << utf8({" event Выбор этапа выращивания нажатие на кнопку Сохранить",
                     "AnalyticsRepository event Выбор этапа выращивания нажатие на кнопку Сохранить"});
        QTest::newRow("code page opening: the text alone")
            << Action([] { AnalyticsCodeInputRepository::send(AnalyticsCodeInputRepository::codePageOpen); })
            << utf8({"Экран: Регистрация данных пользователя ввод кода",
                     "AnalyticsRepository event Экран: Регистрация данных пользователя ввод кода"});
        // The provider's line is labelled askCodeAgain instead of with a provider's name, and the
        // two blanks before "Действие" must appear in both lines.
        QTest::newRow("code requested again, two blanks")
            << Action([] { AnalyticsCodeInputRepository::send(AnalyticsCodeInputRepository::askCodeAgainEvent); })
            << utf8({"askCodeAgain event Экран: Регистрация данных пользователя ввод кода  Действие: Запросить код повторно",
                     "AnalyticsRepository event Экран: Регистрация данных пользователя ввод кода  Действие: Запросить код повторно"});
        // There is no blank between "админа" and "Действие" in this text, while the registration
        // time in the next row has one. Making the two alike would break one of the rows.
        QTest::newRow("registration: missing blank, no provider line")
            << Action([] { AnalyticsRegistrationRepository::send(AnalyticsRegistrationRepository::sendMaxLengthEvent); })
            << utf8({"AnalyticsRepository event Экран: Регистрация админаДействие: Превышение количества символов"});
        QTest::newRow("registration time")
            << Action([] { AnalyticsRegistrationRepository::registrationTimeEvent(u"42"_qs); })
            << utf8({"AnalyticsRepository event Экран: Регистрация админа Действие: Регистрация - время: 42"});
        // A choice logs two events: first that something was chosen, then what. Without a section
        // the second one ends in "Общий вопрос"; with "Грядка 1", in the next row, it ends in that
        // name.
        QTest::newRow("general question")
            << Action([] { AnalyticsAiChatRepository::selectHousekindEvent(std::nullopt); })
            << utf8({"AnalyticsAiChatProvider event Экран: ZVAi Выбор культуры Действие: Выбор культуры",
                     "AnalyticsRepository event Экран: ZVAi Выбор культуры Действие: Выбор культуры",
                     "AnalyticsAiChatProvider event Экран: ZVAi Выбор культуры Действие: Выбор культуры: Общий вопрос",
                     "AnalyticsRepository event Экран: ZVAi Выбор культуры Действие: Выбор культуры: Общий вопрос"});
        QTest::newRow("chosen section")
            << Action([] { AnalyticsAiChatRepository::selectHousekindEvent(u"Грядка 1"_qs); })
            << utf8({"AnalyticsAiChatProvider event Экран: ZVAi Выбор культуры Действие: Выбор культуры",
                     "AnalyticsRepository event Экран: ZVAi Выбор культуры Действие: Выбор культуры",
                     "AnalyticsAiChatProvider event Экран: ZVAi Выбор культуры Действие: Выбор культуры: Грядка 1",
                     "AnalyticsRepository event Экран: ZVAi Выбор культуры Действие: Выбор культуры: Грядка 1"});
        // The same result is logged twice, first without the crop and then with it in brackets, so
        // "Томат" gives "Нет результатов" and then "Нет результатов (Томат)".
        QTest::newRow("map search outcome")
            << Action([] { AnalyticsSelectTechmapRepository::noTechmapForCropEvent(u"Томат"_qs); })
            << utf8({"AnalyticsSelectTechmapProvider clear event Экран: Выбор технологической карты Нет результатов",
                     "AnalyticsRepository event Экран: Выбор технологической карты Нет результатов",
                     "AnalyticsSelectTechmapProvider clear event Экран: Выбор технологической карты Нет результатов (Томат)",
                     "AnalyticsRepository event Экран: Выбор технологической карты Нет результатов (Томат)"});
        QTest::newRow("purposes use the journal's line")
            << Action([] { PurposesAnalyticsRepository::purposesSelectedEvent(u"Фермер"_qs); })
            << utf8({"AnalyticsJournalProvider event Экран цель регистрации: Действие: Фермер",
                     "AnalyticsRepository event Экран цель регистрации: Действие: Фермер"});
        // The two lines differ in more than their prefix: the provider joins the name and the
        // status with a dash, the repository with just a blank.
        QTest::newRow("permission status")
            << Action([] { AnalyticsOnBoardingRepository::sendPermissionStatus(u"Геолокация"_qs, u"granted"_qs); })
            << utf8({"AnalyticsOnBoardingProvider event Геолокация - granted",
                     "AnalyticsRepository event Геолокация granted"});
        QTest::newRow("size field")
            << Action([] { AnalyticsFillingSizeRepository::sendMechanicalFillingFieldEvent(u"длина"_qs); })
            << utf8({"AnalyticsFillingSizeProvider event Экран: Размеры теплицы Действие: Пользовательское заполнение поля: длина",
                     "AnalyticsRepository event Экран: Размеры теплицы Действие: Пользовательское заполнение поля: длина"});
    }
    void eventLines()
    {
        QFETCH(Action, action);
        QFETCH(QStringList, lines);
        // Whole lists are compared, so a missing, additional or swapped line fails as well as a
        // changed text.
        QCOMPARE(logLinesOf(action), lines);
    }

    void invalidEmailRemembersTheAction()
    {
        // The remembered text is a global that outlives a single test. Clearing it first makes
        // sure that the value checked below was set by this event.
        registrationLastActionText.clear();
        // The argument "x" is logged as the whole event text, whereas the remembered action is a
        // fixed sentence that does not contain it.
        const QStringList lines = logLinesOf([] { AnalyticsRegistrationRepository::emailNonValidEvent(u"x"_qs); });
        QCOMPARE(lines, QStringList{u"AnalyticsRepository event x"_qs});
        QCOMPARE(registrationLastActionText, QString::fromUtf8("Действие: Неверный формат емейла"));
    }

    void organisationPageOnlyDuringRegistration()
    {
        // The flag is set explicitly for both halves, so the result does not depend on what an
        // earlier test left. With registration finished the page logs nothing; with the flag back
        // to false the same call logs one line.
        AppSession::setFinishedRegistration(true);
        QVERIFY(logLinesOf([] { AnalyticsOrganisationSettingsRepository::pageOpen(); }).isEmpty());
        AppSession::setFinishedRegistration(false);
        QCOMPARE(logLinesOf([] { AnalyticsOrganisationSettingsRepository::pageOpen(); }),
                 utf8({"AnalyticsRepository event Экран: Регистрация организации"}));
    }

    void rolesProviderPrintsToStandardOutput()
    {
        const QString outPath = _dir.filePath(u"stdout.txt"_qs);
        // Empties the buffer while stdout still leads to its old target, so that earlier output
        // does not end up in the file.
        std::fflush(stdout);
        // Keeps a second descriptor for the old target, because freopen closes the one that stdout
        // uses.
        const int saved = dup(fileno(stdout));
        QVERIFY(std::freopen(outPath.toLocal8Bit().constData(), "w", stdout));
        const QStringList lines =
            logLinesOf([] { AnalyticsRolesRepository::send(AnalyticsRolesRepository::inviteExpertEvent); });
        // The provider's text may still be in the buffer. It must be written before the descriptor
        // is switched back, or it would go to the old target and the file would lack it.
        std::fflush(stdout);
        // Puts the old target back under stdout's descriptor, so the test's own later output
        // appears where it should; the saved duplicate is then no longer needed.
        dup2(saved, fileno(stdout));
        close(saved);
        QFile out(outPath);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // The file must hold the provider's line and its line break, nothing else.
        QCOMPARE(QString::fromUtf8(out.readAll()),
                 QString::fromUtf8("AnalyticsRolesProvider event Экран: Настройка организации Действие: Пригласить эксперта\n"));
        // The provider's line went to standard output, so the log is left with the repository's
        // line alone.
        QCOMPARE(lines, utf8({"AnalyticsRepository event Экран: Настройка организации Действие: Пригласить эксперта"}));
    }
};

ZELVANE_TEST_MAIN(AnalyticsTest)

} // namespace analytics_test

#include "analytics_test.moc"

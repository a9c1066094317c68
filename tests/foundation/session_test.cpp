/*
 * Checks what a session keeps between runs: typed preferences, the registration steps, the
 * finished flag, the auth token and the chosen language. Many tests write values, call
 * Preferences::useFile() on the same path to drop the in-memory store, and read them again, so
 * that the file is tested and not the cache. Some write the file directly through QSettings to
 * imitate content the typed setters would not produce. init() gives each test function and data
 * row a new file, a fixed computer locale and no token source.
 */
#include "test_main.h"

#include "common/session/app_session.h"
#include "common/session/preferences.h"
#include "common/session/registration_shared_prefs.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace session_test {

class SessionTest : public QObject {
    Q_OBJECT
private:
    // Deleted together with the test object, including the preferences files made in it.
    QTemporaryDir _dir;
    int _fileNumber = 0;

    // A fresh preferences file for each test function.
    QString freshFile() { return _dir.filePath(QStringLiteral("prefs-%1.ini").arg(++_fileNumber)); }

private slots:
    void init()
    {
        Preferences::useFile(freshFile());
        // Fixed so that results do not depend on the language of the machine running the tests;
        // cleanup() takes it back even after a failed check.
        AppLocale::setComputerLocaleForTesting(AppLocale(u"en"_qs, u"GB"_qs));
        AppSession::setAccessTokenSource({});
    }
    void cleanup() { AppLocale::setComputerLocaleForTesting(std::nullopt); }

    void valuesSurviveAReopenOfTheFile()
    {
        const QString path = Preferences::filePath();
        Preferences::setBool(u"flag"_qs, true);
        Preferences::setInt(u"count"_qs, 42);
        // An empty string must come back as present and empty, unlike "missing" below, which has
        // no value at all.
        Preferences::setString(u"empty"_qs, QString());
        // In the INI format of QSettings a leading @ marks an encoded value and a comma separates
        // list items, so both have to be escaped to survive. The list item "b, c" in the next line
        // must likewise stay one item.
        Preferences::setString(u"text"_qs, u"@odd, text"_qs);
        Preferences::setStringList(u"list"_qs, {u"a"_qs, u"b, c"_qs});
        Preferences::useFile(path); // drops the in-memory store
        QCOMPARE(Preferences::getBool(u"flag"_qs), std::optional<bool>(true));
        QCOMPARE(Preferences::getInt(u"count"_qs), std::optional<qint64>(42));
        QCOMPARE(Preferences::getString(u"empty"_qs), std::optional<QString>(QString()));
        QCOMPARE(Preferences::getString(u"text"_qs), std::optional<QString>(u"@odd, text"_qs));
        QCOMPARE(Preferences::getStringList(u"list"_qs), std::optional<QStringList>({u"a"_qs, u"b, c"_qs}));
        QVERIFY(!Preferences::getString(u"missing"_qs));
        Preferences::remove(u"flag"_qs);
        QVERIFY(!Preferences::contains(u"flag"_qs));
    }

    void wrongTypesThrow()
    {
        // Writes past the typed setters, which could not put a word under a number key.
        QSettings raw(Preferences::filePath(), QSettings::IniFormat);
        raw.setValue(u"warmhouse_amount"_qs, u"many"_qs);
        raw.setValue(u"warmhouse_done"_qs, u"7"_qs);
        // Puts the values on disk before useFile() below reads the file again; without this the
        // new store might not see them.
        raw.sync();
        Preferences::useFile(Preferences::filePath());
        const RegistrationSharedPrefs prefs;
        QVERIFY_THROWS_EXCEPTION(PreferenceError, prefs.getWarmhouseAmount());
        // "7" is neither true nor false. It has to raise an error and not be taken as true for
        // being non-zero.
        QVERIFY_THROWS_EXCEPTION(PreferenceError, prefs.getWarmhouseDone());
    }

    void registrationStepsOnAFreshInstallation()
    {
        const RegistrationSharedPrefs prefs;
        // On a new file none of the keys exist, and the getters answer with zero or false instead
        // of throwing.
        QCOMPARE(prefs.getWarmhouseAmount(), qint64(0));
        QVERIFY(!prefs.getWarmhouseDone());
        QVERIFY(!prefs.getWarmhouseTypeDone());
        QVERIFY(!prefs.getRadavivuvUtillageCountDone());
        QVERIFY(!prefs.getWarmhouseTubCountDone());
        QVERIFY(!prefs.getWarmhouseCO2Done());
        QVERIFY(!prefs.getTechmapSelected());
        prefs.setCompany();
        QCOMPARE(Preferences::getBool(u"company_set"_qs), std::optional<bool>(false));
    }

    void registrationStepsStoredByAnEarlierVersion()
    {
        QSettings raw(Preferences::filePath(), QSettings::IniFormat);
        raw.setValue(u"warmhouse_amount"_qs, 3);
        // This key is the one behind getRadavivuvUtillageCountDone(), although the names differ.
        // Changing the key to match the method would lose the progress of existing installations.
        raw.setValue(u"warmhouse_stillage_count_done"_qs, true);
        raw.setValue(u"techmap_selected"_qs, true);
        raw.sync();
        Preferences::useFile(Preferences::filePath());
        const RegistrationSharedPrefs prefs;
        QCOMPARE(prefs.getWarmhouseAmount(), qint64(3));
        QVERIFY(prefs.getRadavivuvUtillageCountDone());
        QVERIFY(prefs.getTechmapSelected());
        // A step without a stored key still counts as not done, even when other steps are stored.
        QVERIFY(!prefs.getWarmhouseTubCountDone());
    }

    void finishedRegistration()
    {
        QVERIFY(!AppSession::checkFinishedRegistration());
        AppSession::setFinishedRegistration(true);
        QVERIFY(AppSession::sessionRegistrationFinished());
        // Drops the in-memory store, so the next check has to find the flag in the file.
        Preferences::useFile(Preferences::filePath());
        QVERIFY(AppSession::checkFinishedRegistration());
        AppSession::setFinishedRegistration(false);
        QVERIFY(!AppSession::sessionRegistrationFinished());
        // Setting the flag back stores false; it does not remove the key.
        QCOMPARE(Preferences::getBool(u"finishedRegistration"_qs), std::optional<bool>(false));
    }

    void hasOpenedApp()
    {
        AppSession::setHasOpenedApp();
        QCOMPARE(Preferences::getBool(u"hasOpenedApp"_qs), std::optional<bool>(true));
    }

    void authTokenMirrorsTheTokenStorage()
    {
        AppSession::setSessionAuthToken(u"stale"_qs);
        // The call has a side effect that the next line depends on: with no token source it
        // returns nothing and also clears the stale session token.
        QVERIFY(!AppSession::getAuthTokenMain());
        QCOMPARE(AppSession::sessionAuthToken(), QString());
        // From here on the source supplies the token, and reading it copies it into the session as
        // well.
        AppSession::setAccessTokenSource([] { return std::optional<QString>(u"token-1"_qs); });
        QCOMPARE(AppSession::getAuthTokenMain(), std::optional<QString>(u"token-1"_qs));
        QCOMPARE(AppSession::sessionAuthToken(), u"token-1"_qs);
        AppSession::fcmUnSubscribe(u"token-1"_qs); // nothing to unsubscribe from here
    }

    void locales_data()
    {
        QTest::addColumn<QString>("language");  // stored "selected_language", "-" for none
        QTest::addColumn<QString>("country");   // stored "selected_country", "-" for none
        QTest::addColumn<AppLocale>("computer");
        QTest::addColumn<QString>("saved");     // getSavedLocale().name(), "-" for absent
        QTest::addColumn<QString>("init");      // getInitLocale().name()
        const AppLocale deDE(u"de"_qs, u"DE"_qs);
        // The saved choice does not reach getInitLocale(): ru is stored, yet the result is en_US,
        // the same as in the row for the German computer with nothing stored.
        QTest::newRow("saved with empty country") << "ru" << "" << deDE << "ru" << "en_US";
        QTest::newRow("saved with country") << "es" << "MX" << deDE << "es_MX" << "en_US";
        // Both keys are needed for a saved choice. An empty country counts as stored, as in the
        // first row, but a missing one does not.
        QTest::newRow("only the language stored") << "ru" << "-" << deDE << "-" << "en_US";
        QTest::newRow("foreign computer") << "-" << "-" << deDE << "-" << "en_US";
        // With nothing stored the saved locale comes from the computer and keeps its country,
        // while the initial one is mapped to the app's own variant, here pt_PT to pt_BR.
        QTest::newRow("computer keeps its country") << "-" << "-" << AppLocale(u"pt"_qs, u"PT"_qs) << "pt_PT"
                                                    << "pt_BR";
        QTest::newRow("ru with KZ") << "-" << "-" << AppLocale(u"ru"_qs, u"KZ"_qs) << "ru_KZ" << "ru_RU";
        QTest::newRow("deprecated computer code") << "-" << "-" << AppLocale(u"in"_qs, u"ID"_qs) << "id_ID"
                                                  << "id_ID";
        // Both stored codes are outdated and are replaced on reading: "in" becomes "id" and "ZR"
        // becomes "CD".
        QTest::newRow("deprecated stored codes") << "in" << "ZR" << deDE << "id_CD" << "en_US";
    }
    void locales()
    {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(AppLocale, computer);
        QFETCH(QString, saved);
        QFETCH(QString, init);
        // "-" leaves the key unwritten, whereas an empty column writes an empty string; the rows
        // rely on this difference.
        if (language != u"-"_qs)
            Preferences::setString(AppSession::selectedLanguageKey, language);
        if (country != u"-"_qs)
            Preferences::setString(AppSession::selectedCountryKey, country);
        // Replaces the en_GB set by init(), and has to come before the two getters are called.
        AppLocale::setComputerLocaleForTesting(computer);
        const auto savedLocale = AppSession::getSavedLocale();
        QCOMPARE(savedLocale ? savedLocale->name() : u"-"_qs, saved);
        QCOMPARE(AppSession::getInitLocale().name(), init);
    }
};

ZELVANE_TEST_MAIN(SessionTest)

} // namespace session_test

#include "session_test.moc"

/*
 * Exercises a translation store by installing tables, choosing a current and a fallback locale,
 * and comparing the text returned for a key. The plain lookups and the placeholder lookups each
 * build a local store, so their locales do not carry over from row to row. The saved-language
 * tests work on the shared store and the language manager instead, with preferences redirected to
 * a file in a temporary directory. There the order matters: preferences are written and the locale
 * is set first, then the load coroutine is run, then both are examined.
 */
#include "async_test.h"
#include "test_main.h"

#include "common/session/app_session.h"
#include "common/session/preferences.h"
#include "localisation/app_language_manager.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QTemporaryDir>

namespace lookup_test {

// Lookups through the tables as they ship, with small stand-ins for the tables that are
// still to come.
class LookupTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _dir;

    // The French rows count on this small table: it has one key with a text, one key with an empty
    // text, and lacks monitoring_manual_value_action.
    static void installShipped(Translations &store)
    {
        Language().installInto(store);
        // A French table that, like the shipped ones will, explains no indicator.
        store.addTable(u"fr_FR"_qs, {{u"get_code"_qs, u"Obtenir le code"_qs}, {u"air_temperature_instruction"_qs, u""_qs}});
    }

private slots:
    void init()
    {
        // Qt Test calls init before every data row as well, not just once per function. The "none
        // saved" row needs a store without a language in it.
        Preferences::useFile(_dir.filePath(QString::number(QDateTime::currentMSecsSinceEpoch()) + u".ini"_qs));
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("exact locale") << "en_US" << "en_US" << "get_code" << "Get code";
        // The Russian fallback tells the two routes apart: an English answer can only have come
        // from matching the language of en_GB, not from the fallback locale.
        QTest::newRow("same language, other country") << "en_GB" << "ru_RU" << "get_code" << "Get code";
        QTest::newRow("the Russian table for ru_KZ") << "ru_KZ" << "en_US" << "get_code" << "Получить код";
        // Both French and English hold get_code, so this row fixes the order in which they are
        // asked.
        QTest::newRow("the current table first") << "fr_FR" << "en_US" << "get_code" << "Obtenir le code";
        QTest::newRow("a Russian fallback locale") << "fr_FR" << "ru_RU" << "monitoring_manual_value_action"
                                                   << "Изменить вручную";
        QTest::newRow("a key the table lacks: the fallback locale")
            << "fr_FR" << "en_US" << "monitoring_manual_value_action" << "Edit manually";
        // An entry with an empty text counts as found. Only an absent key moves the lookup on to
        // the fallback locale.
        QTest::newRow("an empty text does not fall back") << "fr_FR" << "en_US" << "air_temperature_instruction" << "";
        // With both locales French there is no second table to ask, so the key itself comes back,
        // as it does for a key that no table has.
        QTest::newRow("fallback is the current locale: the key")
            << "fr_FR" << "fr_FR" << "monitoring_manual_value_action" << "monitoring_manual_value_action";
        QTest::newRow("a key no table has") << "en_US" << "en_US" << "no_such_key" << "no_such_key";
        // This row and the next show that keys are compared exactly: the space belongs to the key,
        // and without it the lookup ends with the key itself.
        QTest::newRow("a key with a leading space") << "en_US" << "en_US" << " little_instruction" << "Short instruction";
        QTest::newRow("the same key without its space") << "en_US" << "en_US" << "little_instruction"
                                                        << "little_instruction";
        QTest::newRow("the key the monitoring settings label their key dates with")
            << "en_US" << "en_US" << "monitoring_category_key_dates" << "Key dates";
    }

    void lookup()
    {
        QFETCH(QString, locale);
        QFETCH(QString, fallback);
        QFETCH(QString, key);
        QFETCH(QString, text);
        Translations store;
        installShipped(store);
        // The tables are already in the store when the locales are chosen, and both locales are
        // set before the first lookup.
        store.setLocale(QLocale(locale));
        store.setFallbackLocale(QLocale(fallback));
        QCOMPARE(store.text(key), text);
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Translations::Parameters>("parameters");
        QTest::addColumn<QString>("text");
        QTest::newRow("three placeholders")
            << "delete_ppp_description"
            << Translations::Parameters{{"stageName", "Flowering"}, {"sectionName", "Tomato"}, {"growingAreaName", "North"}}
            << "Do you really want to delete the PPP treatment data template for stage Flowering for crop Tomato in "
               "Greenhouse North?";
        // Only hours is given, so "@minutes" remains in the text rather than turning into an empty
        // string.
        QTest::newRow("an unfilled placeholder stays")
            << "duration_hours_minutes" << Translations::Parameters{{"hours", "2"}} << "2 h. @minutes min.";
        // The sign and the hours stand side by side in the text, so one name must end where the
        // next "@" begins.
        QTest::newRow("sign and hours join") << "sunrise_time_offset_full"
                                             << Translations::Parameters{{"sign", "+"}, {"hours", "02"}, {"minutes", "30"}}
                                             << "Sunrise time +02 h 30 min";
        // Names are case-sensitive: the value for name leaves @NAME untouched, while ORG_NAME is
        // filled.
        QTest::newRow("name does not fill NAME")
            << "confirm_delete_admin_description" << Translations::Parameters{{"name", "Ann"}, {"ORG_NAME", "Farm"}}
            << "Do you really want to remove admin @NAME from organization Farm?";
        // Values go in without being scanned again. If markTitle were filled first and the result
        // searched once more, the text would begin "Manually enter North data".
        QTest::newRow("a value that looks like a placeholder is not filled again")
            << "user_input_data_body"
            << Translations::Parameters{{"markTitle", "@warmhouseTitle"}, {"warmhouseTitle", "North"}, {"housekindTitle", "Tomato"}}
            << "Manually enter @warmhouseTitle data in North near Tomato crop";
        QTest::newRow("a text without placeholders ignores values")
            << "humidity_change_speed_per_hour" << Translations::Parameters{{"indicatorName", "humidity"}}
            << "Humidity change speed per hour";
    }

    void placeholders()
    {
        QFETCH(QString, key);
        QFETCH(Translations::Parameters, parameters);
        QFETCH(QString, text);
        Translations store;
        installShipped(store);
        store.setLocale(QLocale(u"en_US"_qs));
        QCOMPARE(store.text(key, parameters), text);
    }

    void savedLanguageIsReadAndNothingChanges_data()
    {
        QTest::addColumn<QString>("language"); // empty: none saved
        QTest::newRow("none saved") << "";
        QTest::newRow("one of the six") << "fr";
        QTest::newRow("none of the six") << "de";
    }

    void savedLanguageIsReadAndNothingChanges()
    {
        QFETCH(QString, language);
        if (!language.isEmpty())
            Preferences::setString(AppSession::selectedLanguageKey, language);
        Translations &store = Translations::instance();
        // A known starting locale is needed, because the shared store may still hold one from
        // elsewhere. With "fr" saved, a load that applied the language would change it.
        store.setLocale(QLocale(u"en_US"_qs));
        runTask(AppLanguageManager::instance().loadFromPrefs());
        QCOMPARE(store.locale().name(), u"en_US"_qs);
        // An absent preference reads as nullopt, not as an empty string, so the "none saved" row
        // also proves that loading writes no default.
        QCOMPARE(Preferences::getString(AppSession::selectedLanguageKey),
                 language.isEmpty() ? std::nullopt : std::optional<QString>(language));
        QVERIFY(!Preferences::contains(AppSession::selectedCountryKey));
    }

    void aFailingStoreReachesTheCaller()
    {
        // A list is stored where a single string is expected, which makes the read inside
        // loadFromPrefs fail with PreferenceError.
        Preferences::setStringList(AppSession::selectedLanguageKey, {u"en"_qs, u"ru"_qs});
        // The await has to sit inside the try block, since a failed task rethrows its exception
        // there. The lambda captures nothing, so the coroutine does not depend on captured state.
        auto attempt = []() -> QCoro::Task<bool> {
            try {
                co_await AppLanguageManager::instance().loadFromPrefs();
            } catch (const PreferenceError &) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(runTask(attempt()));
    }
};

ZELVANE_TEST_MAIN(LookupTest)

} // namespace lookup_test

#include "lookup_test.moc"

/*
 * These tests pin the addresses that Url builds: the base address, the endpoint paths with their
 * ids, query strings and the support chat links. The base comes from an environment variable, with
 * the build setting used when that is unset, and each value placed in a path is percent-encoded so
 * that it stays one segment. The variable is set before each row and unset after it, together with
 * any installed translation, so rows do not affect each other.
 */
#include "test_main.h"

#include "build_settings.h"
#include "common/data/url.h"
#include "common/utils/translation_lookup.h"

#include <QApplication>
#include <QUrl>

#include <functional>

namespace url_test {

using Address = std::function<QString()>;

class UrlTest : public QObject {
    Q_OBJECT
private slots:
    // The slash at the end is there to be trimmed: baseUrl() must return the address without it,
    // otherwise every path below would start with two slashes.
    void init() { qputenv("ZELVANE_BACKEND_URL", "http://127.0.0.1:8080/"); }
    void cleanup()
    {
        qunsetenv("ZELVANE_BACKEND_URL");
        // Removes the lookup set by supportLinksFollowTheLanguage, which refers to a local
        // variable of that function and must not be called once it has returned.
        TranslationLookup::install({});
    }

    void baseAddress()
    {
        QCOMPARE(Url::baseUrl(), u"http://127.0.0.1:8080"_qs);
        // The second call sees the change at once, so the address is not kept from the first call.
        qunsetenv("ZELVANE_BACKEND_URL");
        QCOMPARE(Url::baseUrl(), QString::fromUtf8(build::backendUrl));
    }

    void addresses_data()
    {
        // The column holds a callable and not a finished text because Qt Test runs the data
        // function before init(). Addresses built here would miss the variable that init() sets.
        QTest::addColumn<Address>("address");
        QTest::addColumn<QString>("path");
        const QString id = u"42"_qs;
        const auto row = [](const char *name, Address address, const char *path) {
            QTest::newRow(name) << address << QString::fromUtf8(path);
        };
        row("refresh", [] { return Url::usersRefresh(); }, "/auth/api/v1/users/refresh");
        row("otp login", [] { return Url::otpLogin(); }, "/auth/api/v1/otp/login");
        row("me avatar", [] { return Url::meAvatar(); }, "/auth/api/v1/me/avatar");
        row("registry", [] { return Url::registry(); }, "/farm/api/v1/registries");
        row("techmap selection", [] { return Url::techmapsSelection(); }, "/farm/api/v1/techmaps/selection");
        row("measurements plot", [] { return Url::measurementsPlot(); }, "/scada/api/v1/measurements/plot");
        row("feeds", [] { return Url::notificationsFeeds(); }, "/notifications/api/v1/feeds");
        // The id is captured by value, since the callable runs only after this data function has
        // returned.
        row("growing area", [id] { return Url::growingAreasById(id); }, "/farm/api/v1/growing-areas/42");
        row("area sections", [id] { return Url::growingAreasSectionsById(id); },
            "/farm/api/v1/growing-areas/42/sections");
        row("consultation", [id] { return Url::requestConsultation(id); },
            "/farm/api/v1/growing-areas/42/consultation-request");
        row("company areas", [id] { return Url::growingAreasByCompanyId(id); },
            "/farm/api/v1/companies/42/growing-areas");
        row("copy techmap", [id] { return Url::sectionsCopyTechmap(id); }, "/farm/api/v1/sections/42/techmap/copy");
        // Colons in the deadline become %3A, while dots and hyphens stay. The exact encoded text
        // matters because it is part of the path.
        row("close deadline", [id] { return Url::closeTask(id, u"2024-05-01T20:59:59.000Z"_qs); },
            "/farm/api/v1/tasks/42/schedule/2024-05-01T20%3A59%3A59.000Z/close");
        row("template images", [id] { return Url::tasksTemplatesByIdImages(id); },
            "/farm/api/v1/task-templates/42/images");
        row("entry images", [id] { return Url::monitoringTableEntryImagesByDay(id, u"ph"_qs, u"2024-05-01"_qs); },
            "/farm/api/v1/monitoring-tables/42/parameters/ph/entries/2024-05-01/images");
        row("add row, no slash", [id] { return Url::registryAddRow(id); }, "/farm/api/v1/registries/42/rows");
        // The closing slash belongs to this endpoint, while the add-row address above has none.
        // Neither form may be evened out to the other.
        row("delete rows, slash", [id] { return Url::registryDeleteRows(id); }, "/farm/api/v1/registries/42/rows/");
        row("update row", [id] { return Url::registryUpdateRow(id, 7); }, "/farm/api/v1/registries/42/rows/7");
        row("sector type", [id] { return Url::registryUpdateSectorType(id); },
            "/farm/api/v1/registries/42/sector-type");
        row("staff profile", [id] { return Url::companyStaffProfile(id, u"u1"_qs); },
            "/auth/api/v1/companies/42/staff/u1/profile");
        row("my company, slash", [id] { return Url::specificMyCompany(id); }, "/auth/api/v1/me/companies/42/");
        row("invitation reply", [id] { return Url::acceptInvitation(id); }, "/auth/api/v1/invitations/42/reply");
        row("last measurements", [id] { return Url::measurementsLast(id); }, "/scada/api/v1/measurements/42/last");
        row("sensors batch", [id] { return Url::createSensorsBatch(id); }, "/scada/api/v1/sections/42/sensors/batch");
        row("available channels", [id] { return Url::retrieveAvailableChannels(id); },
            "/scada/api/v1/growing-areas/42/available-channels");
        row("available zones", [] { return Url::retrieveAvailableZones(u"AA:BB:CC"_qs); },
            "/scada/api/v1/control-units/AA%3ABB%3ACC/available-zones");
        row("zone indicator", [id] { return Url::updateIndicator(id, u"air_temperature"_qs); },
            "/scada/api/v1/automation-zones/42/indicators/air_temperature");
        row("delete sensor", [id] { return Url::deleteSensor(id); }, "/scada/api/v1/sensors/42");
    }
    void addresses()
    {
        QFETCH(Address, address);
        QFETCH(QString, path);
        QCOMPARE(address(), u"http://127.0.0.1:8080"_qs + path);
    }

    void valuesStayOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        QTest::newRow("slash") << "a/b" << "a%2Fb";
        QTest::newRow("query") << "a?x=1" << "a%3Fx%3D1";
        QTest::newRow("fragment") << "a#b" << "a%23b";
        // A dot written as %2E still counts as a dot when a URL is normalised, so a lone ".."
        // would climb one level. Encoding the percent sign too gives %252E, which decodes once to
        // %2E and stays an ordinary segment.
        QTest::newRow("parent") << ".." << "%252E%252E";
        QTest::newRow("current") << "." << "%252E";
        // Only a segment made up entirely of one or two dots has that special meaning, so other
        // dots are left alone.
        QTest::newRow("dots inside stay") << "a..b" << "a..b";
        QTest::newRow("blank and plus") << "a b+c" << "a%20b%2Bc";
        QTest::newRow("percent") << "50%" << "50%25";
        // Each of the five letters takes two bytes in UTF-8, which gives ten encoded bytes.
        QTest::newRow("non-ASCII") << "ферма" << "%D1%84%D0%B5%D1%80%D0%BC%D0%B0";
    }
    void valuesStayOneSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        const QString address = Url::growingAreasSectionsById(id);
        QCOMPARE(address, u"http://127.0.0.1:8080/farm/api/v1/growing-areas/"_qs + segment + u"/sections"_qs);
        // What a server sees: the path keeps its shape after URL normalisation.
        const QUrl url(address);
        // The six slashes stand before farm, api, v1, growing-areas, the id and sections. The path
        // is read fully encoded so that %2F is not counted as a seventh.
        QCOMPARE(url.path(QUrl::FullyEncoded).count(u'/'), 6);
        // Normalising must change nothing. A plain ".." as the id would remove growing-areas from
        // the path here.
        QCOMPARE(QString::fromLatin1(url.adjusted(QUrl::NormalizePathSegments).toEncoded()), address);
        QVERIFY(url.query().isEmpty());
        QVERIFY(!url.hasFragment());
        QCOMPARE(Url::monitoringTableEntryByDay(u"t"_qs, id, u"2024-05-01"_qs),
                 u"http://127.0.0.1:8080/farm/api/v1/monitoring-tables/t/parameters/"_qs + segment
                     + u"/entries/2024-05-01"_qs);
    }

    void queryValues()
    {
        // The plus sign has to become %2B because many servers read a bare plus in a query as a
        // blank. A blank is written as %20.
        QCOMPARE(Url::encodeQueryValue(u"a+b c&d=e"_qs), u"a%2Bb%20c%26d%3De"_qs);
        QCOMPARE(Url::withQuery(u"http://h/p"_qs, {{u"section_id"_qs, u"1+1"_qs}, {u"q"_qs, u"x y"_qs}}),
                 u"http://h/p?section_id=1%2B1&q=x%20y"_qs);
        // With no parameters the address stays as it is, without a trailing question mark.
        QCOMPARE(Url::withQuery(u"http://h/p"_qs, {}), u"http://h/p"_qs);
    }

    void supportLinksFollowTheLanguage()
    {
        const QString chat = QString::fromUtf8(build::supportWhatsappUrl);
        QString language = u"en"_qs;
        // The language is captured by reference, so changing it below changes the next link
        // without a new install. Keys other than the help text come back unchanged, which lets the
        // last two checks show which key each link asks for.
        TranslationLookup::install([&language](const QString &key) {
            if (key == u"whats_app_help_text"_qs)
                return language == u"en"_qs ? u"Hello, I need your help"_qs : u"Привет, нужна помощь"_qs;
            return key;
        });
        QCOMPARE(Url::whatsAppUrlHelp(), chat + u"?text=Hello%2C%20I%20need%20your%20help"_qs);
        language = u"ru"_qs;
        // Decoded before comparing, so the expected Russian text can stay readable. The English
        // check above already pins the encoded form.
        QCOMPARE(QUrl::fromPercentEncoding(Url::whatsAppUrlHelp().toUtf8()), chat + u"?text=Привет, нужна помощь"_qs);
        QCOMPARE(Url::whatsAppUrlCodeHelping(), chat + u"?text=whats_app_code_help_text"_qs);
        QCOMPARE(Url::whatsAppUrlHolder(), chat + u"?text=whats_app_suggestion_text"_qs);
    }
};

ZELVANE_TEST_MAIN(UrlTest)

} // namespace url_test

#include "url_test.moc"

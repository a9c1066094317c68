/*
 * Follows marketing data from a raw incoming map to the registration record: values are cleaned,
 * stored as JSON in the preferences, then gathered into one object. Maps come in through a direct
 * call, through the service's listener or from a scripted SDK, and the tests read the result back
 * from the preferences or the record. The preferences file, the attribution service and the SDK
 * handle are shared static state, so init() resets them before each test function and each data
 * row. A last test covers the analytics switch that consent turns on.
 */
#include "async_test.h"
#include "test_main.h"

#include "common/application/appsflyer_service.h"
#include "common/session/preferences.h"
#include "common/application/tracking_consent_service.h"
#include "platform/services/analytics_collection.h"
#include "platform/services/attribution_sdk.h"
#include "registration_session_recovery/registration_attribution_service.h"

#include <QApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>

namespace attribution_test {

using Service = RegistrationAttributionService;

namespace {

// A missing key and text that is not JSON both come back as an empty object, because a failed
// parse gives a null document. A test that must tell "nothing stored" from "stored but empty" has
// to ask Preferences::contains() instead.
QJsonObject stored(const QString &key)
{
    return QJsonDocument::fromJson(Preferences::getString(key).value_or(QString()).toUtf8()).object();
}

// A typing error in an expected literal raises no error here; it gives an empty object, which
// incomingMaps() would read as "nothing stored".
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Stands in for the attribution SDK. The fields are public so that a test can change the script
// after the object has been handed over as the handle.
class ScriptedSdk final : public AttributionSdk {
public:
    bool fail = false;
    std::optional<QVariantMap> payload;
    QCoro::Task<std::optional<QString>> installId() override
    {
        // The co_return below makes this a coroutine, so the exception is kept in the task and
        // comes out where the task is awaited, not at the call.
        if (fail)
            throw std::runtime_error("service unavailable");
        // The blanks around the id are deliberate: the record test expects "af-123", so it also
        // covers the trimming.
        co_return u" af-123 "_qs;
    }
    std::optional<QVariantMap> latestPayload() const override { return payload; }
};

// A collection switch that records each position and then fails.
class FailingCollection final : public AnalyticsCollection {
public:
    // Not owned: the list belongs to the test and must outlive this object.
    QList<bool> *switched;
    explicit FailingCollection(QList<bool> *record)
        : switched(record)
    {
    }
    QCoro::Task<> setCollectionEnabled(bool enabled) override
    {
        *switched << enabled;
        // The co_return after the throw is never reached, but it makes the function a coroutine.
        // Without it the exception would leave the call itself instead of travelling through the
        // returned task.
        throw std::runtime_error("service error");
        co_return;
    }
    // Stays false whatever was switched, so the analyticsAllowed() check below cannot be getting
    // its answer from here.
    bool isCollectionEnabled() const override { return false; }
};

} // namespace

class AttributionTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _dir;
    int _files = 0;

private slots:
    // The first touch is written once and then kept, so a shared file would carry one row's result
    // into the next; the counter gives each run its own file.
    void init()
    {
        Preferences::useFile(_dir.filePath(QStringLiteral("prefs-%1.ini").arg(++_files)));
        Service::resetForTesting();
        // A failing QVERIFY returns at once and skips the test's own clean-up. Clearing the handle
        // here keeps the next test from reaching a ScriptedSdk that has gone out of scope.
        AppsflyerService::setHandle(nullptr);
    }

    void sanitizing_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("clean"); // "-" for absent
        QTest::newRow("trimmed") << QVariant(u"  google "_qs) << "google";
        // This and the next four rows are texts that stand for "no value". They vary in case and
        // in surrounding blanks, so the match has to work on trimmed text and ignore case.
        QTest::newRow("undefined") << QVariant(u"undefined"_qs) << "-";
        QTest::newRow("NULL") << QVariant(u"NULL"_qs) << "-";
        QTest::newRow("String placeholder") << QVariant(u" String "_qs) << "-";
        QTest::newRow("unknown") << QVariant(u"Unknown"_qs) << "-";
        QTest::newRow("blank") << QVariant(u"   "_qs) << "-";
        QTest::newRow("number") << QVariant(42) << "42";
        QTest::newRow("absent") << QVariant() << "-";
    }
    void sanitizing()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, clean);
        // An absent result is turned into "-" so that one text column can hold both outcomes.
        QCOMPARE(AttributionSanitizer::_sanitizeDynamic(value).value_or(u"-"_qs), clean);
    }

    void incomingMaps_data()
    {
        QTest::addColumn<QVariantMap>("incoming");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("expected"); // empty: nothing stored under key
        QTest::newRow("first key of the list wins")
            << QVariantMap{{u"utm_source"_qs, u"  google "_qs}, {u"source"_qs, u"other"_qs}}
            << Service::firstTouchKey << json(R"({"source":"google"})");
        // Each field falls back to another key: media_source fills source, af_channel fills
        // medium, campaign_id fills campaign and keywords fills term. The number 7 is stored as
        // the text "7".
        QTest::newRow("fallback keys") << QVariantMap{{u"media_source"_qs, u"ads"_qs}, {u"af_channel"_qs, u"feed"_qs},
                                                      {u"keywords"_qs, u"tomato"_qs}, {u"campaign_id"_qs, 7}}
                                       << Service::lastTouchKey
                                       << json(R"({"source":"ads","medium":"feed","campaign":"7","term":"tomato"})");
        QTest::newRow("placeholders only: nothing")
            << QVariantMap{{u"utm_source"_qs, u"undefined"_qs}, {u"utm_medium"_qs, u"NULL"_qs},
                           {u"gclid"_qs, u"  "_qs}}
            << Service::firstTouchKey << QJsonObject();
        QTest::newRow("click id inside payload")
            << QVariantMap{{u"payload"_qs, QVariantMap{{u"gclid"_qs, u"G-1"_qs}}}} << Service::clickIdsKey
            << json(R"({"gclid":"G-1"})");
        // af_sub1 stands at three levels and the payload's value wins; af_sub2 is found in the
        // deep link alone and survives, so the levels are merged key by key. The payload is a
        // QVariantHash here, which must be read just like a QVariantMap.
        QTest::newRow("payload replaces deep link and top level")
            << QVariantMap{{u"af_sub1"_qs, u"top"_qs},
                           {u"deepLink"_qs, QVariantMap{{u"af_sub1"_qs, u"link"_qs}, {u"af_sub2"_qs, u"link"_qs}}},
                           {u"payload"_qs, QVariantHash{{u"af_sub1"_qs, u"payload"_qs}}}}
            << Service::afSubsKey << json(R"({"af_sub1":"payload","af_sub2":"link"})");
        QTest::newRow("unknown keys only: nothing") << QVariantMap{{u"foo"_qs, u"bar"_qs}} << Service::afSubsKey
                                                    << QJsonObject();
    }
    void incomingMaps()
    {
        QFETCH(QVariantMap, incoming);
        QFETCH(QString, key);
        QFETCH(QJsonObject, expected);
        runTask(Service::_storeIncomingAttribution(incoming));
        // stored() would also return an empty object for a key holding "{}", so absence is checked
        // on the key itself.
        if (expected.isEmpty())
            QVERIFY(!Preferences::contains(key));
        else
            QCOMPARE(stored(key), expected);
    }

    void firstTouchStaysLastTouchMoves()
    {
        // The listener is fetched after initialize(), and each delivery is run to its end before
        // the next, which fixes the order of the two touches.
        runTask(Service::initialize());
        const auto listener = Service::attributionListener();
        QVERIFY(listener);
        runTask(listener(QVariantMap{{u"utm_source"_qs, u"first"_qs}}));
        runTask(listener(QVariantMap{{u"utm_source"_qs, u"second"_qs}}));
        QCOMPARE(stored(Service::firstTouchKey), json(R"({"source":"first"})"));
        QCOMPARE(stored(Service::lastTouchKey), json(R"({"source":"second"})"));
    }

    void unreadableFirstTouchIsReplaced()
    {
        // The key exists but its text does not parse. It must count as no first touch, or the
        // broken text would block a real one for good.
        Preferences::setString(Service::firstTouchKey, u"{not json"_qs);
        runTask(Service::_storeIncomingAttribution({{u"utm_source"_qs, u"mail"_qs}}));
        QCOMPARE(stored(Service::firstTouchKey), json(R"({"source":"mail"})"));
    }

    void recordWithNothingReceived()
    {
        const auto record = runTask(Service::buildRegistrationAttribution());
        QVERIFY(record);
        const QJsonObject body = record->toJson();
        // QJsonObject returns its keys sorted, hence the alphabetical list. The exact match also
        // shows that empty groups are left out rather than written as null.
        QCOMPARE(body.keys(), QStringList({u"registration_event"_qs, u"registration_platform"_qs,
                                           u"zv_anonymous_id"_qs}));
        QCOMPARE(body.value(u"registration_platform"_qs).toString(), u"macos"_qs);
        QCOMPARE(body.value(u"registration_event"_qs).toString(), u"sign_up"_qs);
        // A text that is not a UUID parses to a null one, whose version is not Random, so this
        // covers the format as well.
        QCOMPARE(QUuid::fromString(body.value(u"zv_anonymous_id"_qs).toString()).version(), QUuid::Random);
        // The install id is made once.
        const auto again = runTask(Service::buildRegistrationAttribution());
        QCOMPARE(again->zvAnonymousId, record->zvAnonymousId);
    }

    void recordCarriesCapturedPayloadAndServiceId()
    {
        QVERIFY(!AttributionSdk::handle()); // nothing on this platform
        ScriptedSdk source;
        // Nothing is sent through the listener in this test: building the record has to fetch the
        // latest payload and store it itself.
        source.payload = QVariantMap{{u"utm_campaign"_qs, u"spring"_qs}, {u"yclid"_qs, u"Y"_qs}};
        AppsflyerService::setHandle(&source);
        const auto record = runTask(Service::buildRegistrationAttribution());
        QVERIFY(record);
        const QJsonObject body = record->toJson();
        QCOMPARE(body.value(u"appsflyer_id"_qs).toString(), u"af-123"_qs);
        // With nothing stored before, the same map becomes both the first and the last touch.
        QCOMPARE(body.value(u"first_touch"_qs).toObject(), json(R"({"campaign":"spring"})"));
        QCOMPARE(body.value(u"last_touch"_qs).toObject(), json(R"({"campaign":"spring"})"));
        QCOMPARE(body.value(u"click_ids"_qs).toObject(), json(R"({"yclid":"Y"})"));
        QVERIFY(!body.contains(u"af_subs"_qs));
        QVERIFY(!body.contains(u"ga_client_id"_qs));
        // The handle still points to this object, so the change takes effect at once. A failing
        // SDK and, below, no handle both have to give an empty id instead of an exception.
        source.fail = true;
        QVERIFY(!runTask(AppsflyerService::getAppsFlyerId()));
        AppsflyerService::setHandle(nullptr);
        QVERIFY(!runTask(AppsflyerService::getAppsFlyerId()));
    }

    void consentSwitchesCollectionOn()
    {
        runTask(TrackingConsentService::initialize());
        QVERIFY(AnalyticsCollection::instance().isCollectionEnabled());
        QList<bool> switched;
        AnalyticsCollection::install(std::make_unique<FailingCollection>(&switched));
        runTask(TrackingConsentService::initialize()); // the service's error is ignored
        QVERIFY(runTask(TrackingConsentService::ensureAnalyticsConsent()));
        // One entry from initialize() and one from ensureAnalyticsConsent(): the failure of the
        // first attempt does not stop the second.
        QCOMPARE(switched, QList<bool>({true, true}));
        QVERIFY(TrackingConsentService::analyticsAllowed());
        // The failing switch holds the address of the local list, so it is replaced before the
        // list goes away.
        AnalyticsCollection::install(nullptr);
    }
};

ZELVANE_TEST_MAIN(AttributionTest)

} // namespace attribution_test

#include "attribution_test.moc"

/*
 * Checks how TokenStorage loads, stores and removes the access and refresh tokens, with the
 * preferences as the clear-text source and the fixture's secret store standing for the keychain. A
 * test first seeds one or both stores or sets the store's mode, then runs the storage calls, and
 * finally compares the tokens in memory with what the stores still hold. Since init() decides from
 * what it finds, seeding and mode changes have to come before it. Several tests run init() again,
 * which shows what a later load would see.
 */
#include "async_test.h"
#include "backend_fixture.h"

#include "common/session/preferences.h"
#include "common/data/secret_store.h"
#include "common/data/token_storage.h"

#include <QTest>

#include <memory>

namespace {

using Entries = QMap<QString, QString>;

const QString accessKey = TokenStorage::accessTokenKey;
const QString refreshKey = TokenStorage::refreshTokenKey;
const QString legacyKey = TokenStorage::legacyAccessTokenKey;

// Writes each entry under its key as plain text, the state that init() is expected to clean up.
void storePreferences(const Entries &entries)
{
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        Preferences::setString(it.key(), it.value());
}

} // namespace

class TokenStorageTest : public BackendTestCase {
    Q_OBJECT

public:
    TokenStorageTest()
        : BackendTestCase()
    {
    }

private slots:
    void initMovesClearTextTokensIntoTheKeychain_data()
    {
        // Each row streams its values in the order of these columns, and QFETCH looks them up by
        // the same names and types.
        QTest::addColumn<Entries>("preferences");
        QTest::addColumn<Entries>("keychainBefore");
        QTest::addColumn<QString>("token");   // "-": none
        QTest::addColumn<QString>("refresh"); // "-": none
        QTest::addColumn<Entries>("keychainAfter");

        // Each source gets its own label, so the compared value shows which one won.
        const QString a = secret("access"), r = secret("refresh"), l = secret("legacy"), k = secret("kept");
        QTest::newRow("nothing stored") << Entries{} << Entries{} << "-" << "-" << Entries{};
        QTest::newRow("both tokens in the preferences")
            << Entries{{accessKey, a}, {refreshKey, r}} << Entries{} << a << r << Entries{{accessKey, a}, {refreshKey, r}};
        QTest::newRow("only the earlier access token")
            << Entries{{legacyKey, l}} << Entries{} << l << "-" << Entries{{legacyKey, l}};
        // Precedence affects only token(): the result is a, yet l is still moved to the keychain
        // under its own key.
        QTest::newRow("access token wins over the earlier one")
            << Entries{{accessKey, a}, {legacyKey, l}} << Entries{} << a << "-" << Entries{{accessKey, a}, {legacyKey, l}};
        // An existing keychain entry is not overwritten: with a in the preferences and k in the
        // keychain, token() gives k, and a is gone from both stores.
        QTest::newRow("the keychain keeps its own value")
            << Entries{{accessKey, a}} << Entries{{accessKey, k}, {refreshKey, r}} << k << r
            << Entries{{accessKey, k}, {refreshKey, r}};
        QTest::newRow("already moved") << Entries{} << Entries{{accessKey, k}} << k << "-" << Entries{{accessKey, k}};
    }
    void initMovesClearTextTokensIntoTheKeychain()
    {
        QFETCH(Entries, preferences);
        QFETCH(Entries, keychainBefore);
        QFETCH(QString, token);
        QFETCH(QString, refresh);
        QFETCH(Entries, keychainAfter);
        storePreferences(preferences);
        for (auto it = keychainBefore.cbegin(); it != keychainBefore.cend(); ++it)
            _fixture->secrets->setEntry(it.key(), it.value());

        runTask(TokenStorage::init());

        // A missing token becomes "-", so one QString column can express both a value and none.
        QCOMPARE(TokenStorage::token().value_or(u"-"_qs), token);
        QCOMPARE(TokenStorage::refreshToken().value_or(u"-"_qs), refresh);
        QCOMPARE(_fixture->secrets->entries(), keychainAfter);
        // All three keys must be gone in every row, including the one where the preference value
        // lost to the keychain.
        for (const QString &key : {accessKey, refreshKey, legacyKey})
            QVERIFY2(!Preferences::contains(key), qPrintable(key));
        QVERIFY(!TokenStorage::isMemoryOnly());
    }

    void removedTokenFallsBackToTheEarlierOne()
    {
        _fixture->secrets->setEntry(legacyKey, secret("legacy"));
        runTask(TokenStorage::init());
        runTask(TokenStorage::setToken(secret("access")));
        runTask(TokenStorage::setToken(std::nullopt));
        // Removing the token does not bring the earlier one back at once; the fallback is applied
        // when init() next reads the keychain.
        QVERIFY(!TokenStorage::token());
        QVERIFY(!_fixture->secrets->entries().contains(accessKey));

        runTask(TokenStorage::init());
        QCOMPARE(TokenStorage::token(), std::optional<QString>(secret("legacy")));
    }

    // The legacy entry must go too, or the next init() would pick it up as the token, as in the
    // test above.
    void clearRemovesEveryToken()
    {
        _fixture->secrets->setEntry(legacyKey, secret("legacy"));
        _fixture->signIn(secret("access"), secret("refresh"));
        runTask(TokenStorage::clear());
        QVERIFY(!TokenStorage::token());
        QVERIFY(!TokenStorage::refreshToken());
        QVERIFY(_fixture->secrets->entries().isEmpty());
        runTask(TokenStorage::init());
        QVERIFY(!TokenStorage::token());
    }

    // No keychain service: the tokens live for this run, and nothing stays in clear text.
    void withoutKeychainTheTokensStayInMemory()
    {
        _fixture->secrets->setMode(InMemorySecretStore::Mode::unavailable);
        storePreferences({{accessKey, secret("access")}, {refreshKey, secret("refresh")}});

        runTask(TokenStorage::init());
        QVERIFY(TokenStorage::isMemoryOnly());
        QCOMPARE(TokenStorage::token(), std::optional<QString>(secret("access")));
        QCOMPARE(TokenStorage::refreshToken(), std::optional<QString>(secret("refresh")));
        QVERIFY(!Preferences::contains(accessKey));
        QVERIFY(!Preferences::contains(refreshKey));

        // A sign-in stores new tokens and reloads them: they survive the reload.
        _fixture->signIn(secret("access-2"), secret("refresh-2"));
        // The preferences are already emptied and the keychain is unavailable, so this init()
        // finds no stored token and must keep the ones in memory.
        runTask(TokenStorage::init());
        QCOMPARE(TokenStorage::token(), std::optional<QString>(secret("access-2")));
        QCOMPARE(TokenStorage::refreshToken(), std::optional<QString>(secret("refresh-2")));
        // Searching the raw file also catches a secret left under some other key.
        QFile preferencesFile(Preferences::filePath());
        if (preferencesFile.open(QIODevice::ReadOnly))
            QVERIFY(!preferencesFile.readAll().contains(secretMark.toUtf8()));
    }

    // A keychain that exists but refuses: the caller hears of it; the memory copy is new.
    void aRefusingKeychainReachesTheCaller()
    {
        _fixture->secrets->setMode(InMemorySecretStore::Mode::failing);
        QVERIFY_THROWS_EXCEPTION(SecretStoreError, runTask(TokenStorage::setToken(secret("access"))));
        QCOMPARE(TokenStorage::token(), std::optional<QString>(secret("access")));
        // A refused setToken() alone does not switch to memory-only mode, whereas a refusal inside
        // init() does, as the next test shows.
        QVERIFY(!TokenStorage::isMemoryOnly());
    }

    // A refusal while moving the clear-text tokens keeps this run signed in, in memory, and
    // still empties the preferences.
    void aRefusalWhileMovingKeepsTheRunInMemory()
    {
        _fixture->secrets->setMode(InMemorySecretStore::Mode::failing);
        storePreferences({{accessKey, secret("access")}});
        // Unlike setToken(), init() must not throw here: an exception would end the test before
        // its checks.
        runTask(TokenStorage::init());
        QVERIFY(TokenStorage::isMemoryOnly());
        QCOMPARE(TokenStorage::token(), std::optional<QString>(secret("access")));
        QVERIFY(!Preferences::contains(accessKey));
    }
};

int runTokenStorageTest(int argc, char **argv)
{
    TokenStorageTest test;
    // qExec returns non-zero when a test fails, so the caller can use the result as an exit
    // status.
    return QTest::qExec(&test, argc, argv);
}

#include "token_storage_test.moc"

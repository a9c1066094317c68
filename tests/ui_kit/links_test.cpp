/*
 * Checks what happens between a tap on a link and the platform: which addresses pass LinkPolicy
 * and reach the launcher, how refusals come back as exceptions, and how the no-access pop-up and
 * the permission helpers behave. Fake services replace the real ones through static install calls;
 * the fakes write to logs and counters held by the tests, since the fakes themselves are moved
 * away. Coroutines are run with runTask, and tests that show dialogs create their own KitFixture.
 * init must put in a new launcher before each test and cleanup must take the static hooks out
 * again, or one test's answers would leak into the next.
 */
#include "async_test.h"
#include "kit_fixture.h"
#include "test_main.h"

#include "common/pop_ups/location_permission.h"
#include "common/pop_ups/popup_manager.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/support/messenger_show_dialog.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/utils/links/link_policy.h"
#include "common/utils/links/url_launcher.h"
#include "common/widgets/links/messenger_text_card.h"
#include "common/widgets/text/styled_label.h"

#include <QMap>

namespace links_test {

namespace {

// Records what it was asked to open; refuses what it is told to.
class RecordingLauncher final : public UrlLauncher {
public:
    // Points at a list kept by the test object, so the log can be read after the launcher has been
    // handed to UrlLauncher.
    QList<QUrl> *opened;
    // The two flags cover separate refusals: canOpen is answered before a launch, while opens is
    // the result of a launch that was tried and is already in the log.
    bool canOpen = true;
    bool opens = true;
    explicit RecordingLauncher(QList<QUrl> *log) : opened(log) {}
    bool canLaunch(const QUrl &) override { return canOpen; }
    bool launch(const QUrl &url, LaunchMode) override
    {
        opened->append(url);
        return opens;
    }
};

// Answers status queries from a table by kind, but gives one scripted answer to a request of
// whatever kind, and counts the requests.
class ScriptedPermissions final : public Permissions {
public:
    // A kind missing from the map yields a default-constructed PermissionStatus, so a test should
    // fill in each kind it depends on.
    QMap<PermissionKind, PermissionStatus> statuses;
    PermissionStatus answer = PermissionStatus::denied;
    int *requests;
    explicit ScriptedPermissions(int *count) : requests(count) {}
    QCoro::Task<PermissionStatus> status(PermissionKind kind) override { co_return statuses.value(kind); }
    QCoro::Task<PermissionStatus> request(PermissionKind) override
    {
        ++*requests;
        co_return answer;
    }
};

// Handed to PopupManager as the builder of its dialog. The button closes the topmost route, so it
// relies on this dialog being on top when pressed.
QWidget *noAccessDialog(const QString &role)
{
    return new OneButtonCustomDialogWithWhiteButton({.onPressed = [] { DialogFrame::closeTopmostRoute(); },
                                                     .buttonLabel = "OK"},
                                                    new CustomDialogHeaderText("No access", role));
}

} // namespace

class LinksTest : public QObject {
    Q_OBJECT
private:
    QList<QUrl> _opened;
    RecordingLauncher *_launcher = nullptr;

private slots:
    void init()
    {
        // Qt Test runs all test functions and data rows on one object, so without the clear the
        // size checks would count links from earlier rows.
        _opened.clear();
        auto launcher = std::make_unique<RecordingLauncher>(&_opened);
        // Taken before the move, because the local unique_ptr can't be relied on afterwards. Tests
        // use it to change the flags of the installed launcher.
        _launcher = launcher.get();
        UrlLauncher::install(std::move(launcher));
    }
    void cleanup()
    {
        // These hooks are static and would outlive the test. Resetting them here also covers a
        // test that stopped early at a failed check.
        UrlLauncher::install(nullptr);
        Permissions::install(nullptr);
        PopupManager::setSelectedRoleSource({});
        PopupManager::setNoAccessDialog({});
    }

    // Typed or received links open only as web pages, phone numbers or the two messengers.
    void linkSchemes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://t.me/grower" << true;
        QTest::newRow("http") << "http://example.org/page?x=1" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://example.org" << true;
        QTest::newRow("surrounding spaces") << "  https://example.org  " << true;
        QTest::newRow("phone") << "tel:+7 (900) 123-45-67" << true;
        QTest::newRow("telegram") << "tg://resolve?domain=support" << true;
        QTest::newRow("whatsapp") << "whatsapp://send?phone=79001234567" << true;
        // The scheme is an accepted one, but three slashes leave the host empty, so the scheme
        // alone doesn't decide.
        QTest::newRow("https without a host") << "https:///etc/passwd" << false;
        QTest::newRow("a local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("mail") << "mailto:someone@example.org" << false;
        QTest::newRow("a custom handler") << "steam://run/1" << false;
        // Differs from the phone row above only in what follows the scheme: plus, spaces, brackets
        // and dashes pass there, letters fail here.
        QTest::newRow("phone with letters") << "tel:call-me" << false;
        QTest::newRow("no scheme") << "example.org" << false;
        QTest::newRow("not an address") << "%%%" << false;
        QTest::newRow("empty") << "" << false;
    }

    void linkSchemes()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        // The policy and the opener are checked against the same expected value, so a link can't
        // be accepted by one and refused by the other unnoticed.
        QCOMPARE(LinkPolicy::openable(link).has_value(), opens);
        if (opens) {
            runTask(OpenContactLink::open(link));
            QCOMPARE(_opened.size(), 1);
        } else {
            QVERIFY_THROWS_EXCEPTION(LinkLaunchError, runTask(OpenContactLink::open(link)));
            QVERIFY(_opened.isEmpty());
        }
    }

    void aLinkTheLauncherCannotOpenFailsWithItsText()
    {
        // First refusal: canLaunch says no, and the empty log afterwards proves that launch was
        // not called.
        _launcher->canOpen = false;
        try {
            runTask(OpenContactLink::open("https://example.org/x"));
            QFAIL("no failure");
        } catch (const LinkLaunchError &error) {
            QCOMPARE(QString::fromStdString(error.what()), QString("Could not launch https://example.org/x"));
        }
        QVERIFY(_opened.isEmpty());
        _launcher->canOpen = true;
        // Second refusal: canLaunch agrees and launch returns false. The fake logs the address
        // before returning, so the log is no longer empty here and isn't checked again.
        _launcher->opens = false;
        QVERIFY_THROWS_EXCEPTION(LinkLaunchError, runTask(OpenContactLink::open("https://example.org/x")));
    }

    void theChooserOpensItsAddressesAndStaysOpen()
    {
        KitFixture f;
        runTask(WhatsAppLink::openWhatsAppHelp());
        widget_helpers::settle();
        QVERIFY(f.overlay().isDialogOpen());
        const auto cards = f.host.findChildren<MessengerTextCard *>();
        QCOMPARE(cards.size(), 2);
        // The same card is tapped twice. The second tap can add a second log entry only if the
        // first left the chooser open.
        f.tap(cards[1]);
        f.tap(cards[1]);
        QCOMPARE(_opened.size(), 2);
        QVERIFY(f.overlay().isDialogOpen());
    }

    void oneNoAccessPopUpAtATime()
    {
        KitFixture f;
        PopupManager::setNoAccessDialog(noAccessDialog);
        PopupManager::showNoAccessForThisRole(); // no role selected: nothing
        QCOMPARE(f.layerCount(), 0);
        PopupManager::setSelectedRoleSource([] { return std::optional<QString>("employee"); });
        // Called twice with no event processing in between, so the second call must be turned down
        // by state that the first one set before returning.
        PopupManager::showNoAccessForThisRole();
        PopupManager::showNoAccessForThisRole();
        widget_helpers::settle();
        QCOMPARE(f.layerCount(), 1);
        QVERIFY(PopupManager::isPopupShown());
        QVERIFY(f.navigator.back());
        widget_helpers::settle();
        QVERIFY(!PopupManager::isPopupShown());
        // Shows that closing has cleared the guard, so a new pop-up may open. The count is read
        // without settling because the layer is on the stack once the call returns.
        PopupManager::showNoAccessForThisRole();
        QCOMPARE(f.layerCount(), 1);
        f.navigator.back();
        widget_helpers::settle();
    }

    void locationPermission_data()
    {
        // The list holds the statuses in the order location, locationWhenInUse, locationAlways, as
        // locationPermission() maps them by index.
        QTest::addColumn<QList<PermissionStatus>>("statuses");
        QTest::addColumn<PermissionStatus>("answer");
        QTest::addColumn<bool>("dayNight");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("notice"); // empty: none
        using S = PermissionStatus;
        // One granted kind out of three is enough, even beside a permanent denial, and no request
        // is made.
        QTest::newRow("one granted") << QList<S>{S::permanentlyDenied, S::granted, S::denied} << S::denied << false
                                     << true << 0 << "";
        QTest::newRow("denied, then granted") << QList<S>{S::denied, S::denied, S::denied} << S::granted << false
                                              << true << 1 << "";
        // A single plain denial among permanent ones still leads to one request; its refusal then
        // gives false and the notice.
        QTest::newRow("denied, refused again: control-unit notice")
            << QList<S>{S::denied, S::permanentlyDenied, S::permanentlyDenied} << S::denied << false << false << 1
            << "no_location_permission_description";
        // With all three permanently denied there is no request at all, and dayNight set to true
        // selects the other notice text.
        QTest::newRow("all permanently denied from the sunrise schedule")
            << QList<S>{S::permanentlyDenied, S::permanentlyDenied, S::permanentlyDenied} << S::denied << true << false
            << 0 << "no_location_day_night";
    }

    void locationPermission()
    {
        QFETCH(QList<PermissionStatus>, statuses);
        QFETCH(PermissionStatus, answer);
        QFETCH(bool, dayNight);
        QFETCH(bool, granted);
        QFETCH(int, requests);
        QFETCH(QString, notice);
        KitFixture f;
        int asked = 0;
        auto permissions = std::make_unique<ScriptedPermissions>(&asked);
        permissions->statuses = {{PermissionKind::location, statuses[0]},
                                 {PermissionKind::locationWhenInUse, statuses[1]},
                                 {PermissionKind::locationAlways, statuses[2]}};
        permissions->answer = answer;
        Permissions::install(std::move(permissions));
        // The task finishes while the notice is still open, which is why the dialog can be looked
        // up after the result is known.
        QCOMPARE(runTask(LocationPermission::handleLocationPermission(dayNight)), granted);
        QCOMPARE(asked, requests);
        widget_helpers::settle();
        auto *dialog = f.find<NoLocationPermissionDialog>();
        // An empty notice in the row means that no dialog may appear, so both its absence and its
        // presence are checked here.
        QCOMPARE(dialog != nullptr, !notice.isEmpty());
        if (dialog) {
            // Without translation tables the key itself is the text.
            QVERIFY(!dialog->findChildren<StyledLabel *>(Qt::FindChildrenRecursively).isEmpty());
            bool found = false;
            for (auto *label : dialog->findChildren<StyledLabel *>())
                found = found || label->text() == notice;
            QVERIFY(found);
        }
    }

    void photoPermissionIsGrantedAtOnce()
    {
        // No Permissions fake is installed in this test and cleanup removes those of earlier ones,
        // so the result doesn't come from a scripted answer.
        QCOMPARE(runTask(PhotoPermission::photoPermission()), PermissionStatus::granted);
    }
};

ZELVANE_TEST_MAIN(LinksTest)

} // namespace links_test

#include "links_test.moc"

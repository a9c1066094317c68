/*
 * Follows an invitation link from its text to the company that ends up selected. Two table-driven
 * tests check the steps that need no session: reading a link into a payload, and finding the role
 * that an acceptance brought. The other tests run the deep-link controller beside a loaded main
 * menu, where a dialog asks first and a yes sends the acceptance, fetches a new token and leads to
 * the new company. In those tests startSession has to come before startDeepLinks, because it
 * builds the fixture, the scripted replies and the menu that the controller works with.
 */
#include "log_capture.h"
#include "main_menu_fixture.h"
#include "test_main.h"

#include "main_menu/application/deep_link_controller.h"
#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/pop_ups/popup_manager.h"
#include "common/widgets/buttons/kit_button.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"

#include "platform/text/outside_text.h"

#include <QApplication>

namespace invitation_test {

using namespace std::chrono_literals;

namespace {

// The origin that links are measured against in the parsing test. The session tests build their
// links from invitationBase() instead.
const QUrl base(QStringLiteral("https://zelvane.app/invite"));

// The link sits two levels down, under deepLink and then link. linkOrigin also checks that a link
// entry at the top level is not read.
QVariantMap linkData(const QString &link)
{
    return {{QStringLiteral("deepLink"), QVariantMap{{QStringLiteral("link"), link}}}};
}

// The query is appended as it is, so callers have to percent-encode their values.
QString link(const QString &query)
{
    return InvitationPayload::invitationBase().toString() + u'?' + query;
}

// Goes through fromJson, so that the roles of the tables are parsed like those in a backend reply.
MeRoleEntry entry(const QString &type, const QString &id, const QString &name)
{
    return MeRoleEntry::fromJson(roleJson(type, id, name));
}

// The path contains the code of the link, which is why the session tests all use code=inv-1:
// another code would miss the scripted reply.
const QString acceptPath = QStringLiteral("/auth/api/v1/invitations/inv-1/reply");
const QString refreshPath = QStringLiteral("/auth/api/v1/users/refresh");

} // namespace

class InvitationTest : public QObject {
    Q_OBJECT

private slots:
    // There is no init() here. The session tests build the fixture in startSession with their own
    // roles and window, and the table tests leave it null, for which reset() does nothing.
    void cleanup() { _fixture.reset(); }
    void linkOrigin_data();
    void linkOrigin();
    void targetRole_data();
    void targetRole();
    void pendingUntilSignedInAndLoaded();
    void acceptedInvitationSwitchesToTheNewCompany_data();
    void acceptedInvitationSwitchesToTheNewCompany();
    void declinedInvitationIsNotAccepted();
    void theLinksCompanyNameCanNeitherForgeALogLineNorTurnTheQuestion();
    void aLongCompanyNameKeepsTheWarningInView_data();
    void aLongCompanyNameKeepsTheWarningInView();
    void failedAcceptanceShowsTheFailure_data();
    void failedAcceptanceShowsTheFailure();

private:
    // The main menu loaded with one owned company, the deep-link controller started, and
    // the backend ready to accept invitation inv-1 into company n as admin.
    void startSession(const QJsonArray &rolesAfter, QSize window = QSize(1280, 800));
    // One attempt per request keeps the request counts exact and lets a scripted failure show at
    // once. The pointer returned does not own the controller.
    DeepLinkController *startDeepLinks()
    {
        RetryOptions once;
        once.maxAttempts = 1;
        return MainMenuFixture::putAppWide(std::make_unique<DeepLinkController>(once));
    }
    void answerConfirmation(bool accept)
    {
        // The dialog may open some time after the link is handled. If it does not come, the check
        // leaves this helper before the null dialog is used.
        QVERIFY(MainMenuFixture::waitUntil([this] { return _fixture->host.findChild<AcceptInvitationDialog *>(); }));
        auto *dialog = _fixture->host.findChild<AcceptInvitationDialog *>();
        tap(accept ? dialog->confirmButton() : dialog->cancelButton());
        widget_helpers::settle();
    }

    std::unique_ptr<MainMenuFixture> _fixture;
    // Not owned. startSession sets it, so only tests that call startSession may use it.
    MainMenuController *_menu = nullptr;
};

void InvitationTest::linkOrigin_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("payload"); // id|role|company, "" when dropped

    QTest::newRow("complete") << "https://zelvane.app/invite?code=inv-1&role=admin&company=Green%20Farm"
                              << "inv-1|admin|Green Farm";
    // The company is optional: its part stays empty and the expected text ends in a bar.
    // Underscore and hyphen are allowed in the code.
    QTest::newRow("no company") << "https://zelvane.app/invite?code=a_b-9&role=expert" << "a_b-9|expert|";
    // As the invitation dialog writes its links: a blank as "+", a plus as "%2B".
    QTest::newRow("plus is a blank") << "https://zelvane.app/invite?code=inv-1&role=admin&company=Blue+Valley+Farm"
                                     << "inv-1|admin|Blue Valley Farm";
    // A bare plus is a blank and %2B a real plus, while %D0%A4 is the UTF-8 form of one Cyrillic
    // letter. Turning pluses into blanks after percent-decoding would lose the real one and give
    // "A B" instead of "A+B".
    QTest::newRow("encoded plus") << "https://zelvane.app/invite?code=inv-1&role=admin&company=A%2BB+%D0%A4"
                                  << "inv-1|admin|A+B Ф";
    // Scheme and host are compared without regard to case, but the role keeps its spelling here;
    // its case is ignored only when the role is looked up.
    QTest::newRow("host in capitals") << "HTTPS://Zelvane.App/invite?code=c1&role=Admin" << "c1|Admin|";
    // The host has to be equal; beginning with the expected name is not enough.
    QTest::newRow("another host") << "https://zelvane.app.evil.example/invite?code=c1&role=admin" << "";
    QTest::newRow("another scheme") << "zelvane://zelvane.app/invite?code=c1&role=admin" << "";
    QTest::newRow("plain http") << "http://zelvane.app/invite?code=c1&role=admin" << "";
    // Here and in the next row the host is right, but a port or a user name in front of it is
    // enough to drop the link.
    QTest::newRow("another port") << "https://zelvane.app:8443/invite?code=c1&role=admin" << "";
    QTest::newRow("credentials") << "https://x@zelvane.app/invite?code=c1&role=admin" << "";
    // The code becomes a segment of the request path, so a decoded slash or question mark would
    // change which address is asked: ..%2Fusers decodes to ../users.
    QTest::newRow("id with a path") << "https://zelvane.app/invite?code=..%2Fusers&role=admin" << "";
    QTest::newRow("id with a query") << "https://zelvane.app/invite?code=c1%3Fstatus%3Drejected&role=admin" << "";
    QTest::newRow("empty id") << "https://zelvane.app/invite?code=&role=admin" << "";
    QTest::newRow("no role") << "https://zelvane.app/invite?code=c1" << "";
    // %20 decodes to a single blank, which counts as no role.
    QTest::newRow("blank role") << "https://zelvane.app/invite?code=c1&role=%20" << "";
    QTest::newRow("not a link") << "::::" << "";
    QTest::newRow("empty") << "" << "";
}

void InvitationTest::linkOrigin()
{
    // This variable hides the link() helper inside the test, so the row's text is used unchanged.
    QFETCH(QString, link);
    const std::optional<InvitationPayload> payload = InvitationPayload::fromLinkData(linkData(link), base);
    // A dropped link gives a null QString, which compares equal to the empty text in the table.
    QTEST(payload ? payload->invitationId + u'|' + payload->role + u'|' + payload->company : QString(), "payload");
    QVERIFY(!InvitationPayload::fromLinkData({{QStringLiteral("link"), link}}, base));
}

void InvitationTest::targetRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("company");
    // Each key is the role type, a bar and the company id, for a role held before the acceptance.
    // A role whose key is not listed counts as new.
    QTest::addColumn<QStringList>("previousKeys");
    QTest::addColumn<QList<MeRoleEntry>>("roles");
    QTest::addColumn<QString>("target"); // company id, "" for none

    // Case and outer blanks do not count in a company name, so FARM fits both f1 and f2. Both are
    // new admin roles, and the order of the list decides for f1.
    const QList<MeRoleEntry> farms{entry("owner", "o", "Own"), entry("admin", "f1", "Farm"),
                                   entry("admin", "f2", "  farm ")};
    QTest::newRow("two new roles named alike: the first") << "admin" << "FARM" << QStringList{"owner|o"} << farms << "f1";
    // Being new outweighs the name: farm would fit f1, but admin|f1 was held before, so the one
    // new admin role, g, is taken although it is called Garden.
    QTest::newRow("single new role by name") << "Admin " << "farm" << QStringList{"owner|o", "admin|f1"}
                                             << QList{entry("owner", "o", "Own"), entry("admin", "f1", "Farm"),
                                                      entry("admin", "g", "Garden")}
                                             << "g";
    // With both keys known already, nothing is new, and the name decides between g and h.
    QTest::newRow("no new role: the one of that type named alike")
        << "employee" << "Garden" << QStringList{"employee|g", "employee|h"}
        << QList{entry("employee", "g", "Garden"), entry("employee", "h", "Hill")} << "g";
    // Even a single matching role is not taken when it is neither new nor named by the link.
    QTest::newRow("no new role and no name") << "employee" << "" << QStringList{"employee|g"}
                                             << QList{entry("employee", "g", "Garden")} << "";
    QTest::newRow("entries without a company id are skipped")
        << "expert" << "" << QStringList{} << QList{entry("expert", "", "Blank"), entry("expert", "e", "E")} << "e";
}

void InvitationTest::targetRole()
{
    QFETCH(QString, role);
    QFETCH(QString, company);
    QFETCH(QStringList, previousKeys);
    QFETCH(QList<MeRoleEntry>, roles);
    const auto target = DeepLinkController::resolveAcceptedInviteRole({QStringLiteral("i"), role, company},
                                                                      {previousKeys.begin(), previousKeys.end()}, roles);
    QTEST(target ? target->companyBase->id : QString(), "target");
}

// rolesAfter is what the second user request gets. The first one is used up by the start of the
// menu and shows company o alone, so a role in company n can only appear through a later load.
void InvitationTest::startSession(const QJsonArray &rolesAfter, QSize window)
{
    _fixture = std::make_unique<MainMenuFixture>(true, window);
    // Some tests compare English sentences of the dialog, so the language has to be fixed.
    MainMenuFixture::useEnglish();
    auto &server = _fixture->backend.backend;
    server.on("GET", mePath, QList<FakeReply>{FakeReply::json(200, meJson({roleJson("owner", "o")})),
                                              FakeReply::json(200, meJson(rolesAfter))});
    server.on("GET", areasPath("o"), FakeReply::json(200, areasJson({"o1"})));
    server.on("GET", areasPath("n"), FakeReply::json(200, areasJson({"n1"})));
    server.on("POST", acceptPath, FakeReply::empty(204));
    server.on("POST", refreshPath, FakeReply::json(201, QJsonObject{{QStringLiteral("access_token"), secret("new")}}));
    AppSession::setFinishedRegistration(true);
    _menu = _fixture->startMainMenu();
}

void InvitationTest::pendingUntilSignedInAndLoaded()
{
    startSession({roleJson("owner", "o"), roleJson("admin", "n", "New")});
    // Removed only after the menu has loaded, so that the sign-in is the one thing missing at
    // first.
    AppSession::setSessionAuthToken(QString());
    // The link is stored before the controller exists. On its start the controller empties this
    // static slot and keeps the invitation as its own pending one.
    DeepLinkController::pendingDeepLinkData() = linkData(link(QStringLiteral("code=inv-1&role=admin&company=New")));
    auto *links = startDeepLinks();
    QVERIFY(!DeepLinkController::pendingDeepLinkData());
    QVERIFY(links->pendingInvite());
    widget_helpers::settle();
    QVERIFY(!_fixture->host.findChild<AcceptInvitationDialog *>());

    // Signed in, but the main menu loads: still waiting. Its end of loading takes it up.
    AppSession::setSessionAuthToken(secret("access"));
    _menu->isLoading = true;
    links->processPendingInviteIfPossible();
    widget_helpers::settle();
    QVERIFY(!_fixture->host.findChild<AcceptInvitationDialog *>());
    _menu->isLoading = false;
    answerConfirmation(false);
    QVERIFY(MainMenuFixture::waitUntil([&] { return !links->isProcessingInvite(); }));

    // The same invitation is not taken up again in this session.
    links->handleDeepLink(linkData(link(QStringLiteral("code=inv-1&role=admin"))));
    widget_helpers::settle();
    QVERIFY(!_fixture->host.findChild<AcceptInvitationDialog *>());
    // It is kept as pending all the same; only the question is left out.
    QVERIFY(links->pendingInvite());
}

void InvitationTest::acceptedInvitationSwitchesToTheNewCompany_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("welcome");

    QTest::newRow("admin") << "admin" << true;
    QTest::newRow("differently cased role") << " Admin" << true;
    // A role the application does not know gets no welcome dialog, but the new company is still
    // joined and selected.
    QTest::newRow("unknown role still joins") << "guest" << false;
}

void InvitationTest::acceptedInvitationSwitchesToTheNewCompany()
{
    QFETCH(QString, role);
    QFETCH(bool, welcome);
    // The backend's name differs from the link's on purpose, so that the dialog shows which of the
    // two it uses.
    startSession({roleJson("owner", "o"), roleJson(role, "n", "Backend Name")});
    // A second route is open, so that the stack compared at the end shows the return to the main
    // menu.
    _fixture->navigator.toNamed(QStringLiteral("/innerPage"));
    auto *links = startDeepLinks();

    // One row's role begins with a blank, which has to travel as %20Admin.
    links->handleDeepLink(linkData(link(u"code=inv-1&company=Link%20Name&role="_qs + QUrl::toPercentEncoding(role))));
    answerConfirmation(true);

    QVERIFY(MainMenuFixture::waitUntil([&] { return !links->isProcessingInvite(); }));
    const auto accepted = _fixture->backend.backend.requestsTo("POST", acceptPath);
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(accepted.first().json().toObject().value("status").toString(), QStringLiteral("accepted"));
    QCOMPARE(_fixture->requestsTo("POST", refreshPath), 1);
    auto *dialog = _fixture->host.findChild<InviteRoleDialog *>();
    QCOMPARE(dialog != nullptr, welcome);
    // The guest row has no dialog to tap, so there the company switch has to follow by itself.
    if (dialog) {
        // Named as the backend reports the company, not as the link wrote it.
        auto *header = qobject_cast<CustomDialogHeaderText *>(dialog->header());
        QVERIFY(header);
        const QString shown = header->description()->text();
        QVERIFY2(shown.contains(u"Backend Name"), qPrintable(shown));
        tap(dialog->button());
    }

    // The selection changes before the areas have loaded, so both are awaited. The id n1 then
    // proves that the list belongs to company n and is not left over from o.
    QVERIFY(MainMenuFixture::waitUntil([&] { return _menu->selectedCompanyId() == u"n"; }));
    QVERIFY(MainMenuFixture::waitUntil([&] { return !_menu->isLoading.value(); }));
    QCOMPARE(_menu->growingAreas.value().size(), 1);
    QCOMPARE(_menu->growingAreas.value().first().id, QStringLiteral("n1"));
    QCOMPARE(_fixture->navigator.stack(), QStringList{"/mainMenuPage"});
}

void InvitationTest::declinedInvitationIsNotAccepted()
{
    startSession({roleJson("owner", "o")});
    auto *links = startDeepLinks();
    links->handleDeepLink(linkData(link(QStringLiteral("code=inv-1&role=admin&company=X"))));
    answerConfirmation(false);

    QVERIFY(MainMenuFixture::waitUntil([&] { return !links->isProcessingInvite(); }));
    // A no is not reported to the backend either: the reply path is not called at all.
    QCOMPARE(_fixture->requestsTo("POST", acceptPath), 0);
    QCOMPARE(_menu->selectedCompanyId(), QStringLiteral("o"));
}

// A link can name any company and carry any characters in the name: the question says the
// name comes from the link and isolates it, and the log line shows the characters as escapes.
void InvitationTest::theLinksCompanyNameCanNeitherForgeALogLineNorTurnTheQuestion()
{
    startSession({roleJson("owner", "o")});
    auto *links = startDeepLinks();
    // Capturing has to begin before the link is handled, or the line about the pending invitation
    // would be missed.
    const LogCapture log({.category = "zelvane.mainmenu", .allZelvaneLines = true});
    // Decoded, the name holds a right-to-left override (U+202E), a line feed (%0A) and an escape
    // character (%1B).
    links->handleDeepLink(linkData(link(
        QStringLiteral("code=inv-1&role=admin&company=Evil%E2%80%AEproC+Farm%0Azelvane.tokens%3A+forged%1B%5B31m"))));
    QVERIFY(MainMenuFixture::waitUntil([this] { return _fixture->host.findChild<AcceptInvitationDialog *>(); }));

    auto *header = _fixture->host.findChild<AcceptInvitationDialog *>()->findChild<CustomDialogHeaderText *>();
    QVERIFY(header);
    QVERIFY2(!header->title()->text().contains(u"Evil"), qPrintable(header->title()->text()));
    const QString question = header->description()->text();
    // For display the override is removed, while the line feed and the escape character each
    // become a blank. U+2068 and U+2069 open and close an isolate, which keeps the direction of
    // the name from affecting the words around it.
    const QString isolatedName = QChar(0x2068) + u"EvilproC Farm zelvane.tokens: forged [31m"_qs + QChar(0x2069);
    QVERIFY2(question.contains(u"The link says") && question.contains(isolatedName), qPrintable(question));
    QVERIFY(!question.contains(QChar(0x202e)) && !question.contains(u'\n') && !question.contains(QChar(0x1b)));

    const QString line = log.lineWith(QStringLiteral("pending"));
    QVERIFY2(line.contains(u"company=Evil\\u{202e}proC Farm\\nzelvane.tokens: forged\\x1b[31m"), qPrintable(line));
    QVERIFY(!line.contains(QChar(0x202e)) && !line.contains(u'\n') && !line.contains(QChar(0x1b)));
    answerConfirmation(false);
    QVERIFY(MainMenuFixture::waitUntil([&] { return !links->isProcessingInvite(); }));
}

void InvitationTest::aLongCompanyNameKeepsTheWarningInView_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("cut");

    QString words;
    // The phrase has 13 characters, so 77 rounds give 1001, and left(1000) below takes off just
    // the last blank.
    while (words.size() < 1000)
        words += QStringLiteral("Green Valley ");
    // Wide letters without a blank offer no place to break the line, which is the hardest case for
    // the layout.
    const QString letters(1000, u'W');
    for (const QSize window : {QSize(1280, 800), QSize(500, 800)}) {
        const QByteArray size = QByteArray::number(window.width()) + 'x' + QByteArray::number(window.height());
        QTest::addRow("1,000 characters in words, %s", size.constData()) << window << words.left(1000) << true;
        QTest::addRow("1,000 letters without a blank, %s", size.constData()) << window << letters << true;
        // Exactly shownNameLength characters is still shown whole, so this row expects neither an
        // ellipsis nor a tooltip.
        QTest::addRow("a name of the largest length shown, %s", size.constData())
            << window << QString(AcceptInvitationDialog::shownNameLength, u'G') << false;
    }
}

// However long the link makes the company's name, the question shows a cut of it (the whole
// name as its tooltip), and the sentence that says the name is not checked stays in view.
void InvitationTest::aLongCompanyNameKeepsTheWarningInView()
{
    QFETCH(QSize, window);
    QFETCH(QString, company);
    QFETCH(bool, cut);
    startSession({roleJson("owner", "o")}, window);
    auto *links = startDeepLinks();
    links->handleDeepLink(linkData(link(QStringLiteral("code=inv-1&role=admin&company=")
                                        + QString::fromLatin1(QUrl::toPercentEncoding(company)))));
    QVERIFY(MainMenuFixture::waitUntil([this] { return _fixture->host.findChild<AcceptInvitationDialog *>(); }));
    widget_helpers::settle();

    auto *dialog = _fixture->host.findChild<AcceptInvitationDialog *>();
    StyledLabel *question = dialog->findChild<CustomDialogHeaderText *>()->description();
    const QString text = question->text();
    QVERIFY2(text.endsWith(u"is not checked before you join."), qPrintable(text));
    QCOMPARE(text.contains(QChar(0x2026)), cut);
    QCOMPARE(question->toolTip(), cut ? OutsideText::isolated(company) : QString());
    // Checks the label's text and not its look: a name of 1000 characters has to be shortened
    // before it is put into the sentence.
    QVERIFY(text.size() < 200);
    // The whole sentence is shown, inside the dialog and the window, with the buttons under it.
    const QRect shown(question->mapTo(&_fixture->host, QPoint()), question->size());
    QVERIFY2(_fixture->host.rect().contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    // A label can lie inside the window and still clip its lines, so the height that the wrapped
    // text needs at this width is compared with the height it got.
    QVERIFY(question->heightForWidth(question->width()) <= question->height());
    QVERIFY(dialog->rect().contains(QRect(question->mapTo(dialog, QPoint()), question->size())));
    const QRect confirm(dialog->confirmButton()->mapTo(&_fixture->host, QPoint()), dialog->confirmButton()->size());
    QVERIFY(_fixture->host.rect().contains(confirm));
    QVERIFY(confirm.top() >= shown.bottom());
    // Only the rows without a blank write a picture, one for each window size.
    if (QByteArray(QTest::currentDataTag()).startsWith("1,000 letters"))
        widget_helpers::grabPng(_fixture->host, QStringLiteral("accept-invitation-long-name-%1x%2").arg(window.width()).arg(window.height()));
    answerConfirmation(false);
    QVERIFY(MainMenuFixture::waitUntil([&] { return !links->isProcessingInvite(); }));
}

void InvitationTest::failedAcceptanceShowsTheFailure_data()
{
    QTest::addColumn<int>("acceptStatus");
    QTest::addColumn<int>("refreshStatus");

    QTest::newRow("acceptance refused") << 409 << 201;
    // Here the backend has already accepted when the new token is refused; the selection still has
    // to stay at company o.
    QTest::newRow("token refresh fails") << 204 << 401;
}

void InvitationTest::failedAcceptanceShowsTheFailure()
{
    QFETCH(int, acceptStatus);
    QFETCH(int, refreshStatus);
    startSession({roleJson("owner", "o"), roleJson("admin", "n")});
    // Replaces the reply that startSession scripted for the same path, so it has to come after
    // that call.
    _fixture->backend.backend.on("POST", acceptPath, FakeReply::empty(acceptStatus));
    if (refreshStatus != 201)
        _fixture->backend.backend.on("POST", refreshPath, FakeReply::empty(refreshStatus));
    auto *links = startDeepLinks();
    links->handleDeepLink(linkData(link(QStringLiteral("code=inv-1&role=admin"))));
    answerConfirmation(true);

    QVERIFY(MainMenuFixture::waitUntil([&] { return !links->isProcessingInvite(); }));
    QCOMPARE(_fixture->resultOverlays(), 1);
    QVERIFY(!_fixture->host.findChild<InviteRoleDialog *>());
    QCOMPARE(_menu->selectedCompanyId(), QStringLiteral("o"));
}

ZELVANE_TEST_MAIN(InvitationTest)

} // namespace invitation_test

#include "invitation_test.moc"

/*
 * Checks the rules behind the staff screens without a backend: search, permissions, phone and
 * messenger links, invitation links, avatar letters, layout widths and the pull gesture. QTest
 * runs each private slot and, where a slot of the same name ending in _data exists, repeats it for
 * every row of that table. Each expected value sits beside its input in the table, so a changed
 * rule is a changed row, while the test body just fetches and compares.
 */
#include "test_main.h"

#include "common/widgets/avatars/user_avatar_placeholder.h"
#include "company_form/company_command_settings/company_command_layout.h"
#include "company_form/company_command_settings/invite_link.h"
#include "company_form/company_command_settings/pull_to_refresh.h"
#include "company_form/company_command_settings/staff_rules.h"

#include <QTest>
#include <QTimeZone>

namespace staff_rules_test {

namespace {

RoleCompanyEntry member(const QString &id, const QString &type, std::optional<QString> name, const QString &email)
{
    Me user;
    user.id = id;
    user.email = email;
    user.name = std::move(name);
    return {.type = type, .user = user, .profile = std::nullopt};
}

// u2 has a Cyrillic name, u3 has no name and u4 has capitals in the e-mail, so a search row can
// single out the rule it tests.
QList<RoleCompanyEntry> staff()
{
    return {member("u1", "owner", "Alex Morgan", "alex@example.com"),
            member("u2", "admin", QStringLiteral("Мария Ортега"), "maria@example.com"),
            member("u3", "employee", std::nullopt, "sam.lee@example.com"),
            member("u4", "expert", "Lena Fischer", "LENA@example.com")};
}

QStringList idsOf(const QList<RoleCompanyEntry> &entries)
{
    QStringList ids;
    for (const RoleCompanyEntry &entry : entries)
        ids.append(StaffRules::userIdOf(entry));
    return ids;
}

} // namespace

class StaffRulesTest : public QObject {
    Q_OBJECT
private slots:
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // The query is trimmed before it is matched, so blanks alone count as no filter.
        QTest::newRow("blank keeps everybody") << "   " << QStringList{"u1", "u2", "u3", "u4"};
        QTest::newRow("capitals around spaces") << "  ALEX " << QStringList{"u1"};
        QTest::newRow("Cyrillic in another case") << QStringLiteral("МАРИЯ") << QStringList{"u2"};
        QTest::newRow("no name: the e-mail") << "sam.lee" << QStringList{"u3"};
        QTest::newRow("e-mail in capitals") << "lena@" << QStringList{"u4"};
        // None of the names contains this text, so it also shows that a member with a name is
        // still searched by e-mail.
        QTest::newRow("order kept") << "example.com" << QStringList{"u1", "u2", "u3", "u4"};
        QTest::newRow("nobody") << "zzz" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QCOMPARE(idsOf(StaffRules::filterMembers(staff(), query)), found);
    }

    // Viewer role x member role x own row: what the row offers.
    void permissions_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("memberRole");
        QTest::addColumn<bool>("ownRow");
        QTest::addColumn<bool>("editRole");
        QTest::addColumn<bool>("remove");
        QTest::newRow("owner: an employee") << "owner" << "employee" << false << true << true;
        QTest::newRow("owner: an admin") << "owner" << "admin" << false << true << true;
        // An owner can neither change nor remove their own row, whereas an admin's own row can be
        // removed, which is how an admin leaves.
        QTest::newRow("owner: own owner row") << "owner" << "owner" << true << false << false;
        QTest::newRow("admin: another owner") << "admin" << "owner" << false << false << false;
        QTest::newRow("admin: an expert") << "admin" << "expert" << false << true << true;
        QTest::newRow("admin: own row (leaves)") << "admin" << "admin" << true << false << true;
        QTest::newRow("employee: read only") << "employee" << "expert" << false << false << false;
        QTest::newRow("expert: read only") << "expert" << "employee" << false << false << false;
        QTest::newRow("expert: own row") << "expert" << "expert" << true << false << false;
        // Roles compare with exact case: this viewer gets no rights, not even over an employee.
        QTest::newRow("role in capitals is not owner") << "Owner" << "employee" << false << false << false;
    }
    void permissions()
    {
        QFETCH(QString, viewer);
        QFETCH(QString, memberRole);
        QFETCH(bool, ownRow);
        QFETCH(bool, editRole);
        QFETCH(bool, remove);
        const RoleCompanyEntry entry = member("u7", memberRole, "Pat", "pat@example.com");
        const QString me = ownRow ? QStringLiteral("u7") : QStringLiteral("u1");
        QCOMPARE(StaffRules::isCurrentUserRow(entry, me), ownRow);
        QCOMPARE(StaffRules::canEditMemberRole(viewer, entry, me), editRole);
        QCOMPARE(StaffRules::canDeleteMember(viewer, entry, me), remove);
    }

    void memberWithoutUserIsNobodysRow()
    {
        // With no user there is no id, and an empty current id must not be taken as a match for
        // that. An owner can still remove such an entry.
        const RoleCompanyEntry empty{.type = "employee", .user = std::nullopt, .profile = std::nullopt};
        QVERIFY(!StaffRules::isCurrentUserRow(empty, QString()));
        QVERIFY(StaffRules::canDeleteMember("owner", empty, QString()));
    }

    void links_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("phoneLink");
        QTest::newRow("separators go") << " +7 (999) 123-45-67 " << "tel:+79991234567";
        // Traced: the tel: prefix goes, the text from the semicolon on is dropped, and +1 (555)
        // 010-99 shrinks to +155501099. Were the parameter kept, its 1 would end up in the number.
        QTest::newRow("a tel: link with a parameter") << "tel:+1 (555) 010-99;x=1" << "tel:+155501099";
        QTest::newRow("letters only") << "call the office" << "";
        QTest::newRow("letters around the digits") << "Tel. 555-0199 (office)" << "tel:5550199";
        // A plus counts only ahead of the first digit; later it is dropped like a separator.
        QTest::newRow("a plus after the first digit") << "12+34" << "tel:1234";
        QTest::newRow("a plus alone") << "tel:+" << "";
        QTest::newRow("only separators") << " - ( ) " << "";
        QTest::newRow("blank") << "   " << "";
    }
    void links()
    {
        QFETCH(QString, phone);
        QFETCH(QString, phoneLink);
        const std::optional<QUrl> link = StaffRules::phoneLinkOf(phone);
        QCOMPARE(link ? link->toString() : QString(), phoneLink);
    }

    void messenger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("valid");
        // The two results are separate: opening completes the text by adding https, while validity
        // judges the text before that, so a bare host can be opened but is not valid.
        QTest::newRow("bare host gets https") << " t.me/pat " << "https://t.me/pat" << false;
        QTest::newRow("capital scheme gets https too") << "HTTPS://t.me/pat" << "https://HTTPS://t.me/pat" << false;
        QTest::newRow("http kept") << "http://wa.me/1" << "http://wa.me/1" << true;
        QTest::newRow("one-letter host") << "https://a" << "https://a" << true;
        QTest::newRow("scheme alone") << "https://" << "https://" << false;
        QTest::newRow("spaces around") << "  https://t.me/x  " << "https://t.me/x" << true;
        // A blank field has no link to open yet counts as valid, so it may be left empty.
        QTest::newRow("blank") << "  " << "" << true;
    }
    void messenger()
    {
        QFETCH(QString, text);
        QFETCH(QString, opened);
        QFETCH(bool, valid);
        QCOMPARE(StaffRules::messengerLinkOf(text).value_or(QString()), opened);
        QCOMPARE(StaffRules::isMessengerLinkValid(text), valid);
    }

    void inviteLink_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("link");
        // A space turns into a plus and each Cyrillic letter into its two UTF-8 bytes in percent
        // form: Ф becomes %D0%A4.
        QTest::newRow("Cyrillic with spaces") << QStringLiteral("Ферма Юг 1")
                                              << "https://zelvane.app/invite?code=ab-1&role=admin&company="
                                                 "%D0%A4%D0%B5%D1%80%D0%BC%D0%B0+%D0%AE%D0%B3+1";
        // A literal plus must become %2B, or it would read back as a space, and a bare ampersand
        // would end the company value early. The characters ~ _ . - stay as they are.
        QTest::newRow("reserved characters") << "A&B=C+D/E~_.-"
                                             << "https://zelvane.app/invite?code=ab-1&role=admin&company=A%26B%3DC%2BD%2FE~_.-";
        QTest::newRow("empty name: the bare key") << "" << "https://zelvane.app/invite?code=ab-1&role=admin&company";
    }
    void inviteLink()
    {
        QFETCH(QString, company);
        QFETCH(QString, link);
        // The old=1 of the base appears in none of the expected links: build() replaces the query
        // rather than adding to it.
        const QUrl base(QStringLiteral("https://zelvane.app/invite?old=1"));
        QCOMPARE(InviteLink::build(base, "ab-1", "admin", company), link);
    }

    void expirationDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("date");
        const QTimeZone berlin("Europe/Berlin");
        // Fourteen days on from 20 December: 20 + 14 = 34, less the 31 days of December, gives 3
        // January.
        QTest::newRow("across the new year") << QDateTime(QDate(2026, 12, 20), QTime(10, 0), berlin) << "2027-01-03";
        // 14 x 24 h after 23:30 across the spring change is 00:30, a calendar day further.
        QTest::newRow("evening across a clock change") << QDateTime(QDate(2027, 3, 14), QTime(23, 30), berlin)
                                                       << "2027-03-29";
    }
    void expirationDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, date);
        QCOMPARE(InviteLink::expirationDate(now), date);
    }

    void letter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("white space only") << "   " << "?";
        QTest::newRow("accented after spaces") << QStringLiteral(" émile zola") << QStringLiteral("É");
        // This emoji takes two QChars in UTF-16, so cutting after the first QChar would leave half
        // a surrogate pair; the letter has to be a whole code point.
        QTest::newRow("emoji: its first code point") << QStringLiteral("\U0001F331 Farm") << QStringLiteral("\U0001F331");
    }
    void letter()
    {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QCOMPARE(UserAvatarPlaceholder::letterOf(name), letter);
    }

    void layoutBands_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("table");
        QTest::addColumn<double>("search");
        QTest::addColumn<bool>("oneRow");
        // The table is 300 narrower than the window at 1280, 220 at 1100 and 170 at 800, so its
        // margin depends on the width band.
        QTest::newRow("1280") << 1280.0 << 980.0 << 250.0 << true;
        QTest::newRow("1100") << 1100.0 << 880.0 << 250.0 << true;
        QTest::newRow("800") << 800.0 << 630.0 << 220.0 << false;
    }
    void layoutBands()
    {
        QFETCH(double, width);
        QFETCH(double, table);
        QFETCH(double, search);
        QFETCH(bool, oneRow);
        const CompanyCommandLayout layout = CompanyCommandLayout::of(width);
        QCOMPARE(layout.tableWidth(), table);
        QCOMPARE(layout.searchFieldWidth(), search);
        QCOMPARE(CompanyCommandLayout::headerInOneRow(width), oneRow);
    }

    void pull()
    {
        PullToRefreshState state;
        // Half way at 45 means that a full pull is 90. The argument is the whole distance so far,
        // not a step: as steps, 45 and 45.5 would add up to a full pull.
        QVERIFY(state.dragged(45));
        QCOMPARE(state.progress(), 0.5);
        // 45.5 / 90 is about 0.506, only 0.006 more than the progress already reported.
        QVERIFY(!state.dragged(45.5)); // under 0.01: no change
        MobileRefreshIndicator indicator;
        indicator.setProgress(state.progress());
        QCOMPARE(indicator.targetHeight(), 24.0);
        QCOMPARE(indicator.spinnerOpacity(), 0.5);
        QVERIFY(!state.isArmed());
        // Letting go before the pull is armed drops the progress to 0 and starts no refresh.
        QVERIFY(state.ended());
        QCOMPARE(state.progress(), 0.0);
        // Overscroll is a second way to arm the pull; its distance is negative, and -30 is enough
        // where a drag of 45 was not.
        QVERIFY(state.overscrolled(-30));
        QVERIFY(state.isArmed());
        state.startRefresh();
        QVERIFY(!state.dragged(10)); // held while refreshing
        QCOMPARE(state.progress(), 1.0);
        state.finishRefresh();
        QCOMPARE(state.progress(), 0.0);
    }
};

ZELVANE_TEST_MAIN(StaffRulesTest)

} // namespace staff_rules_test

#include "staff_rules_test.moc"

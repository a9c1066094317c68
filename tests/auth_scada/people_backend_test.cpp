/*
 * Checks the account, company, invitation and notification repositories against a scripted
 * backend. A table maps operation names to the method, address and query each request must have
 * and to a lambda that makes the call and turns its result into a short text such as "Success u1".
 * The rows of replies_data pair these names with answers and expected texts, while the other tests
 * reuse the table for stored tokens, request bodies and headers, or call the repositories directly
 * for pictures, joined reads and cancellation. One log capture spans the whole run and is searched
 * for credentials at the end. Tokens live in static storage, so each BackendCase signs in anew.
 */
#include "common/session/app_session.h"
#include "common/data/token_storage.h"
#include "common/domain/additional_data/additional_company_data_repository.h"
#include "common/domain/additional_data/additional_users_repository.h"
#include "common/domain/auth/codes_repository.h"
#include "common/domain/auth/motivation_repository.h"
#include "common/domain/auth/users_repository.h"
#include "common/domain/companies/companies_repository.h"
#include "common/domain/invitations/invitations_repository.h"
#include "common/domain/me/me_repository.h"
#include "common/domain/notifications/notifications_repository.h"
#include "platform/http/http_error.h"

#include "../models/record_fixtures.h"
#include "async_test.h"
#include "backend_case.h"
#include "test_main.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace people_backend_test {

using namespace std::chrono_literals;

namespace {

// The people and notification repositories of a test.
struct People {
    explicit People(BackendCase &backend)
        : b(backend)
    {
    }
    // Held by reference: the case must outlive this object, and run() records the waited time in
    // that case.
    BackendCase &b;

    // Each call builds a new repository on the client and clock of the case. The delay factor
    // decides the waits the tables expect: with 4 s they are 8 s and then 16 s, so three attempts
    // wait 24 s in total.
    UsersRepository users() const { return UsersRepository(UsersProvider(b.client(), b.retry(4s))); }
    CodesRepository codes() const { return CodesRepository(CodesProvider(b.client(), b.retry(4s))); }
    MotivationRepository motivation() const { return MotivationRepository(MotivationProvider(b.client(), b.retry(3s))); }
    MeRepository me() const { return MeRepository(MeProvider(b.client(), b.retry(4s))); }
    CompaniesRepository companies() const { return CompaniesRepository(CompaniesProvider(b.client(), b.retry(4s))); }
    InvitationsRepository invitations() const
    {
        return InvitationsRepository(InvitationsProvider(b.client(), b.retry(4s)));
    }
    AdditionalUsersRepository userLookup() const
    {
        return AdditionalUsersRepository(AdditionalUsersProvider(b.client(), b.retry(4s)));
    }
    AdditionalCompanyDataRepository companyLookup() const
    {
        return AdditionalCompanyDataRepository(AdditionalCompanyDataProvider(b.client(), b.retry(4s)));
    }
    NotificationsRepository notifications() const
    {
        return NotificationsRepository(NotificationsProvider(b.client(), b.retry(3s)));
    }
    template<typename T>
    T run(QCoro::Task<T> task) const
    {
        return b.run(std::move(task));
    }
};

// The order is e-mail, name, phone, as the request bodies checked further down show.
const RegistrationUser anna{"anna@example.org", "Anna", "+1"};
// secret() adds the mark to the given name, here "otp-S3CR3T". Credentials made this way can be
// found by one search of the log.
const QString otp = secret("otp");

// Passed to outcome() to choose what follows "Success" in the expected text; a profile with the id
// u1 reads "Success u1".
QString idOfMe(const Me &me)
{
    return me.id;
}

QString idOfCompany(const CompanyBase &company)
{
    return company.id;
}

// The trailing 5 is not an object. The staff read has to skip it and still return the valid entry
// before it, which gives "Success u2:admin".
const QByteArray staffReply = R"({"items": [{"user": {"id": "u2", "email": "b@example.org"}, "role": "admin"}, 5]})";
const QByteArray inviteReply =
    R"({"id": "i1", "status": "pending", "invitee_role_type": "employee", "expiration_date": "2024-06-01"})";
const QByteArray feedReply =
    R"([{"id": "n1", "user_id": "u1", "content": "**Hi**", "is_read": false, "created_at": "2024-05-01T07:00:00Z"}])";

// The keys are the names used by the reply rows and by the tests that look up an operation
// directly, so a renamed key has to be changed there too. Method, path and query are what the
// request is checked against; the lambda must produce exactly that request from fixed arguments.
const Operations &operations()
{
    // Built on the first call and kept for the rest of the run. That is possible because the
    // lambdas capture nothing and get the case of the current test as their argument.
    static const Operations table{
        {"login", {"POST", "/auth/api/v1/users/login", {}, [](BackendCase &b) {
             const People p(b);
             // The temporary repository lives until the whole statement ends, so it is still there
             // while run() drives its task. The other entries rely on the same order.
             return outcome(p.run(p.users().login(anna, otp)));
         }}},
        {"register", {"POST", "/auth/api/v1/users/register", {}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.users().registerUser(anna, otp)));
         }}},
        {"isEmailAvailable", {"POST", "/auth/api/v1/users/email-availability", {}, [](BackendCase &b) {
             const People p(b);
             // The flag becomes part of the text, so a row can tell "Success true" from a success
             // with the wrong answer.
             return outcome(p.run(p.users().isEmailAvailable("anna@example.org")),
                            [](bool available) { return available ? QStringLiteral("true") : QStringLiteral("false"); });
         }}},
        {"registrationCode", {"POST", "/auth/api/v1/otp/login", {}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.codes().registration(anna)));
         }}},
        {"changeEmailCode", {"POST", "/auth/api/v1/codes/otp", {}, [](BackendCase &b) {
             const People p(b);
             // This code and the one for a new password are requested from the same address; tests
             // that find requests by method and path cannot tell the two apart.
             return outcome(p.run(p.codes().changeEmail(anna)));
         }}},
        {"changePasswordCode", {"POST", "/auth/api/v1/codes/otp", {}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.codes().changePassword(QJsonObject{{"email", "anna@example.org"}})));
         }}},
        {"companyDeletionCode", {"POST", "/auth/api/v1/otp/company-deletion", {}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.codes().companyDeletion(QJsonObject{{"company_id", "c1"}})));
         }}},
        {"postGoals", {"POST", "/auth/api/v1/users/motivation", {}, [](BackendCase &b) {
             const People p(b);
             const QJsonObject goals{{"about_me", "farmer"}, {"features", QJsonArray{"1", "2"}}};
             return outcome(p.run(p.motivation().postGoals(goals)));
         }}},
        {"getMe", {"GET", "/auth/api/v1/me", {}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.me().getMe()), idOfMe);
         }}},
        {"putMe", {"PUT", "/auth/api/v1/me", {}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.me().putMe({"", "Anna", "+1"})), idOfMe);
         }}},
        {"changeEmail", {"PUT", "/auth/api/v1/me/email", {{"change_email_code", secret("code")}}, [](BackendCase &b) {
             const People p(b);
             // The code travels in the query and the new address in the body. Name and phone are
             // empty here and do not appear in the body, as the body check for this operation
             // shows.
             return outcome(p.run(p.me().changeEmail({"new@example.org", "", ""}, secret("code"))));
         }}},
        {"changePassword", {"PUT", "/auth/api/v1/me/password", {{"change_password_code", secret("code")}}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.me().changePassword(anna, secret("code"))));
         }}},
        {"leaveCompany", {"DELETE", "/auth/api/v1/me/companies/c1/", {{"company_id", "c1"}}, [](BackendCase &b) {
             const People p(b);
             // The company id is sent twice, in the path and in the query, and this path ends with
             // a slash, unlike the other company paths in the table.
             return outcome(p.run(p.me().leaveCompany("c1")));
         }}},
        {"getCompany", {"GET", "/auth/api/v1/companies/c1", {{"company_id", "c1"}}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.companies().getCompany("c1")), idOfCompany);
         }}},
        {"getCompanyStaff", {"GET", "/auth/api/v1/companies/c1/staff", {{"company_id", "c1"}}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.companies().getCompanyStaff("c1")), [](const QList<CompanyStaffItem> &staff) {
                 // Id and role are joined as "u2:admin", so one text checks both which entries
                 // were kept and what role each one got.
                 return idsOf(staff, [](const CompanyStaffItem &item) { return item.user.id + u':' + item.role; });
             });
         }}},
        {"updateRole", {"PUT", "/auth/api/v1/companies/c1/staff/u2", {{"company_id", "c1"}, {"user_id", "u2"}}, [](BackendCase &b) {
             const People p(b);
             // The user comes first and the company second here, while getStaffProfile and
             // deleteUserFromCompany take the company first. The distinct ids c1 and u2 make a
             // swap visible in the path and the query.
             return outcome(p.run(p.companies().updateRole("u2", "c1", {"expert"})));
         }}},
        {"getStaffProfile", {"GET", "/auth/api/v1/companies/c1/staff/u2/profile", {}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.companies().getStaffProfile("c1", "u2")), [](const CompanyStaffProfile &profile) {
                 // A dash stands for a missing value, which keeps the two fields apart: a phone
                 // without a chat address reads "+1/-" and an empty profile "-/-".
                 return profile.phone.value_or("-") + u'/' + profile.chatUrl.value_or("-");
             });
         }}},
        {"updateStaffProfile",
         {"PUT", "/auth/api/v1/companies/c1/staff/u2/profile", {{"company_id", "c1"}, {"user_id", "u2"}}, [](BackendCase &b) {
              const People p(b);
              // The missing phone is deliberate input: the body must carry it as an explicit null,
              // not leave it out.
              return outcome(p.run(p.companies().updateStaffProfile("u2", "c1", {std::nullopt, "https://t.me/b"})));
          }}},
        {"createCompany", {"POST", "/auth/api/v1/companies", {}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.companies().createCompany({"Green Acres", "info@example.org"})), idOfCompany);
         }}},
        {"updateCompany", {"PUT", "/auth/api/v1/companies/c1", {{"company_id", "c1"}}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.companies().updateCompany({"Green Acres", "info@example.org"}, "c1")), idOfCompany);
         }}},
        {"deleteCompany",
         {"DELETE", "/auth/api/v1/companies/c1", {{"company_id", "c1"}, {"company_deletion_code", secret("deletion")}},
          [](BackendCase &b) {
              const People p(b);
              // The deletion code goes into the query beside the company id, where the row check
              // compares it.
              return outcome(p.run(p.companies().deleteCompany({"c1", secret("deletion")})));
          }}},
        {"deleteUserFromCompany",
         {"DELETE", "/auth/api/v1/companies/c1/staff/u2", {{"company_id", "c1"}, {"user_id", "u2"}}, [](BackendCase &b) {
              const People p(b);
              return outcome(p.run(p.companies().deleteUserFromCompany("c1", "u2")));
          }}},
        {"createInvite", {"POST", "/auth/api/v1/invitations", {{"company_id", "c1"}}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.invitations().createInvite({"employee", "2024-06-01"}, "c1")),
                            [](const InviteEntry &invite) { return invite.id; });
         }}},
        {"acceptInvite", {"POST", "/auth/api/v1/invitations/i1/reply", {{"invitation_id", "i1"}}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.invitations().acceptInvite("i1")));
         }}},
        {"getUsersByIds",
         {"GET", "/auth/api/v1/users", {{"user_ids", "u1"}, {"user_ids", "u2"}, {"user_ids", "u3"}}, [](BackendCase &b) {
              const People p(b);
              // Three ids are asked for, each under its own repeated user_ids entry. The 200 row
              // expects u1 and u2 only, so a user missing from the answer is no failure.
              return outcome(p.run(p.userLookup().getUsersByIds({"u1", "u2", "u3"})), [](const auto &users) {
                  return idsOf(users, [](const AdditionalUserDataShort &user) { return user.id; });
              });
          }}},
        {"getCompaniesByIds", {"GET", "/auth/api/v1/companies", {{"company_ids", "c1"}, {"company_ids", "c2"}}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.companyLookup().getCompaniesByIds({"c1", "c2"})), [](const auto &companies) {
                 return idsOf(companies, [](const AdditionalCompanyDataShort &company) { return company.id; });
             });
         }}},
        {"getNotifications", {"GET", "/notifications/api/v1/feeds", {{"limit", "50"}, {"offset", "0"}}, [](BackendCase &b) {
             const People p(b);
             // The call has no arguments, so the limit of 50 and the offset of 0 in the expected
             // query are the defaults of the repository.
             return outcome(p.run(p.notifications().getNotifications()), [](const QList<NotificationModel> &feed) {
                 return idsOf(feed, [](const NotificationModel &entry) { return entry.id(); });
             });
         }}},
        {"markNotificationsRead", {"PUT", "/notifications/api/v1/feeds", {}, [](BackendCase &b) {
             const People p(b);
             return outcome(p.run(p.notifications().markNotificationsRead({"n1", "n2"})));
         }}},
    };
    return table;
}

// Sends the bytes as they are, labelled as JSON. reply() parses its text first, so it suits
// literals, while this one takes the shared byte fixtures.
FakeReply body(int status, const QByteArray &text)
{
    return FakeReply::raw(status, text, "application/json");
}

// A real picture in a temporary directory: "JPEG" or "PNG"; with noise it compresses badly,
// so a large one stays over the 5 MiB upload limit.
QString pictureFile(const QTemporaryDir &dir, const char *format = "JPEG", QSize size = {8, 8}, bool noise = false)
{
    // RGB888 stores three bytes per pixel, which is why the loop below runs to width * 3.
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::darkGreen);
    if (noise) {
        for (int y = 0; y < image.height(); ++y) {
            // Taking the start of each row from scanLine() steps over the padding that QImage may
            // put at the end of a row.
            uchar *line = image.scanLine(y);
            for (int x = 0; x < image.width() * 3; ++x)
                line[x] = uchar(QRandomGenerator::global()->bounded(256));
        }
    }
    // The format also decides the file name, so content and extension agree. Anything but "JPEG"
    // is named as a PNG.
    const bool jpeg = qstrcmp(format, "JPEG") == 0;
    const QString path = dir.filePath(jpeg ? QStringLiteral("face.jpg") : QStringLiteral("face.png"));
    // For PNG the quality of 0 asks for the strongest compression; the pixels stay exact, and
    // random noise hardly shrinks even so.
    image.save(path, format, jpeg ? 90 : 0);
    return path;
}

// Reads the file again so that the uploaded bytes can be compared with what is on disk. A file
// that cannot be opened gives an empty array.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PeopleBackendTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void replies_data();
    void replies();
    void signInStoresTheTokens_data();
    void signInStoresTheTokens();
    void requestsCarryTheirBodiesAndHeaders();
    void readingTheUserWithoutTokensSendsNothing();
    void pictureUploads_data();
    void pictureUploads();
    void aLogoGoesAsAvatarPng_data();
    void aLogoGoesAsAvatarPng();
    void anUnreadablePictureIsTriedThreeTimes();
    void companyWithStaff();
    void cancellations();

private:
    // Shared by all tests of the class: created before the first one and searched after the last
    // one.
    std::unique_ptr<LogCapture> _log;
};

void PeopleBackendTest::initTestCase()
{
    _log = std::make_unique<LogCapture>(LogCapture::Options{.allZelvaneLines = true});
}

// QTest calls this after the last test, so the search covers the lines captured since
// initTestCase. The first check proves that sign-in lines were captured; without it an empty log
// would pass the loop.
void PeopleBackendTest::cleanupTestCase()
{
    // Every credential of these tests carries the mark: codes, tokens, the deletion code.
    QVERIFY(_log->contains(QStringLiteral("postUser mapper ")));
    for (const QString &line : _log->lines())
        QVERIFY2(!line.contains(secretMark), qPrintable(line));
    _log.reset();
}

// A row without trailing numbers expects one request, no pop-up and no wait, so it also states
// that its answer is not retried. The three numbers, where given, are requests, pop-ups and
// seconds: 3, 0, 24 means three attempts with waits of 8 s and 16 s.
void PeopleBackendTest::replies_data()
{
    addReplyColumns();
    // Both tokens carry the mark, so a log line that printed this answer would be caught in
    // cleanupTestCase.
    const QByteArray tokens = R"({"access_token": "a-S3CR3T", "refresh_token": "r-S3CR3T"})";
    const FakeReply notJson = FakeReply::raw(200, "<html>proxy</html>", "text/html");

    addReplyRow("login", "200 with tokens", {body(200, tokens)}, "Success");
    // The status is fine but a token made of spaces counts as no token, and the sign-in fails.
    addReplyRow("login", "201 with a blank token", {reply(201, R"({"access_token": "   "})")}, "ServerError");
    addReplyRow("login", "a text", {notJson}, "ServerError");
    // For login and register a 401 speaks about the code just entered, not about an expired
    // session. It therefore has its own outcome, and no token refresh may follow.
    addReplyRow("login", "401 is a rejected code", {reply(401, "{}")}, "InvalidCredentials");
    addReplyRow("register", "401 is a rejected code", {reply(401, "{}")}, "InvalidCredentials");
    addReplyRow("login", "400", {reply(400, "{}")}, "ServerError");
    addReplyRow("login", "500 once", {FakeReply::empty(500)}, "ServerError");
    addReplyRow("register", "201 with tokens", {body(201, tokens)}, "Success");
    addReplyRow("isEmailAvailable", "201", {reply(201, R"({"is_available": true})")}, "Success true");
    // This check accepts a 201 alone of the two: the same body with a 200 is refused.
    addReplyRow("isEmailAvailable", "200 is no answer", {reply(200, R"({"is_available": true})")}, "ServerError");
    addReplyRow("isEmailAvailable", "a text for the flag", {reply(201, R"({"is_available": "yes"})")}, "ServerError");

    addReplyRow("registrationCode", "201", {FakeReply::empty(201)}, "Success");
    // Two rules meet here: the 200 ends the attempts, so there is one request, but only a 201 is
    // turned into a success. The 400 below is retried instead, and ends with the same message
    // after 24 s.
    addReplyRow("registrationCode", "200 counts as sent, not as success", {FakeReply::empty(200)},
                "ServerError Не удалось отправить регистрационный код");
    addReplyRow("registrationCode", "400 three times", {reply(400, "{}")},
                "ServerError Не удалось отправить регистрационный код", 3, 0, 24);
    // A 403 stops the retries at once and shows the pop-up. The e-mail code below also gives
    // ForbiddenAccess for a 403, but without a pop-up.
    addReplyRow("registrationCode", "403 once", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);
    addReplyRow("changeEmailCode", "201", {FakeReply::empty(201)}, "Success");
    addReplyRow("changeEmailCode", "500 once", {FakeReply::empty(500)}, "ServerError Не удалось отправить регистрационный код");
    addReplyRow("changeEmailCode", "403", {FakeReply::empty(403)}, "ForbiddenAccess");
    addReplyRow("changePasswordCode", "201", {FakeReply::empty(201)}, "Success");
    addReplyRow("changePasswordCode", "200", {FakeReply::empty(200)}, "ServerError Не удалось отправить код для смены пароля");
    addReplyRow("companyDeletionCode", "201", {FakeReply::empty(201)}, "Success");
    // A 404 is told apart from a 400 here: the first is an invalid response without a message, the
    // second a server error with one.
    addReplyRow("companyDeletionCode", "404", {FakeReply::empty(404)}, "InvalidResponse");
    addReplyRow("companyDeletionCode", "400", {FakeReply::empty(400)}, "ServerError Не удалось запросить удаление компании");
    addReplyRow("postGoals", "201", {reply(201, "{}")}, "Success");
    addReplyRow("postGoals", "400", {reply(400, "{}")}, "MotivationInvalidResponse Неверный формат данных");
    // The pop-up appears although the outcome is a server error, so the two have to be checked
    // separately.
    addReplyRow("postGoals", "403", {reply(403, "{}")}, "MotivationServerError Доступ запрещён", 1, 1);
    addReplyRow("postGoals", "500", {FakeReply::empty(500)}, "MotivationServerError Ошибка при отправке целей регистрации");

    addReplyRow("getMe", "200", {body(200, meReply)}, "Success u1");
    // Three bodies that cannot be used end in two ways: an object without the user and a text that
    // is not JSON are invalid responses, while a list is a server error.
    addReplyRow("getMe", "200 without the user", {reply(200, R"({"roles": []})")}, "InvalidResponse");
    addReplyRow("getMe", "200 with a list", {reply(200, "[]")}, "ServerError Ошибка сервера");
    addReplyRow("getMe", "200 not JSON", {notJson}, "InvalidResponse");
    addReplyRow("getMe", "201", {body(201, meReply)}, "ServerError Ошибка при получении данных о пользователе");
    addReplyRow("getMe", "403", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);
    // The message depends on the status: 404 gives the text about reading the user, like the 201
    // above, whereas 502 gives the general one.
    addReplyRow("getMe", "404", {reply(404, "{}")}, "ServerError Ошибка при получении данных о пользователе");
    addReplyRow("getMe", "502 once", {FakeReply::empty(502)}, "ServerError Ошибка сервера");
    addReplyRow("putMe", "200", {body(200, meReply)}, "Success u1");
    // Updating the profile needs a 200 with the user in it. Even a 201 with the same body, or a
    // 204, is reported as a failed update.
    addReplyRow("putMe", "201", {body(201, meReply)}, "ServerError Не удалось обновить профиль");
    addReplyRow("putMe", "204", {FakeReply::empty(204)}, "ServerError Не удалось обновить профиль");
    addReplyRow("changeEmail", "204", {FakeReply::empty(204)}, "Success");
    addReplyRow("changeEmail", "200", {FakeReply::empty(200)}, "ServerError Не удалось изменить email");
    // A 400 for the e-mail or password change is reported as ForbiddenAccess, without a pop-up. A
    // 401 is an ordinary failure here, and the row also proves that no refresh request was sent.
    addReplyRow("changeEmail", "400", {FakeReply::empty(400)}, "ForbiddenAccess");
    addReplyRow("changeEmail", "401 without a refresh", {FakeReply::empty(401)}, "ServerError Не удалось изменить email");
    addReplyRow("changePassword", "204", {FakeReply::empty(204)}, "Success");
    addReplyRow("changePassword", "400", {FakeReply::empty(400)}, "ForbiddenAccess");
    addReplyRow("leaveCompany", "204", {FakeReply::empty(204)}, "Success");
    // Leaving accepts 200 as well as 204, while changeEmail above refuses a 200.
    addReplyRow("leaveCompany", "200", {reply(200, "{}")}, "Success");
    addReplyRow("leaveCompany", "401 without a refresh", {FakeReply::empty(401)}, "ServerError Не удалось выйти из компании");
    addReplyRow("leaveCompany", "403", {FakeReply::empty(403)}, "ForbiddenAccess");

    addReplyRow("getCompany", "200", {body(200, companyReply)}, "Success c1");
    addReplyRow("getCompany", "200 without a name", {reply(200, R"({"id": "c1", "email": "e"})")}, "InvalidResponse");
    // Written as raw bytes because a cut-off object cannot be produced by reply(), which parses
    // its text first.
    addReplyRow("getCompany", "200 cut off", {FakeReply::raw(200, R"({"id": "c1", "na)", "application/json")},
                "InvalidResponse");
    addReplyRow("getCompany", "200 with a list", {reply(200, "[]")}, "ServerError");
    // Reading a company reports a 403 as a plain server error and shows nothing, while the staff
    // read below calls it ForbiddenAccess.
    addReplyRow("getCompany", "403 without pop-up", {reply(403, "{}")}, "ServerError");
    addReplyRow("getCompanyStaff", "items, a number skipped", {body(200, staffReply)}, "Success u2:admin");
    // A null list counts as an empty one. No ids follow the word, so the expected text is just
    // "Success".
    addReplyRow("getCompanyStaff", "null items", {reply(200, R"({"items": null})")}, "Success");
    addReplyRow("getCompanyStaff", "items no list", {reply(200, R"({"items": "x"})")}, "InvalidResponse");
    // An object that lacks its user fails the whole read, although a bare number in the list is
    // skipped.
    addReplyRow("getCompanyStaff", "an entry without a user", {reply(200, R"({"items": [{"role": "admin"}]})")},
                "InvalidResponse");
    addReplyRow("getCompanyStaff", "403", {reply(403, "{}")}, "ForbiddenAccess");
    addReplyRow("getCompanyStaff", "404", {reply(404, "{}")}, "ServerError");
    addReplyRow("updateRole", "200", {FakeReply::empty(200)}, "Success");
    addReplyRow("updateRole", "204", {FakeReply::empty(204)}, "Success");
    // Of the three codes tried for a role change, 200 and 204 are successes and 201 is not.
    addReplyRow("updateRole", "201", {FakeReply::empty(201)}, "ServerError");
    addReplyRow("getStaffProfile", "200", {reply(200, R"({"phone": "+1", "chat_url": null})")}, "Success +1/-");
    // An empty body is a valid answer here and means a profile without phone or chat address. A
    // phone of the wrong type still fails.
    addReplyRow("getStaffProfile", "200 without a body", {FakeReply::empty(200)}, "Success -/-");
    addReplyRow("getStaffProfile", "a number for the phone", {reply(200, R"({"phone": 5})")}, "InvalidResponse");
    // A missing profile has its own outcome, NotFound, for reading and for updating alike; a 403
    // does not get one.
    addReplyRow("getStaffProfile", "404", {reply(404, "{}")}, "NotFound");
    addReplyRow("getStaffProfile", "403", {reply(403, "{}")}, "ServerError");
    addReplyRow("updateStaffProfile", "204", {FakeReply::empty(204)}, "Success");
    addReplyRow("updateStaffProfile", "404", {FakeReply::empty(404)}, "NotFound");
    addReplyRow("updateStaffProfile", "400", {FakeReply::empty(400)}, "ServerError");
    addReplyRow("createCompany", "201", {body(201, companyReply)}, "Success c1");
    addReplyRow("createCompany", "200", {body(200, companyReply)}, "Success c1");
    // The status alone is not enough: the new company has to be in the answer, because its id is
    // what the caller gets back.
    addReplyRow("createCompany", "201 without a body", {FakeReply::empty(201)}, "ServerError");
    addReplyRow("createCompany", "500 once", {FakeReply::empty(500)}, "ServerError");
    addReplyRow("updateCompany", "200", {body(200, companyReply)}, "Success c1");
    addReplyRow("updateCompany", "201", {body(201, companyReply)}, "ServerError");
    addReplyRow("deleteCompany", "200", {FakeReply::empty(200)}, "Success");
    addReplyRow("deleteCompany", "204", {FakeReply::empty(204)}, "Success");
    // A 400 means that the deletion code was not accepted and gives Refused, which keeps it apart
    // from the server errors such as the 500 below.
    addReplyRow("deleteCompany", "400 (a refused code)", {FakeReply::empty(400)}, "Refused");
    addReplyRow("deleteCompany", "500 once", {FakeReply::empty(500)}, "ServerError");
    addReplyRow("deleteUserFromCompany", "204", {FakeReply::empty(204)}, "Success");
    addReplyRow("deleteUserFromCompany", "403 without pop-up", {FakeReply::empty(403)}, "ServerError");

    addReplyRow("createInvite", "201", {body(201, inviteReply)}, "Success i1");
    addReplyRow("createInvite", "200", {body(200, inviteReply)}, "Success i1");
    // An invitation without its status is an invalid response, while an answer that is a list is a
    // server error, the same split as for getMe.
    addReplyRow("createInvite", "without a status", {reply(201, R"({"id": "i1"})")}, "InvalidResponse");
    addReplyRow("createInvite", "a list", {reply(201, "[]")}, "ServerError");
    addReplyRow("createInvite", "403 without pop-up", {reply(403, "{}")}, "ServerError");
    addReplyRow("createInvite", "500 once", {FakeReply::empty(500)}, "ServerError");
    addReplyRow("acceptInvite", "204", {FakeReply::empty(204)}, "Success");
    // Accepting an invitation succeeds with the 204 above; 200 and 201 count as failures, even
    // though createInvite takes both.
    addReplyRow("acceptInvite", "200", {reply(200, "{}")}, "ServerError");
    addReplyRow("acceptInvite", "201", {reply(201, "{}")}, "ServerError");

    addReplyRow("getUsersByIds", "200", {body(200, users)}, "Success u1,u2");
    addReplyRow("getUsersByIds", "201", {body(201, users)}, "ServerError");
    // An answer of the wrong shape is final: repeating the request is left to failures such as 404
    // and 500 below.
    addReplyRow("getUsersByIds", "a list is not retried", {reply(200, "[]")}, "ServerError");
    addReplyRow("getUsersByIds", "403", {reply(403, "{}")}, "ServerError", 1, 1);
    addReplyRow("getUsersByIds", "404 three times", {reply(404, "{}")}, "ServerError", 3, 0, 24);
    addReplyRow("getUsersByIds", "500 three times", {FakeReply::empty(500)}, "ServerError", 3, 0, 24);
    // The first answer is used for the first attempt and the second for the next one, so there is
    // one wait of 8 s and the call still succeeds.
    addReplyRow("getUsersByIds", "404 then users", {reply(404, "{}"), body(200, users)}, "Success u1,u2", 2, 0, 8);
    addReplyRow("getCompaniesByIds", "200", {reply(200, R"({"companies": [{"id": "c1"}, {"id": "c2", "name": "B"}]})")},
                "Success c1,c2");
    // The company lookup gives up on a 500 at once, unlike the user lookup above, which asks three
    // times. Both retry a 404.
    addReplyRow("getCompaniesByIds", "500 is a server failure, at once", {FakeReply::empty(500)}, "ServerError");
    addReplyRow("getCompaniesByIds", "403", {reply(403, "{}")}, "ServerError", 1, 1);
    addReplyRow("getCompaniesByIds", "404 three times", {reply(404, "{}")}, "ServerError", 3, 0, 24);

    addReplyRow("getNotifications", "200", {body(200, feedReply)}, "Success n1");
    addReplyRow("getNotifications", "empty", {reply(200, "[]")}, "Success");
    addReplyRow("getNotifications", "an object", {reply(200, "{}")}, "NotificationInvalidResponse");
    // A flag of the wrong type fails the whole feed; the entry is not skipped and the text is not
    // converted.
    addReplyRow("getNotifications", "a text for the read flag",
                {reply(200, R"([{"id": "n1", "user_id": "u1", "content": "c", "is_read": "no", "created_at": "t"}])")},
                "NotificationInvalidResponse");
    addReplyRow("getNotifications", "not JSON", {notJson}, "NotificationInvalidResponse");
    // An empty 200 is a server error with a message, whereas a body that is not JSON is an invalid
    // response without one.
    addReplyRow("getNotifications", "200 without a body", {FakeReply::empty(200)},
                "NotificationServerError Ошибка при загрузке уведомлений");
    addReplyRow("getNotifications", "204", {FakeReply::empty(204)}, "NotificationServerError Ошибка при загрузке уведомлений");
    addReplyRow("markNotificationsRead", "200", {FakeReply::empty(200)}, "Success");
    // Marking entries as read needs a 200; the 204 that many of the other writes accept is a
    // failure here.
    addReplyRow("markNotificationsRead", "204", {FakeReply::empty(204)},
                "NotificationServerError Ошибка при обновлении уведомлений");
}

void PeopleBackendTest::replies()
{
    // Operations whose rule refuses 401 try the (failing) refresh for it.
    checkReplyRow(operations(), QByteArray(QTest::currentDataTag()).contains("after a failed refresh"));
}

void PeopleBackendTest::signInStoresTheTokens_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<std::optional<QString>>("access");
    QTest::addColumn<std::optional<QString>>("refresh");
    // The tokens held before the call: "access-S3CR3T" and "refresh-S3CR3T".
    QTest::newRow("both") << QByteArray(R"({"access_token": "a2-S3CR3T", "refresh_token": "r2-S3CR3T"})")
                          << std::optional<QString>("a2-S3CR3T") << std::optional<QString>("r2-S3CR3T");
    // The stored pair is replaced as a whole: an answer without a refresh token removes the old
    // one, so a token of the previous session is not kept beside the new access token.
    QTest::newRow("no refresh token removes the stored one") << QByteArray(R"({"access_token": "a2-S3CR3T"})")
                                                             << std::optional<QString>("a2-S3CR3T") << std::optional<QString>();
    // A blank access token voids the whole answer. The refresh token "x" that came with it is not
    // stored either, and both earlier tokens stay.
    QTest::newRow("blank access token stores nothing") << QByteArray(R"({"access_token": " ", "refresh_token": "x"})")
                                                       << std::optional<QString>(secret("access"))
                                                       << std::optional<QString>(secret("refresh"));
    QTest::newRow("a number for the token stores nothing") << QByteArray(R"({"access_token": 5})")
                                                           << std::optional<QString>(secret("access"))
                                                           << std::optional<QString>(secret("refresh"));
}

void PeopleBackendTest::signInStoresTheTokens()
{
    QFETCH(QByteArray, answer);
    // The constructor signs in, which puts the two known tokens back into the static storage
    // whatever the previous row left there.
    BackendCase backend;
    backend.fixture.backend.on("POST", "/auth/api/v1/users/login", body(201, answer));

    // The outcome text is ignored on purpose, since the reply rows cover it; this test looks at
    // the storage alone.
    operations()["login"].call(backend);

    QTEST(TokenStorage::token(), "access");
    QTEST(TokenStorage::refreshToken(), "refresh");
}

void PeopleBackendTest::requestsCarryTheirBodiesAndHeaders()
{
    BackendCase backend;
    // The e-mail check sends the session's copy of the access token.
    AppSession::setSessionAuthToken(secret("access"));
    // The backend records a request whatever it answers, so one 403 serves all of them. It also
    // keeps login and register from storing new tokens, which would change the Authorization
    // header checked for the later calls.
    for (const char *name : {"login", "register", "isEmailAvailable", "registrationCode", "changeEmail", "changePassword",
                             "updateRole", "updateStaffProfile", "createCompany", "createInvite", "acceptInvite",
                             "markNotificationsRead"}) {
        const Operation &op = operations()[name];
        backend.fixture.backend.on(op.method, op.path, FakeReply::empty(403));
        op.call(backend);
    }
    // Finds a request by method and path, so names that share both must not be listed together in
    // the loop above. It also needs a recorded request: first() must not be called on an empty
    // list.
    const auto first = [&](const char *name) {
        const Operation &op = operations()[name];
        return backend.fixture.backend.requestsTo(op.method, op.path).first();
    };
    QCOMPARE(first("login").json(), json(R"({"email": "anna@example.org", "otp": "otp-S3CR3T"})"));
    // The install attribution goes along as the attribution service builds it.
    QJsonObject registration = first("register").json().toObject();
    // take() removes the attribution from the copy, so the rest of the body can be compared
    // exactly, without fixing what the attribution contains.
    QVERIFY(registration.take("attribution").isObject());
    QCOMPARE(QJsonValue(registration),
             json(R"({"email": "anna@example.org", "name": "Anna", "phone": "+1", "otp": "otp-S3CR3T"})"));
    // This request uses the "Token" scheme with the session's copy, while createCompany, checked
    // at the end, uses "Bearer".
    QCOMPARE(first("isEmailAvailable").header("Authorization"), "Token " + secret("access").toUtf8());
    QCOMPARE(first("registrationCode").json(), json(R"({"email": "anna@example.org", "name": "Anna", "phone": "+1"})"));
    QCOMPARE(first("changeEmail").json(), json(R"({"email": "new@example.org"})"));
    QCOMPARE(first("changePassword").json(), json(R"({"email": "anna@example.org", "name": "Anna", "phone": "+1"})"));
    QCOMPARE(first("updateRole").json(), json(R"({"type": "expert"})"));
    // A field without a value is sent as null, both here and for the logo address of a new
    // company.
    QCOMPARE(first("updateStaffProfile").json(), json(R"({"phone": null, "chat_url": "https://t.me/b"})"));
    QCOMPARE(first("createCompany").json(), json(R"({"name": "Green Acres", "email": "info@example.org", "logo_url": null})"));
    QCOMPARE(first("createInvite").json(), json(R"({"invitee_role_type": "employee", "expiration_date": "2024-06-01"})"));
    QCOMPARE(first("acceptInvite").json(), json(R"({"status": "accepted"})"));
    QCOMPARE(first("markNotificationsRead").json(), json(R"({"feed_ids": ["n1", "n2"]})"));
    QCOMPARE(first("createCompany").header("Authorization"), "Bearer " + secret("access").toUtf8());
    // The session copy is static, so it is emptied again for the tests that follow.
    AppSession::setSessionAuthToken(QString());
}

void PeopleBackendTest::readingTheUserWithoutTokensSendsNothing()
{
    BackendCase backend;
    // This has to come after the case is built, because its constructor stores a pair of tokens.
    runTask(TokenStorage::clear());
    QCOMPARE(operations()["getMe"].call(backend), QString("ForbiddenAccess"));
    // A refresh token made of spaces counts as none: the answer is ForbiddenAccess without any
    // request, the same as with an empty storage.
    runTask(TokenStorage::setRefreshToken(QStringLiteral("  ")));
    QCOMPARE(operations()["getMe"].call(backend), QString("ForbiddenAccess"));
    QVERIFY(backend.fixture.backend.requests().isEmpty());

    // A refresh token alone is a session to ask about.
    runTask(TokenStorage::setRefreshToken(secret("refresh")));
    // Scripted only now, after the check that nothing was sent. The stored access token is still
    // missing, so the success rests on the refresh token.
    backend.fixture.backend.on("GET", "/auth/api/v1/me", body(200, meReply));
    QCOMPARE(operations()["getMe"].call(backend), QString("Success u1"));
}

// The evicted column lists the addresses that must be dropped from the image cache after an
// upload, so that the new picture is loaded. The address comes from the answer, hence an answer
// without one is an invalid response and evicts nothing.
void PeopleBackendTest::pictureUploads_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<bool>("cacheFails");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("evicted");

    const QByteArray company = R"({"id": "c1", "name": "G", "email": "e", "logo_url": "https://cdn/l.png"})";
    QTest::newRow("avatar") << "avatar" << body(200, meReply) << false << "Success u1" << QStringList{"/a/u1.png"};
    QTest::newRow("avatar, 201") << "avatar" << body(201, meReply) << false << "Success u1" << QStringList{"/a/u1.png"};
    // A cache that fails must not undo an upload the backend has accepted: the result is still a
    // success, with nothing recorded as removed.
    QTest::newRow("avatar, the cache fails") << "avatar" << body(200, meReply) << true << "Success u1" << QStringList{};
    QTest::newRow("avatar without its address")
        << "avatar" << reply(200, R"({"me": {"id": "u1", "email": "e", "avatar_url": null}, "roles": []})") << false
        << "InvalidResponse" << QStringList{};
    QTest::newRow("avatar, 400") << "avatar" << FakeReply::empty(400) << false
                                 << "ServerError Не удалось загрузить аватар" << QStringList{};
    QTest::newRow("avatar, 401 without a refresh") << "avatar" << FakeReply::empty(401) << false
                                                   << "ServerError Не удалось загрузить аватар" << QStringList{};
    QTest::newRow("logo") << "logo" << body(200, company) << false << "Success c1" << QStringList{"https://cdn/l.png"};
    QTest::newRow("logo, the cache fails") << "logo" << body(201, company) << true << "Success c1" << QStringList{};
    QTest::newRow("logo with a null address")
        << "logo" << reply(200, R"({"id": "c1", "name": "G", "email": "e", "logo_url": null})") << false
        << "InvalidResponse" << QStringList{};
    // A 204 has no body and so no company or address to return, which makes it a server error for
    // this upload.
    QTest::newRow("logo, 204") << "logo" << FakeReply::empty(204) << false << "ServerError" << QStringList{};
}

void PeopleBackendTest::pictureUploads()
{
    QFETCH(QString, target);
    QFETCH(FakeReply, answer);
    QFETCH(bool, cacheFails);
    // Set up before the upload, since the eviction happens within the call; its fails flag makes
    // the removal go wrong for the rows that ask for it.
    ImageCacheRecorder cache;
    cache.state().fails = cacheFails;
    QTemporaryDir dir;
    const QString path = pictureFile(dir);
    const UniversalFile picture = UniversalFile::fromMobile(path);
    BackendCase backend;
    const People people(backend);
    const QString address = target == "avatar" ? QStringLiteral("/auth/api/v1/me/avatar")
                                               : QStringLiteral("/auth/api/v1/companies/c1/logo");
    backend.fixture.backend.on("PUT", address, answer);

    const QString result = target == "avatar"
        ? outcome(people.run(people.me().uploadAvatar(picture)), idOfMe)
        : outcome(people.run(people.companies().uploadCompanyLogo(picture, "c1")), idOfCompany);

    QTEST(result, "expected");
    QTEST(cache.state().removed, "evicted");
    const auto sent = backend.fixture.backend.requestsTo("PUT", address);
    // One request for all rows, including the 400 and the 401: an upload that was answered is not
    // sent again.
    QCOMPARE(sent.size(), 1);
    // A small JPEG goes as it is, under the one name and type the backend takes.
    const auto parts = sent.first().multipartParts();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.first().name, QByteArray("file"));
    QCOMPARE(parts.first().fileName, QByteArray("avatar.png"));
    QCOMPARE(parts.first().contentType, QByteArray("image/png"));
    QCOMPARE(parts.first().body, contentOf(path));
    // The avatar belongs to the signed-in user and needs no id, but the logo request repeats the
    // company id in its query.
    if (target == "logo")
        QCOMPARE(sent.first().queryValue("company_id"), QString("c1"));
}

void PeopleBackendTest::aLogoGoesAsAvatarPng_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("overTheLimit");
    QTest::newRow("small JPEG") << QByteArray("JPEG") << QSize(8, 8) << false;
    QTest::newRow("small PNG") << QByteArray("PNG") << QSize(8, 8) << false;
    // Without compression this picture takes 1600 * 1200 * 3 = 5,760,000 bytes. The limit of 5 MiB
    // is 5,242,880, so the noise has to keep the file from shrinking by more than about a tenth.
    QTest::newRow("PNG over 5 MiB") << QByteArray("PNG") << QSize(1600, 1200) << true;
}

// A logo is never reduced: every picture goes byte for byte, named and typed as the avatar.
void PeopleBackendTest::aLogoGoesAsAvatarPng()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(bool, overTheLimit);
    QTemporaryDir dir;
    // The flag doubles as the noise switch: the small pictures are one plain colour and the large
    // one is random.
    const QString path = pictureFile(dir, format.constData(), size, overTheLimit);
    // Checks the test's own premise before the upload: a large picture that compressed below the
    // limit would make its row prove nothing.
    QCOMPARE(contentOf(path).size() > UniversalFile::maxUploadBytes, overTheLimit);
    BackendCase backend;
    const People people(backend);
    const QString address = QStringLiteral("/auth/api/v1/companies/c1/logo");
    backend.fixture.backend.on("PUT", address, body(200, R"({"id": "c1", "name": "G", "email": "e", "logo_url": "https://cdn/l.png"})"));

    QCOMPARE(outcome(people.run(people.companies().uploadCompanyLogo(UniversalFile::fromMobile(path), "c1")), idOfCompany),
             QString("Success c1"));
    const auto parts = backend.fixture.backend.requestsTo("PUT", address).first().multipartParts();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.first().name, QByteArray("file"));
    QCOMPARE(parts.first().fileName, QByteArray("avatar.png"));
    QCOMPARE(parts.first().contentType, QByteArray("image/png"));
    // Equal bytes show that the picture was neither scaled nor encoded again. A JPEG therefore
    // keeps its JPEG content under the PNG name and type.
    QCOMPARE(parts.first().body, contentOf(path));
}

void PeopleBackendTest::anUnreadablePictureIsTriedThreeTimes()
{
    BackendCase backend;
    const People people(backend);
    const UniversalFile missing = UniversalFile::fromMobile(QStringLiteral("/no/such/face.png"));

    // The file cannot be read, so every attempt fails before a request is sent. The retries show
    // in the clock alone: 8 s and 16 s.
    QCOMPARE(outcome(people.run(people.companies().uploadCompanyLogo(missing, "c1")), idOfCompany), QString("ServerError"));
    // Compared before the next call, because each run overwrites the waited time.
    QCOMPARE(backend.waited, 24000ms);
    // With no picture at all the outcome is InvalidResponse, different from a picture that exists
    // as a path but cannot be read.
    QCOMPARE(outcome(people.run(people.me().uploadAvatar(std::nullopt)), idOfMe), QString("InvalidResponse"));
    QVERIFY(backend.fixture.backend.requests().isEmpty());
}

void PeopleBackendTest::companyWithStaff()
{
    BackendCase backend;
    const People people(backend);
    backend.fixture.backend.on("GET", "/auth/api/v1/companies/c1", body(200, companyReply));
    // The two answers are used in turn: the first joined read gets the staff list, the second one
    // gets the 500.
    backend.fixture.backend.on("GET", "/auth/api/v1/companies/c1/staff", QList<FakeReply>{body(200, staffReply), FakeReply::empty(500)});
    // Lists the role types of the returned company, which shows whose entries ended up in it:
    // "admin" from the staff reply, or "admin,employee" from the company itself.
    const auto rolesOf = [](const CompanyBase &company) {
        return idsOf(company.roles, [](const RoleCompanyEntry &role) { return role.type; });
    };

    // The staff's entries replace the company's own.
    QCOMPARE(outcome(people.run(people.companies().getCompanyWithStaff("c1")), rolesOf), QString("Success admin"));
    // A staff read that fails leaves the company's own entries.
    QCOMPARE(outcome(people.run(people.companies().getCompanyWithStaff("c1")), rolesOf), QString("Success admin,employee"));

    // The company is read first, and when that fails the whole call fails. The staff address must
    // then see no request, since there is nothing to add its entries to.
    backend.fixture.backend.on("GET", "/auth/api/v1/companies/c2", FakeReply::empty(404));
    QCOMPARE(outcome(people.run(people.companies().getCompanyWithStaff("c2")), rolesOf), QString("ServerError"));
    QVERIFY(backend.fixture.backend.requestsTo("GET", "/auth/api/v1/companies/c2/staff").isEmpty());
}

void PeopleBackendTest::cancellations()
{
    BackendCase backend;
    const People people(backend);
    // The delays keep the answers back long enough for the cancellation to arrive while each
    // request is still open.
    backend.fixture.backend.on("POST", "/auth/api/v1/otp/company-deletion", FakeReply::empty(201).delayed(5s));
    backend.fixture.backend.on("DELETE", "/auth/api/v1/me/companies/c1/", FakeReply::empty(204).delayed(5s));
    backend.fixture.backend.on("PUT", "/auth/api/v1/companies/c1/staff/u2/profile", FakeReply::empty(204).delayed(5s));
    CancelToken token;
    // Cancels as soon as the backend has seen a request, so the call is stopped after sending and
    // not before. The lambda holds the variable by reference; the new tokens assigned to it below
    // are therefore cancelled by the same connection.
    QObject::connect(&backend.fixture.backend, &FakeBackend::requestReceived, [&token] { token.cancel("Cancelled by user"); });

    QCOMPARE(outcome(people.run(people.codes().companyDeletion(QJsonObject{{"company_id", "c1"}}, token))),
             QString("ServerError cancelled"));
    // The old token is already cancelled, so the next call needs a new one to get as far as its
    // request.
    token = CancelToken();
    QCOMPARE(outcome(people.run(people.me().leaveCompany("c1", token))), QString("ServerError cancelled"));

    // The staff-profile update passes the cancellation on to its caller.
    token = CancelToken();
    // Stays false when the call returns normally or fails with another kind of HttpError, so the
    // check below accepts a raised cancellation and nothing else.
    bool raised = false;
    try {
        people.run(people.companies().updateStaffProfile("u2", "c1", {"+1", std::nullopt}, token));
    } catch (const HttpError &error) {
        raised = error.kind() == HttpError::Kind::Cancelled;
    }
    QVERIFY(raised);
    // No time has passed on the retry clock: a cancelled call is given up, not tried again.
    QCOMPARE(backend.waited, 0ms);
}

ZELVANE_TEST_MAIN(PeopleBackendTest)

} // namespace people_backend_test

#include "people_backend_test.moc"

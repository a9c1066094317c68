/*
 * Turns the auth service's replies about the signed-in user into results that hold a Me, nothing,
 * or a MeFailure. getMe, putMe, changeEmail and changePassword pass the reply to resultOf with
 * their row of one shared status table, whereas uploadAvatar and leaveCompany pick the outcome in
 * their own branches, where the order of the checks decides. getMe also reads the token storage
 * before it sends a request, and uploadAvatar changes the image cache after a success. The text of
 * a server error is what separates one such failure from another.
 */
#include "common/domain/me/me_repository.h"

#include "common/data/log_redactor.h"
#include "common/data/reply_mapping.h"
#include "common/data/token_storage.h"
#include "common/domain/reply_readers.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/image_cache.h"
#include "common/domain/support/response_log.h"
#include "common/models/json_read.h"

#include <QJsonObject>

namespace {

MeFailure meServerError(QStringView text)
{
    return MeFailure(MeFailureKind::serverError, text);
}

// Besides a 403, this also answers a 400 from the e-mail change, the password change and the
// avatar upload, so a caller cannot tell those statuses apart by the failure.
const MeFailure meForbidden(MeFailureKind::forbiddenAccess);
const MeFailure meInvalid(MeFailureKind::invalidResponse);

struct MeMappings {
    // A 403 is forbidden access, 500 and 502 share one text, and a status without a row, such as
    // 404, ends in getFailed.
    ReplyMapping<MeFailure> getMe{
        .successStatuses = {200},
        .invalidResponse = meInvalid,
        .statusFailures = {{403, meForbidden},
                           {500, meServerError(MeFailure::serverErrorText)},
                           {502, meServerError(MeFailure::serverErrorText)}},
        .otherwise = meServerError(MeFailure::getFailed),
    };
    // There are no rows by status here, so a 403 becomes a server error with updateFailed, unlike
    // in getMe.
    ReplyMapping<MeFailure> putMe{
        .successStatuses = {200},
        .invalidResponse = meInvalid,
        .otherwise = meServerError(MeFailure::updateFailed),
    };
    // A 204 answer has no body by the HTTP standard, so a result must not be demanded; otherwise
    // every successful change would count as unreadable.
    ReplyMapping<MeFailure> changeEmail{
        .successStatuses = {204},
        .resultRequired = false,
        .statusFailures = {{400, meForbidden}},
        .otherwise = meServerError(MeFailure::changeEmailFailed),
    };
    ReplyMapping<MeFailure> changePassword{
        .successStatuses = {204},
        .resultRequired = false,
        .statusFailures = {{400, meForbidden}},
        .otherwise = meServerError(MeFailure::changePasswordFailed),
    };
};

const MeMappings &meMappings()
{
    // Built at the first call and then shared. The rows copy meForbidden and meInvalid, so this
    // must not run before those constants of the file are initialised.
    static const MeMappings table;
    return table;
}

void meLog(const QString &line)
{
    ResponseLog::line(lcMe(), line);
}

QString meResultText(const ProviderReply &reply)
{
    return reply.result ? ResponseLog::body(*reply.result) : QStringLiteral("null");
}

Me readMe(const QJsonValue &body)
{
    return Me::fromJson(ReplyReaders::objectOf(body));
}

// A blank token counts as none: "  " trims to an empty string and gives false.
bool holdsToken(const std::optional<QString> &token)
{
    return token && !token->trimmed().isEmpty();
}

// The new avatar's address leaves the image cache so that the views load the new picture.
// The upload has succeeded by then: a cache that fails is no reason to report a failure.
QCoro::Task<> evictAvatar(QString address)
{
    try {
        co_await ImageCache::instance().removeFile(address);
    } catch (const std::exception &error) {
        meLog(QStringLiteral("rep uploadAvatar cache eviction failed, ignored: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

MeRepository::MeRepository(MeProvider provider)
    : _provider(std::move(provider))
{
}

auto MeRepository::getMe() const -> Outcome<Me>
{
    // One token of the two is enough: with only a refresh token held, the request is still sent.
    if (!holdsToken(TokenStorage::token()) && !holdsToken(TokenStorage::refreshToken()))
        co_return Failure<MeFailure>{meForbidden};
    const ProviderReply reply = co_await _provider.getMe();
    meLog(QStringLiteral("getMe status ") + QString::number(reply.statusCode));
    meLog(QStringLiteral("getMe data ") + meResultText(reply));
    co_return resultOf<Me>(reply, meMappings().getMe, &readMe);
}

auto MeRepository::putMe(RegistrationUser user) const -> Outcome<Me>
{
    const QJsonObject body = user.toPatchNameAndPhoneJson();
    const ProviderReply reply = co_await _provider.putMe(body);
    co_return resultOf<Me>(reply, meMappings().putMe, &readMe);
}

auto MeRepository::uploadAvatar(std::optional<UniversalFile> file) const -> Outcome<Me>
{
    // No picture was given: answered before anything is compressed or sent.
    if (!file)
        co_return Failure<MeFailure>{meInvalid};
    // Declared outside the try block because the checks below it still need the reply.
    ProviderReply reply;
    // Covers both the compression and the upload, so an exception from either one ends as
    // avatarFailed.
    try {
        const UniversalFile upload = co_await file->compressToMax5mb();
        reply = co_await _provider.uploadAvatarMobile(upload);
    } catch (const std::exception &error) {
        meLog(QStringLiteral("rep uploadAvatar error ") + QString::fromUtf8(error.what()));
        co_return Failure<MeFailure>{meServerError(MeFailure::avatarFailed)};
    }
    meLog(QStringLiteral("rep uploadAvatar status ") + QString::number(reply.statusCode));
    meLog(QStringLiteral("rep uploadAvatar data ") + meResultText(reply));
    // Tested before the status, so an unreadable body gives invalidResponse even when the status
    // is 200 or 400.
    if (reply.unreadableBody)
        co_return Failure<MeFailure>{meInvalid};
    // A 200 or 201 without a result does not enter this branch and ends in avatarFailed at the
    // bottom.
    if ((reply.statusCode == 200 || reply.statusCode == 201) && reply.result) {
        std::optional<Me> me;
        QString address;
        try {
            // The address is taken from "me" inside the body, while Me::fromJson gets the whole
            // body. A reply without "avatar_url" is invalidResponse, although the service has
            // already answered the upload with a success status.
            const QJsonObject body = ReplyReaders::objectOf(*reply.result);
            address = JsonRead::requiredString(JsonRead::requiredObject(body, QStringLiteral("me")),
                                               QStringLiteral("avatar_url"));
            me = Me::fromJson(body);
        } catch (const std::exception &error) {
            meLog(QStringLiteral("rep uploadAvatar read failed: ") + QString::fromUtf8(error.what()));
            co_return Failure<MeFailure>{meInvalid};
        }
        // Runs only after the record was read, and is awaited before the result is returned, so
        // the caller learns of the new avatar once the eviction attempt is over.
        co_await evictAvatar(address);
        co_return Success<Me>{std::move(*me)};
    }
    if (reply.statusCode == 400)
        co_return Failure<MeFailure>{meForbidden};
    co_return Failure<MeFailure>{meServerError(MeFailure::avatarFailed)};
}

auto MeRepository::changeEmail(RegistrationUser user, QString code) const -> Outcome<void>
{
    const QJsonObject body = user.emailJson();
    const ProviderReply reply = co_await _provider.changeEmail(body, code);
    co_return resultOf(reply, meMappings().changeEmail);
}

auto MeRepository::changePassword(RegistrationUser user, QString code) const -> Outcome<void>
{
    const QJsonObject body = user.toRegistrationJson();
    const ProviderReply reply = co_await _provider.changePassword(body, code);
    co_return resultOf(reply, meMappings().changePassword);
}

auto MeRepository::leaveCompany(QString companyId, std::optional<CancelToken> cancelToken) const -> Outcome<void>
{
    const QString tag = QStringLiteral("[LeaveCompany][Repository] ");
    const QString company = QStringLiteral(" companyId=") + companyId;
    meLog(tag + QStringLiteral("leaveCompany called companyId=") + companyId);
    // The token is moved into the call and must not be used after this line.
    const ProviderReply reply = co_await _provider.leaveCompany(companyId, std::move(cancelToken));
    // The address passes through the redactor before it is logged; a reply without one is logged
    // with an empty address.
    meLog(tag + QStringLiteral("response status=") + QString::number(reply.statusCode) + QStringLiteral(" uri=")
        + LogRedactor::address(reply.realUri.value_or(QString())) + QStringLiteral(" data=") + meResultText(reply));
    // Cancellation has no kind of its own: it is a serverError whose text is MeFailure::cancelled,
    // and without this branch it would be reported as leaveFailed.
    if (reply.statusCode == 499) {
        meLog(tag + QStringLiteral("mapped to cancelled") + company);
        co_return Failure<MeFailure>{meServerError(MeFailure::cancelled)};
    }
    // Both statuses are a success and the body is not read, so a 200 with an unexpected body still
    // counts as having left.
    if (reply.statusCode == 200 || reply.statusCode == 204) {
        meLog(tag + QStringLiteral("mapped to Success") + company);
        co_return Result<void, MeFailure>::ok();
    }
    if (reply.statusCode == 403) {
        meLog(tag + QStringLiteral("mapped to ForbiddenAccess") + company);
        co_return Failure<MeFailure>{meForbidden};
    }
    meLog(tag + QStringLiteral("mapped to ServerError") + company);
    co_return Failure<MeFailure>{meServerError(MeFailure::leaveFailed)};
}

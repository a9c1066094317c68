/*
 * Turns the provider's replies into Result values for the rest of the program. Each public
 * coroutine awaits one provider call, maps the status to a success or a LocalClientFailure kind,
 * and turns an exception that still gets out into serverError. The two reads share readReply,
 * which also parses the body; the Wi-Fi command has its own mapping, because it accepts more
 * statuses and a send without an answer, and it ignores the body. Reply and failure texts of that
 * command are scrubbed of the password before they are logged.
 */
#include "common/domain/control_unit_local/control_unit_local_repository.h"

#include "common/data/log_redactor.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/json_map.h"
#include "common/domain/support/secret_scrub.h"

#include <exception>

namespace {

void controlUnitLocalRepositoryLog(const QString &line)
{
    qCDebug(lcControlUnitLocal).noquote() << line;
}

void warn(const QString &line)
{
    qCWarning(lcControlUnitLocal).noquote() << line;
}

QString controlUnitLocalErrorText(const std::exception_ptr &failure)
{
    try {
        // The pointer must not be null here either; the callers set it in their catch blocks.
        // Unlike its counterpart in the provider, this function uses what() for HttpError as well.
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Builds the log text of a reply. A 204 without a body gives "{statusCode: 204}", and a command
// that was sent but not answered gives "{statusCode: 0, sent without answer}".
QString controlUnitLocalDescribe(const ControlUnitLocalReply &reply)
{
    QString text = QStringLiteral("{statusCode: ") + QString::number(reply.statusCode);
    if (reply.result)
        text += QStringLiteral(", result: ") + LogRedactor::body(*reply.result);
    if (reply.sentWithoutAnswer)
        text += QStringLiteral(", sent without answer");
    return text + u'}';
}

// The common part of the two reads: 200 with a body is read, 403 is forbidden, anything
// else a server error. showParsed logs what was read (never the key).
template<typename T, typename Reader, typename ShowParsed>
Result<T, LocalClientFailure> readReply(const ControlUnitLocalReply &reply, Reader reader, ShowParsed showParsed)
{
    controlUnitLocalRepositoryLog(QStringLiteral("🟢 [Repo] status: ") + QString::number(reply.statusCode));
    // Both parts are needed. A 200 without a body skips this block, is not a 403, and ends as
    // serverError with the line "Unexpected status code: 200".
    if (reply.statusCode == 200 && reply.result) {
        // Covers the conversion to a map, the reader and showParsed alike, so a std::exception
        // from any of them means invalidResponse. Something thrown that is not a std::exception
        // passes through to the calling method, which answers serverError.
        try {
            T value = reader(ControlUnitLocalRepository::_asMap(*reply.result));
            // Must run before the next line, which moves the value away.
            showParsed(value);
            return Success<T>{std::move(value)};
        } catch (const std::exception &error) {
            controlUnitLocalRepositoryLog(QStringLiteral("❌ [Repo] JSON parse error: ") + QString::fromUtf8(error.what()));
            return Failure<LocalClientFailure>{LocalClientFailure(LocalClientFailureKind::invalidResponse)};
        }
    }
    if (reply.statusCode == 403) {
        controlUnitLocalRepositoryLog(QStringLiteral("🚫 [Repo] 403 Forbidden"));
        return Failure<LocalClientFailure>{LocalClientFailure(LocalClientFailureKind::forbiddenAccess)};
    }
    controlUnitLocalRepositoryLog(QStringLiteral("❌ [Repo] Unexpected status code: ") + QString::number(reply.statusCode));
    return Failure<LocalClientFailure>{LocalClientFailure(LocalClientFailureKind::serverError)};
}

} // namespace

ControlUnitLocalRepository::ControlUnitLocalRepository(ControlUnitLocalProvider provider)
    : _provider(std::move(provider))
{
}

QJsonObject ControlUnitLocalRepository::_asMap(const QJsonValue &value)
{
    // Catches only to leave a warning and then rethrows the same exception. In readReply it is
    // caught again, logged at debug level and returned as invalidResponse.
    try {
        return JsonMap::asMap(value);
    } catch (const std::exception &error) {
        warn(QString::fromUtf8(error.what()));
        throw;
    }
}

QCoro::Task<Result<RegistrationKeyResponse, LocalClientFailure>> ControlUnitLocalRepository::getRegistrationKey() const
{
    controlUnitLocalRepositoryLog(QStringLiteral("🟢 [Repo] getRegistrationKey() called"));
    // The exception is kept here so that the logging and the failure result come after the catch
    // block has ended. The provider already answers 500 when its attempts run out, so this path is
    // for exceptions thrown outside them.
    std::exception_ptr failure;
    try {
        const ControlUnitLocalReply reply = co_await _provider.getRegistrationKey();
        // Neither the body nor the key is logged: the key registers the unit.
        co_return readReply<RegistrationKeyResponse>(reply, &RegistrationKeyResponse::fromJson,
                                                     [](const RegistrationKeyResponse &) {});
    } catch (...) {
        failure = std::current_exception();
    }
    controlUnitLocalRepositoryLog(QStringLiteral("❌ [Repo] Exception in getRegistrationKey: ") + controlUnitLocalErrorText(failure));
    co_return Failure<LocalClientFailure>{LocalClientFailure(LocalClientFailureKind::serverError)};
}

QCoro::Task<Result<WlansResponse, LocalClientFailure>> ControlUnitLocalRepository::getWlans() const
{
    controlUnitLocalRepositoryLog(QStringLiteral("🟢 [Repo] getWlans() called"));
    std::exception_ptr failure;
    try {
        const ControlUnitLocalReply reply = co_await _provider.getWlans();
        // Network names may be logged, so this read passes a showParsed that writes them, joined
        // by commas; the registration key read passes an empty one.
        co_return readReply<WlansResponse>(reply, &WlansResponse::fromJson, [](const WlansResponse &value) {
            controlUnitLocalRepositoryLog(QStringLiteral("🟢 [Repo] parsed wlan response: ") + QStringList(value.wlans).join(QStringLiteral(", ")));
        });
    } catch (...) {
        failure = std::current_exception();
    }
    controlUnitLocalRepositoryLog(QStringLiteral("❌ [Repo] Exception in getWlans: ") + controlUnitLocalErrorText(failure));
    co_return Failure<LocalClientFailure>{LocalClientFailure(LocalClientFailureKind::serverError)};
}

// Both parameters are QStrings and the password comes first, so swapped arguments would still
// compile, and the first log line would then write the password as the network name. They are
// taken by value so that the coroutine owns them while it waits.
QCoro::Task<Result<void, LocalClientFailure>> ControlUnitLocalRepository::connectToWifi(QString password,
                                                                                        QString wlan) const
{
    controlUnitLocalRepositoryLog(QStringLiteral("🟢 [Repo] connectToWifi(wlan=") + wlan + u')');
    // Declared outside the try block because the failure line after it needs the list too.
    const QStringList secrets{password};
    std::exception_ptr failure;
    try {
        WifiConnectionRequest request{.wlan = wlan, .password = password};
        const ControlUnitLocalReply reply = co_await _provider.postWifiConnection(std::move(request));
        const int status = reply.statusCode;
        // The description can contain the unit's answer, so it is scrubbed as a whole, after the
        // text has been put together.
        controlUnitLocalRepositoryLog(QStringLiteral("🟢 [Repo] provider response: ") + SecretScrub::hide(controlUnitLocalDescribe(reply), secrets));
        controlUnitLocalRepositoryLog(QStringLiteral("🟢 [Repo] status=") + QString::number(status));
        if (status == 200 || status == 201 || status == 204) {
            controlUnitLocalRepositoryLog(QStringLiteral("✅ [Repo] Wi-Fi подключение успешно"));
            co_return Result<void, LocalClientFailure>::ok();
        }
        // Has to come before the final server error: such a reply carries status 0, which matches
        // none of the status checks and would otherwise be reported as a failure although the unit
        // has the command.
        if (reply.sentWithoutAnswer) {
            controlUnitLocalRepositoryLog(QStringLiteral("✅ [Repo] Wi-Fi command sent; the unit left its access point without answering"));
            co_return Result<void, LocalClientFailure>::ok();
        }
        if (status == 403) {
            controlUnitLocalRepositoryLog(QStringLiteral("🚫 [Repo] 403 Forbidden"));
            co_return Failure<LocalClientFailure>{LocalClientFailure(LocalClientFailureKind::forbiddenAccess)};
        }
        controlUnitLocalRepositoryLog(QStringLiteral("❌ [Repo] Unexpected status: ") + QString::number(status));
        co_return Failure<LocalClientFailure>{LocalClientFailure(LocalClientFailureKind::serverError)};
    } catch (...) {
        failure = std::current_exception();
    }
    controlUnitLocalRepositoryLog(QStringLiteral("❌ [Repo] Exception in connectToWifi: ") + SecretScrub::hide(controlUnitLocalErrorText(failure), secrets));
    co_return Failure<LocalClientFailure>{LocalClientFailure(LocalClientFailureKind::serverError)};
}

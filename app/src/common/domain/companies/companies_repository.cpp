#include "common/domain/companies/companies_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/reply_readers.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/image_cache.h"
#include "common/domain/support/response_log.h"
#include "common/models/json_read.h"
#include "platform/http/http_error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using Kind = CompanyFailureKind;
using Mapping = ReplyMapping<CompanyFailure>;

const CompanyFailure serverError(Kind::serverError);
const CompanyFailure invalid(Kind::invalidResponse);
const CompanyFailure notFound(Kind::notFound);

Mapping successOn(QList<int> statuses, QList<std::pair<int, CompanyFailure>> failures = {})
{
    return Mapping{.successStatuses = std::move(statuses),
                   .invalidResponse = invalid,
                   .statusFailures = std::move(failures),
                   .otherwise = serverError};
}

Mapping statusOnly(QList<int> statuses, QList<std::pair<int, CompanyFailure>> failures = {})
{
    Mapping mapping = successOn(std::move(statuses), std::move(failures));
    mapping.resultRequired = false;
    return mapping;
}

// Every answer of the 4xx range (401 never arrives: the client renews the session) as a
// refusal, so a refused deletion code is told apart from a server that did not answer.
QList<std::pair<int, CompanyFailure>> refusedOn4xx()
{
    QList<std::pair<int, CompanyFailure>> failures;
    for (int status = 400; status < 500; ++status)
        failures.append({status, CompanyFailure(Kind::refused)});
    return failures;
}

struct Mappings {
    Mapping getCompany = successOn({200});
    Mapping getCompanyStaff = successOn({200}, {{403, CompanyFailure(Kind::forbiddenAccess)}});
    Mapping updateRole = statusOnly({200, 204});
    Mapping getStaffProfile = successOn({200}, {{404, notFound}});
    Mapping updateStaffProfile = statusOnly({200, 204}, {{404, notFound}});
    Mapping createCompany = successOn({200, 201});
    Mapping updateCompany = successOn({200});
    Mapping deleteCompany = statusOnly({204, 200}, refusedOn4xx());
    Mapping deleteUserFromCompany = statusOnly({200, 204});
};

const Mappings &mappings()
{
    static const Mappings table;
    return table;
}

void log(const QString &line)
{
    ResponseLog::line(lcCompanies(), line);
}

void logReadFault(const QString &fault)
{
    log(QStringLiteral("company reply read failed: ") + fault);
}

CompanyBase readCompany(const QJsonValue &body)
{
    return CompanyBase::fromJson(ReplyReaders::objectOf(body));
}

QList<CompanyStaffItem> readStaff(const QJsonValue &body)
{
    const QJsonValue items = ReplyReaders::objectOf(body).value(QStringLiteral("items"));
    if (JsonRead::isAbsent(items))
        return {};
    if (!items.isArray())
        JsonRead::fail(QStringLiteral("items"), QStringLiteral("a list"));
    QList<CompanyStaffItem> staff;
    for (const QJsonValue &item : items.toArray()) {
        if (item.isObject())
            staff.append(CompanyStaffItem::fromJson(item.toObject()));
    }
    return staff;
}

CompanyStaffProfile readProfile(const QJsonValue &body)
{
    return CompanyStaffProfile::fromJson(ReplyReaders::objectOf(body));
}

QString resultText(const ProviderReply &reply)
{
    return reply.result ? ResponseLog::body(*reply.result) : QStringLiteral("null");
}

// The logo's address leaves the image cache so that the views load the new picture. The
// upload has succeeded by then: a cache that fails is no reason to report a failure.
QCoro::Task<> evictLogo(QString address)
{
    try {
        co_await ImageCache::instance().removeFile(address);
    } catch (const std::exception &error) {
        log(QStringLiteral("uploadCompanyLogo cache eviction failed, ignored: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

CompaniesRepository::CompaniesRepository(CompaniesProvider provider)
    : _provider(std::move(provider))
{
}

auto CompaniesRepository::getCompany(QString companyId) const -> Outcome<CompanyBase>
{
    const ProviderReply reply = co_await _provider.getCompany(companyId);
    co_return resultOf<CompanyBase>(reply, mappings().getCompany, &readCompany, &logReadFault);
}

auto CompaniesRepository::getCompanyStaff(QString companyId) const -> Outcome<QList<CompanyStaffItem>>
{
    const ProviderReply reply = co_await _provider.getCompanyStaff(companyId);
    co_return resultOf<QList<CompanyStaffItem>>(reply, mappings().getCompanyStaff, &readStaff, &logReadFault);
}

auto CompaniesRepository::getCompanyWithStaff(QString companyId) const -> Outcome<CompanyBase>
{
    // A copy runs the two reads, so this repository may go while they run.
    const CompaniesRepository self = *this;
    const Result<CompanyBase, CompanyFailure> company = co_await self.getCompany(companyId);
    if (company.isFailure())
        co_return company;
    const Result<QList<CompanyStaffItem>, CompanyFailure> staff = co_await self.getCompanyStaff(companyId);
    if (staff.isFailure())
        co_return company;
    QList<RoleCompanyEntry> roles;
    for (const CompanyStaffItem &item : staff.value())
        roles.append(item.toRoleCompanyEntry());
    co_return Success<CompanyBase>{company.value().copyWith(roles)};
}

auto CompaniesRepository::updateRole(QString userId, QString companyId, CompanyStaffRoleUpdate update) const
    -> Outcome<void>
{
    const QJsonObject body = update.toJson();
    const ProviderReply reply = co_await _provider.updateRole(body, userId, companyId);
    co_return resultOf(reply, mappings().updateRole);
}

auto CompaniesRepository::getStaffProfile(QString companyId, QString userId) const -> Outcome<CompanyStaffProfile>
{
    const ProviderReply reply = co_await _provider.getStaffProfile(companyId, userId);
    co_return resultOf<CompanyStaffProfile>(reply, mappings().getStaffProfile, &readProfile, &logReadFault);
}

auto CompaniesRepository::updateStaffProfile(QString userId, QString companyId, CompanyStaffProfileUpdate update,
                                             std::optional<CancelToken> cancelToken) const -> Outcome<void>
{
    const QJsonObject body = update.toJson();
    ProviderReply reply;
    try {
        reply = co_await _provider.updateStaffProfile(body, userId, companyId, std::move(cancelToken));
    } catch (const HttpError &error) {
        if (error.kind() == HttpError::Kind::Cancelled)
            throw; // the caller treats the save as neither done nor failed
        co_return Failure<CompanyFailure>{serverError};
    } catch (...) {
        co_return Failure<CompanyFailure>{serverError};
    }
    co_return resultOf(reply, mappings().updateStaffProfile);
}

auto CompaniesRepository::createCompany(RegistrationCompany company) const -> Outcome<CompanyBase>
{
    const QJsonObject body = company.toJson();
    const ProviderReply reply = co_await _provider.createCompany(body);
    log(QStringLiteral("createCompany status ") + QString::number(reply.statusCode));
    log(QStringLiteral("createCompany data ") + resultText(reply));
    co_return resultOf<CompanyBase>(reply, mappings().createCompany, &readCompany, &logReadFault);
}

auto CompaniesRepository::updateCompany(RegistrationCompany company, QString companyId) const -> Outcome<CompanyBase>
{
    const QJsonObject body = company.toJson();
    const ProviderReply reply = co_await _provider.updateCompany(body, companyId);
    co_return resultOf<CompanyBase>(reply, mappings().updateCompany, &readCompany, &logReadFault);
}

auto CompaniesRepository::uploadCompanyLogo(std::optional<UniversalFile> file, QString companyId) const
    -> Outcome<CompanyBase>
{
    if (!file)
        co_return Failure<CompanyFailure>{invalid};
    const ProviderReply reply = co_await _provider.uploadCompanyLogo(*file, companyId);
    if (reply.unreadableBody)
        co_return Failure<CompanyFailure>{invalid};
    if ((reply.statusCode != 200 && reply.statusCode != 201) || !reply.result)
        co_return Failure<CompanyFailure>{serverError};
    std::optional<CompanyBase> company;
    QString address;
    try {
        const QJsonObject body = ReplyReaders::objectOf(*reply.result);
        address = JsonRead::requiredString(body, QStringLiteral("logo_url"));
        company = CompanyBase::fromJson(body);
    } catch (const std::exception &error) {
        logReadFault(QString::fromUtf8(error.what()));
        co_return Failure<CompanyFailure>{invalid};
    }
    co_await evictLogo(address);
    co_return Success<CompanyBase>{std::move(*company)};
}

auto CompaniesRepository::deleteCompany(DeleteCompanyMapper mapper) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.deleteCompany(mapper);
    log(QStringLiteral("deleteCompany status ") + QString::number(reply.statusCode));
    co_return resultOf(reply, mappings().deleteCompany);
}

auto CompaniesRepository::deleteUserFromCompany(QString companyId, QString userId) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.deleteUserFromCompany(companyId, userId);
    co_return resultOf(reply, mappings().deleteUserFromCompany);
}

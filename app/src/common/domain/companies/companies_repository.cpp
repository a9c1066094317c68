/*
 * Turns the replies of the companies provider into models or a CompanyFailure. For most calls the
 * reply goes to resultOf() with an entry of a fixed mapping table, which says which statuses
 * succeed and which failure the others become, and with a reader that builds the model from the
 * body. Three methods do more: the company with staff joins two reads, the staff-profile update
 * lets a cancellation through, and the logo upload checks its reply by hand and then clears the
 * old picture from the image cache.
 */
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

// The mapping table below copies these values when it is first built, so they stand ahead of it
// and are shared by the hand-written checks further down.
const CompanyFailure companiesServerError(CompanyFailureKind::serverError);
const CompanyFailure companiesInvalid(CompanyFailureKind::invalidResponse);
const CompanyFailure companiesNotFound(CompanyFailureKind::notFound);

// Lists only what is special about a call. A status that is in neither list falls to serverError,
// and a body that cannot be read counts as invalidResponse.
ReplyMapping<CompanyFailure> successOn(QList<int> statuses, QList<std::pair<int, CompanyFailure>> failures = {})
{
    return ReplyMapping<CompanyFailure>{.successStatuses = std::move(statuses),
                   .invalidResponse = companiesInvalid,
                   .statusFailures = std::move(failures),
                   .otherwise = companiesServerError};
}

// For calls whose success carries nothing to read, such as a 204 without a body. With
// resultRequired left on, an empty reply would not count as a success.
ReplyMapping<CompanyFailure> companiesStatusOnly(QList<int> statuses, QList<std::pair<int, CompanyFailure>> failures = {})
{
    ReplyMapping<CompanyFailure> mapping = successOn(std::move(statuses), std::move(failures));
    mapping.resultRequired = false;
    return mapping;
}

// Every answer of the 4xx range (401 never arrives: the client renews the session) as a
// refusal, so a refused deletion code is told apart from a server that did not answer.
QList<std::pair<int, CompanyFailure>> refusedOn4xx()
{
    QList<std::pair<int, CompanyFailure>> failures;
    // Adds one entry for each status from 400 to 499, a hundred in all; 500 is left out and so
    // stays a serverError.
    for (int status = 400; status < 500; ++status)
        failures.append({status, CompanyFailure(CompanyFailureKind::refused)});
    return failures;
}

// The differences between rows are deliberate parts of the contract: a 404 is notFound for the two
// staff-profile calls but serverError for updateRole, which lists no failures. For deleteCompany a
// 403 or 404 is refused, not forbiddenAccess or notFound.
struct CompaniesMappings {
    ReplyMapping<CompanyFailure> getCompany = successOn({200});
    ReplyMapping<CompanyFailure> getCompanyStaff = successOn({200}, {{403, CompanyFailure(CompanyFailureKind::forbiddenAccess)}});
    ReplyMapping<CompanyFailure> updateRole = companiesStatusOnly({200, 204});
    ReplyMapping<CompanyFailure> getStaffProfile = successOn({200}, {{404, companiesNotFound}});
    ReplyMapping<CompanyFailure> updateStaffProfile = companiesStatusOnly({200, 204}, {{404, companiesNotFound}});
    ReplyMapping<CompanyFailure> createCompany = successOn({200, 201});
    ReplyMapping<CompanyFailure> updateCompany = successOn({200});
    ReplyMapping<CompanyFailure> deleteCompany = companiesStatusOnly({204, 200}, refusedOn4xx());
    ReplyMapping<CompanyFailure> deleteUserFromCompany = companiesStatusOnly({200, 204});
};

const CompaniesMappings &companiesMappings()
{
    static const CompaniesMappings table;
    return table;
}

void companiesLog(const QString &line)
{
    ResponseLog::line(lcCompanies(), line);
}

void companiesLogReadFault(const QString &fault)
{
    companiesLog(QStringLiteral("company reply read failed: ") + fault);
}

CompanyBase readCompany(const QJsonValue &body)
{
    return CompanyBase::fromJson(ReplyReaders::objectOf(body));
}

QList<CompanyStaffItem> readStaff(const QJsonValue &body)
{
    const QJsonValue items = ReplyReaders::objectOf(body).value(QStringLiteral("items"));
    // A company without "items" has an empty staff list, which is a success. Only a value that is
    // present and not a list is reported as a read fault.
    if (JsonRead::isAbsent(items))
        return {};
    if (!items.isArray())
        JsonRead::fail(QStringLiteral("items"), QStringLiteral("a list"));
    QList<CompanyStaffItem> staff;
    for (const QJsonValue &item : items.toArray()) {
        // Entries of another type are skipped without failing the list: [{...}, 5, {...}] gives
        // two staff items.
        if (item.isObject())
            staff.append(CompanyStaffItem::fromJson(item.toObject()));
    }
    return staff;
}

CompanyStaffProfile readProfile(const QJsonValue &body)
{
    return CompanyStaffProfile::fromJson(ReplyReaders::objectOf(body));
}

// Writes "null" for a reply without a result, so the log tells it apart from an empty body.
QString companiesResultText(const ProviderReply &reply)
{
    return reply.result ? ResponseLog::body(*reply.result) : QStringLiteral("null");
}

// The logo's address leaves the image cache so that the views load the new picture. The
// upload has succeeded by then: a cache that fails is no reason to report a failure.
QCoro::Task<> evictLogo(QString address)
{
    // Catches here, so that the awaiting upload can go on to return its company.
    try {
        co_await ImageCache::instance().removeFile(address);
    } catch (const std::exception &error) {
        companiesLog(QStringLiteral("uploadCompanyLogo cache eviction failed, ignored: ") + QString::fromUtf8(error.what()));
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
    co_return resultOf<CompanyBase>(reply, companiesMappings().getCompany, &readCompany, &companiesLogReadFault);
}

auto CompaniesRepository::getCompanyStaff(QString companyId) const -> Outcome<QList<CompanyStaffItem>>
{
    const ProviderReply reply = co_await _provider.getCompanyStaff(companyId);
    co_return resultOf<QList<CompanyStaffItem>>(reply, companiesMappings().getCompanyStaff, &readStaff, &companiesLogReadFault);
}

auto CompaniesRepository::getCompanyWithStaff(QString companyId) const -> Outcome<CompanyBase>
{
    // A copy runs the two reads, so this repository may go while they run.
    const CompaniesRepository self = *this;
    const Result<CompanyBase, CompanyFailure> company = co_await self.getCompany(companyId);
    // Without the company there is nothing to attach staff to, so the second request is not sent.
    if (company.isFailure())
        co_return company;
    const Result<QList<CompanyStaffItem>, CompanyFailure> staff = co_await self.getCompanyStaff(companyId);
    // Returns the company that was read, which is a success. The staff failure is dropped, so a
    // user who gets a 403 for the staff list still sees the company.
    if (staff.isFailure())
        co_return company;
    QList<RoleCompanyEntry> roles;
    for (const CompanyStaffItem &item : staff.value())
        roles.append(item.toRoleCompanyEntry());
    // The roles replace the company's own entries also when the staff list was read and is empty.
    co_return Success<CompanyBase>{company.value().copyWith(roles)};
}

auto CompaniesRepository::updateRole(QString userId, QString companyId, CompanyStaffRoleUpdate update) const
    -> Outcome<void>
{
    const QJsonObject body = update.toJson();
    const ProviderReply reply = co_await _provider.updateRole(body, userId, companyId);
    co_return resultOf(reply, companiesMappings().updateRole);
}

auto CompaniesRepository::getStaffProfile(QString companyId, QString userId) const -> Outcome<CompanyStaffProfile>
{
    const ProviderReply reply = co_await _provider.getStaffProfile(companyId, userId);
    co_return resultOf<CompanyStaffProfile>(reply, companiesMappings().getStaffProfile, &readProfile, &companiesLogReadFault);
}

auto CompaniesRepository::updateStaffProfile(QString userId, QString companyId, CompanyStaffProfileUpdate update,
                                             std::optional<CancelToken> cancelToken) const -> Outcome<void>
{
    const QJsonObject body = update.toJson();
    // Declared outside the try block because it is mapped after it; the mapping runs only when the
    // await has returned normally.
    ProviderReply reply;
    try {
        reply = co_await _provider.updateStaffProfile(body, userId, companyId, std::move(cancelToken));
    } catch (const HttpError &error) {
        // The test must come before the general result below, or a cancelled save would be shown
        // as a server error.
        if (error.kind() == HttpError::Kind::Cancelled)
            throw; // the caller treats the save as neither done nor failed
        co_return Failure<CompanyFailure>{companiesServerError};
    } catch (...) {
        // Covers what is not an HttpError, so that cancellation stays the one exception this
        // method passes on from the request.
        co_return Failure<CompanyFailure>{companiesServerError};
    }
    co_return resultOf(reply, companiesMappings().updateStaffProfile);
}

auto CompaniesRepository::createCompany(RegistrationCompany company) const -> Outcome<CompanyBase>
{
    const QJsonObject body = company.toJson();
    const ProviderReply reply = co_await _provider.createCompany(body);
    // Logged before the mapping, so the status and body are on record whichever result follows.
    companiesLog(QStringLiteral("createCompany status ") + QString::number(reply.statusCode));
    companiesLog(QStringLiteral("createCompany data ") + companiesResultText(reply));
    co_return resultOf<CompanyBase>(reply, companiesMappings().createCompany, &readCompany, &companiesLogReadFault);
}

auto CompaniesRepository::updateCompany(RegistrationCompany company, QString companyId) const -> Outcome<CompanyBase>
{
    const QJsonObject body = company.toJson();
    const ProviderReply reply = co_await _provider.updateCompany(body, companyId);
    co_return resultOf<CompanyBase>(reply, companiesMappings().updateCompany, &readCompany, &companiesLogReadFault);
}

auto CompaniesRepository::uploadCompanyLogo(std::optional<UniversalFile> file, QString companyId) const
    -> Outcome<CompanyBase>
{
    // No file is answered as invalidResponse without sending a request.
    if (!file)
        co_return Failure<CompanyFailure>{companiesInvalid};
    const ProviderReply reply = co_await _provider.uploadCompanyLogo(*file, companyId);
    // Tested ahead of the status, so an unreadable body is invalidResponse whatever status came
    // with it, and not the serverError of the next check.
    if (reply.unreadableBody)
        co_return Failure<CompanyFailure>{companiesInvalid};
    if ((reply.statusCode != 200 && reply.statusCode != 201) || !reply.result)
        co_return Failure<CompanyFailure>{companiesServerError};
    // Filled inside the try block and needed after it; every path that leaves it empty returns
    // from the catch.
    std::optional<CompanyBase> company;
    QString address;
    try {
        const QJsonObject body = ReplyReaders::objectOf(*reply.result);
        // The address is required here because the cache is cleared by it. A reply without
        // "logo_url" is invalidResponse, even though the upload itself was accepted.
        address = JsonRead::requiredString(body, QStringLiteral("logo_url"));
        company = CompanyBase::fromJson(body);
    } catch (const std::exception &error) {
        companiesLogReadFault(QString::fromUtf8(error.what()));
        co_return Failure<CompanyFailure>{companiesInvalid};
    }
    // Awaited before the result is returned, so a view that reloads the logo on success does not
    // race with the removal of the old picture.
    co_await evictLogo(address);
    co_return Success<CompanyBase>{std::move(*company)};
}

auto CompaniesRepository::deleteCompany(DeleteCompanyMapper mapper) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.deleteCompany(mapper);
    // Only the status is logged here. A 403 then becomes refused, while a 500 becomes serverError.
    companiesLog(QStringLiteral("deleteCompany status ") + QString::number(reply.statusCode));
    co_return resultOf(reply, companiesMappings().deleteCompany);
}

auto CompaniesRepository::deleteUserFromCompany(QString companyId, QString userId) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.deleteUserFromCompany(companyId, userId);
    // Either 200 or 204 counts as done; any other status, a 404 included, is a serverError.
    co_return resultOf(reply, companiesMappings().deleteUserFromCompany);
}

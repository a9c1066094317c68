/*
 * Describes the requests for companies, their staff and their logos, and runs them through the
 * inherited perform(). Each public method pairs an entry of a fixed operation table with a
 * ProviderRequest that holds the address, query and body of this one call. The logo upload is the
 * exception in shape: it first has to build a form from the picture, so it runs as a coroutine of
 * its own before it reaches perform(). The other methods only assemble the request and return the
 * task.
 */
#include "common/domain/companies/companies_provider.h"

#include "common/data/url.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/picture_upload_form.h"
#include "common/domain/support/response_log.h"
#include "common/models/company_user_model.h"

namespace {

const QString companyIdKey = QStringLiteral("company_id");
const QString userIdKey = QStringLiteral("user_id");

// Entries name just what differs from the defaults of ProviderOperation: getCompany sets a name
// and a log function and leaves the method, status rule and body check alone. Designated
// initialisers must follow the order in which the fields are declared, so a setting added to an
// entry has to go in its proper place.
struct CompaniesOperations {
    ProviderOperation getCompany{.name = "getCompany", .logResponse = &ResponseLines<"getCompany", lcCompanies>::dataThenStatus};
    ProviderOperation getCompanyStaff{.name = "getCompanyStaff", .logResponse = &ResponseLines<"getCompanyStaff", lcCompanies>::dataThenStatus};
    // With BodyCheck::statusOnly the reply is judged without its body, which fits the repository:
    // its mapping for this call accepts 200 or 204 and requires no result.
    ProviderOperation updateRole{
        .name = "updateRole",
        .method = "PUT",
        .body = BodyCheck::statusOnly,
        .logResponse = &ResponseLines<"updateRole", lcCompanies>::statusThenData,
    };
    ProviderOperation getStaffProfile{
        .name = "getStaffProfile",
        .body = BodyCheck::objectOrEmpty,
        .logResponse = &ResponseLines<"getStaffProfile", lcCompanies>::dataThenStatus,
    };
    // The one entry with passCancel. The repository relies on it: it waits for an HttpError of
    // kind Cancelled and rethrows it, so that the caller can tell a cancelled save from a failed
    // one.
    ProviderOperation updateStaffProfile{
        .name = "updateStaffProfile",
        .method = "PUT",
        .body = BodyCheck::statusOnly,
        .conversion = ReplyConversion::passCancel,
        .logResponse = &ResponseLines<"updateStaffProfile", lcCompanies>::statusThenData,
    };
    // No response line is set here; the repository writes the status and data of this reply
    // itself.
    ProviderOperation createCompany{.name = "createCompany", .method = "POST", .rule = StatusRule::upTo500Except401};
    ProviderOperation updateCompany{.name = "updateCompany", .method = "PUT"};
    ProviderOperation uploadCompanyLogo{
        .name = "uploadCompanyLogo",
        .method = "PUT",
        .statusCheck = StatusCheck::exactly200Or201,
    };
    ProviderOperation deleteCompany{.name = "deleteCompany", .method = "DELETE", .body = BodyCheck::statusOnly};
    ProviderOperation deleteUserFromCompany{
        .name = "deleteUserFromCompany",
        .method = "DELETE",
        .body = BodyCheck::statusOnly,
    };
};

const CompaniesOperations &companiesOperations()
{
    // Built once, on first use, and never destroyed before the program ends, so the references
    // handed to perform() outlast the requests.
    static const CompaniesOperations table;
    return table;
}

// The lines written before a staff member's role or profile is sent.
void logStaffChange(const char *operation, const QString &companyId, const QString &userId, const QJsonObject &body)
{
    const QString name = QString::fromUtf8(operation);
    ResponseLog::line(lcCompanies(), name + QStringLiteral(" companyId ") + companyId);
    ResponseLog::line(lcCompanies(), name + QStringLiteral(" userId ") + userId);
    ResponseLog::line(lcCompanies(), name + QStringLiteral(" mapper ") + ResponseLog::body(body));
}

// Takes its arguments by value because a coroutine copies them into its own frame. The caller's
// companyId is only a reference and may be gone by the time the form is built and the address is
// needed.
QCoro::Task<ProviderReply> uploadLogo(CompaniesProvider provider, UniversalFile file, QString companyId)
{
    const QString retryLine = QStringLiteral("Retrying due to: ");
    // The form is built with the retry options of the provider, so reading the picture follows the
    // same settings as its requests. retryLine is a local of the coroutine and stays alive through
    // the wait.
    auto building = PictureUploadForm::build(file.path(), provider.retryOptions(), retryLine);
    std::optional<FormData> form = co_await std::move(building);
    // Without a form nothing is sent. The caller gets the same {500} as after a failed request, so
    // it needs no separate case for an unreadable picture.
    if (!form)
        co_return ProviderReply::status(500);
    // The form is moved into the request and must not be used after this statement.
    auto sending = provider.perform(companiesOperations().uploadCompanyLogo,
                                    ProviderRequest{.url = Url::companyLogo(companyId),
                                                    .query = {{companyIdKey, companyId}},
                                                    .body = std::move(*form)});
    ProviderReply reply = co_await std::move(sending);
    co_return reply;
}

} // namespace

CompaniesProvider::CompaniesProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> CompaniesProvider::getCompany(const QString &companyId) const
{
    // The company id goes out twice, in the address and as "company_id" in the query. Most calls
    // here do the same, so a change to the id has to reach both places.
    return perform(companiesOperations().getCompany,
                   ProviderRequest{.url = Url::getCompany(companyId), .query = {{companyIdKey, companyId}}});
}

QCoro::Task<ProviderReply> CompaniesProvider::getCompanyStaff(const QString &companyId) const
{
    return perform(companiesOperations().getCompanyStaff,
                   ProviderRequest{.url = Url::companyStaff(companyId), .query = {{companyIdKey, companyId}}});
}

QCoro::Task<ProviderReply> CompaniesProvider::updateRole(QJsonObject body, const QString &userId,
                                                         const QString &companyId) const
{
    // Logged before perform() is called, so the attempted change is on record even when the
    // request fails.
    logStaffChange("updateRole", companyId, userId, body);
    return perform(companiesOperations().updateRole, ProviderRequest{.url = Url::companyUpdateRole(companyId, userId),
                                                            .query = {{companyIdKey, companyId}, {userIdKey, userId}},
                                                            .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> CompaniesProvider::getStaffProfile(const QString &companyId, const QString &userId) const
{
    // Both ids travel in the address alone; unlike the update of the same address, this call has
    // no query.
    return perform(companiesOperations().getStaffProfile, ProviderRequest{.url = Url::companyStaffProfile(companyId, userId)});
}

// The token is optional: without one the request carries an empty cancelToken. It is moved into
// the request, which keeps it for as long as the request needs it.
QCoro::Task<ProviderReply> CompaniesProvider::updateStaffProfile(QJsonObject body, const QString &userId,
                                                                 const QString &companyId,
                                                                 std::optional<CancelToken> cancelToken) const
{
    logStaffChange("updateStaffProfile", companyId, userId, body);
    return perform(companiesOperations().updateStaffProfile,
                   ProviderRequest{.url = Url::companyStaffProfile(companyId, userId),
                                   .query = {{companyIdKey, companyId}, {userIdKey, userId}},
                                   .body = QJsonValue(body),
                                   .cancelToken = std::move(cancelToken)});
}

QCoro::Task<ProviderReply> CompaniesProvider::createCompany(QJsonObject body) const
{
    return perform(companiesOperations().createCompany, ProviderRequest{.url = Url::companies(), .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> CompaniesProvider::updateCompany(QJsonObject body, const QString &companyId) const
{
    // Shares its address with getCompany and deleteCompany; the method in the table entry is what
    // makes it an update.
    return perform(companiesOperations().updateCompany, ProviderRequest{.url = Url::getCompany(companyId),
                                                               .query = {{companyIdKey, companyId}},
                                                               .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> CompaniesProvider::uploadCompanyLogo(UniversalFile file, const QString &companyId) const
{
    // The running upload keeps its own copy of the provider.
    return uploadLogo(*this, std::move(file), companyId);
}

// The mapper is read only while the request is assembled. The deletion code is listed in
// logSecrets as well as in the query, and the two must name the same value or the code would not
// be hidden.
QCoro::Task<ProviderReply> CompaniesProvider::deleteCompany(const DeleteCompanyMapper &mapper) const
{
    return perform(companiesOperations().deleteCompany,
                   ProviderRequest{.url = Url::getCompany(mapper.companyId),
                                   .query = {{companyIdKey, mapper.companyId},
                                             {QStringLiteral("company_deletion_code"), mapper.companyDeletionCode}},
                                   .logSecrets = {mapper.companyDeletionCode}});
}

// Uses the address of updateRole: PUT changes the member's role there, DELETE takes the member out
// of the company.
QCoro::Task<ProviderReply> CompaniesProvider::deleteUserFromCompany(const QString &companyId, const QString &userId) const
{
    return perform(companiesOperations().deleteUserFromCompany,
                   ProviderRequest{.url = Url::companyUpdateRole(companyId, userId),
                                   .query = {{companyIdKey, companyId}, {userIdKey, userId}}});
}

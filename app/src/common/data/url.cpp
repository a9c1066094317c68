/*
 * Builds the backend addresses and the support chat links as plain strings; nothing is sent or
 * cached here. A backend address is the base address, a service prefix (auth, farm, scada or
 * notifications) and a path, in which ids given as text pass through seg(). Longer addresses are
 * mostly made by appending to the result of a shorter one, so a change to a shorter one carries
 * over to those built on it. Queries are added separately with withQuery().
 */
#include "common/data/url.h"

#include "build_settings.h"
#include "common/utils/translation_lookup.h"

#include <QUrl>

namespace {

QString seg(const QString &value)
{
    return Url::encodePathSegment(value);
}

// The prefix and the path are joined as they stand, so path has to begin with a slash and arrive
// already encoded; farm() and scada() work the same way.
QString auth(const QString &path)
{
    return Url::baseUrl() + u"/auth/api/v1"_qs + path;
}

QString farm(const QString &path)
{
    return Url::baseUrl() + u"/farm/api/v1"_qs + path;
}

QString scada(const QString &path)
{
    return Url::baseUrl() + u"/scada/api/v1"_qs + path;
}

// Only the id is encoded. The tail goes in unchanged, so it has to be a fixed path with its own
// leading slash.
QString scadaGrowingArea(const QString &growingAreaId, const QString &tail)
{
    return scada(u"/growing-areas/"_qs + seg(growingAreaId) + tail);
}

// The text is looked up on each call, so a link is not tied to an earlier lookup. The configured
// address must not hold a query yet, because "?text=" is appended without a check.
QString supportChatWithText(const char *textKey)
{
    return QString::fromUtf8(build::supportWhatsappUrl) + u"?text="_qs
        + Url::encodeQueryValue(TranslationLookup::text(QLatin1String(textKey)));
}

} // namespace

QString Url::baseUrl()
{
    // Read on each call; the environment value wins over the build setting, and a variable set to
    // nothing counts as unset.
    QString base = qEnvironmentVariable("ZELVANE_BACKEND_URL");
    if (base.isEmpty())
        base = QString::fromUtf8(build::backendUrl);
    // The service prefixes start with a slash, so closing ones are removed here, however many
    // there are: "host//" becomes "host", and "/auth/api/v1" then follows with a single slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QString Url::encodePathSegment(const QString &value)
{
    // The text is encoded as UTF-8 and only letters, digits, "-", ".", "_" and "~" stay as they
    // are. "a/b c" becomes "a%2Fb%20c", so a value cannot add a path level or start a query. An
    // empty value stays empty, and the address then has nothing between its slashes.
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
    // A segment of only "." or ".." names the current or the parent segment, and "%2E" is
    // no escape from that: URL parsers decode encoded unreserved characters before they
    // resolve dot segments (QUrl does so too). Such a value is sent as the literal text
    // "%2E", which keeps the endpoint; no backend id consists of dots alone.
    if (encoded == u"."_qs || encoded == u".."_qs)
        encoded.replace(u'.', QLatin1String("%252E"));
    // ".." leaves as "%252E%252E"; one round of decoding gives "%2E%2E", not two dots. A longer
    // value such as "..a" is not a dot segment and is returned with its dots.
    return encoded;
}

QString Url::encodeQueryValue(const QString &value)
{
    // Everything but the unreserved characters is encoded, "+", "&" and "=" included.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString Url::withQuery(const QString &address, const QList<QPair<QString, QString>> &query)
{
    QStringList pairs;
    // Keeps the order of the list and any repeated key. The pairs ("a", "1 2") and ("b", "x&y")
    // give "a=1%202&b=x%26y".
    for (const auto &[key, value] : query)
        pairs << encodeQueryValue(key) + u'=' + encodeQueryValue(value);
    // The "?" is added without looking for an earlier one, so address must not carry a query; an
    // empty list leaves it without a dangling "?".
    return pairs.isEmpty() ? address : address + u'?' + pairs.join(u'&');
}

QString Url::usersLogin() { return auth(u"/users/login"_qs); }
QString Url::usersRegister() { return auth(u"/users/register"_qs); }
QString Url::usersRefresh() { return auth(u"/users/refresh"_qs); }
QString Url::usersEmailAvailability() { return auth(u"/users/email-availability"_qs); }
QString Url::usersMotivation() { return auth(u"/users/motivation"_qs); }
QString Url::users() { return auth(u"/users"_qs); }
QString Url::otpLogin() { return auth(u"/otp/login"_qs); }
QString Url::otpCompanyDeletion() { return auth(u"/otp/company-deletion"_qs); }
QString Url::codesOtp() { return auth(u"/codes/otp"_qs); }
QString Url::me() { return auth(u"/me"_qs); }
QString Url::meAvatar() { return auth(u"/me/avatar"_qs); }
QString Url::meEmail() { return auth(u"/me/email"_qs); }
QString Url::mePassword() { return auth(u"/me/password"_qs); }
QString Url::companies() { return auth(u"/companies"_qs); }
QString Url::invitations() { return auth(u"/invitations"_qs); }
QString Url::growingAreas() { return farm(u"/growing-areas"_qs); }
QString Url::sections() { return farm(u"/sections"_qs); }
QString Url::solutions() { return farm(u"/solutions"_qs); }
QString Url::tasks() { return farm(u"/tasks"_qs); }
QString Url::taskTemplates() { return farm(u"/task-templates"_qs); }
QString Url::techmapsSelection() { return farm(u"/techmaps/selection"_qs); }
QString Url::varieties() { return farm(u"/varieties"_qs); }
QString Url::monitoringTables() { return farm(u"/monitoring-tables"_qs); }
QString Url::registry() { return farm(u"/registries"_qs); }
QString Url::measurements() { return scada(u"/measurements"_qs); }
QString Url::measurementsPlot() { return scada(u"/measurements/plot"_qs); }
QString Url::controlUnits() { return scada(u"/control-units"_qs); }
// Built straight on baseUrl() because this is the one address under the notifications prefix.
QString Url::notificationsFeeds() { return baseUrl() + u"/notifications/api/v1/feeds"_qs; }

QString Url::growingAreasById(const QString &growingAreaId) { return farm(u"/growing-areas/"_qs + seg(growingAreaId)); }
// The id is already encoded by growingAreasById(). Passing the result through seg() again would
// turn "a%2Fb" into "a%252Fb", so the addresses built on others append fixed text and encode only
// new values.
QString Url::growingAreasSectionsById(const QString &growingAreaId)
{
    return growingAreasById(growingAreaId) + u"/sections"_qs;
}
QString Url::growingAreaTasks(const QString &growingAreaId) { return growingAreasById(growingAreaId) + u"/tasks"_qs; }
QString Url::retrieveRegistry(const QString &growingAreaId) { return growingAreasById(growingAreaId) + u"/registry"_qs; }
QString Url::requestConsultation(const QString &growingAreaId)
{
    return growingAreasById(growingAreaId) + u"/consultation-request"_qs;
}
// Company ids occur under several prefixes: this one belongs to farm, getCompany() to auth and
// listControlUnits() to scada, so none of them can be built on another.
QString Url::growingAreasByCompanyId(const QString &companyId)
{
    return farm(u"/companies/"_qs + seg(companyId) + u"/growing-areas"_qs);
}
QString Url::sectionsById(const QString &sectionId) { return farm(u"/sections/"_qs + seg(sectionId)); }
QString Url::sectionsCopyTechmap(const QString &sectionId) { return sectionsById(sectionId) + u"/techmap/copy"_qs; }
QString Url::sectionMonitoringTable(const QString &sectionId) { return sectionsById(sectionId) + u"/monitoring-table"_qs; }
QString Url::stages(const QString &stageId) { return farm(u"/stages/"_qs + seg(stageId)); }
QString Url::techmapById(const QString &techmapId) { return farm(u"/techmaps/"_qs + seg(techmapId)); }
QString Url::techmapByIdCopy(const QString &techmapId) { return techmapById(techmapId) + u"/copy"_qs; }
QString Url::solutionsById(const QString &solutionId) { return farm(u"/solutions/"_qs + seg(solutionId)); }
QString Url::getTasksById(const QString &taskId) { return farm(u"/tasks/"_qs + seg(taskId)); }
QString Url::tasksByIdImages(const QString &taskId) { return getTasksById(taskId) + u"/images"_qs; }
// The deadline is one path segment and its format is not checked. Any ":" or "+" in it is encoded,
// so "10:30+05" becomes "10%3A30%2B05". closeTask() and openTasks() extend this address.
QString Url::deadlineTask(const QString &taskId, const QString &deadline)
{
    return getTasksById(taskId) + u"/schedule/"_qs + seg(deadline);
}
QString Url::closeTask(const QString &taskId, const QString &deadline) { return deadlineTask(taskId, deadline) + u"/close"_qs; }
QString Url::openTasks(const QString &taskId, const QString &deadline) { return deadlineTask(taskId, deadline) + u"/open"_qs; }
QString Url::getTasksTemplatesById(const QString &templateId) { return farm(u"/task-templates/"_qs + seg(templateId)); }
QString Url::tasksTemplatesByIdImages(const QString &templateId) { return getTasksTemplatesById(templateId) + u"/images"_qs; }
QString Url::monitoringTableById(const QString &tableId) { return farm(u"/monitoring-tables/"_qs + seg(tableId)); }
QString Url::monitoringTableKeyDateByParameter(const QString &tableId, const QString &parameter)
{
    return monitoringTableById(tableId) + u"/key-dates/"_qs + seg(parameter);
}
// The parameter and the day are encoded apart, so a slash within either stays inside its own
// segment and the fixed "/entries/" keeps its place between them.
QString Url::monitoringTableEntryByDay(const QString &tableId, const QString &parameter, const QString &day)
{
    return monitoringTableById(tableId) + u"/parameters/"_qs + seg(parameter) + u"/entries/"_qs + seg(day);
}
QString Url::monitoringTableEntryImagesByDay(const QString &tableId, const QString &parameter, const QString &day)
{
    return monitoringTableEntryByDay(tableId, parameter, day) + u"/images"_qs;
}
QString Url::registryAddRow(const QString &registryId) { return registry() + u'/' + seg(registryId) + u"/rows"_qs; }
// The closing slash is all that sets this address apart from the one registryAddRow() gives, so it
// must not be trimmed as a leftover.
QString Url::registryDeleteRows(const QString &registryId) { return registryAddRow(registryId) + u'/'; }
// A number needs no seg(): QString::number writes plain digits without grouping, so row 1200 ends
// the address with "/rows/1200".
QString Url::registryUpdateRow(const QString &registryId, int rowNumber)
{
    return registryAddRow(registryId) + u'/' + QString::number(rowNumber);
}
QString Url::registryAddColumn(const QString &registryId) { return registry() + u'/' + seg(registryId) + u"/columns"_qs; }
QString Url::registryUpdateSectorType(const QString &registryId)
{
    return registry() + u'/' + seg(registryId) + u"/sector-type"_qs;
}

QString Url::getCompany(const QString &companyId) { return auth(u"/companies/"_qs + seg(companyId)); }
QString Url::companyLogo(const QString &companyId) { return getCompany(companyId) + u"/logo"_qs; }
QString Url::companyStaff(const QString &companyId) { return getCompany(companyId) + u"/staff"_qs; }
// Names one staff member of a company, and companyStaffProfile() appends to it, so a change here
// moves the profile address too.
QString Url::companyUpdateRole(const QString &companyId, const QString &userId)
{
    return companyStaff(companyId) + u'/' + seg(userId);
}
QString Url::companyStaffProfile(const QString &companyId, const QString &userId)
{
    return companyUpdateRole(companyId, userId) + u"/profile"_qs;
}
// Differs from getCompany() in the "/me" level and in the closing slash, which is part of the
// address.
QString Url::specificMyCompany(const QString &companyId) { return auth(u"/me/companies/"_qs + seg(companyId) + u'/'); }
QString Url::acceptInvitation(const QString &invitationId) { return auth(u"/invitations/"_qs + seg(invitationId) + u"/reply"_qs); }

QString Url::measurementsLast(const QString &sectionId) { return scada(u"/measurements/"_qs + seg(sectionId) + u"/last"_qs); }
QString Url::retrieveSensorsSection(const QString &sectionId) { return scada(u"/sections/"_qs + seg(sectionId) + u"/sensors"_qs); }
QString Url::createSensorsBatch(const QString &sectionId) { return retrieveSensorsSection(sectionId) + u"/batch"_qs; }
QString Url::sectionDailyForecast(const QString &sectionId)
{
    return scada(u"/sections/"_qs + seg(sectionId) + u"/daily-forecast"_qs);
}
// These take the same kind of id as growingAreasById() but lie under the scada prefix, so they go
// through scadaGrowingArea() instead of extending the farm address.
QString Url::retrieveSensorsGrowingArea(const QString &growingAreaId) { return scadaGrowingArea(growingAreaId, u"/sensors"_qs); }
QString Url::retrieveAvailableSensors(const QString &growingAreaId) { return scadaGrowingArea(growingAreaId, u"/available-sensors"_qs); }
QString Url::retrieveAvailableChannels(const QString &growingAreaId) { return scadaGrowingArea(growingAreaId, u"/available-channels"_qs); }
QString Url::retrieveControlUnit(const QString &growingAreaId) { return scadaGrowingArea(growingAreaId, u"/control-unit"_qs); }
QString Url::retrieveAutomationZones(const QString &growingAreaId) { return scadaGrowingArea(growingAreaId, u"/automation-zones"_qs); }
QString Url::growingAreasMeteoIndicators(const QString &growingAreaId) { return scadaGrowingArea(growingAreaId, u"/meteo-indicators"_qs); }
QString Url::listControlUnits(const QString &companyId)
{
    return scada(u"/companies/"_qs + seg(companyId) + u"/control-units"_qs);
}
// Takes the id of the control unit itself, unlike retrieveControlUnit(), which finds the unit by
// its growing area.
QString Url::retrieveAvailableZones(const QString &controlUnitId)
{
    return scada(u"/control-units/"_qs + seg(controlUnitId) + u"/available-zones"_qs);
}
QString Url::updateAirCirculation(const QString &zoneId)
{
    return scada(u"/automation-zones/"_qs + seg(zoneId) + u"/air-circulation"_qs);
}
QString Url::updateIndicator(const QString &zoneId, const QString &indicatorCode)
{
    return scada(u"/automation-zones/"_qs + seg(zoneId) + u"/indicators/"_qs + seg(indicatorCode));
}
QString Url::deleteSensor(const QString &sensorId) { return scada(u"/sensors/"_qs + seg(sensorId)); }

// The three links differ only in the translation key; the keys are read as Latin-1, so they should
// stay plain ASCII.
QString Url::whatsAppUrlHelp() { return supportChatWithText("whats_app_help_text"); }
QString Url::whatsAppUrlCodeHelping() { return supportChatWithText("whats_app_code_help_text"); }
QString Url::whatsAppUrlHolder() { return supportChatWithText("whats_app_suggestion_text"); }

/*
 * Names the backend endpoints and builds them as ready-to-use address strings. The class can't be
 * instantiated and every member is static, so callers hold no object and pass in whatever varies.
 * Functions without parameters give one address per endpoint, while those with parameters put the
 * given ids, dates and codes into a path. An address that also needs filters or paging is then
 * handed to withQuery, which appends the encoded pairs. Callers pass raw values throughout: a
 * value encoded beforehand would be encoded twice, turning "%2F" into "%252F".
 */
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The backend's addresses: the base address, a service prefix and a resource path.
// Every value placed in a path is percent-encoded as one path segment, so an id holding
// "/", "?", "#" or ".." cannot reach another endpoint; query values go through
// encodeQueryValue, which encodes "+" as well.
//
// The base address is the build setting, replaced at run time by ZELVANE_BACKEND_URL when
// that is set; a trailing slash is dropped.
class Url {
public:
    // Deleted because there is no per-object state to hold; calls go through the class name, as in
    // Url::tasks().
    Url() = delete;

    // The trailing slash is dropped so that joining a path that begins with "/" does not give
    // "//": a setting ending in "/api/" is used as if it ended in "/api".
    static QString baseUrl();

    // The slash is encoded too, so this takes a single segment and not a whole path: "a/b" becomes
    // "a%2Fb" and stays one segment.
    static QString encodePathSegment(const QString &value);
    // A bare "+" in a query is commonly decoded as a space, which would damage values such as
    // e-mail addresses or time offsets; "a+b" therefore travels as "a%2Bb".
    static QString encodeQueryValue(const QString &value);
    // "address?key=value&…" with keys and values encoded; the address alone without pairs.
    static QString withQuery(const QString &address, const QList<QPair<QString, QString>> &query);

    // Fixed addresses.
    static QString usersLogin();
    static QString usersRegister();
    static QString usersRefresh();
    static QString usersEmailAvailability();
    static QString usersMotivation();
    static QString users();
    static QString otpLogin();
    static QString otpCompanyDeletion();
    static QString codesOtp();
    static QString me();
    static QString meAvatar();
    static QString meEmail();
    static QString mePassword();
    static QString companies();
    static QString invitations();
    static QString growingAreas();
    static QString sections();
    static QString solutions();
    static QString tasks();
    static QString taskTemplates();
    static QString techmapsSelection();
    static QString varieties();
    static QString monitoringTables();
    static QString registry();
    static QString measurements();
    static QString measurementsPlot();
    static QString controlUnits();
    static QString notificationsFeeds();

    // Farm service.
    static QString growingAreasById(const QString &growingAreaId);
    static QString growingAreasSectionsById(const QString &growingAreaId);
    static QString growingAreaTasks(const QString &growingAreaId);
    static QString retrieveRegistry(const QString &growingAreaId);
    static QString requestConsultation(const QString &growingAreaId);
    static QString growingAreasByCompanyId(const QString &companyId);
    static QString sectionsById(const QString &sectionId);
    static QString sectionsCopyTechmap(const QString &sectionId);
    static QString sectionMonitoringTable(const QString &sectionId);
    static QString stages(const QString &stageId);
    static QString techmapById(const QString &techmapId);
    static QString techmapByIdCopy(const QString &techmapId);
    static QString solutionsById(const QString &solutionId);
    static QString getTasksById(const QString &taskId);
    static QString tasksByIdImages(const QString &taskId);
    // Here and in closeTask and openTasks the task id comes before the deadline. Both are plain
    // strings, so swapped arguments still compile and simply address something else.
    static QString deadlineTask(const QString &taskId, const QString &deadline);
    static QString closeTask(const QString &taskId, const QString &deadline);
    static QString openTasks(const QString &taskId, const QString &deadline);
    static QString getTasksTemplatesById(const QString &templateId);
    static QString tasksTemplatesByIdImages(const QString &templateId);
    static QString monitoringTableById(const QString &tableId);
    static QString monitoringTableKeyDateByParameter(const QString &tableId, const QString &parameter);
    // Takes table, parameter and day in that order, all as strings the compiler can't tell apart;
    // monitoringTableEntryImagesByDay expects the same order.
    static QString monitoringTableEntryByDay(const QString &tableId, const QString &parameter, const QString &day);
    static QString monitoringTableEntryImagesByDay(const QString &tableId, const QString &parameter,
                                                   const QString &day);
    static QString registryAddRow(const QString &registryId);
    static QString registryDeleteRows(const QString &registryId);
    // The row is given by number, so unlike the string ids it holds no characters that need
    // encoding.
    static QString registryUpdateRow(const QString &registryId, int rowNumber);
    static QString registryAddColumn(const QString &registryId);
    static QString registryUpdateSectorType(const QString &registryId);

    // Auth service.
    static QString getCompany(const QString &companyId);
    static QString companyLogo(const QString &companyId);
    static QString companyStaff(const QString &companyId);
    // The company comes first and the user second, as in companyStaffProfile.
    static QString companyUpdateRole(const QString &companyId, const QString &userId);
    static QString companyStaffProfile(const QString &companyId, const QString &userId);
    static QString specificMyCompany(const QString &companyId);
    static QString acceptInvitation(const QString &invitationId);

    // SCADA service.
    static QString measurementsLast(const QString &sectionId);
    static QString retrieveSensorsSection(const QString &sectionId);
    static QString createSensorsBatch(const QString &sectionId);
    static QString sectionDailyForecast(const QString &sectionId);
    static QString retrieveSensorsGrowingArea(const QString &growingAreaId);
    static QString retrieveAvailableSensors(const QString &growingAreaId);
    static QString retrieveAvailableChannels(const QString &growingAreaId);
    static QString retrieveControlUnit(const QString &growingAreaId);
    static QString retrieveAutomationZones(const QString &growingAreaId);
    static QString growingAreasMeteoIndicators(const QString &growingAreaId);
    static QString listControlUnits(const QString &companyId);
    static QString retrieveAvailableZones(const QString &controlUnitId);
    static QString updateAirCirculation(const QString &zoneId);
    static QString updateIndicator(const QString &zoneId, const QString &indicatorCode);
    static QString deleteSensor(const QString &sensorId);

    // Support chat links with a prefilled text in the current language.
    static QString whatsAppUrlHelp();
    static QString whatsAppUrlCodeHelping();
    static QString whatsAppUrlHolder();
};

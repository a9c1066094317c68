#pragma once

#include "demo_router.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>

class DemoStore;

// The record kinds of the store and the wire forms built from them. Records hold their own
// fields; the forms that nest other resources (a section with its variety, stage and map, a
// company with its people) are put together here when they are sent, so a change to a map
// shows in every section that uses it.
namespace demo_resources {

namespace kind {
inline const QString user = QStringLiteral("user");
inline const QString company = QStringLiteral("company");
inline const QString membership = QStringLiteral("membership"); // parent: company; id "<company>:<user>"
inline const QString invitation = QStringLiteral("invitation"); // parent: company
inline const QString growingArea = QStringLiteral("growing_area"); // parent: company
inline const QString meteoIndicators = QStringLiteral("meteo_indicators"); // id: growing area
inline const QString section = QStringLiteral("section");             // parent: growing area
inline const QString variety = QStringLiteral("variety");
inline const QString techmap = QStringLiteral("techmap");         // parent: company ("" for the catalogue)
inline const QString stage = QStringLiteral("stage");             // parent: techmap
inline const QString solution = QStringLiteral("solution");       // parent: stage
inline const QString taskTemplate = QStringLiteral("task_template"); // parent: stage
inline const QString task = QStringLiteral("task");               // parent: growing area
inline const QString registry = QStringLiteral("registry");       // parent: growing area
inline const QString sensor = QStringLiteral("sensor");           // parent: growing area
inline const QString controlUnit = QStringLiteral("control_unit"); // parent: company
inline const QString automationZone = QStringLiteral("automation_zone"); // parent: growing area
inline const QString manualMeasurement = QStringLiteral("manual_measurement"); // parent: section
inline const QString notification = QStringLiteral("notification"); // parent: user
} // namespace kind

QString isoUtc(const QDateTime &time);
QString newId();

// The record or the backend's 404.
QJsonObject existing(const DemoStore &store, const QString &kind, const QString &id);

// Companies and people.
QString roleOf(const DemoStore &store, const QString &companyId, const QString &userId); // "" for none
// 404 for an unknown company, 403 for a person who is not in it; the role otherwise.
QString requireMember(const DemoStore &store, const QString &companyId, const QString &userId);
// As requireMember, and 403 unless the role is owner or admin.
void requireManager(const DemoStore &store, const QString &companyId, const QString &userId);
// The company a record belongs to, walking up its parents; 404 when the record is unknown.
QString companyOf(const DemoStore &store, const QString &kind, const QString &id);
// requireMember for the company of the record; the record itself.
QJsonObject requireAccess(const DemoStore &store, const QString &kind, const QString &id, const QString &userId);
// The handler of a plain deletion: 204 once the record (which the person may reach) is gone.
DemoHandler deletion(const QString &kind);

QJsonObject userJson(const DemoStore &store, const QString &userId);   // {id, email, name, phone, avatar_url}
QJsonObject meJson(const DemoStore &store, const QString &userId);     // {"me": {…}, "roles": […]}
QJsonObject companyShortJson(const QJsonObject &company);             // {id, name, logo_url}
QJsonObject companyJson(const DemoStore &store, const QString &companyId); // with "roles"
QJsonObject staffItemJson(const DemoStore &store, const QJsonObject &membership);

// Farm.
QJsonObject growingAreaJson(const QJsonObject &area);
QJsonObject growingAreaListItem(const QJsonObject &area); // the company list's short form
QJsonObject sectionJson(const DemoStore &store, const QJsonObject &section);
QJsonObject simpleStageJson(const QJsonObject &stage);
QJsonObject stageJson(const DemoStore &store, const QJsonObject &stage); // with recipes and task templates
QJsonObject techmapJson(const DemoStore &store, const QJsonObject &techmap); // with full stages
QJsonObject techmapSimpleJson(const DemoStore &store, const QJsonObject &techmap); // a section's map
QJsonObject techmapListItem(const DemoStore &store, const QJsonObject &techmap); // the selection's form
QJsonObject varietyOfSection(const DemoStore &store, const QString &varietyId);

// Copies a map with its stages, recipes and task templates into the company, unpublished.
// newId gives each copied record its identifier from the original's.
struct TechmapCopy {
    QString techmapId;
    QHash<QString, QString> stageIds; // original stage → copied stage
};
TechmapCopy copyTechmap(DemoStore &store, const QString &techmapId, const QString &companyId,
                        const std::function<QString(const QString &originalId)> &newId);

// The stages of a map laid out one after another from the given stage (the first when empty),
// which starts at start: each stage's interval, the transitions up to now, the stage of now
// (the first laid-out stage when start lies ahead) and the end of the last stage.
struct StageTimeline {
    QJsonObject intervals;
    QJsonArray transitions;
    QString currentStage;
    QDateTime end;
};
StageTimeline stageTimeline(const DemoStore &store, const QString &techmapId, const QString &fromStageId,
                            const QDateTime &start, const QDateTime &now);

// A decimal as the backend writes sizes and limits: a text with two decimals.
QString decimalText(double value);

// Pictures. The store keeps a picture's path ("/media/<id>"), never a full address: the port
// changes from run to run, so an address stored by one run would point at nothing in the next.
// Replies carry full addresses (the app loads web addresses only); withMediaAddresses makes
// them on the way out.

// A form's file part stored as media; its path.
QString storedMedia(DemoStore &store, const DemoFormPart &part);
// The pictures of an images form: each "image_urls" kept, each file part under fieldOfFiles
// stored as media; as {original_url, thumbnail_url} in the form's order, as paths.
QJsonArray storedImages(DemoCall &call, const QString &fieldOfFiles);
// The path of one of this backend's pictures: a path as stored, or a full address of any
// run's (data kept from before paths were stored holds those); empty for anything else.
QString mediaPathOf(const QString &address);
// The reply with every picture field ("…_url") that names one of this backend's pictures
// given as a full address under baseUrl; other replies as they are.
DemoReply withMediaAddresses(DemoReply reply, const QString &baseUrl);

// The monitoring tables of the given sections (api_monitoring.cpp), with a fortnight of
// entries up to today, the crop's key dates, and the given photos (at least one) with
// comments on a few cells.
void seedMonitoringTables(DemoStore &store, const QList<QJsonObject> &sections, const QDateTime &now,
                          const std::function<QString(const QString &key)> &id, const QJsonArray &photos);

} // namespace demo_resources

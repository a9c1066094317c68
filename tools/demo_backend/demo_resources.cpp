/*
 * Turns stored records into the JSON that is sent, and holds the access checks, map copying, stage
 * layout and picture handling shared by the call handlers. The checks build on one another:
 * requireAccess loads the record, climbs to its company with companyOf and then asks
 * requireMember, which relies on roleOf. A failed lookup or check leaves by a thrown DemoError, so
 * callers go on only with valid results. The JSON builders read the store afresh on each call and
 * keep nothing between calls. Pictures come in through storedImages as paths and go out through
 * withMediaAddresses as full addresses.
 */
#include "demo_resources.h"

#include "demo_http.h"
#include "demo_store.h"

#include <QJsonDocument>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace demo_resources {

namespace {

const QString idKey = QStringLiteral("id");
// Both the paths written by storedMedia and the recognition in mediaPathOf rest on this prefix, so
// changing it would orphan the paths already in stored records.
const QString mediaPrefix = QStringLiteral("/media/");
const QByteArray jsonContentType = QByteArrayLiteral("application/json");

// Qt leaves a key out of an object when its value is undefined. Going through here keeps the key
// in the reply with null instead; a stored null or empty text passes unchanged.
QJsonValue orNull(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

} // namespace

// Converts to UTC first, so 12:00 at +03:00 becomes 09:00:00Z. Qt::ISODate has whole seconds, so
// milliseconds are dropped.
QString isoUtc(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The throw lets callers use the result without testing it; code that must tolerate a missing
// record asks store.record directly, as meJson and mapVariety do.
QJsonObject existing(const DemoStore &store, const QString &kind, const QString &id)
{
    const auto record = store.record(kind, id);
    if (!record)
        throw DemoError::notFound();
    return *record;
}

QString roleOf(const DemoStore &store, const QString &companyId, const QString &userId)
{
    // Membership ids are built from the two ids, so this is a direct lookup and not a search. A
    // membership without a type reads as no role at all.
    const auto membership = store.record(kind::membership, companyId + u':' + userId);
    return membership ? membership->value(QStringLiteral("type")).toString() : QString();
}

QString requireMember(const DemoStore &store, const QString &companyId, const QString &userId)
{
    // The company is checked before the role, otherwise an unknown company would answer 403
    // instead of 404.
    existing(store, kind::company, companyId);
    const QString role = roleOf(store, companyId, userId);
    if (role.isEmpty())
        throw DemoError::forbidden();
    return role;
}

void requireManager(const DemoStore &store, const QString &companyId, const QString &userId)
{
    // An outsider is already refused inside requireMember, so the test below concerns members with
    // a lesser role.
    const QString role = requireMember(store, companyId, userId);
    if (role != u"owner" && role != u"admin")
        throw DemoError::forbidden();
}

// Climbs one parent at a time. A solution takes three steps: to its stage, to the techmap, then to
// the company. The result is empty for what hangs under a catalogue map, whose parent is the empty
// text.
QString companyOf(const DemoStore &store, const QString &recordKind, const QString &id)
{
    // Each kind's parent kind, up to the company.
    static const QList<std::pair<QString, QString>> parents{
        {kind::growingArea, kind::company},   {kind::section, kind::growingArea},   {kind::task, kind::growingArea},
        {kind::registry, kind::growingArea},  {kind::sensor, kind::growingArea},    {kind::automationZone, kind::growingArea},
        {kind::techmap, kind::company},       {kind::stage, kind::techmap},         {kind::solution, kind::stage},
        {kind::taskTemplate, kind::stage},    {kind::controlUnit, kind::company},   {kind::invitation, kind::company},
        {kind::manualMeasurement, kind::section},
    };
    QString currentKind = recordKind;
    QString currentId = id;
    // For a company the loop is not entered and the given id comes back without a lookup, so its
    // existence has to be checked elsewhere.
    while (currentKind != kind::company) {
        const auto parent = store.parentOf(currentKind, currentId);
        if (!parent)
            throw DemoError::notFound();
        const auto next = std::find_if(parents.begin(), parents.end(),
                                       [&](const auto &entry) { return entry.first == currentKind; });
        // Kinds missing from the table, such as notification, end here. This is not a DemoError,
        // so the router answers 500 and logs the text. A new kind that is to pass through
        // requireAccess needs its row above.
        if (next == parents.end())
            throw std::runtime_error("no parent kind for " + currentKind.toStdString());
        // Kind and id must move up together, since the next parentOf call looks up the pair.
        currentKind = next->second;
        currentId = *parent;
    }
    return currentId;
}

QJsonObject requireAccess(const DemoStore &store, const QString &recordKind, const QString &id, const QString &userId)
{
    // Loaded first, so an unknown record gives 404 before any question of membership.
    const QJsonObject record = existing(store, recordKind, id);
    const QString company = companyOf(store, recordKind, id);
    // Catalogue maps (and what hangs under them) belong to nobody and are read by everyone.
    if (!company.isEmpty())
        requireMember(store, company, userId);
    return record;
}

DemoHandler deletion(const QString &recordKind)
{
    // The kind is captured by value because the handler is kept in the route table long after this
    // function returns. The route's pattern needs at least one "{}" segment, which supplies the
    // id.
    return [recordKind](DemoCall &call) {
        // Throws before anything is removed when the record is unknown or the user is not in its
        // company.
        requireAccess(call.context.store, recordKind, call.arg(0), call.userId);
        call.context.store.remove(recordKind, call.arg(0));
        return DemoReply::empty(204);
    };
}

// Fields are picked by name, so anything else held in the user record stays out of replies. A new
// field has to be added here to be sent.
QJsonObject userJson(const DemoStore &store, const QString &userId)
{
    const QJsonObject user = existing(store, kind::user, userId);
    return {{idKey, userId},
            {QStringLiteral("email"), user.value(QStringLiteral("email"))},
            {QStringLiteral("name"), orNull(user, QStringLiteral("name"))},
            {QStringLiteral("phone"), orNull(user, QStringLiteral("phone"))},
            {QStringLiteral("avatar_url"), orNull(user, QStringLiteral("avatar_url"))}};
}

QJsonObject companyShortJson(const QJsonObject &company)
{
    return {{idKey, company.value(idKey)},
            {QStringLiteral("name"), company.value(QStringLiteral("name"))},
            {QStringLiteral("logo_url"), orNull(company, QStringLiteral("logo_url"))}};
}

QJsonObject meJson(const DemoStore &store, const QString &userId)
{
    QJsonArray roles;
    // Memberships hang under companies, not users, so finding those of one user means going
    // through the whole kind.
    for (const QJsonObject &membership : store.records(kind::membership)) {
        if (membership.value(QStringLiteral("user_id")).toString() != userId)
            continue;
        // A membership whose company no longer exists is passed over, so it cannot make the whole
        // sign-in reply fail.
        const auto company = store.record(kind::company, membership.value(QStringLiteral("company_id")).toString());
        if (!company)
            continue;
        roles.append(QJsonObject{{QStringLiteral("type"), membership.value(QStringLiteral("type"))},
                                 {QStringLiteral("company"), companyShortJson(*company)}});
    }
    return {{QStringLiteral("me"), userJson(store, userId)}, {QStringLiteral("roles"), roles}};
}

// The membership's "type" is sent as "role" here, while companyJson sends the same value as
// "type".
QJsonObject staffItemJson(const DemoStore &store, const QJsonObject &membership)
{
    return {{QStringLiteral("user"), userJson(store, membership.value(QStringLiteral("user_id")).toString())},
            {QStringLiteral("role"), membership.value(QStringLiteral("type"))},
            {QStringLiteral("profile"), orNull(membership, QStringLiteral("profile"))}};
}

QJsonObject companyJson(const DemoStore &store, const QString &companyId)
{
    // Starts from the whole record, so each stored company field is sent, unlike in
    // companyShortJson. A membership pointing to an unknown user makes the whole call answer 404,
    // through userJson.
    QJsonObject company = existing(store, kind::company, companyId);
    QJsonArray roles;
    for (const QJsonObject &membership : store.children(kind::membership, companyId)) {
        roles.append(QJsonObject{
            {QStringLiteral("type"), membership.value(QStringLiteral("type"))},
            {QStringLiteral("user"), userJson(store, membership.value(QStringLiteral("user_id")).toString())},
            {QStringLiteral("profile"), orNull(membership, QStringLiteral("profile"))}});
    }
    company.insert(QStringLiteral("logo_url"), orNull(company, QStringLiteral("logo_url")));
    company.insert(QStringLiteral("roles"), roles);
    return company;
}

QJsonObject growingAreaJson(const QJsonObject &area)
{
    return area;
}

QJsonObject growingAreaListItem(const QJsonObject &area)
{
    return {{idKey, area.value(idKey)},
            {QStringLiteral("area"), orNull(area, QStringLiteral("area"))},
            {QStringLiteral("name"), orNull(area, QStringLiteral("name"))},
            {QStringLiteral("company_id"), orNull(area, QStringLiteral("company_id"))}};
}

// Throws 404 for an unknown variety, where mapVariety falls back to defaults.
QJsonObject varietyOfSection(const DemoStore &store, const QString &varietyId)
{
    const QJsonObject variety = existing(store, kind::variety, varietyId);
    return {{idKey, varietyId},
            {QStringLiteral("crop_id"), orNull(variety, QStringLiteral("crop_id"))},
            {QStringLiteral("full_name"), variety.value(QStringLiteral("full_name"))}};
}

QJsonObject simpleStageJson(const QJsonObject &stage)
{
    return {{idKey, stage.value(idKey)},
            {QStringLiteral("name"), stage.value(QStringLiteral("name"))},
            {QStringLiteral("light_hours"), orNull(stage, QStringLiteral("light_hours"))},
            {QStringLiteral("type"), stage.value(QStringLiteral("type"))}};
}

QJsonObject stageJson(const DemoStore &store, const QJsonObject &stage)
{
    // The stage's own fields are kept and the two lists added to a copy; a stage without children
    // gets empty arrays, not missing keys.
    QJsonObject json = stage;
    const QString id = stage.value(idKey).toString();
    QJsonArray solutions;
    for (const QJsonObject &solution : store.children(kind::solution, id))
        solutions.append(solution);
    QJsonArray templates;
    for (const QJsonObject &taskTemplate : store.children(kind::taskTemplate, id))
        templates.append(taskTemplate);
    json.insert(QStringLiteral("solutions"), solutions);
    json.insert(QStringLiteral("task_templates"), templates);
    return json;
}

namespace {

// A map may name a variety that is not in the store. The map's own variety_id is then sent with
// is_generic false and no features, so the map can still be listed.
QJsonObject mapVariety(const DemoStore &store, const QJsonObject &techmap)
{
    const auto variety = store.record(kind::variety, techmap.value(QStringLiteral("variety_id")).toString());
    return {{idKey, variety ? variety->value(idKey) : techmap.value(QStringLiteral("variety_id"))},
            {QStringLiteral("is_generic"), variety ? variety->value(QStringLiteral("is_generic")).toBool() : false},
            {QStringLiteral("features"), variety ? variety->value(QStringLiteral("features")).toArray() : QJsonArray()}};
}

// The part shared by the full form and the list form of a map; a field added here appears in both.
QJsonObject listedFields(const DemoStore &store, const QJsonObject &techmap)
{
    QJsonObject json{{idKey, techmap.value(idKey)},
                     {QStringLiteral("name"), techmap.value(QStringLiteral("name"))},
                     {QStringLiteral("original_company_id"), techmap.value(QStringLiteral("original_company_id"))},
                     {QStringLiteral("is_published"), techmap.value(QStringLiteral("is_published")).toBool()},
                     {QStringLiteral("technology"), orNull(techmap, QStringLiteral("technology"))},
                     {QStringLiteral("substrate"), orNull(techmap, QStringLiteral("substrate"))},
                     {QStringLiteral("variety"), mapVariety(store, techmap)}};
    // The key is left out, not sent as null, when the map has no company text.
    if (techmap.value(QStringLiteral("company_id")).isString())
        json.insert(QStringLiteral("company_id"), techmap.value(QStringLiteral("company_id")));
    return json;
}

} // namespace

// Adds the yield fields and full stages to the listed fields, reading the children of each stage,
// so it costs more lookups than techmapListItem.
QJsonObject techmapJson(const DemoStore &store, const QJsonObject &techmap)
{
    QJsonObject json = listedFields(store, techmap);
    json.insert(QStringLiteral("yield_measure"), orNull(techmap, QStringLiteral("yield_measure")));
    json.insert(QStringLiteral("yield_forecast"), orNull(techmap, QStringLiteral("yield_forecast")));
    QJsonArray stages;
    for (const QJsonObject &stage : store.children(kind::stage, techmap.value(idKey).toString()))
        stages.append(stageJson(store, stage));
    json.insert(QStringLiteral("stages"), stages);
    return json;
}

QJsonObject techmapListItem(const DemoStore &store, const QJsonObject &techmap)
{
    return listedFields(store, techmap);
}

QJsonObject techmapSimpleJson(const DemoStore &store, const QJsonObject &techmap)
{
    QJsonArray stages;
    for (const QJsonObject &stage : store.children(kind::stage, techmap.value(idKey).toString()))
        stages.append(simpleStageJson(stage));
    QJsonObject json{{idKey, techmap.value(idKey)},
                     {QStringLiteral("name"), techmap.value(QStringLiteral("name"))},
                     {QStringLiteral("is_published"), techmap.value(QStringLiteral("is_published")).toBool()},
                     {QStringLiteral("stages"), stages}};
    // Here both company keys are optional, and a stored null is dropped as well.
    for (const QString &key : {QStringLiteral("company_id"), QStringLiteral("original_company_id")}) {
        if (techmap.value(key).isString())
            json.insert(key, techmap.value(key));
    }
    return json;
}

// The techmap, stage and variety must all exist; if one is missing, the section as a whole answers
// 404. Missing intervals, transitions and sectors become an empty object or empty arrays, so their
// types stay the same for the reader.
QJsonObject sectionJson(const DemoStore &store, const QJsonObject &section)
{
    const QJsonObject techmap = existing(store, kind::techmap, section.value(QStringLiteral("techmap_id")).toString());
    const QJsonObject stage = existing(store, kind::stage, section.value(QStringLiteral("stage_id")).toString());
    return {
        {idKey, section.value(idKey)},
        {QStringLiteral("growing_area_id"), section.value(QStringLiteral("growing_area_id"))},
        {QStringLiteral("name"), orNull(section, QStringLiteral("name"))},
        {QStringLiteral("variety"), varietyOfSection(store, section.value(QStringLiteral("variety_id")).toString())},
        {QStringLiteral("stage"), simpleStageJson(stage)},
        {QStringLiteral("techmap"), techmapSimpleJson(store, techmap)},
        {QStringLiteral("yield_date"), orNull(section, QStringLiteral("yield_date"))},
        {QStringLiteral("substrate"), orNull(section, QStringLiteral("substrate"))},
        {QStringLiteral("stage_intervals"), section.value(QStringLiteral("stage_intervals")).toObject()},
        {QStringLiteral("stage_transitions"), section.value(QStringLiteral("stage_transitions")).toArray()},
        {QStringLiteral("sectors"), section.value(QStringLiteral("sectors")).toArray()},
        {QStringLiteral("daytime_interval"), orNull(section, QStringLiteral("daytime_interval"))},
        {QStringLiteral("has_generated_tasks"), section.value(QStringLiteral("has_generated_tasks")).toBool()},
    };
}

// Works from the top down, asking newIdOf for the map, then for each stage followed by its
// solutions and task templates. Fields not overwritten, original_company_id among them, carry over
// from the source.
TechmapCopy copyTechmap(DemoStore &store, const QString &techmapId, const QString &companyId,
                        const std::function<QString(const QString &originalId)> &newIdOf)
{
    QJsonObject map = existing(store, kind::techmap, techmapId);
    TechmapCopy copy{newIdOf(techmapId), {}};
    map.insert(idKey, copy.techmapId);
    map.insert(QStringLiteral("company_id"), companyId);
    map.insert(QStringLiteral("is_published"), false);
    // The company is given twice, as the store's parent and as a field in the record. The two must
    // agree, since companyOf follows the parent while the JSON forms read the field.
    store.put(kind::techmap, copy.techmapId, companyId, map);
    // Taken by value on purpose: the edits below change this copy and leave the source stage as it
    // was.
    for (QJsonObject stage : store.children(kind::stage, techmapId)) {
        const QString originalStage = stage.value(idKey).toString();
        const QString stageId = newIdOf(originalStage);
        // Lets the caller translate a stage_id that refers to the source map into the matching
        // stage of the copy.
        copy.stageIds.insert(originalStage, stageId);
        stage.insert(idKey, stageId);
        stage.insert(QStringLiteral("techmap_id"), copy.techmapId);
        store.put(kind::stage, stageId, copy.techmapId, stage);
        for (const QString &childKind : {kind::solution, kind::taskTemplate}) {
            // Children are looked up under the source stage's id, saved above before the record's
            // id was replaced.
            for (QJsonObject child : store.children(childKind, originalStage)) {
                const QString childId = newIdOf(child.value(idKey).toString());
                child.insert(idKey, childId);
                child.insert(QStringLiteral("stage_id"), stageId);
                store.put(childKind, childId, stageId, child);
            }
        }
    }
    return copy;
}

// With stages of 10 and 20 days, start on 1 March and now on 15 March, the intervals are 1 to 11
// and 11 to 31 March. Both stages are in the transitions, the second with a null end; it is the
// current stage, and the timeline ends on 31 March.
StageTimeline stageTimeline(const DemoStore &store, const QString &techmapId, const QString &fromStageId,
                            const QDateTime &start, const QDateTime &now)
{
    StageTimeline timeline;
    QDateTime stageStart = start;
    bool laying = fromStageId.isEmpty();
    for (const QJsonObject &stage : store.children(kind::stage, techmapId)) {
        const QString stageId = stage.value(idKey).toString();
        // Once the starting stage is met this stays true, so the stages after it are laid too. An
        // id that is not in the map lays nothing, and the end equals the start.
        laying = laying || stageId == fromStageId;
        if (!laying)
            continue;
        // A missing, zero or negative duration counts as one day, so no interval is empty or runs
        // backwards.
        const QDateTime stageEnd = stageStart.addDays(std::max(1, stage.value(QStringLiteral("duration_days")).toInt()));
        timeline.intervals.insert(stageId, QJsonObject{{QStringLiteral("start"), isoUtc(stageStart)},
                                                       {QStringLiteral("end"), isoUtc(stageEnd)}});
        // The first laid stage is taken even if it lies ahead; later ones replace it once they
        // have begun. After the last stage has ended, that stage remains the current one.
        if (timeline.currentStage.isEmpty() || stageStart <= now) {
            timeline.currentStage = stageId;
        }
        if (stageStart <= now) {
            timeline.transitions.append(
                QJsonObject{{idKey, stageId},
                            {QStringLiteral("name"), stage.value(QStringLiteral("name"))},
                            {QStringLiteral("start"), isoUtc(stageStart)},
                            {QStringLiteral("end"), stageEnd <= now ? QJsonValue(isoUtc(stageEnd)) : QJsonValue(QJsonValue::Null)}});
        }
        // One stage's end is the next one's start, so there are no gaps between intervals.
        stageStart = stageEnd;
    }
    timeline.end = stageStart;
    return timeline;
}

// The value 3 becomes "3.00". QString::number ignores the locale, so the separator is a point
// everywhere.
QString decimalText(double value)
{
    return QString::number(value, 'f', 2);
}

QString storedMedia(DemoStore &store, const DemoFormPart &part)
{
    const QString id = newId();
    // A part sent without a content type is kept as plain bytes of unknown type.
    store.putMedia(id, part.contentType.isEmpty() ? QByteArray("application/octet-stream") : part.contentType, part.body);
    return mediaPrefix + id;
}

QJsonArray storedImages(DemoCall &call, const QString &fieldOfFiles)
{
    const QList<DemoFormPart> parts = multipartParts(call.request);
    QJsonArray images;
    for (const DemoFormPart &part : parts) {
        QString address;
        if (part.name == "image_urls") {
            // The app sends back the addresses it was given, with this run's port.
            address = QString::fromUtf8(part.body);
            // An address from an earlier run on another port is cut down to its path; an address
            // from elsewhere is kept as it came.
            if (const QString path = mediaPathOf(address); !path.isEmpty())
                address = path;
        } else if (part.name == fieldOfFiles.toLatin1() && !part.body.isEmpty()) {
            // Empty file parts do not get here, so a file field left blank in the form makes no
            // picture.
            address = storedMedia(call.context.store, part);
        } else {
            continue;
        }
        // No smaller picture is made: both keys point to the same address.
        images.append(QJsonObject{{QStringLiteral("original_url"), address}, {QStringLiteral("thumbnail_url"), address}});
    }
    return images;
}

// The port is not compared, which is what lets addresses from earlier runs be recognised. For a
// full address only the path is returned, without any query.
QString mediaPathOf(const QString &address)
{
    if (address.startsWith(mediaPrefix))
        return address;
    const QUrl url(address);
    if (url.scheme() == u"https" && url.host() == u"127.0.0.1" && url.path().startsWith(mediaPrefix))
        return url.path();
    return {};
}

DemoReply withMediaAddresses(DemoReply reply, const QString &baseUrl)
{
    // A cheap way out: without the prefix somewhere in the body there is nothing to rewrite.
    if (reply.contentType != jsonContentType || !reply.body.contains(mediaPrefix.toUtf8()))
        return reply;
    // The addresses are put into the bytes where they stand: parsing the reply and writing it
    // again would sort every object's keys, and some replies keep an order of their own (the
    // monitoring tables' key dates). A text value of a key ending in "_url" is a key's end
    // followed by a colon; inside a text a quote is always escaped, so this cannot match there.
    static const QByteArray keyEnd = QByteArrayLiteral("_url\"");
    QByteArray &body = reply.body;
    for (qsizetype at = body.indexOf(keyEnd); at >= 0; at = body.indexOf(keyEnd, at)) {
        qsizetype cursor = at + keyEnd.size();
        const auto skipSpace = [&] {
            // The cast keeps bytes above 127 from turning negative and being taken for huge
            // character codes.
            while (cursor < body.size() && QChar::isSpace(uchar(body.at(cursor))))
                ++cursor;
        };
        skipSpace();
        // The match was the end of a text value and not of a key, so the search goes on behind it.
        if (cursor >= body.size() || body.at(cursor) != ':') {
            at = cursor;
            continue;
        }
        ++cursor;
        skipSpace();
        // Values such as null have no text to replace.
        if (cursor >= body.size() || body.at(cursor) != '"') {
            at = cursor;
            continue;
        }
        const qsizetype start = cursor + 1;
        // If the value holds an escaped quote, this stops at that quote. The piece then contains a
        // backslash and is passed over below.
        const qsizetype end = body.indexOf('"', start);
        if (end < 0)
            break;
        const QByteArray value = body.mid(start, end - start);
        // An address written with escapes is none of this backend's paths.
        const QString path = value.contains('\\') ? QString() : mediaPathOf(QString::fromUtf8(value));
        if (path.isEmpty()) {
            at = end + 1;
            continue;
        }
        // A full address was reduced to its path above, so it is rebuilt under the current baseUrl
        // and not prefixed twice.
        const QByteArray address = (baseUrl + path).toUtf8();
        body.replace(start, end - start, address);
        // Goes on behind the closing quote, counted with the new length: an address of 28 bytes
        // moves the search to start + 29. Using the old end would land inside the longer text.
        at = start + address.size() + 1;
    }
    return reply;
}

} // namespace demo_resources

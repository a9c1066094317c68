// The seed's tasks: on each growing area and each section, with deadlines around today.

#include "demo_seeder.h"

#include "demo_resources.h"
#include "demo_store.h"

namespace demo_seed {

using namespace demo_resources;

// Makes one schedule entry that falls due at the end of an area day, counted from today: -1 is
// yesterday, 0 today, 3 in three days.
QJsonObject Seeder::deadline(int dayOffset, const char *assignee, bool closed)
{
    QJsonObject entry{{QStringLiteral("deadline"), isoUtc(areaDayEnd(_now, _areaOffsetSeconds, dayOffset))},
                      {QStringLiteral("assignee_id"), user(assignee)},
                      {QStringLiteral("closed_at"), QJsonValue::Null}};
    // Replaces the null set above with a time six hours before the deadline, so the entry counts
    // as done on time. For today or later that time may still lie ahead, so closed suits past
    // days.
    if (closed)
        entry.insert(QStringLiteral("closed_at"), isoUtc(areaDayEnd(_now, _areaOffsetSeconds, dayOffset).addSecs(-6 * 3600)));
    return entry;
}

// The name is used for the id only and is not stored; people see the description. It must be
// unique within the area, or the later task replaces the earlier one. The task's own closed_at
// stays null even if entries of its schedule are closed.
void Seeder::task(const QString &areaId, const QString &name, QJsonObject target, const QString &description,
                  const QString &note, const char *priority, QJsonArray schedule, QJsonArray images)
{
    const QString id = _id(areaId + QStringLiteral("/task/") + name);
    _store.put(kind::task, id, areaId,
               QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("author_id"), user("alex")},
                           {QStringLiteral("description"), description},
                           {QStringLiteral("instruction"), note},
                           {QStringLiteral("target"), target},
                           {QStringLiteral("closed_at"), QJsonValue::Null},
                           {QStringLiteral("schedule"), schedule},
                           {QStringLiteral("priority"), QLatin1String(priority)},
                           {QStringLiteral("images"), images}});
}

// Two photos a scout took (a leaf, a sticky trap), stored once and shared by the scouting
// tasks, so the task details show their thumbnails. Stored as paths, as every picture is.
QJsonArray Seeder::scoutingPhotos()
{
    // The ids do not depend on an area or section, which is what lets all scouting tasks share the
    // two pictures.
    const QString leaf = _id(QStringLiteral("media/task-leaf"));
    const QString trap = _id(QStringLiteral("media/task-trap"));
    // The leaf stands for both pictures, since they are written together. A store that already
    // holds it keeps its old drawings.
    if (!_store.media(leaf)) {
        _store.putMedia(leaf, "image/svg+xml",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='240' height='180' viewBox='0 0 240 180'>"
                        "<rect width='240' height='180' fill='#DCEFD8'/>"
                        "<path d='M40 150 C60 60 150 20 210 30 C200 100 140 160 40 150 Z' fill='#4F9A4A'/>"
                        "<path d='M40 150 C90 110 150 70 210 30' stroke='#2F6B2C' stroke-width='4' fill='none'/>"
                        "<circle cx='150' cy='80' r='5' fill='#F2F2F2'/><circle cx='162' cy='92' r='4' fill='#F2F2F2'/></svg>");
        _store.putMedia(trap, "image/svg+xml",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='240' height='180' viewBox='0 0 240 180'>"
                        "<rect width='240' height='180' fill='#8C6E4B'/>"
                        "<rect x='60' y='20' width='120' height='140' rx='6' fill='#F4D03F'/>"
                        "<circle cx='95' cy='60' r='4' fill='#333'/><circle cx='140' cy='75' r='3' fill='#333'/>"
                        "<circle cx='110' cy='110' r='4' fill='#333'/><circle cx='150' cy='130' r='3' fill='#333'/></svg>");
    }
    QJsonArray images;
    for (const QString &id : {leaf, trap}) {
        const QString address = QStringLiteral("/media/") + id;
        // The same drawing serves as original and thumbnail, so no smaller copy is stored.
        images.append(QJsonObject{{QStringLiteral("original_url"), address}, {QStringLiteral("thumbnail_url"), address}});
    }
    return images;
}

// Gives the area two tasks of its own and each section two more, so an area with three sections
// gets eight. The flag picks which pair of people the work goes to.
void Seeder::tasks(const QString &areaId, const QList<QJsonObject> &sections, bool ownersFarm)
{
    const char *worker = ownersFarm ? "sam" : "priya";
    const char *lead = ownersFarm ? "maria" : "oliver";
    const QJsonObject areaTarget{{QStringLiteral("growing_area_id"), areaId}};
    // The entry of two days ago is left open, so the list has an overdue deadline beside one for
    // tomorrow.
    task(areaId, QStringLiteral("ph-probe"), areaTarget, QStringLiteral("Calibrate the pH probe"),
         QStringLiteral("Use the 4.0 and 7.0 buffers; rinse the probe between them."), "low",
         QJsonArray{deadline(-2, lead, false), deadline(1, lead, false)});
    task(areaId, QStringLiteral("vents"), areaTarget, QStringLiteral("Inspect the vent motors"),
         QStringLiteral("Listen for grinding; grease the racks if they are dry."), "medium",
         QJsonArray{deadline(-7, lead, true), deadline(7, lead, false)});
    for (const QJsonObject &section : sections) {
        const QString sectionId = section.value(QStringLiteral("id")).toString();
        // Names the area beside the section, so a section task can be matched to its area from the
        // target alone. A section without a stage_id leaves that key out.
        const QJsonObject target{{QStringLiteral("section_id"), sectionId},
                                 {QStringLiteral("growing_area_id"), areaId},
                                 {QStringLiteral("stage_id"), section.value(QStringLiteral("stage_id"))}};
        // The section id is part of the name because the task id is derived from area and name:
        // without it the sections would overwrite each other's tasks.
        task(areaId, sectionId + QStringLiteral("/drip"), target, QStringLiteral("Check the drip lines for clogging"),
             QStringLiteral("Flush the end caps; note any line with weak flow."), "high",
             QJsonArray{deadline(-1, worker, true), deadline(0, worker, false), deadline(3, worker, false)});
        // Goes to the same person whichever pair was picked above, with one round done, one due
        // today and one to come.
        task(areaId, sectionId + QStringLiteral("/scout"), target, QStringLiteral("Scout for pests"),
             QStringLiteral("Turn over ten leaves per row; look for whitefly and spider mites."), "medium",
             QJsonArray{deadline(-3, "alex", true), deadline(0, "alex", false), deadline(4, "alex", false)},
             scoutingPhotos());
    }
}

} // namespace demo_seed

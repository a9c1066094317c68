// The seed: the data a fresh demo backend starts with (demo_seed.h). The seeder is split by what it
// seeds (demo_seed_*.cpp); this file holds its order, the people, the companies and the notifications.

#include "demo_seed.h"

#include "demo_resources.h"
#include "demo_seeder.h"
#include "demo_store.h"

#include <algorithm>
#include <iterator>

namespace demo_seed {

using namespace demo_resources;

namespace {

// One row of the staff table. A null phone or chat becomes JSON null in the records, so a person
// without one still has the field. The key is the text that user() and the staff lists in
// companies() go by.
struct Person {
    const char *key;
    const char *name;
    const char *email;
    const char *phone;
    const char *chat; // the messenger link the companies keep for the person
};

// The first row must stay Alex: userEmail and userName read row 0, while addPeople stores
// user("alex") as demo_user_id. With another row in front, the address and the stored id would
// belong to different people.
const Person people[] = {
    {"alex", "Alex Morgan", "alex.morgan@example.com", "+1 555 0100", nullptr},
    {"maria", "Maria Ortega", "maria.ortega@example.com", "+1 555 0101", "https://t.me/maria_ortega_demo"},
    {"sam", "Sam Lee", "sam.lee@example.com", "+1 555 0102", "https://wa.me/15550102"},
    {"lena", "Lena Fischer", "lena.fischer@example.com", nullptr, nullptr},
    {"oliver", "Oliver Brandt", "oliver.brandt@example.com", "+1 555 0104", nullptr},
    {"priya", "Priya Nair", "priya.nair@example.com", nullptr, nullptr},
};

} // namespace

// The end of a day of the growing area, as backend UTC.
QDateTime areaDayEnd(const QDateTime &now, int areaOffsetSeconds, int dayOffset)
{
    // The day is picked on the area's clock, not on the UTC one. At 23:30 UTC on 10 May with an
    // offset of 3600 it is already 00:30 on 11 May there, so dayOffset 0 ends at 23:59:59 on 11
    // May local, which is returned as 22:59:59 UTC.
    const QDate localDay = now.toUTC().addSecs(areaOffsetSeconds).date().addDays(dayOffset);
    return QDateTime(localDay, QTime(23, 59, 59), Qt::UTC).addSecs(-areaOffsetSeconds);
}

// Midnight that opens a local day, worked out as in areaDayEnd. With an offset of 3600, 11 May
// starts at 23:00 UTC on 10 May. A negative dayOffset reaches back, which is how section() gets a
// planting day.
QDateTime areaDayStart(const QDateTime &now, int areaOffsetSeconds, int dayOffset)
{
    const QDate localDay = now.toUTC().addSecs(areaOffsetSeconds).date().addDays(dayOffset);
    return QDateTime(localDay, QTime(0, 0), Qt::UTC).addSecs(-areaOffsetSeconds);
}

// The moment is turned into UTC once here, and the seeding steps count from _now, so their times
// agree with each other. _id turns a text key into an identifier; the same key gives the same one,
// which lets separate steps refer to one record.
Seeder::Seeder(DemoStore &store, quint32 seed, const QDateTime &now, int areaOffsetSeconds)
    : _store(store)
    , _seed(seed)
    , _id(seed)
    , _now(now.toUTC())
    , _areaOffsetSeconds(areaOffsetSeconds)
{
}

// The order matters. companies() sets the three company ids that the later steps read, and
// catalogue() fills _catalogueMaps, where section() looks up the map to copy. Calling areas()
// earlier would leave it with empty company and map ids.
void Seeder::run()
{
    _store.setMeta(QStringLiteral("seed"), QString::number(_seed));
    _store.setMeta(QStringLiteral("seeded_at"), isoUtc(_now));
    addPeople();
    companies();
    catalogue();
    areas();
    notifications();
}

void Seeder::addPeople()
{
    for (const Person &person : people) {
        // The third argument names the record this one hangs under, such as a company for a
        // membership or an area for a section. A user hangs under nothing, so it is empty.
        _store.put(kind::user, user(person.key), {},
                   QJsonObject{{QStringLiteral("id"), user(person.key)},
                               {QStringLiteral("email"), QLatin1String(person.email)},
                               {QStringLiteral("name"), QLatin1String(person.name)},
                               {QStringLiteral("phone"), person.phone ? QJsonValue(QLatin1String(person.phone))
                                                                     : QJsonValue(QJsonValue::Null)},
                               {QStringLiteral("avatar_url"), QJsonValue::Null}});
    }
    // One colleague with a picture, so the staff list shows both kinds of avatar. Stored
    // as a path, as every picture is (see demo_resources::withMediaAddresses).
    const QString picture = _id(QStringLiteral("media/avatar-maria"));
    _store.putMedia(picture, "image/svg+xml",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' viewBox='0 0 96 96'>"
                    "<rect width='96' height='96' fill='#7FB77E'/><circle cx='48' cy='38' r='18' fill='#F6E7D8'/>"
                    "<rect x='18' y='62' width='60' height='40' rx='20' fill='#F6E7D8'/></svg>");
    // The stored record is read back and put again under the same id with one field changed. It
    // relies on the loop above having stored Maria first; otherwise only avatar_url would be
    // written.
    QJsonObject maria = _store.record(kind::user, user("maria")).value_or(QJsonObject());
    maria.insert(QStringLiteral("avatar_url"), QStringLiteral("/media/") + picture);
    _store.put(kind::user, user("maria"), {}, maria);
    _store.setMeta(QStringLiteral("demo_user_id"), user("alex"));
}

void Seeder::company(const QString &id, const QString &name, const QString &email,
                     const QList<std::pair<const char *, const char *>> &staff)
{
    _store.put(kind::company, id, {},
               QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("email"), email},
                           {QStringLiteral("logo_url"), QJsonValue::Null},
                           {QStringLiteral("is_private_gardener"), false}});
    for (const auto &[key, role] : staff) {
        // A staff key must be one from the people table, because the row found is read straight
        // away. qstrcmp compares the text, since equal literals need not share an address.
        const Person *person = std::find_if(std::begin(people), std::end(people),
                                            [&](const Person &p) { return qstrcmp(p.key, key) == 0; });
        const QJsonValue phone = person->phone ? QJsonValue(QLatin1String(person->phone)) : QJsonValue(QJsonValue::Null);
        const QJsonValue chat = person->chat ? QJsonValue(QLatin1String(person->chat)) : QJsonValue(QJsonValue::Null);
        // The id joins company and user, so Alex can have one membership in each company without
        // one replacing the other.
        _store.put(kind::membership, id + u':' + user(key), id,
                   QJsonObject{{QStringLiteral("company_id"), id},
                               {QStringLiteral("user_id"), user(key)},
                               {QStringLiteral("type"), QLatin1String(role)},
                               {QStringLiteral("profile"),
                                QJsonObject{{QStringLiteral("phone"), phone}, {QStringLiteral("chat_url"), chat}}}});
    }
}

void Seeder::companies()
{
    _farm = _id(QStringLiteral("company/green-valley"));
    _coop = _id(QStringLiteral("company/city-greens"));
    _library = _id(QStringLiteral("company/library"));
    company(_farm, QStringLiteral("Green Valley Farm"), QStringLiteral("office@greenvalley.example"),
            {{"alex", "owner"}, {"maria", "admin"}, {"sam", "employee"}, {"lena", "expert"}});
    company(_coop, QStringLiteral("City Greens Cooperative"), QStringLiteral("hello@citygreens.example"),
            {{"oliver", "owner"}, {"alex", "employee"}, {"priya", "employee"}});
    // The author of the published maps; nobody works in it.
    company(_library, QStringLiteral("Agronomy Library"), QStringLiteral("library@agronomy.example"), {});
}

void Seeder::notifications()
{
    struct Entry {
        const char *content;
        bool read;
        int minutesAgo;
        bool coop;
    };
    // The texts hold characters such as ° and ₂, hence fromUtf8 below. Ages are in minutes: 60 *
    // 26 is 26 hours ago, 60 * 24 * 6 is six days. The rows are not sorted by age; the newest, 20
    // minutes old, comes last.
    const Entry entries[] = {
        {"**Frost warning** for North Greenhouse: the outside temperature may drop to 1 °C tonight.", false, 45, false},
        {"Maria Ortega closed the task *Check the drip lines for clogging*.", false, 180, false},
        {"The section **Tomatoes, row A** reached the stage *Flowering*.", true, 60 * 26, false},
        {"Oliver Brandt added you to **City Greens Cooperative** as an employee.", true, 60 * 24 * 6, true},
        {"The sensor *CO₂, Cucumbers, row B* has not reported for 30 minutes.", false, 20, false},
    };
    int index = 0;
    for (const Entry &entry : entries) {
        // The id comes from the row's place, so inserting a row in the middle shifts the ids of
        // those after it.
        const QString id = _id(QStringLiteral("notification/") + QString::number(index++));
        _store.put(kind::notification, id, user("alex"),
                   QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("user_id"), user("alex")},
                               {QStringLiteral("content"), QString::fromUtf8(entry.content)},
                               {QStringLiteral("is_read"), entry.read},
                               {QStringLiteral("created_at"), isoUtc(_now.addSecs(-60 * entry.minutesAgo))},
                               {QStringLiteral("company_id"), entry.coop ? _coop : _farm}});
    }
}

QString userEmail()
{
    return QLatin1String(people[0].email);
}

QString userName()
{
    return QLatin1String(people[0].name);
}

void seed(DemoStore &store, quint32 seed, const QDateTime &now, int areaOffsetSeconds)
{
    store.transaction([&] {
        Seeder(store, seed, now, areaOffsetSeconds).run();
    });
}

} // namespace demo_seed

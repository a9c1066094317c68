#pragma once

// The seeder behind demo_seed::seed, split by what it seeds over the demo_seed*.cpp files. Only
// those files include this. Every identifier is derived from the seed and a name (Ids); the
// order of the steps (Seeder::run, Seeder::areas) is the order of the records in the store.

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <utility>

class DemoStore;

namespace demo_seed {

// Identifiers derived from the seed and a name, so a seed always gives the same ones.
class Ids {
public:
    explicit Ids(quint32 seed)
        : _namespace(QUuid::createUuidV5(QUuid(QStringLiteral("6f1c2a52-3d1b-4f4e-9a57-2d0a8c1e5b7d")),
                                         QStringLiteral("demo-seed-%1").arg(seed)))
    {
    }

    QString operator()(const QString &name) const
    {
        return QUuid::createUuidV5(_namespace, name).toString(QUuid::WithoutBraces);
    }

private:
    QUuid _namespace;
};

struct Limit {
    const char *indicator;
    double min;
    double max;
};

struct StagePlan {
    const char *name;
    const char *type; // initial, ordinary, yield
    int days;
    int lightHours;
    QList<Limit> limits;
    QStringList templates; // task template descriptions
};

struct Crop {
    const char *key;
    const char *variety;
    const char *cropId;
    const char *substrate;
    const char *technology;
    double yieldMin;
    double yieldMax;
    QList<StagePlan> stages;
};

// The crops the catalogue has maps for (demo_seed_catalogue.cpp).
QList<Crop> crops();

// The end and the start of a day of the growing area, as backend UTC.
QDateTime areaDayEnd(const QDateTime &now, int areaOffsetSeconds, int dayOffset);
QDateTime areaDayStart(const QDateTime &now, int areaOffsetSeconds, int dayOffset);

class Seeder {
public:
    Seeder(DemoStore &store, quint32 seed, const QDateTime &now, int areaOffsetSeconds);

    void run();

private:
    struct SectionPlan {
        const char *key;
        const char *name;
        const char *crop;
        int plantedDaysAgo;
        QStringList sectors;
    };

    struct AreaPlan {
        const char *key;
        QString company;
        QJsonObject fields;
        QList<SectionPlan> sections;
        QStringList sensorIndicators;
    };

    QString user(const char *key) const { return _id(QStringLiteral("user/") + QLatin1String(key)); }

    // demo_seed.cpp: the people, the companies and the notifications
    void addPeople();
    void company(const QString &id, const QString &name, const QString &email,
                 const QList<std::pair<const char *, const char *>> &staff);
    void companies();
    void notifications();

    // demo_seed_catalogue.cpp: the varieties and the published maps with their stages
    QJsonObject solution(const QString &id, const QString &stageId, const QString &name, double ec);
    void catalogueMap(const Crop &crop);
    void catalogue();

    // demo_seed_areas.cpp: the growing areas and their sections, and the order of every area's steps
    QJsonObject areaFields(const char *name, const char *type, const QJsonValue &subtype, double length, double width,
                           double height, const QJsonValue &tiers, const QJsonValue &tanks, bool co2, double lat,
                           double lon, const QJsonObject &daytime);
    static QJsonObject daytime(const char *type, const char *start, const char *end);
    void areas();
    QJsonObject section(const QString &areaId, const QString &companyId, const SectionPlan &plan);

    // demo_seed_tasks.cpp
    QJsonObject deadline(int dayOffset, const char *assignee, bool closed);
    void task(const QString &areaId, const QString &name, QJsonObject target, const QString &description,
              const QString &note, const char *priority, QJsonArray schedule, QJsonArray images = {});
    QJsonArray scoutingPhotos();
    void tasks(const QString &areaId, const QList<QJsonObject> &sections, bool ownersFarm);

    // demo_seed_registries.cpp
    QJsonArray staffOfRow(qsizetype row) const;
    void registry(const QString &areaId, const QString &sectorType, const QList<QJsonObject> &sections,
                  const QStringList &columns, const QList<QJsonArray> &values);

    // demo_seed_equipment.cpp: sensors, control units and their automation zones
    QString indicatorName(const QString &code) const;
    void sensors(const QString &areaId, const QList<QJsonObject> &sections, const QStringList &indicators);
    void controlUnit(const QString &areaId);

    DemoStore &_store;
    quint32 _seed;
    Ids _id;
    QDateTime _now;
    int _areaOffsetSeconds;
    QList<Crop> _crops = crops();
    QHash<QString, QString> _catalogueMaps;
    QString _farm;
    QString _coop;
    QString _library;
};

} // namespace demo_seed

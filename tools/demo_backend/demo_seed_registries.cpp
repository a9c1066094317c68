// The seed's household registries: a table of sectors with staff and made-up figures.

#include "demo_seeder.h"

#include "demo_resources.h"
#include "demo_store.h"

namespace demo_seed {

using namespace demo_resources;

// Rows name one, two or five people, so the staff cells show single, overlapping and
// "+1" avatars.
QJsonArray Seeder::staffOfRow(qsizetype row) const
{
    // The row counts from 0 while the table's index column counts from 1, so the first line of the
    // table gets two people, the second one, the third five, and the fourth starts over with two.
    switch (row % 3) {
    case 0:
        return {user("sam"), user("maria")};
    case 1:
        return {user("sam")};
    default:
        return {user("sam"), user("maria"), user("lena"), user("oliver"), user("priya")};
    }
}

// Builds a table as a schema and its rows: five fixed fields first, then one field per entry of
// columns. The cells in values match columns by position. If there are any values, sections must
// not be empty, because the rows are dealt out by a remainder of its size.
void Seeder::registry(const QString &areaId, const QString &sectorType, const QList<QJsonObject> &sections,
                      const QStringList &columns, const QList<QJsonArray> &values)
{
    // Derived from the area alone, so an area has one registry and a second call for it replaces
    // the first.
    const QString id = _id(areaId + QStringLiteral("/registry"));
    // These names must match the keys each row is given below.
    QJsonArray fields{QJsonObject{{QStringLiteral("name"), QStringLiteral("index")}, {QStringLiteral("type"), QStringLiteral("integer")}},
                      QJsonObject{{QStringLiteral("name"), QStringLiteral("sector_id")}, {QStringLiteral("type"), QStringLiteral("string")}},
                      QJsonObject{{QStringLiteral("name"), QStringLiteral("sector_name")}, {QStringLiteral("type"), QStringLiteral("string")}},
                      QJsonObject{{QStringLiteral("name"), QStringLiteral("section_ids")}, {QStringLiteral("type"), QStringLiteral("array")}},
                      QJsonObject{{QStringLiteral("name"), QStringLiteral("staff")}, {QStringLiteral("type"), QStringLiteral("array")}}};
    for (qsizetype c = 0; c < columns.size(); ++c) {
        // The type of a column is read off the first row only, so later rows must hold the same
        // type there. Without rows, or where the first row is too short, at() finds no string and
        // the column counts as a number.
        const bool text = !values.isEmpty() && values.first().at(c).isString();
        fields.append(QJsonObject{{QStringLiteral("name"), columns.at(c)},
                                  {QStringLiteral("type"), text ? QStringLiteral("string") : QStringLiteral("number")}});
    }
    QJsonArray rows;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Sections and sectors are both dealt out by the row number. With two sections of three
        // sectors, rows 0 to 3 take section 0 sector 0, section 1 sector 1, section 0 sector 2 and
        // section 1 sector 0.
        const QJsonObject &section = sections.at(i % sections.size());
        const QJsonArray sectors = section.value(QStringLiteral("sectors")).toArray();
        // A section without sectors yields an empty object. Its id and name are then undefined
        // values, which QJsonObject does not store, so the row lacks both keys.
        const QJsonObject sector = sectors.isEmpty() ? QJsonObject() : sectors.at(i % sectors.size()).toObject();
        QJsonObject row{{QStringLiteral("index"), int(i + 1)},
                        {QStringLiteral("sector_id"), sector.value(QStringLiteral("id"))},
                        {QStringLiteral("sector_name"), sector.value(QStringLiteral("name"))},
                        {QStringLiteral("section_ids"), QJsonArray{section.value(QStringLiteral("id"))}},
                        {QStringLiteral("staff"), staffOfRow(i)}};
        // Stops at the shorter of the two lists: a short row leaves its last columns out, and
        // surplus cells are ignored.
        for (qsizetype c = 0; c < columns.size() && c < values.at(i).size(); ++c)
            row.insert(columns.at(c), values.at(i).at(c));
        rows.append(row);
    }
    _store.put(kind::registry, id, areaId,
               QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("growing_area_id"), areaId},
                           {QStringLiteral("sector_type"), sectorType},
                           {QStringLiteral("table"),
                            QJsonObject{{QStringLiteral("schema"),
                                         QJsonObject{{QStringLiteral("fields"), fields},
                                                     {QStringLiteral("primaryKey"), QJsonArray{QStringLiteral("index")}}}},
                                        {QStringLiteral("data"), rows}}}});
}

} // namespace demo_seed

// The farm service's household registries: one table of sectors per growing area.

#include "api_farm_routes.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_store.h"

#include <algorithm>

using namespace demo_resources;
using namespace body_fields;
using Access = DemoRouter::Access;

namespace farm_api {

namespace {

// Keeps each household registry as one JSON record whose "table" holds a column schema and the
// rows as "data". Handlers load the record with requireRegistry, change a copy and write the whole
// record back with saveRegistry; since Qt's JSON values are copied, a changed row list has to be
// put back into the table and the table into the registry before saving. Rows are addressed by
// their "index" cell, which appendRows continues from the highest number and a deletion renumbers
// from 1. The schema lists the four fixed columns first, then the registry columns, then the user
// columns, which are typed as strings.
QJsonObject registryColumnsSchema(const QStringList &registryColumns, const QStringList &userColumns)
{
    QJsonArray fields;
    const auto field = [](const QString &name, const char *type) {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("type"), QLatin1String(type)}};
    };
    fields.append(field(QStringLiteral("index"), "integer"));
    fields.append(field(QStringLiteral("sector_id"), "string"));
    fields.append(field(QStringLiteral("sector_name"), "string"));
    fields.append(field(QStringLiteral("section_ids"), "array"));
    for (const QString &column : registryColumns)
        fields.append(field(column, column == u"staff" || column == u"sensor" || column == u"tasks" ? "array" : "string"));
    for (const QString &column : userColumns)
        fields.append(field(column, "string"));
    return {{QStringLiteral("fields"), fields}, {QStringLiteral("primaryKey"), QJsonArray{QStringLiteral("index")}}};
}

// Holds cells for the fixed columns only; other columns get a cell once a row update sets one. The
// name joins type and number, so type "sector" and index 3 give "sector 3".
QJsonObject emptyRow(int index, const QString &sectorType)
{
    return {{QStringLiteral("index"), index},
            {QStringLiteral("sector_id"), newId()},
            {QStringLiteral("sector_name"), sectorType + u' ' + QString::number(index)},
            {QStringLiteral("section_ids"), QJsonArray()}};
}

// Adds rows to the caller's registry object in memory; the caller still has to save it. A count of
// 0 leaves the rows as they were.
void appendRows(QJsonObject &registry, int count)
{
    QJsonObject table = registry.value(QStringLiteral("table")).toObject();
    QJsonArray rows = table.value(QStringLiteral("data")).toArray();
    // Numbering goes on from the highest index present, not from the row count, so a new row
    // cannot repeat a number: rows 1, 2, 3 and a count of 2 give 4 and 5. An empty table starts at
    // 1.
    int next = 1;
    for (const QJsonValue &row : rows)
        next = std::max(next, row.toObject().value(QStringLiteral("index")).toInt() + 1);
    for (int i = 0; i < count; ++i)
        rows.append(emptyRow(next + i, registry.value(QStringLiteral("sector_type")).toString()));
    // The rows and the table above are copies, so both are put back, the inner one first;
    // otherwise the new rows would be lost.
    table.insert(QStringLiteral("data"), rows);
    registry.insert(QStringLiteral("table"), table);
}

// For the routes whose first path argument is the registry id; the access check comes with the
// lookup.
QJsonObject requireRegistry(DemoCall &call)
{
    return requireAccess(call.context.store, kind::registry, call.arg(0), call.userId);
}

// Writes the whole record under its growing area as parent, which is how the area's registry route
// and the one-per-area check find it. The object must therefore still carry its id and
// growing_area_id.
void saveRegistry(DemoCall &call, const QJsonObject &registry)
{
    call.context.store.put(kind::registry, registry.value(QStringLiteral("id")).toString(),
                           registry.value(QStringLiteral("growing_area_id")).toString(), registry);
}

// The limit applies to one request, not to the size of the table: two requests for 1000 rows each
// are both accepted.
int countField(const QJsonObject &body, const QString &key)
{
    const int count = requiredInt(body, key);
    if (count < 0 || count > 1000)
        throw DemoError::invalidField(key, QStringLiteral("Give a number from 0 to 1000."));
    return count;
}

} // namespace

void addRegistryRoutes(DemoRouter &router)
{
    // The area comes from the body because the registry has no id yet; access to that area decides
    // whether one may be created.
    router.add("POST", farm(QStringLiteral("/registries")), Access::signedIn, [](DemoCall &call) {
        DemoStore &store = call.context.store;
        const QJsonObject body = call.request.jsonObject();
        const QString areaId = requiredText(body, QStringLiteral("growing_area_id"));
        requireAccess(store, kind::growingArea, areaId, call.userId);
        // One registry per area is the rule the reading side relies on, as it returns only the
        // first. The check runs before the remaining fields are read.
        if (!store.children(kind::registry, areaId).isEmpty())
            return DemoReply::error(400, QStringLiteral("The growing area has a registry already."));
        const QString sectorType = requiredText(body, QStringLiteral("sector_type")).trimmed();
        const QString id = newId();
        // A sector type that is empty after trimming becomes "sector" here, while the later
        // sector-type change refuses a blank one. The data array starts empty so that appendRows
        // numbers from 1.
        QJsonObject registry{{QStringLiteral("id"), id},
                             {QStringLiteral("growing_area_id"), areaId},
                             {QStringLiteral("sector_type"), sectorType.isEmpty() ? QStringLiteral("sector") : sectorType},
                             {QStringLiteral("table"),
                              QJsonObject{{QStringLiteral("schema"),
                                           registryColumnsSchema(requiredTextList(body, QStringLiteral("registry_columns")),
                                                                 requiredTextList(body, QStringLiteral("user_columns")))},
                                          {QStringLiteral("data"), QJsonArray()}}}};
        // The count is checked before the registry is saved, so a bad one leaves nothing in the
        // store.
        appendRows(registry, countField(body, QStringLiteral("sector_count")));
        saveRegistry(call, registry);
        return DemoReply::json(201, registry);
    });

    router.add("POST", farm(QStringLiteral("/registries/{}/rows")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        appendRows(registry, countField(call.request.jsonObject(), QStringLiteral("count")));
        saveRegistry(call, registry);
        return DemoReply::json(200, registry);
    });

    router.add("DELETE", farm(QStringLiteral("/registries/{}/rows/")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        QList<int> indices;
        for (const QJsonValue &value : requiredArray(call.request.jsonObject(), QStringLiteral("indices"))) {
            // Each entry must be a JSON number; a text such as "2" is refused, and because this
            // happens before any row is touched, a bad list deletes nothing.
            if (!value.isDouble())
                throw DemoError::invalidField(QStringLiteral("indices"), QStringLiteral("A list of row numbers is required."));
            indices.append(value.toInt());
        }
        QJsonObject table = registry.value(QStringLiteral("table")).toObject();
        // The rows left are numbered again from 1 in their order, as the service does; the
        // app reloads the registry after a deletion for this reason.
        QJsonArray kept;
        // The indices refer to the numbering before the deletion, so rows are matched on their old
        // index first and renumbered afterwards. Deleting 2 from 1, 2, 3, 4 leaves the old 1, 3, 4
        // as 1, 2, 3. Numbers that match no row are ignored.
        for (const QJsonValue &row : table.value(QStringLiteral("data")).toArray()) {
            QJsonObject cells = row.toObject();
            if (indices.contains(cells.value(QStringLiteral("index")).toInt()))
                continue;
            // The size is read before the row is appended, so the first row kept gets 1. Only the
            // index changes; the sector name keeps the number it was created with.
            cells.insert(QStringLiteral("index"), int(kept.size()) + 1);
            kept.append(cells);
        }
        table.insert(QStringLiteral("data"), kept);
        registry.insert(QStringLiteral("table"), table);
        saveRegistry(call, registry);
        return DemoReply::empty(204);
    });

    router.add("PUT", farm(QStringLiteral("/registries/{}/sector-type")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        const QString sectorType = requiredText(call.request.jsonObject(), QStringLiteral("sector_type")).trimmed();
        if (sectorType.isEmpty())
            throw DemoError::invalidField(QStringLiteral("sector_type"), QStringLiteral("This field may not be blank."));
        // Rows already in the table keep their sector_name; the new type shows in rows appended
        // from now on.
        registry.insert(QStringLiteral("sector_type"), sectorType);
        saveRegistry(call, registry);
        return DemoReply::json(200, QJsonObject{{QStringLiteral("registry"), registry}});
    });

    router.add("PUT", farm(QStringLiteral("/registries/{}/columns")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        const QJsonObject body = call.request.jsonObject();
        QJsonObject table = registry.value(QStringLiteral("table")).toObject();
        // Only the schema is replaced. The rows stay as they are, so cells of a column no longer
        // listed remain in the data.
        table.insert(QStringLiteral("schema"), registryColumnsSchema(requiredTextList(body, QStringLiteral("registry_columns")),
                                                                     requiredTextList(body, QStringLiteral("user_columns"))));
        registry.insert(QStringLiteral("table"), table);
        saveRegistry(call, registry);
        return DemoReply::json(200, registry);
    });

    router.add("PUT", farm(QStringLiteral("/registries/{}/rows/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject registry = requireRegistry(call);
        bool ok = false;
        // A path argument that is not a whole number sets ok to false; the search below is then
        // skipped and the request ends in the same 404 as an unknown row.
        const int index = call.arg(1).toInt(&ok);
        const QJsonObject values = requiredObject(call.request.jsonObject(), QStringLiteral("row"));
        QJsonObject table = registry.value(QStringLiteral("table")).toObject();
        QJsonArray rows = table.value(QStringLiteral("data")).toArray();
        // This is the place in the array, which starts at 0, while index is the number in the
        // row's cell: in a freshly numbered table, row 3 sits at position 2.
        qsizetype position = -1;
        for (qsizetype i = 0; ok && i < rows.size(); ++i) {
            if (rows.at(i).toObject().value(QStringLiteral("index")).toInt() == index)
                position = i;
        }
        if (position < 0)
            throw DemoError::notFound();
        QJsonObject row = rows.at(position).toObject();
        // The given cells are laid over the row, so cells not mentioned keep their values. The
        // index is passed over because it identifies the row; changing it here could give two rows
        // the same number.
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.key() != u"index")
                row.insert(it.key(), it.value());
        }
        rows.replace(position, row);
        table.insert(QStringLiteral("data"), rows);
        registry.insert(QStringLiteral("table"), table);
        saveRegistry(call, registry);
        return DemoReply::json(200, registry);
    });
}

} // namespace farm_api

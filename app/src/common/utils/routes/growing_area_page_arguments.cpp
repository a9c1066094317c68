/*
 * Turns the arguments of two growing-area routes into maps and back. A required value that cannot
 * be read makes the whole result absent, while an optional one falls back to its default, so a
 * page gets either usable arguments or none. Both routes store the growing area's id under the
 * same key.
 */
#include "common/utils/routes/growing_area_page_arguments.h"

#include "platform/navigation/route_arguments.h"

namespace {

const QString growingAreaIdKey = QStringLiteral("simple_growing_area_model_id");
const QString sectionIdKey = QStringLiteral("section_id");
const QString selectedDateKey = QStringLiteral("selectedDate");
const QString quickMainMenuOpenKey = QStringLiteral("quickMainMenuOpen");

} // namespace

QVariantMap InnerPageArguments::toMap() const
{
    QVariantMap map{{growingAreaIdKey, growingAreaId}};
    // Without a section the key is left out altogether, and read then finds no section.
    if (sectionId)
        map.insert(sectionIdKey, *sectionId);
    return map;
}

std::optional<InnerPageArguments> InnerPageArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("InnerPageArguments", arguments);
    const std::optional<QString> id = reader.get<QString>(growingAreaIdKey);
    if (!id)
        return std::nullopt;
    // A section that cannot be read does not fail the call; sectionId just stays empty.
    return InnerPageArguments{.growingAreaId = *id, .sectionId = reader.get<QString>(sectionIdKey)};
}

QVariantMap TaskForDayArguments::toMap() const
{
    return {{selectedDateKey, selectedDate}, {growingAreaIdKey, growingAreaId}, {quickMainMenuOpenKey, quickMainMenuOpen}};
}

std::optional<TaskForDayArguments> TaskForDayArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("TaskForDayArguments", arguments);
    const std::optional<QDateTime> day = reader.get<QDateTime>(selectedDateKey);
    const std::optional<QString> id = reader.get<QString>(growingAreaIdKey);
    if (!day || !id)
        return std::nullopt;
    // Only the flag has a fallback: a map without it still opens the day, with the flag false.
    return TaskForDayArguments{.selectedDate = *day,
                               .growingAreaId = *id,
                               .quickMainMenuOpen = reader.get<bool>(quickMainMenuOpenKey).value_or(false)};
}

/*
 * Maps a status string to the texts and style of a sensor issue. The status is normalized and
 * compared with three known keys, and each match builds a complete record from translations looked
 * up at that moment. The support text is chosen separately, by recognising the record's label.
 */
#include "common/widgets/sensor_issues/sensor_issue_data.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "platform/translations/translations.h"

std::optional<SensorIssueData> sensorIssueFromStatus(const std::optional<QString> &status)
{
    if (!status)
        return std::nullopt;
    // Surrounding spaces and letter case do not matter: " Warning " matches "warning".
    const QString key = status->trimmed().toLower();
    if (key == QLatin1String("warning")) {
        const QString label = translate(QStringLiteral("partial_sensor_malfunction"));
        return SensorIssueData{
            .label = label,
            .title = label,
            .tooltip = translate(QStringLiteral("partial_sensor_malfunction_description")),
            .description = translate(QStringLiteral("sensor_transmits_incorrect_data_for_other_indicator_description")),
            .style = KitText::style(KitColors::warningOrange, 12, 300, 1.2),
        };
    }
    if (key == QLatin1String("invalid_value")) {
        const QString label = translate(QStringLiteral("incorrect_value_format"));
        const QString description = translate(QStringLiteral("incorrect_value_format_description"));
        // The tooltip carries the support hint on a second line, while the description leaves it
        // out; normalizedIssueSupportText returns that same hint on its own.
        return SensorIssueData{
            .label = label,
            .title = label,
            .tooltip = description + QLatin1Char('\n') + translate(QStringLiteral("incorrect_value_format_support")),
            .description = description,
            .style = KitText::style(KitColors::destructiveRed, 12, 300),
        };
    }
    if (key == QLatin1String("error")) {
        const QString label = translate(QStringLiteral("no_connection_to_control_unit"));
        return SensorIssueData{
            .label = label,
            .title = label,
            .tooltip = translate(QStringLiteral("sensor_lost_connection_to_control_unit_description")),
            .description = translate(QStringLiteral("sensor_lost_connection_to_control_unit_page_description")),
            .style = KitText::style(KitColors::destructiveRed, 12, 300),
        };
    }
    // Unknown and empty statuses count as no issue, just like an absent one.
    return std::nullopt;
}

QString normalizedIssueSupportText(const SensorIssueData &issue)
{
    // The record holds no key, so its kind is read from the translated label. That works only
    // while the language is the one the record was made in; otherwise the general support text is
    // returned.
    if (issue.label == translate(QStringLiteral("incorrect_value_format")))
        return translate(QStringLiteral("incorrect_value_format_support"));
    return translate(QStringLiteral("write_to_support_2"));
}

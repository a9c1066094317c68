#pragma once

#include "common/models/wire_enum.h"

#include <QJsonObject>
#include <QString>

#include <optional>

enum class DaytimeIntervalType { sunriseSunset, flexible, supplementaryLighting };

template<>
struct WireEnum<DaytimeIntervalType>
{
    static constexpr const char *typeName = "DaytimeIntervalType";
    static constexpr std::array entries = {
        EnumEntry<DaytimeIntervalType>{DaytimeIntervalType::sunriseSunset, "sunriseSunset", "sunrise_sunset"},
        EnumEntry<DaytimeIntervalType>{DaytimeIntervalType::flexible, "flexible", "flexible"},
        EnumEntry<DaytimeIntervalType>{DaytimeIntervalType::supplementaryLighting, "supplementaryLighting",
                                       "supplementary_lighting"},
    };
};

enum class DaytimeAnchorKind { fixedTime, sunriseOffset, sunsetOffset };

template<>
struct WireEnum<DaytimeAnchorKind>
{
    static constexpr const char *typeName = "DaytimeAnchorKind";
    static constexpr std::array entries = {
        EnumEntry<DaytimeAnchorKind>{DaytimeAnchorKind::fixedTime, "fixedTime", "fixedTime"},
        EnumEntry<DaytimeAnchorKind>{DaytimeAnchorKind::sunriseOffset, "sunriseOffset", "sunriseOffset"},
        EnumEntry<DaytimeAnchorKind>{DaytimeAnchorKind::sunsetOffset, "sunsetOffset", "sunsetOffset"},
    };
};

// When the day (lights on) starts and ends: sunrise to sunset, or a pair of raw times,
// each a clock time ("06:00"), a bare "sunrise"/"sunset" or an offset ("sunset-01:30").
struct DaytimeInterval
{
    DaytimeIntervalType type = DaytimeIntervalType::flexible;
    std::optional<QString> rawStart;
    std::optional<QString> rawEnd;

    // Throws JsonReadError on a raw time outside the grammar ("Invalid raw_start: 25:00")
    // or a missing/mistyped "type"; an unknown type text reads as flexible.
    static DaytimeInterval fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const DaytimeInterval &) const = default;
};

class DaytimeRawTimeValidator
{
public:
    static bool isValid(const std::optional<QString> &raw);
    static void validateOrThrow(const std::optional<QString> &raw, const QString &fieldName);
};

// The editable state of the day/night form; converts from and to DaytimeInterval.
struct DaytimeIntervalDraft
{
    explicit DaytimeIntervalDraft(std::optional<DaytimeIntervalType> draftType = std::nullopt)
        : type(draftType)
    {
    }

    std::optional<DaytimeIntervalType> type;
    DaytimeAnchorKind startAnchor = DaytimeAnchorKind::fixedTime;
    QString startTime = QStringLiteral("06:00");
    int startOffsetMin = 0;
    DaytimeAnchorKind endAnchor = DaytimeAnchorKind::fixedTime;
    QString endTime = QStringLiteral("21:00");
    int endOffsetMin = 0;
    // Owned by the day/night page, which reads and changes them directly.
    bool advancedSettingsShown = false;
    bool reversed = false;
    std::optional<bool> reverseChoice;
    QString startTimeEditorText = QStringLiteral("06:00");
    QString endTimeEditorText = QStringLiteral("21:00");

    static DaytimeIntervalDraft fromInterval(const DaytimeInterval &interval);
    // The record the draft describes; the chosen type is kept (a supplementary-lighting
    // draft stays supplementary lighting). The reversed flag is applied by the page.
    DaytimeInterval toInterval() const;

    static std::optional<int> parseOffsetMin(const QString &text);
    static QString formatOffset(const QString &anchorWord, int minutes);
    static std::optional<int> hhmmToMin(const QString &text);

    bool operator==(const DaytimeIntervalDraft &) const = default;
};

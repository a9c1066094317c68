#pragma once

#include "common/models/stage_model.h"
#include "common/models/variety_model.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// A full technological map with its stages.
struct TechmapModel
{
    QString id;
    QString name;
    std::optional<QString> companyId;
    QString originalCompanyId;
    bool isPublished = false;
    std::optional<QString> technology; // carried as received
    std::optional<QString> substrate;  // carried as received
    SimpleVarietyModel variety;
    std::optional<YieldForecast> yieldForecast;
    std::optional<QString> yieldMeasure; // a yield unit id
    // Absent (not empty) when the reply carries no stages.
    std::optional<QList<StageModel>> stages;

    static TechmapModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<bool> isPublished;
        std::optional<QList<StageModel>> stages;
    };
    TechmapModel copyWith(const Changes &changes) const;

    bool operator==(const TechmapModel &) const = default;
};

// The map as embedded in a section, with short stages in map order.
struct TechmapSimple
{
    QString id;
    QString name;
    bool isPublished = false;
    std::optional<QString> companyId;
    std::optional<QString> originalCompanyId;
    QList<SimpleStage> stages;

    static TechmapSimple fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const TechmapSimple &) const = default;
};

// One map in the result list of the map search.
struct SimpleTechmapModel
{
    QString id;
    QString name;
    std::optional<QString> companyId;
    QString originalCompanyId;
    bool isPublished = false;
    std::optional<QString> technology;
    std::optional<QString> substrate;
    SimpleVarietyModel variety;

    static SimpleTechmapModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const SimpleTechmapModel &) const = default;
};

// The body that renames a map and sets its yield forecast and unit.
struct TechmapPatchModel
{
    QString name;
    std::optional<YieldForecastPatch> yieldForecast;
    QString yieldMeasure;

    static TechmapPatchModel fullFrom(const TechmapModel &map, const std::optional<QString> &name = std::nullopt,
                                      const std::optional<YieldForecastPatch> &yieldForecast = std::nullopt,
                                      const std::optional<QString> &yieldMeasure = std::nullopt);
    QJsonObject toJson() const;

    bool operator==(const TechmapPatchModel &) const = default;
};

// The query of the map search; it always asks for soil-technology maps.
struct TechmapQueryModel
{
    std::optional<QString> cropId;
    std::optional<QString> varietyId;
    std::optional<QString> companyId;

    // Keys in order: "crop_id" (when present), "variety_id" (always, empty when absent),
    // "company_id" (when present), "technology" = "soil".
    QList<std::pair<QString, QString>> toQuery() const;

    bool operator==(const TechmapQueryModel &) const = default;
};

Q_DECLARE_METATYPE(TechmapModel)

#pragma once

#include "common/domain/growing_areas/growing_areas_provider.h"
#include "common/data/result.h"
#include "common/domain/growing_areas/growing_area_failure.h"
#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"

#include <QList>
#include <QString>

#include <optional>

// Growing areas as records: each operation awaits its provider call and answers Success
// with the record or Failure with a GrowingAreaFailure; it never throws.
class GrowingAreasRepository {
public:
    // Over the shared client of ApiClient with the default retry options.
    GrowingAreasRepository();
    explicit GrowingAreasRepository(GrowingAreasProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, GrowingAreaFailure>>;

    Outcome<GrowingAreaModel> createGrowingArea(CreateGrowingAreaModel model) const;
    Outcome<GrowingAreaModel> updateGrowingArea(QString id, CreateGrowingAreaModel model) const;
    Outcome<GrowingAreaModel> getGrowingArea(QString id) const;
    Outcome<QList<SectionModel>> getSections(QString id) const;
    Outcome<GrowingAreaMeteoIndicators> getGrowingAreaMeteoIndicators(QString id) const;
    Outcome<QList<SimpleGrowingAreaModel>> getGrowingAreasByCompany(QString companyId,
                                                                     std::optional<CancelToken> cancelToken = {}) const;
    Outcome<void> deleteGrowingArea(QString id) const;
    Outcome<GrowingAreaMeteoIndicators> updateGrowingAreaMeteoIndicators(
        QString id, GrowingAreaMeteoIndicators indicators, std::optional<CancelToken> cancelToken = {}) const;
    Outcome<void> requestConsultation(QString id) const;

private:
    GrowingAreasProvider _provider;
};

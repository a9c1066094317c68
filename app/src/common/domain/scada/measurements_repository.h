#pragma once

#include "common/data/result.h"
#include "common/domain/scada/indicator_input_failure.h"
#include "common/domain/scada/measurements_provider.h"
#include "common/models/measurement_model.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Measurements as results; never throws. Failures carry the backend's own error text
// where it gave one, else the provider's error text, else a fixed text.
class MeasurementsRepository {
public:
    explicit MeasurementsRepository(MeasurementsProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, IndicatorInputFailure>>;

    Outcome<QList<MeasurementLastItem>> getMeasurementsLast(QString sectionId) const;
    // The records of a reply to getMeasurementsLast, from its tape when the provider read the
    // body from its bytes, else from the decoded body; both accept and refuse the same bodies.
    static Result<QList<MeasurementLastItem>, IndicatorInputFailure> readMeasurementsLast(const ProviderReply &reply);
    // A cancelled request gives IndicatorInputServerError "cancelled", never a list.
    Outcome<QList<MeasurementPlotItem>> getMeasurementsPlot(MeasurementsPlotRequest request,
                                                            std::optional<CancelToken> cancelToken = {}) const;
    // The series of a reply to getMeasurementsPlot, from its tape or its decoded body alike.
    static Result<QList<MeasurementPlotItem>, IndicatorInputFailure> readMeasurementsPlot(const ProviderReply &reply);
    // The value as the backend stored it; only 201 is a success.
    Outcome<MeasurementLastItem> sendIndicator(IndicatorInputModel model) const;

    // The backend's own error text in a reply body: a non-blank text body itself, else the
    // first non-blank text of "detail", "message", "error", "non_field_errors" (a list
    // counting by its first element).
    static std::optional<QString> _extractBackendMessage(const std::optional<QJsonValue> &body);

private:
    MeasurementsProvider _provider;
};

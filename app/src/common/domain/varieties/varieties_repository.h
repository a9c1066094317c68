#pragma once

#include "common/data/result.h"
#include "common/domain/varieties/varieties_provider.h"
#include "common/domain/varieties/variety_failure.h"
#include "common/models/variety_model.h"

#include <QList>
#include <QString>

// The variety search as records: Success with one page of varieties in the backend's
// order, VarietyCancelled for a search that cancelFetch stopped, or another
// VarietyFailure; it never throws.
class VarietiesRepository {
public:
    explicit VarietiesRepository(VarietiesProvider provider);

    QCoro::Task<Result<QList<VarietyModel>, VarietyFailure>> getVarieties(QString searchText, int offset) const;
    // Stops the search that started last.
    void cancelFetch() const;

private:
    VarietiesProvider _provider;
};

#pragma once

#include "common/data/result.h"
#include "common/domain/sections/sections_provider.h"
#include "common/domain/sections/section_failure.h"
#include "common/models/section_model.h"

#include <QString>

#include <optional>

// Sections as records: each operation awaits its provider call and answers Success with
// the record or Failure with a SectionFailure; it never throws. A cancelled request gives
// the server-error kind with the message "cancelled".
class SectionsRepository {
public:
    explicit SectionsRepository(SectionsProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, SectionFailure>>;

    Outcome<SectionModel> updateSection(QString id, CreateSectionModel model,
                                        std::optional<CancelToken> cancelToken = {}) const;
    Outcome<SectionTechmapCopyResult> copyTechmapFromSection(QString id,
                                                             std::optional<CancelToken> cancelToken = {}) const;
    Outcome<SectionModel> createSection(CreateSectionModel model) const;
    Outcome<void> deleteSection(QString id) const;

private:
    SectionsProvider _provider;
};

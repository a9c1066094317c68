#pragma once

#include "common/data/result.h"
#include "common/domain/growing_areas/growing_area_failure.h"
#include "common/models/growing_area_model.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

// Sends the wizard's whole-record updates one growing area at a time. Each update's body is
// made only when its turn comes, from the latest stored record (GrowingAreaChanges) with the
// step's own fields replaced, so two steps saving at once never revert each other. A
// stored reply is published before the caller resumes, so it reaches the main menu and the
// other steps even when the step that sent it has closed meanwhile.
class GrowingAreaUpdateQueue : public QObject {
    Q_OBJECT
public:
    // Makes the body from the latest known record of the id (none when nothing is known).
    using BodyBuilder = std::function<CreateGrowingAreaModel(const std::optional<GrowingAreaDraftModel> &latest)>;

    static GrowingAreaUpdateQueue &instance();

    QCoro::Task<Result<GrowingAreaModel, GrowingAreaFailure>> update(QString id, BodyBuilder body);

    // A builder for a step: the latest record (else the step's draft) with `apply` copying
    // the step's fields from the draft.
    static BodyBuilder stepBody(GrowingAreaDraftModel draft,
                                std::function<void(GrowingAreaDraftModel &base, const GrowingAreaDraftModel &draft)> apply);

signals:
    void idle(const QString &id);

private:
    QSet<QString> _busy;
};

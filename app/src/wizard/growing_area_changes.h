#pragma once

#include "common/models/growing_area_model.h"

#include <QHash>
#include <QObject>

#include <optional>

// Where the wizard's steps hand over a growing area the backend stored or created, and
// where they find the latest stored state of one. The main menu's list, the open inner
// page and the settings page connect to the signals while they exist (the steps never
// look them up), and whoever loads a growing area may `remember` it, so every step's update
// starts from the freshest record known.
class GrowingAreaChanges : public QObject {
    Q_OBJECT
public:
    static GrowingAreaChanges &instance();

    // The latest record stored or remembered under the id.
    std::optional<GrowingAreaDraftModel> latest(const QString &id) const;
    // Keeps the record as the latest state of its id.
    void remember(const GrowingAreaModel &model);
    // Keeps the opener's copy only when nothing newer is known for its id.
    void rememberIfUnknown(const GrowingAreaDraftModel &draft);

    // The backend accepted an update: remembered, then told.
    void publishStored(const GrowingAreaModel &model);
    // The backend created a growing area: remembered, then told.
    void publishCreated(const GrowingAreaModel &model);

    // Forgets every record (tests, the session end).
    void clear();

signals:
    void stored(const GrowingAreaModel &model);
    void created(const GrowingAreaModel &model);

private:
    QHash<QString, GrowingAreaDraftModel> _latest;
};

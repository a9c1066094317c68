#pragma once

#include "common/models/stage_model.h"

#include <QWidget>

// The read-only limits of a stage: the daylight row and the marks under "indicators and
// management", the watering rows under the watering title. Empty (and hidden) when the stage
// has no limits, or only watering limits with neither side.
class StageIndicatorsSection : public QWidget {
    Q_OBJECT
public:
    StageIndicatorsSection(const StageModel &stage, bool wide, QWidget *parent = nullptr);

    bool isEmpty() const { return _empty; }
    // The shown rows, "title|value" each, in order (for tests and the benchmark).
    QStringList rowTexts() const { return _rows; }

private:
    bool _empty = true;
    QStringList _rows;
};

#pragma once

#include "common/models/techmap_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class ChooseStepController;

// The map's kind signs at the head of the stage list: the yield forecast with its unit and
// the variety's features. The wide form shows the block whenever there is a forecast or any
// feature (blank ones too) and has an edit button; the narrow form is one tappable area and
// hides blank features and an empty forecast.
class KindSigns : public QWidget {
    Q_OBJECT
public:
    KindSigns(const TechmapModel &map, bool wide, std::function<void()> onEdit, QWidget *parent = nullptr);

    bool isEmpty() const { return _empty; }
    // "range unit" of the yield row, "" when it is not shown.
    QString yieldText() const { return _yieldText; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onEdit;
    bool _wide;
    bool _empty = true;
    QString _yieldText;
};

// Position 0 of a tab's list when the map shows kind signs: the block in the stages tab (its
// edit opens the kind-signs editor), an empty slot in the others.
QWidget *makeKindSignsSlot(ChooseStepController &controller, const std::optional<TechmapModel> &map,
                           bool stagesTab, bool wide);

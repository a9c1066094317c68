#pragma once

#include "common/models/stage_model.h"

#include <QWidget>

class ChooseStepController;
class KitButton;

// One listed stage of the indicators tab: name and duration, the button that makes it the
// section's current stage and the one that opens the stage editor, its description and its
// limits. Wide windows put the choose button first (44 px buttons); narrow ones the update
// button first (34 px) and close the card with a divider.
class StepCard : public QWidget {
    Q_OBJECT
public:
    StepCard(ChooseStepController &controller, const StageModel &stage, int position, bool wide,
             QWidget *parent = nullptr);

    // The choose button, where the guide points.
    KitButton *chooseButton() const { return _choose; }
    KitButton *updateButton() const { return _update; }

private:
    KitButton *_choose = nullptr;
    KitButton *_update = nullptr;
};

// The choose button: "selected_stage" and accent (black during registration) on the current
// stage, which it does not choose again; "header_choose_step_dialog" otherwise. Narrow: a check
// or an arrow.
KitButton *makeChooseStepButton(ChooseStepController &controller, const StageModel &stage, bool wide);

// "12 days", and the stage's planned period of the bound section when it has one.
QWidget *makeDurationText(const ChooseStepController &controller, const StageModel &stage);

// The panel that offers to skip the initial stage while a crop is planted (narrow).
QWidget *makeChooseInitStep(std::function<void()> onSkip);

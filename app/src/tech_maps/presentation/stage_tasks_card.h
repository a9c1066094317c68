#pragma once

#include "common/models/stage_model.h"

#include <QWidget>

class ChooseStepController;

// The task templates of one stage in the tasks tab: a row per template (a tap opens it in
// the task editor) and the "add task" action.
class StageTasksCard : public QWidget {
    Q_OBJECT
public:
    // `windowWidth` sets the rows' right inset: 70 from 1240 px on, 40 on other wide windows.
    StageTasksCard(ChooseStepController &controller, const StageModel &stage, bool wide, int windowWidth,
                   QWidget *parent = nullptr);

    static int rowRightInset(bool wide, int windowWidth) { return !wide ? 0 : (windowWidth >= 1240 ? 70 : 40); }
};

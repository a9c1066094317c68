#pragma once

#include "common/models/stage_model.h"
#include "common/models/task_template_model.h"
#include "common/widgets/containers/tap_area.h"

#include <QWidget>

class ChooseStepController;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

// One task template of the tasks tab, tappable as a whole. On wide windows the change icon
// fades in while the pointer is over the row, and the template's pictures follow the text.
class TaskRow : public TapArea {
    Q_OBJECT
public:
    static constexpr int pictureSide = 40;

    TaskRow(const TaskTemplateModel &task, bool wide, int rightInset, bool isLast, std::function<void()> onTap,
            QWidget *parent = nullptr);

    // The address each picture loads from: the thumbnail, else the original; images with
    // neither are left out.
    static QStringList pictureAddresses(const TaskTemplateModel &task);
    QStringList shownPictures() const { return _pictures; }
    bool isHovered() const { return _hovered; }
    // Where the change icon's fade is heading: 1 while hovered, 0 otherwise.
    double changeIconTarget() const { return _hovered ? 1.0 : 0.0; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fadeChangeIcon();

    QStringList _pictures;
    bool _hovered = false;
    QGraphicsOpacityEffect *_iconOpacity = nullptr;
    QPropertyAnimation *_fade = nullptr;
};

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

#include "tech_maps/presentation/stage_tasks_card.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/stage_texts.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A tappable row of the card.
class TapRow final : public QWidget {
public:
    explicit TapRow(std::function<void()> onTap)
        : _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (_onTap && rect().contains(event->position().toPoint()))
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

} // namespace

StageTasksCard::StageTasksCard(ChooseStepController &controller, const StageModel &stage, bool wide, int windowWidth,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stageTasksCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(0);
    column->addWidget(TechmapViewKit::label(stage.name, TextStyleSelector::selectTechmapStepPageCardHeaderStyle(), true));
    if (stage.durationDays.value_or(0) != 0) {
        TechmapViewKit::gap(column, 8);
        column->addWidget(TechmapViewKit::label(StepDuration::getStepDurationName(QString::number(*stage.durationDays), stage.durationDays),
                                TechmapViewKit::textStyle(TechmapViewKit::grey, 14)));
    }
    TechmapViewKit::gap(column, wide ? 16 : 12);

    QPointer<ChooseStepController> owner(&controller);
    const QList<TaskTemplateModel> tasks = controller.tasksForStage(stage.id);
    if (!tasks.isEmpty()) {
        column->addWidget(TechmapViewKit::label(translate(QStringLiteral("bottom_tasks")), TechmapViewKit::textStyle(Qt::black, 16, 400)));
        TechmapViewKit::gap(column, 4);
        const int inset = rowRightInset(wide, windowWidth);
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            const TaskTemplateModel task = tasks.at(i);
            auto *row = new TapRow([owner, stage, task] {
                if (owner)
                    owner->toDetailsPage(stage, task);
            });
            row->setObjectName(QStringLiteral("taskRow"));
            auto *rowLayout = new QVBoxLayout(row);
            rowLayout->setContentsMargins(0, 12, inset, 0);
            rowLayout->setSpacing(0);
            rowLayout->addWidget(TechmapViewKit::label(task.description, TechmapViewKit::textStyle(Qt::black, 14), true));
            TechmapViewKit::gap(rowLayout, 12);
            if (i + 1 < tasks.size())
                rowLayout->addWidget(new CustomDivider(0, 1, TechmapViewKit::lightGrey));
            column->addWidget(row);
        }
    }
    TechmapViewKit::gap(column, 12);
    auto *add = new TapRow([owner, stage] {
        if (owner)
            owner->toAddTaskPage(stage);
    });
    add->setObjectName(QStringLiteral("addTaskAction"));
    auto *addRow = new QHBoxLayout(add);
    addRow->setContentsMargins(16, 8, 16, 8);
    addRow->setSpacing(8);
    addRow->addWidget(TechmapViewKit::label(QStringLiteral("+"), TechmapViewKit::textStyle(TechmapViewKit::accent, 18, 400)));
    addRow->addWidget(TechmapViewKit::label(translate(QStringLiteral("add_task")), TechmapViewKit::textStyle(TechmapViewKit::accent, 16)));
    auto *holder = new QHBoxLayout;
    holder->addWidget(add);
    holder->addStretch(1);
    column->addLayout(holder);
}

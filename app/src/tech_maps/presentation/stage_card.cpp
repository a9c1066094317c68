/*
 * Builds the card of one stage in the list, with its choose button and duration line, and the
 * separate panel that offers to skip. The card calls two of the make functions for its head, then
 * stacks the description and the limits below. Controller and stage are read once, at
 * construction: nothing here subscribes to a change, so a new current stage or section shows only
 * on widgets built afterwards. Taps travel the other way, through guarded pointers into chooseStep
 * and moveToRedactor.
 */
#include "tech_maps/presentation/stage_card.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/utils/screen_padding.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/stage_texts.h"
#include "tech_maps/presentation/stage_indicators_section.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// An outlined text button ("skip").
class OutlineTextButton final : public QWidget {
public:
    OutlineTextButton(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , _text(text)
        , _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("skipButton"));
        // The size is fixed from the text measured here, so this font must stay the one paintEvent
        // draws with. The text is centred, so each side gets half of the extra pixels: a text 40
        // wide and 17 high gives a button of 90 by 33.
        const QFontMetrics metrics(TechmapViewKit::textStyle(Qt::black, 14).font());
        setFixedSize(metrics.horizontalAdvance(_text) + 50, metrics.height() + 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        // A 1 px pen is centred on its path, so the rectangle moves in by half a pixel on each
        // side; on the bare rect the outer half of the line would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setFont(TechmapViewKit::textStyle(Qt::black, 14).font());
        painter.drawText(rect(), Qt::AlignCenter, _text);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (_onTap)
            _onTap();
    }

private:
    QString _text;
    std::function<void()> _onTap;
};

} // namespace

KitButton *makeChooseStepButton(ChooseStepController &controller, const StageModel &stage, bool wide)
{
    const bool current = controller.isCurrentStage(stage);
    const bool registration = controller.navigation() == WarmhouseNavigation::registration;
    // During registration the current stage gets no accent and is as black as the others.
    const QColor fill = registration ? QColor(Qt::black) : (current ? TechmapViewKit::accent : QColor(Qt::black));
    QPointer<ChooseStepController> owner(&controller);
    std::function<void()> onTap;
    // For the current stage onTap stays empty, so the button gets no action to run. The other
    // handlers keep their own copy of the stage, since the caller's reference may be gone by the
    // time of a tap, and a QPointer that turns null with the controller.
    if (!current)
        onTap = [owner, stage] {
            if (owner)
                owner->chooseStep(stage);
        };
    KitButton *button = nullptr;
    if (wide) {
        button = new ForwardBlackButtonLarge(
            {.onPressed = onTap,
             .label = translate(current ? QStringLiteral("selected_stage") : QStringLiteral("header_choose_step_dialog"))},
            fill);
        button->setMinimumWidth(180);
        button->setFixedHeight(44);
    } else {
        button = new ForwardBlackButtonMobile(onTap, false, current, fill);
    }
    button->setObjectName(QStringLiteral("chooseStepButton"));
    return button;
}

QWidget *makeDurationText(const ChooseStepController &controller, const StageModel &stage)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const QString days = QString::number(stage.durationDays.value_or(0));
    layout->addWidget(TechmapViewKit::label(StepDuration::getStepDurationName(days, stage.durationDays), TechmapViewKit::textStyle(TechmapViewKit::grey, 14)));
    // The period needs both a bound section and an interval stored under this stage's id; if
    // either is missing, the row holds the duration alone.
    if (const std::optional<SectionModel> section = controller.section.value()) {
        if (const std::optional<StageInterval> interval = section->stageIntervals.value(stage.id))
            layout->addWidget(TechmapViewKit::label(interval->formatMMDD(), TechmapViewKit::textStyle(TechmapViewKit::accent, 14)));
    }
    layout->addStretch(1);
    return row;
}

QWidget *makeChooseInitStep(std::function<void()> onSkip)
{
    auto *outer = new QWidget;
    outer->setObjectName(QStringLiteral("chooseInitStep"));
    // It stands over the list's end: its margin is page, not list.
    outer->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps this background off the children, while the panel's rule below has no
    // selector and does reach them.
    outer->setStyleSheet(QStringLiteral("#chooseInitStep { background: #FDFDFD; }"));
    auto *margin = new QVBoxLayout(outer);
    margin->setContentsMargins(20, 20, 20, 20);
    auto *panel = new QWidget;
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral("background: #F1F1F1; border-radius: 12px;"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    QLabel *text = TechmapViewKit::label(translate(QStringLiteral("skip_techmap_Stage")), TechmapViewKit::textStyle(Qt::black, 12, 300, 1.2), true);
    // Without this the label would take on the panel's background and rounded corners as a box of
    // its own.
    text->setStyleSheet(QStringLiteral("background: transparent;"));
    row->addWidget(text, 1);
    row->addWidget(new OutlineTextButton(translate(QStringLiteral("skip")), std::move(onSkip)), 0, Qt::AlignVCenter);
    margin->addWidget(panel);
    return outer;
}

StepCard::StepCard(ChooseStepController &controller, const StageModel &stage, int position, bool wide, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stepCard_%1").arg(position));
    const int side = int(ScreenPadding::getScreenPaddingNoPaddingsForLangeScreen());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(0);
    TechmapViewKit::gap(column, 24);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    auto *titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(8);
    titleColumn->addWidget(TechmapViewKit::label(stage.name, TextStyleSelector::selectTechmapStepPageCardHeaderStyle(), true));
    // A missing duration counts as 0, and both leave out the whole line, including the planned
    // period that makeDurationText could have added.
    if (stage.durationDays.value_or(0) != 0)
        titleColumn->addWidget(makeDurationText(controller, stage));
    head->addLayout(titleColumn, 1);

    QPointer<ChooseStepController> owner(&controller);
    _choose = makeChooseStepButton(controller, stage, wide);
    _update = new BackgroundContainerButton(wide ? 44 : 34, KitIcon{TechmapViewKit::changeIcon(), Qt::black}, [owner, stage] {
        if (owner)
            owner->moveToRedactor(stage);
    });
    _update->setObjectName(QStringLiteral("updateStepButton"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    if (wide) {
        buttons->addWidget(_choose);
        buttons->addWidget(_update);
    } else {
        buttons->addWidget(_update);
        buttons->addWidget(_choose);
    }
    head->addLayout(buttons);
    head->setAlignment(buttons, Qt::AlignTop);
    column->addLayout(head);

    // A description of spaces only is treated as empty. The gaps around it are added either way,
    // so without one the head and the limits stand 12 + 32 = 44 px apart.
    const QString description = stage.description.trimmed();
    TechmapViewKit::gap(column, 12);
    if (!description.isEmpty())
        column->addWidget(TechmapViewKit::label(description, TechmapViewKit::textStyle(Qt::black, 14), true));
    TechmapViewKit::gap(column, 32);
    if (!stage.limits.isEmpty()) {
        // A stage can have limits and still give an empty section. The section has no parent until
        // addWidget gives it one, so an empty one has to be deleted here or it would leak.
        auto *limits = new StageIndicatorsSection(stage, wide);
        if (!limits->isEmpty())
            column->addWidget(limits);
        else
            delete limits;
    }
    TechmapViewKit::gap(column, 24);
    if (!wide)
        column->addWidget(new CustomDivider(0, 1, TechmapViewKit::lightGrey));
}

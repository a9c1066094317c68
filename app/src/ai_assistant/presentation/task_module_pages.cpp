/*
 * Builds the assistant's start-day page and its preparation page, and the logo and frame that both
 * use. Taps call the controllers, and an Effect on each page reads the controller's values and
 * carries them back to the widgets. The start-day page applies them one event-loop turn later, the
 * preparation page at once. The tap callbacks hold a QPointer to the controller and do nothing
 * once it is gone, while the effects read the controller through a reference and need it alive.
 */
#include "ai_assistant/presentation/task_module_pages.h"

#include "ai_assistant/application/task_module_controllers.h"
#include "ai_assistant/presentation/date_wheel.h"
#include "common/widgets/avatars/techmap_assets_logo.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icon_view.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/flow_page_frame.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/picker_field.h"
#include "platform/translations/translations.h"
#include "common/widgets/layout_clear.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

// The application's logo beside the assistant's name.
class AssistantLogo : public QWidget {
public:
    explicit AssistantLogo(int height, QWidget *parent = nullptr)
        : QWidget(parent)
        , _height(height)
    {
        // Multiplies before dividing, in whole pixels: height 18 gives width 60, height 44 gives
        // 146.
        setFixedSize(height * 10 / 3, height);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The logo fills a square at the left edge; the text starts 0.15 of the height after it,
        // at 20.7 for height 18.
        TechmapAssetsLogo::paintLogo(painter, QRectF(0, 0, _height, _height));
        QFont font = KitText::style(KitColors::black, _height * 0.7, 400).font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(KitColors::black);
        painter.drawText(QRectF(_height * 1.15, 0, width() - _height * 1.15, _height), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("AI"));
    }

private:
    int _height;
};

// Fades a widget in over `ms` the first time it is shown.
void fadeIn(QWidget *widget, int ms)
{
    // The widget owns both the effect and the animation, so neither outlives it. Calling this
    // again for the same widget would replace the effect and start the fade over, which is why the
    // callers check isHidden first.
    auto *opacity = new QGraphicsOpacityEffect(widget);
    opacity->setOpacity(0);
    widget->setGraphicsEffect(opacity);
    auto *animation = new QPropertyAnimation(opacity, "opacity", widget);
    animation->setDuration(ms);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

QWidget *assistantLogo(int height)
{
    // Has no parent yet; the caller's layout or frame has to take it over.
    return new AssistantLogo(height);
}

QWidget *assistantFramed(QWidget *page, QWidget *content, QWidget *bottom, std::function<void()> onBack,
                         bool dividerAboveBottom)
{
    // Each call makes a new logo for the app bar, 60 by 18 pixels.
    return FlowPageFrame::fill(page, content, bottom,
                               FlowPageFrameOptions{.onBack = std::move(onBack),
                                                    .appBarTitle = assistantLogo(18),
                                                    .dividerAboveBottom = dividerAboveBottom});
}

TaskModulePage::TaskModulePage(TaskModulePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    QPointer<TaskModulePageController> guard(&controller);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(12);
    auto *header = new StyledLabel(translate(QStringLiteral("choose_start_day")), KitText::style(KitColors::black, 24, 400), content);
    header->setAlignment(Qt::AlignHCenter);
    header->setWordWrap(true);
    column->addWidget(header);
    auto *subheader = new StyledLabel(translate(QStringLiteral("auto_distribute_tasks")),
                                      KitText::style(KitColors::secondaryText, 16, 300), content);
    subheader->setAlignment(Qt::AlignHCenter);
    subheader->setWordWrap(true);
    column->addWidget(subheader);
    column->addSpacing(12);
    const std::array<const char *, 3> options{"today", "tomorrow", "choose_date"};
    // The index i is at once the option given to setSelectedObject and the place of the radio in
    // _radios, so the order of options must match the controller's numbering.
    for (int i = 0; i < 3; ++i) {
        const auto choose = [guard, i] {
            if (guard)
                guard->setSelectedObject(i);
        };
        // The row and its radio share one callback, so a tap on either chooses the option. The
        // radio is created unselected and gets its state from the effect.
        auto *tile = new TapArea(choose, content);
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(12);
        auto *radio = new ZelvRadio(false, choose, 0, tile);
        _radios.append(radio);
        row->addWidget(radio);
        row->addWidget(new StyledLabel(translate(QString::fromLatin1(options[std::size_t(i)])),
                                       KitText::style(KitColors::black, 16, 300), tile), 1);
        column->addWidget(tile);
        if (i < 2)
            column->addWidget(new CustomDivider);
    }
    _dateBlock = new QWidget(content);
    auto *dateColumn = new QVBoxLayout(_dateBlock);
    dateColumn->setContentsMargins(0, 8, 0, 0);
    dateColumn->setSpacing(8);
    dateColumn->addWidget(new StyledLabel(translate(QStringLiteral("choose_date")), KitText::style(KitColors::black, 14, 300)));
    // The field only asks the controller; the dialog is opened by openDateDialog when
    // dateDialogRequested arrives.
    _dateField = new PickerField(translate(QStringLiteral("select_number_of_waterings")), 52, [guard](QWidget *) {
        if (guard)
            guard->buildDateDialog();
    });
    dateColumn->addWidget(_dateField);
    column->addWidget(_dateBlock);
    column->addStretch(1);
    _select = new BlackButton(ButtonOptions{.onPressed = [guard] {
                                                if (guard)
                                                    guard->confirm();
                                            },
                                            .label = translate(QStringLiteral("select_amount_of_greenhouses")),
                                            .isActive = false});
    assistantFramed(this, content, _select, [guard] {
        if (guard)
            guard->back();
    });
    connect(&controller, &TaskModulePageController::dateDialogRequested, this, &TaskModulePage::openDateDialog);
    // The widgets follow on the next turn: a choice writes several values in a row, and the
    // date block shown inside the effect would run into the controller's next write.
    _effect = std::make_unique<Effect>(this, [this] {
        // Copied here because the queued call runs after these locals are gone. Updates queued in
        // a row run in order, so the last values stay on screen, and Qt drops those still pending
        // when the page is destroyed.
        const std::optional<int> option = _controller.selectedOption.value();
        const std::optional<QDate> date = _controller.selectedDate.value();
        const bool open = _controller.isDateDialogVisible.value();
        const bool enabled = _controller.isButtonEnabled.value();
        const bool loading = _controller.isLoading.value();
        QMetaObject::invokeMethod(
            this,
            [this, option, date, open, enabled, loading] {
                // With no option chosen the optional equals no index, so every radio is cleared.
                for (int i = 0; i < _radios.size(); ++i)
                    _radios[i]->setSelected(option == i);
                _dateBlock->setVisible(option == TaskModulePageController::chooseDate);
                // Day and month only: 5 March shows as 05.03. Without a date the field gets an
                // empty string.
                _dateField->setValue(date ? date->toString(QStringLiteral("dd.MM")) : QString());
                _dateField->setOpen(open);
                _select->setActive(enabled);
                _select->setLoading(loading);
            },
            Qt::QueuedConnection);
    });
}

void TaskModulePage::openDateDialog()
{
    QPointer<TaskModulePageController> guard(&_controller);
    const QDate start = _controller.selectedDate.value().value_or(TaskModulePageController::firstDate());
    // Each stop of the wheel writes straight to the controller. The wheel's constructor reports
    // nothing, so building it doesn't write the start date back.
    auto *wheel = new DateWheel(start, TaskModulePageController::firstDate(), TaskModulePageController::lastDate(),
                                [guard](const QDate &date) {
                                    if (guard)
                                        guard->setSelectedDate(date);
                                });
    showCustomCupertinoPickerDialog(wheel, [] {}, [guard] {
        if (guard)
            guard->setIsDialogVisible();
    });
}

TaskModuleLoadingPage::TaskModuleLoadingPage(TaskModuleLoadingPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 40, 20, 16);
    column->setSpacing(12);
    // The free height is split one part above and two below, so the block sits above the middle.
    column->addStretch(1);
    _logo = assistantLogo(44);
    column->addWidget(_logo, 0, Qt::AlignHCenter);
    _title = new StyledLabel(translate(QStringLiteral("task_module")), KitText::style(KitColors::secondaryText, 16, 300), content);
    column->addWidget(_title, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    for (const QString &step : controller.steps()) {
        auto *row = new QWidget(content);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *text = new StyledLabel(step, KitText::style(KitColors::black, 15, 300), row);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        auto *mark = new QWidget(row);
        // The box keeps its size while empty, so the step's text doesn't wrap anew when a mark
        // appears.
        mark->setFixedSize(19, 19);
        auto *markLayout = new QHBoxLayout(mark);
        markLayout->setContentsMargins(0, 0, 0, 0);
        line->addWidget(mark);
        row->setVisible(false);
        // Rows and marks are filled together; the same index means the same step in both.
        _rows.append(row);
        _marks.append(mark);
        column->addWidget(row);
    }
    column->addStretch(2);
    _logo->setVisible(false);
    _title->setVisible(false);
    QPointer<TaskModuleLoadingPageController> guard(&controller);
    assistantFramed(this, content, nullptr, [guard] {
        if (guard)
            guard->back();
    });
    _effect = std::make_unique<Effect>(this, [this] {
        const bool logo = _controller.isLogoVisible.value();
        const bool title = _controller.isTitleVisible.value();
        const int active = _controller.activeStep.value();
        const int done = _controller.completedStep.value();
        const bool finished = _controller.isFinished.value();
        // isHidden looks at the widget's own flag, not at whether the page is on screen, so the
        // fade starts once even if the page isn't shown yet. Nothing here hides the logo again if
        // the value falls back to false.
        if (logo && _logo->isHidden()) {
            _logo->setVisible(true);
            fadeIn(_logo, 500);
        }
        if (title && _title->isHidden()) {
            _title->setVisible(true);
            fadeIn(_title, 500);
        }
        const int last = int(_rows.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            // A jump in activeStep reveals several rows in one run: from 1 to 3 it shows rows 2
            // and 3 together.
            if (active >= i && _rows[i]->isHidden()) {
                _rows[i]->setVisible(true);
                fadeIn(_rows[i], 700);
            }
            QWidget *mark = _marks[i];
            // Only the last step gets the spinner, and once active it keeps it until isFinished,
            // whatever completedStep says. With eight rows, active 3 and done 2 give checks on
            // rows 0 to 2 and nothing from row 3 on; active 7 without finished gives a spinner on
            // row 7.
            const int wanted = active < i ? 0 : (i == last && !finished) ? 1 : (done >= i ? 2 : 0);
            // An unset property also reads as 0, so isValid tells the first run apart. Skipping an
            // unchanged mark keeps the spinner from being replaced whenever another value changes.
            if (mark->property("mark").toInt() == wanted && mark->property("mark").isValid())
                continue;
            mark->setProperty("mark", wanted);
            KitLayout::clear(mark->layout());
            if (wanted == 1)
                mark->layout()->addWidget(new CupertinoLoader(8));
            else if (wanted == 2)
                mark->layout()->addWidget(new KitIconView(KitIcon{KitIcons::check, KitColors::purple}, 19));
        }
    });
}

int TaskModuleLoadingPage::markOf(int step) const
{
    // QList::value gives a null pointer for an index outside the list, so such a step counts as 0.
    return _marks.value(step) ? _marks.value(step)->property("mark").toInt() : 0;
}

bool TaskModuleLoadingPage::isStepShown(int step) const
{
    // False outside the list too. A row counts as shown once the effect has revealed it, even
    // while the page itself is hidden.
    return _rows.value(step) && !_rows.value(step)->isHidden();
}

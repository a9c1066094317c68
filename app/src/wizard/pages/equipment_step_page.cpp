/*
 * Provides the parts an equipment step is put together from: a tappable radio row, a field that
 * picks a count in a dialog, and the page frame with its heading and main button. None of them
 * keeps the chosen value itself. Taps go out through callbacks, and what is shown comes back from
 * the owner through setChosen(), the count hook or the controller.
 */
#include "wizard/pages/equipment_step_page.h"

#include "common/pop_ups/dialog_frame.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "platform/translations/translations.h"
#include "wizard/equipment_step_controller.h"
#include "wizard/pages/additional_settings_texts.h"
#include "wizard/pages/wizard_step_frame.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The radio is built before _onChoose is filled, so its callback reaches the action through this
// at the time of the tap, not through the parameter, which has been moved from.
WizardRadioRow::WizardRadioRow(QWidget *text, std::function<void()> onChoose, QWidget *parent)
    : QWidget(parent)
    , _radio(new ZelvRadio(false, [this] {
        if (_onChoose)
            _onChoose();
    }, 12))
    , _onChoose(std::move(onChoose))
{
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(_radio, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
}

void WizardRadioRow::setChosen(bool chosen)
{
    _radio->setSelected(chosen);
}

bool WizardRadioRow::isChosen() const
{
    return _radio->isSelected();
}

// The row does not mark itself; the callback's owner does that through setChosen(). Qt sends the
// release to the widget that was pressed even if the pointer has left it, so the rectangle test
// lets a user slide off to cancel.
void WizardRadioRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()) && _onChoose)
        _onChoose();
}

CountPickerField::CountPickerField(QString promptKey, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , _promptKey(std::move(promptKey))
    , _hooks(std::move(hooks))
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(44);
}

void CountPickerField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::secondaryText, 1));
    // Half a pixel inwards puts the one-pixel line on pixel centres and keeps it from being
    // clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const int count = _hooks.count();
    const bool prompt = count <= 0;
    const TextStyle style = KitText::style(prompt ? KitColors::secondaryText : KitColors::black, 14, 300);
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     prompt ? translate(_promptKey) : QString::number(count));
}

void CountPickerField::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        openDialog();
}

// Both ways run through the same hooks: begin a selection, set the pending count, then apply it.
// The flag given to apply() tells the wheel (true) from the menu (false).
void CountPickerField::openDialog()
{
    _hooks.beginSelection();
    constexpr int rows = 50;
    if (CustomSizeSelection::isMoreThen550()) {
        // With no count yet, 1 is the entry marked as current; a count of 72 matches no row, so
        // nothing is marked.
        const int pending = std::max(1, _hooks.count());
        QPointer guard(this);
        // Rows count from 0 and values from 1, so row 0 is 1 and row 49 is 50. Choosing an entry
        // sets and applies it at once.
        buildCustomDropdownDialogBuilder<int>(
            this, [pending](const int &value) { return value == pending; }, [](int i) { return i + 1; }, rows,
            [](int i) { return QString::number(i + 1); },
            [guard, hooks = _hooks](const int &value) {
                hooks.setPending(value);
                hooks.apply(false);
                if (guard)
                    guard->update();
            },
            {.dialogWidth = dropdownWidthAtLeastAnchor(this)});
        return;
    }
    QStringList labels;
    for (int i = 1; i <= rows; ++i)
        labels << QString::number(i);
    // A count above 50 has no row; the wheel then opens on the last one.
    const int start = std::clamp(_hooks.count() - 1, 0, rows - 1);
    // Turning the wheel only changes the pending count; it is applied in the dialog's callback
    // below.
    auto *wheel = new WheelPicker(labels, start, [hooks = _hooks](int index) { hooks.setPending(index + 1); });
    QPointer guard(this);
    showCustomCupertinoPickerDialog(wheel, [guard, hooks = _hooks] {
        hooks.apply(true);
        if (guard)
            guard->update();
    });
}

// The controller is held by reference and must outlive the page. The main button starts without an
// action, so a step has to call setOnMainButton() for a press to do anything.
EquipmentStepPage::EquipmentStepPage(EquipmentStepController &controller, const QString &titleKey,
                                     const QString &descriptionKey, bool blackButton, bool rootRouteRule,
                                     QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _button(blackButton ? static_cast<KitButton *>(new BlackButton({}))
                          : static_cast<KitButton *>(new DonePurpleButton({})))
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 10, 0, 20);
    layout->setSpacing(24);
    layout->addWidget(new HeaderTextAdditionalSettings(translate(titleKey), translate(descriptionKey)));
    auto *choiceBox = new QWidget;
    _choices = new QVBoxLayout(choiceBox);
    const int side = CustomSizeSelection::isMoreThen550() ? 40 : 20;
    _choices->setContentsMargins(side, 0, side, 0);
    _choices->setSpacing(12);
    layout->addWidget(choiceBox);
    layout->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WizardStepFrame(content, _button, {.cardWidth = 550, .cardHeight = 640, .rootRouteRule = rootRouteRule}));
    // Label and loading state come from the controller alone, so a step changes them there and not
    // on the button.
    _effect = std::make_unique<Effect>(this, [this] {
        _button->setLabel(translate(_controller.buttonLabelKey()));
        _button->setLoading(_controller.isLoading.value());
    });
}

void EquipmentStepPage::setOnMainButton(std::function<void()> action)
{
    _button->setOnPressed(std::move(action));
}

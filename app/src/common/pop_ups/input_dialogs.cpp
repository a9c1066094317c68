/*
 * Builds two dialogs that ask for a number, along with the formatters and the field styling they
 * use. Typed text goes through the formatters attached to the field, and the field is bound to the
 * opener's controller, so the confirm callbacks carry no value. The decimal dialog also keeps its
 * button and Enter in step while loading, fits its row to the width on each resize, and focuses
 * its field by a timer started on the first show.
 */
#include "common/pop_ups/input_dialogs.h"

#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/dialog_card.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/line_edit_formatting.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_editors.h"
#include "common/widgets/wrappers/enter_submit_scope.h"
#include "platform/async/clock.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QIntValidator>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

// With a maximum of 1000, "1500" becomes "1000" and "999" stays. A run of twenty nines overflows
// 64 bits, so the old value stays instead of being capped. There is no lower bound: a negative
// number would pass.
TextEditingValue MaxIntInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                        const TextEditingValue &newValue) const
{
    if (newValue.text.isEmpty())
        return newValue;
    bool ok = false;
    const qint64 number = newValue.text.toLongLong(&ok);
    if (!ok)
        return oldValue;
    if (number <= _max)
        return newValue;
    return TextEditingValue::withCaret(QString::number(_max));
}

TextEditingValue DigitsOnlyInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                            const TextEditingValue &newValue) const
{
    // An explicit range, because QChar::isDigit also accepts the digits of other scripts.
    static constexpr CharacterFilterFormatter::Allowed asciiDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    return CharacterFilterFormatter(asciiDigit).formatEditUpdate(oldValue, newValue);
}

namespace {

// The left padding is a parameter because the two kinds of field differ in it; the other sides
// have none, and the height is set on the widget.
QString fieldStyle(const QString &border, int left)
{
    return QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 0 0 0 %2px;"
                          " background: white; color: black; }")
        .arg(border)
        .arg(left);
}

} // namespace

// The comma expression edits params from left to right before the base takes them: onClose is
// cleared and an empty steps widget is put in to hold the field. After the move the argument is
// spent, so the body reads this->params() instead.
CustomDialogWithInput::CustomDialogWithInput(TwoButtonDialogParams params, const QString &hint,
                                             TextEditingController *controller, InputType, QWidget *parent)
    : TwoButtonDialog((params.onClose = {}, params.steps = new QWidget, std::move(params)), parent)
    , _field(new QLineEdit)
{
    auto *holder = this->params().steps;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(20, 0, 20, 0);
    _field->setPlaceholderText(hint);
    _field->setFont(TextStyleSelector::description14().font());
    _field->setMinimumHeight(13 + 13 + 20);
    _field->setStyleSheet(fieldStyle(QStringLiteral("#DCDCDC"), 13));
    _field->setInputMethodHints(Qt::ImhDigitsOnly);
    LineEditFormatting::attach(_field, {std::make_shared<DigitsOnlyInputFormatter>(),
                                        std::make_shared<MaxIntInputFormatter>(1000)});
    bindToController(_field, controller);
    layout->addWidget(_field);
    // Comes last, once the steps widget holds the field.
    build({.header = new CustomDialogHeaderText(this->params().title, this->params().description),
           .cancel = new WhiteButton({.onPressed = this->params().onCancel, .label = this->params().cancelLabel}),
           .confirm = new DonePurpleButton({.onPressed = this->params().onConfirm, .label = this->params().confirmLabel})});
}

void CustomDialogWithInput::applyLoading()
{
    // Its opener never passes a loading flag; Enter always confirms.
}

SmallTextField::SmallTextField(TextEditingController *controller, bool hasError, QWidget *parent)
    : QLineEdit(parent)
{
    setFixedHeight(44);
    setFont(TextStyleSelector::description14().font());
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The focus rule repeats the red when there is an error, since otherwise focusing the field
    // would turn its border black and hide the error.
    setStyleSheet(fieldStyle(hasError ? QStringLiteral("#DD3434") : QStringLiteral("#828282"), 12) +
                  QStringLiteral(" QLineEdit:focus { border-color: %1; }").arg(hasError ? "#DD3434" : "#000000"));
    LineEditFormatting::attach(this, LineEditFormatting::decimalFormatters());
    bindToController(this, controller);
}

// The members are initialised in the order the header declares them, with _params first, because
// the ones after it read their texts and callbacks from it. The argument itself has been moved
// from by then.
CustomDialogWithUserDataUnput::CustomDialogWithUserDataUnput(Params params, QWidget *parent)
    : DialogFrame({.width = 560, .closeGap = 6}, parent)
    , _params(std::move(params))
    , _field(new SmallTextField(_params.controller))
    , _unit(new StyledLabel(_params.unitLabel, TextStyleSelector::description16()))
    , _done(new DoneButtonSmall({.onPressed = _params.onDone, .label = _params.doneLabel}))
    , _enter(new EnterSubmitScope(card(), _params.onDone))
{
    QVBoxLayout *body = card()->body();
    body->setContentsMargins(0, 18, 0, 18);
    body->addWidget(new CustomDialogHeaderText(_params.title, _params.description));
    body->addSpacing(24);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(0);
    _field->setMinimumWidth(54);
    row->addWidget(_field);
    _unit->setContentsMargins(4, 0, 4, 0);
    // Ignored drops the label's own text width from the row's calculation, so a long unit cannot
    // widen the dialog; the stretch then gives the label what the field and button leave.
    _unit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _unit->setMinimumWidth(0);
    row->addWidget(_unit, 1);
    _done->setMinimumHeight(44);
    row->addWidget(_done);
    body->addLayout(row);
    // Runs after the button and the Enter scope exist, as it uses both.
    setLoading(_params.isLoading);
}

// Defined here because the header only forward-declares ClockTimer, and unique_ptr needs the full
// type to delete it.
CustomDialogWithUserDataUnput::~CustomDialogWithUserDataUnput() = default;

void CustomDialogWithUserDataUnput::setLoading(bool loading)
{
    _params.isLoading = loading;
    _done->setLoading(loading);
    _enter->setEnabled(!loading);
}

void CustomDialogWithUserDataUnput::resizeEvent(QResizeEvent *event)
{
    DialogFrame::resizeEvent(event);
    _field->setMaximumWidth(CustomSizeSelection::isMoreThen550(this) ? 160 : 124);
    // A long unit is cut with an ellipsis and never pushes the button off the row.
    const int room = std::max(0, _unit->width() - 8);
    // Cuts the full label from _params, not the text on show, so a unit shortened in a narrow
    // window comes back when it widens. The 8 taken off is the label's 4 px margins on both sides.
    _unit->setText(_unit->fontMetrics().elidedText(_params.unitLabel, Qt::ElideRight, room));
}

void CustomDialogWithUserDataUnput::showEvent(QShowEvent *event)
{
    DialogFrame::showEvent(event);
    // The exchange returns the old flag while setting it, so hiding and showing the dialog again
    // starts no second timer.
    if (std::exchange(_focusScheduled, true))
        return;
    // Once, after the dialog has shown, give the field the focus.
    _focusTimer = Clock::instance().startSingleShot(320ms, [this] { focusField(); });
}

// If the user has already clicked into the field, nothing happens, and no on-screen keyboard is
// requested either.
void CustomDialogWithUserDataUnput::focusField()
{
    if (_field->hasFocus())
        return;
    _field->setFocus(Qt::OtherFocusReason);
    if (!CustomSizeSelection::isMoreThen550(this)) {
        _requestedKeyboard = true;
        QGuiApplication::inputMethod()->show();
    }
}

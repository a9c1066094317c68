/*
 * Assembles a one-line form field and turns its flags into looks. The constructor stacks title,
 * frame and a hidden error label, then wires the editor to the controller and callbacks. Later
 * calls change _options or _errorText and request a repaint, during which the frame's callback
 * reads them afresh. A read-only field disables its editor, and the mouse handlers here then serve
 * taps on a locked one.
 */
#include "common/widgets/text_fields/input_field.h"

#include "common/widgets/kit_text.h"
#include "common/widgets/side_sheets/side_sheet_style_scope.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_frame.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

InputField::InputField(InputFieldOptions options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _editor(new QLineEdit)
    , _error(new StyledLabel(QString(), KitText::style(KitColors::errorRed, 12, 300)))
{
    const int padding = qRound(_options.horizontalPadding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, 0, padding, 0);
    column->setSpacing(0);
    const int gap = qRound(_options.titleGap);
    // Both gaps stay without a title, so fields with and without one line up.
    column->addSpacing(gap);
    if (_options.title) {
        _title = fieldTitle(*_options.title);
        column->addWidget(_title);
    }
    column->addSpacing(gap);

    const int vertical = qRound(_options.verticalContentPadding);
    _frame = new FieldFrame(
        _editor,
        [this](const FieldFrame &frame, bool focused) {
            // The order of these cases is their priority: locked, read-only, error, then focus. A
            // read-only field therefore shows no error border even while hasError is set.
            if (isLockedLook())
                return FieldFrameLook{KitColors::border, _options.fillColor.value_or(KitColors::page)};
            const QColor fill = _options.fillColor.value_or(KitColors::white);
            if (_options.isReadOnly)
                return FieldFrameLook{Qt::transparent, fill};
            if (_showsError())
                return FieldFrameLook{_options.errorColor, fill};
            return FieldFrameLook{focused ? sideSheetActiveBorderColor(&frame, _options.activeBorderColor)
                                          : sideSheetInactiveBorderColor(&frame, _options.inactiveBorderColor),
                                  fill};
        },
        QMargins(12, vertical, 12, vertical));
    // Only the frame's height is fixed; an error label shown below it makes the whole field
    // taller.
    _frame->setFixedHeight(qRound(_options.height));
    if (_options.suffix)
        _frame->setSuffix(_options.suffix);
    column->addWidget(_frame);
    _error->setWordWrap(true);
    _error->setContentsMargins(12, 4, 12, 0);
    _error->hide();
    column->addWidget(_error);

    if (_options.hint)
        _editor->setPlaceholderText(*_options.hint);
    // Set before connectFieldEditor loads the controller's text, so that text is held to the limit
    // as well.
    if (_options.maxLength)
        _editor->setMaxLength(*_options.maxLength);
    applyKeyboardType(_editor, _options.keyboardType);
    connectFieldEditor(_editor, _options.controller, _options.inputFormatters, _options.onChanged);
    connect(_editor, &QLineEdit::returnPressed, this, [this] {
        if (_options.onSubmitted)
            _options.onSubmitted(_editor->text());
    });
    // Comes last because it needs the editor and the frame; it is also what first styles the
    // editor.
    _applyReadOnly();
}

void InputField::setHasError(bool hasError)
{
    if (_options.hasError == hasError)
        return;
    _options.hasError = hasError;
    _frame->update();
}

void InputField::setReadOnly(bool isReadOnly, bool isLocked)
{
    _options.isReadOnly = isReadOnly;
    _options.isLocked = isLocked;
    _applyReadOnly();
}

void InputField::setTitle(const QString &title)
{
    if (!_title)
        return;
    _options.title = title;
    _title->setText(title);
}

bool InputField::validate()
{
    // Without a validator every text is valid. The result stays until the next call, so typing
    // alone does not clear a shown error, while validating a corrected text does.
    _errorText = _options.validator ? _options.validator(_editor->text()) : std::nullopt;
    _error->setText(_errorText.value_or(QString()));
    _error->setVisible(_errorText.has_value());
    _frame->update();
    return !_errorText;
}

void InputField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is given once, on the first show that finds the field editable. A show while read-only
    // does not use it up, so a later one can still give it.
    if (_options.autofocus && !_autofocused && !_options.isReadOnly) {
        _autofocused = true;
        _editor->setFocus(Qt::OtherFocusReason);
    }
}

void InputField::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes Qt send the matching release here too; an ignored press would go
    // on to the parent.
    if (isLockedLook() && _options.onLockedTap && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void InputField::mouseReleaseEvent(QMouseEvent *event)
{
    // A locked field with a tap action is one tap area, its title included.
    if (isLockedLook() && _options.onLockedTap && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        // A release outside the field does not get here, so dragging off cancels the tap.
        event->accept();
        _options.onLockedTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void InputField::_applyReadOnly()
{
    const bool readOnly = _options.isReadOnly;
    // Starts from the caller's style on each call, so unlocking the field brings that style back.
    TextStyle style = _options.textStyle;
    if (isLockedLook())
        style = KitText::style(KitColors::border, 14, 300);
    styleFieldEditor(_editor, style);
    // Disabled: no focus, no pointer input, no selection.
    _editor->setEnabled(!readOnly);
    // Clicks pass through the editor to the widgets behind it and so can reach this field's mouse
    // handlers.
    _editor->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
    _editor->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    if (readOnly && _editor->hasFocus())
        _editor->clearFocus();
    _frame->update();
}

bool InputField::_showsError() const
{
    // The two sources are independent: setHasError(false) leaves an error found by validate() in
    // place.
    return _options.hasError || _errorText.has_value();
}

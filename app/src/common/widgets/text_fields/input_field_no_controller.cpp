/*
 * Builds a one-line dialog field: a fixed-height FieldFrame around a QLineEdit. The frame's look
 * is worked out on each paint from the focus and the read-only flag, while connectFieldEditor ties
 * the text to the formatters, controller and onChanged. Read-only is settled in the constructor,
 * where the handler that drops selections is connected.
 */
#include "common/widgets/text_fields/input_field_no_controller.h"

#include "common/widgets/side_sheets/side_sheet_style_scope.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_frame.h"

#include <QLineEdit>
#include <QVBoxLayout>

InputFieldNoController::InputFieldNoController(InputFieldNoControllerOptions options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _editor(new QLineEdit)
{
    const int padding = qRound(_options.horizontalPadding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, 15, padding, 0);
    column->setSpacing(0);
    _frame = new FieldFrame(
        _editor,
        [this](const FieldFrame &frame, bool focused) {
            QColor border = sideSheetInactiveBorderColor(&frame, _options.inactiveBorderColor);
            // A read-only field loses its border while focused, as FieldFrame draws no stroke for
            // a transparent colour; unfocused it keeps the inactive one.
            if (focused)
                border = _options.isReadOnly ? QColor(Qt::transparent)
                                             : sideSheetActiveBorderColor(&frame, _options.activeBorderColor);
            return FieldFrameLook{border, KitColors::white};
        },
        QMargins(12, 13, 12, 13));
    // The 13 px margins above and below leave 18 px for the editor.
    _frame->setFixedHeight(44);
    column->addWidget(_frame);

    styleFieldEditor(_editor, _options.textStyle);
    _editor->setPlaceholderText(_options.hint);
    applyKeyboardType(_editor, _options.keyboardType);
    // Read-only rather than disabled keeps the field focusable, and the controller can still
    // change its text.
    _editor->setReadOnly(_options.isReadOnly);
    if (_options.isReadOnly) {
        // Focusable but not selectable: any selection is dropped at once.
        connect(_editor, &QLineEdit::selectionChanged, _editor, [this] {
            // deselect() changes the selection and may lead back here; the check ends that second
            // round.
            if (_editor->hasSelectedText())
                _editor->deselect();
        });
    }
    connectFieldEditor(_editor, _options.controller, _options.inputFormatters, _options.onChanged);
}

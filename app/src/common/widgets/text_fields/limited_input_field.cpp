/*
 * A one-line field that can limit its text and show a counter while focused. With a limit set,
 * text and focus changes both run _updateCounter, which compares the length with the limit and
 * refreshes the label. When the over-limit state flips, it calls the report shared by all fields
 * and then emits overLimitChanged.
 */
#include "common/widgets/text_fields/limited_input_field.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_editors.h"
#include "common/widgets/text_fields/field_frame.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

LimitedInputField::LimitReport &limitReport()
{
    // Created on first use and shared by all fields; it stays empty until installLimitReport fills
    // it.
    static LimitedInputField::LimitReport report;
    return report;
}

} // namespace

void LimitedInputField::installLimitReport(LimitReport report)
{
    // Replaces the earlier report; an empty function turns reporting off.
    limitReport() = std::move(report);
}

LimitedInputField::LimitedInputField(LimitedInputFieldOptions options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _editor(new QLineEdit)
{
    const int gap = qRound(_options.additionalHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(gap);
    if (_options.title) {
        column->addWidget(fieldTitle(*_options.title));
        column->addSpacing(gap);
    }
    _frame = new FieldFrame(
        _editor,
        [](const FieldFrame &, bool focused) {
            return FieldFrameLook{focused ? KitColors::black : KitColors::secondaryText, KitColors::page};
        },
        QMargins(12, 12, 12, 12));
    _frame->setFixedHeight(44);
    column->addWidget(_frame);

    styleFieldEditor(_editor, fieldTextStyle());
    _editor->setPlaceholderText(_options.hint);
    // The caller's formatters first, then the limit.
    LineEditFormatting::Formatters formatters = _options.inputFormatters;
    // The limit is a formatter rather than the editor's own maximum, which would cut a
    // paste before the caller's formatters had seen it.
    if (_options.maxLength)
        formatters << std::make_shared<LengthLimitingTextInputFormatter>(*_options.maxLength);
    connectFieldEditor(_editor, _options.controller, formatters, _options.onChanged);

    // Counter, text connection and event filter exist only with a limit, which _updateCounter
    // relies on.
    if (_options.maxLength) {
        _counter = new StyledLabel(QString(), fieldTextStyle());
        _counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        _counter->setContentsMargins(0, 12, 0, 0);
        column->addWidget(_counter);
        // textChanged rather than textEdited, so the counter also follows text set through the
        // controller.
        connect(_editor, &QLineEdit::textChanged, this, &LimitedInputField::_updateCounter);
        _editor->installEventFilter(this);
        // The new editor has no focus yet, so this first call hides the counter.
        _updateCounter();
    }
}

bool LimitedInputField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _updateCounter();
    return QWidget::eventFilter(watched, event);
}

void LimitedInputField::_updateCounter()
{
    // Read without a check, because every path to this method is set up only when maxLength has a
    // value.
    const int limit = *_options.maxLength;
    const bool focused = _editor->hasFocus();
    const auto length = _editor->text().size();
    // Reaching the limit already counts, as the formatter stops typing there: with a limit of 10,
    // nine characters give false and ten give true. Losing the focus turns it false whatever the
    // length.
    const bool over = focused && length >= limit;
    if (over != _isOverLimit.value()) {
        // Stored before anyone is told, so a handler that leads back here finds the new state and
        // the flip is not reported twice.
        _isOverLimit = over;
        if (const LimitReport &report = limitReport())
            report(over);
        emit overLimitChanged(over);
    }
    _counter->setText(focused ? QStringLiteral("%1/%2").arg(length).arg(limit) : QString());
    _counter->setVisible(focused);
}

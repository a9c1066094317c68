/*
 * Builds two multi-line fields whose frame height follows the text. Both wrap a GrowingTextEdit in
 * a FieldFrame, and each contentHeightChanged from the editor runs _updateHeight, which adds the
 * padding and fixes the frame's height. The first field keeps that height between a constant
 * minimum and maxHeight. The second does so only with expandOnFocus, where the minimum is the
 * running value of an animation started by focus changes.
 */
#include "common/widgets/text_fields/expanding_input_fields.h"

#include "common/widgets/side_sheets/side_sheet_style_scope.h"
#include "common/widgets/text_fields/field_frame.h"
#include "common/widgets/text_fields/growing_text_edit.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// Used both as the frame's margin and in the height sums below; the two must agree, or the editor
// gets less room than its text needs.
constexpr int verticalPadding = 13;

// Adding the child to the layout also makes it a child of `parent`, which then owns it.
QWidget *alone(QWidget *parent, QWidget *child)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return child;
}

} // namespace

ExpandingInputFieldNoController::ExpandingInputFieldNoController(ExpandingInputFieldNoControllerOptions options,
                                                                 QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _editor(new GrowingTextEdit(_options.controller, _options.textStyle, _options.minLines))
{
    _editor->setPlaceholderText(_options.hint);
    _frame = new FieldFrame(
        _editor,
        [this](const FieldFrame &frame, bool focused) {
            return FieldFrameLook{focused ? sideSheetActiveBorderColor(&frame, _options.activeBorderColor)
                                          : sideSheetInactiveBorderColor(&frame, KitColors::secondaryText),
                                  KitColors::white};
        },
        QMargins(12, verticalPadding, 12, verticalPadding));
    alone(this, _frame);
    connect(_editor, &GrowingTextEdit::contentHeightChanged, this, &ExpandingInputFieldNoController::_updateHeight);
    // The signal only tells of later changes, so the first height is set here.
    _updateHeight();
}

void ExpandingInputFieldNoController::_updateHeight()
{
    const int wanted = _editor->contentHeight() + 2 * verticalPadding;
    const int minimum = qRound(_options.minHeight);
    // std::clamp needs a lower bound no greater than the upper one, so a minHeight above 160 is
    // first cut to 160. With the default 68, a text of 60 wants 86 and gets it, while one of 200
    // wants 226, gets 160 and scrolls.
    _frame->setFixedHeight(std::clamp(wanted, std::min(minimum, maxHeight), maxHeight));
}

ExpandingInputFieldNoBorder::ExpandingInputFieldNoBorder(ExpandingInputFieldNoBorderOptions options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _editor(new GrowingTextEdit(_options.controller, fieldTextStyle(), 3))
    , _minimum(new QVariantAnimation(this))
{
    _editor->setPlaceholderText(_options.hint);
    _frame = new FieldFrame(
        _editor,
        [](const FieldFrame &, bool focused) {
            return focused ? FieldFrameLook{KitColors::secondaryText, Qt::transparent, 1.2}
                           : FieldFrameLook{KitColors::border, Qt::transparent, 1};
        },
        QMargins(12, verticalPadding, 12, verticalPadding));
    alone(this, _frame);
    _minimum->setDuration(200);
    // With both ends at 0 the minimum adds nothing until the first focus change.
    _minimum->setStartValue(0);
    _minimum->setEndValue(0);
    // Every step of the animation resizes the frame, which is what makes the change gradual.
    connect(_minimum, &QVariantAnimation::valueChanged, this, &ExpandingInputFieldNoBorder::_updateHeight);
    connect(_editor, &GrowingTextEdit::contentHeightChanged, this, &ExpandingInputFieldNoBorder::_updateHeight);
    _editor->installEventFilter(this);
    _updateHeight();
}

bool ExpandingInputFieldNoBorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _handleFocusChange(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}

void ExpandingInputFieldNoBorder::_handleFocusChange(bool focused)
{
    if (_options.onFocusChanged)
        _options.onFocusChanged(focused);
    if (_options.expandOnFocus) {
        // The value reached so far becomes the new start, so losing the focus halfway, say at 40
        // of 68, runs from 40 down to 0 instead of jumping. It is read before the ends are
        // changed, since new ends can change the current value.
        const int from = _minimum->currentValue().toInt();
        _minimum->stop();
        _minimum->setStartValue(from);
        _minimum->setEndValue(focused ? focusedMinHeight : 0);
        _minimum->start();
    }
    _frame->update();
}

void ExpandingInputFieldNoBorder::_updateHeight()
{
    const int wanted = _editor->contentHeight() + 2 * verticalPadding;
    // Without expandOnFocus the frame takes the full height of its text, and maxHeight does not
    // apply.
    if (!_options.expandOnFocus) {
        _frame->setFixedHeight(wanted);
        return;
    }
    const int minimum = _minimum->currentValue().toInt();
    // The larger of the text's need and the animated minimum wins, up to maxHeight. The three-line
    // floor of the editor is already part of `wanted`.
    _frame->setFixedHeight(std::clamp(wanted, std::min(minimum, maxHeight), maxHeight));
}

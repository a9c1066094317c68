/*
 * Refits its fixed width on every text change and corrects the caret after a focus once the event
 * loop runs again.
 */
#include "common/widgets/text_fields/auto_width_text_field.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QTimer>

// A maximum below the minimum is raised to it: 50 and 30 give a fixed 50.
AutoWidthTextField::AutoWidthTextField(int minWidth, int maxWidth, QWidget *parent)
    : QLineEdit(parent)
    , _minWidth(qMax(0, minWidth))
    , _maxWidth(qMax(qMax(0, minWidth), maxWidth))
{
    setFixedHeight(34);
    connect(this, &QLineEdit::textChanged, this, &AutoWidthTextField::fitWidth);
    // No change signal comes for the initial empty text.
    fitWidth();
}

int AutoWidthTextField::wantedWidth() const
{
    const QString shown = text().isEmpty() ? QStringLiteral("0") : text();
    return qBound(_minWidth, QFontMetrics(font()).horizontalAdvance(shown) + 22, _maxWidth);
}

void AutoWidthTextField::fitWidth()
{
    setFixedWidth(wantedWidth());
}

void AutoWidthTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    QPointer<AutoWidthTextField> self(this);
    // Waiting one turn lets a selection made right after the focus event be seen too; a partial
    // selection is left alone.
    QTimer::singleShot(0, this, [self] {
        if (self && self->hasFocus() && self->hasSelectedText() && self->selectedText() == self->text())
            self->setCursorPosition(int(self->text().size()));
    });
}

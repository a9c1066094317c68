/*
 * Wraps the menu's content in a focusable widget that turns a plain Enter into a callback and
 * leaves other keys to its parents.
 */
#include "common/widgets/dropdowns/dropdown_keyboard_scope.h"

#include <QKeyEvent>
#include <QVBoxLayout>

DropdownKeyboardScope::DropdownKeyboardScope(QWidget *content, std::function<void()> onEnter, QWidget *parent)
    : QWidget(parent)
    , _onEnter(std::move(onEnter))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

void DropdownKeyboardScope::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad modifier is left out of the mask on purpose: numpad Enter carries it, and would
    // otherwise count as a key with a modifier held.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier);
    if (enter && !held && !event->isAutoRepeat()) {
        event->accept();
        if (_onEnter)
            _onEnter();
        return;
    }
    event->ignore();
}

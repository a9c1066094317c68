#pragma once

class QWidget;

// Whether the grower is typing in `field`: it holds its window's keyboard focus. Unlike
// QWidget::hasFocus(), this stays true while the window is inactive (another window or a
// dialog is in front), so a redraw made meanwhile leaves the typing alone.
bool isBeingTypedIn(const QWidget *field);

// The field inside `scope` that is being typed in, if any.
QWidget *fieldBeingTypedIn(const QWidget *scope);

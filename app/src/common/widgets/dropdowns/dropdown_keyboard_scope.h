#pragma once

#include <QWidget>

#include <functional>

// Holds a drop-down menu and takes the keyboard focus when inserted, so that an Enter
// meant for the menu (plain Enter or numpad Enter, no modifier, not a repeat) closes it
// and never submits the page or dialog below. Every other key passes on unhandled.
class DropdownKeyboardScope : public QWidget {
    Q_OBJECT
public:
    DropdownKeyboardScope(QWidget *content, std::function<void()> onEnter, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> _onEnter;
};

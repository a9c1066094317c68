#pragma once

#include <QWidget>

#include <functional>

class KitButton;

// What the main menu shows while the backend cannot be reached: a title, an explanation
// and the button that tries again at once.
class ServerUnavailableState : public QWidget {
    Q_OBJECT
public:
    explicit ServerUnavailableState(std::function<void()> onUpdate, QWidget *parent = nullptr);
    KitButton *updateButton() const { return _update; }

private:
    KitButton *_update;
};

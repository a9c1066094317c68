#pragma once

#include <QWidget>

// The square bordered settings icon of app bars. It has no action of its own: the app bar
// that shows it wraps it in its own tap area.
class SettingsButtonWithBorder : public QWidget {
    Q_OBJECT
public:
    explicit SettingsButtonWithBorder(QWidget *parent = nullptr);
};

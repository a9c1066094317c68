#pragma once

#include <QString>
#include <QWidget>

// The square bordered settings icon of app bars. It has no action of its own: the app bar
// that shows it wraps it in its own tap area.
class SettingsButtonWithBorder : public QWidget {
    Q_OBJECT
public:
    static inline const QString icon = QStringLiteral(":/assets/images/side_menu/settings.svg");

    explicit SettingsButtonWithBorder(QWidget *parent = nullptr);
};

#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace ProfileIcons {
inline const QString profile = QStringLiteral(":/assets/images/main_menu/profile_icon.svg");
inline const QString language = QStringLiteral(":/assets/images/main_menu/language_icon.svg");
inline const QString country = QStringLiteral(":/assets/images/main_menu/country_icon.svg");
inline const QString leave = QStringLiteral(":/assets/images/main_menu/leave_icon.svg");
} // namespace ProfileIcons

// An icon and the text of a key in the destructive red, side by side: the face of the
// log-out and delete buttons. The text follows a language switch.
class IconTextRow : public QWidget {
    Q_OBJECT
public:
    IconTextRow(const QString &iconPath, const QString &textKey, QWidget *parent = nullptr);
};

// The grey log-out button at the bottom of the profile menu.
QWidget *logOutButton(std::function<void()> onTap, QWidget *parent = nullptr);

#pragma once

#include <QString>

// The pictures of the main menu, its side menu and its guides (single-colour shapes the
// views tint).
namespace MainMenuIcons {
inline QString path(const char *name)
{
    return QStringLiteral(":/assets/icons/main_menu/") + QString::fromLatin1(name) + QStringLiteral(".svg");
}
inline const QString sideMenu = path("list");
inline const QString notifications = path("bell");
inline const QString cardArrow = path("arrow-right-short");
inline const QString todayTasks = path("calendar-check");
inline const QString add = path("plus-lg");
inline const QString profile = path("person");
inline const QString employees = path("people");
inline const QString addEmployee = path("person-plus");
inline const QString settings = path("gear");
inline const QString support = path("chat-dots");
inline const QString leave = path("box-arrow-right");
inline const QString play = path("play-fill");
inline const QString viewed = path("check-lg");
inline const QString logoError = path("exclamation-circle");
} // namespace MainMenuIcons

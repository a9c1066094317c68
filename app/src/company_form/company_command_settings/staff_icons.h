#pragma once

#include <QString>

// The pictures of the staff pages (single-colour icons of the shipped icon set).
namespace StaffIcons {
inline const QString search = QStringLiteral(":/assets/icons/staff/search.svg");
inline const QString lock = QStringLiteral(":/assets/icons/staff/lock.svg");
inline const QString phone = QStringLiteral(":/assets/icons/staff/telephone.svg");
inline const QString chat = QStringLiteral(":/assets/icons/staff/chat-dots.svg");
inline const QString play = QStringLiteral(":/assets/icons/staff/play-fill.svg");
inline const QString profile = QStringLiteral(":/assets/icons/staff/person.svg");
inline const QString add = QStringLiteral(":/assets/icons/staff/plus-lg.svg");
} // namespace StaffIcons

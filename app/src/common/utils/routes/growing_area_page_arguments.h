#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// "/innerPage", the page of one growing area: the growing area's id (required) and the
// section to show first.
struct InnerPageArguments {
    QString growingAreaId;
    std::optional<QString> sectionId = {};

    QVariantMap toMap() const;
    // Absent without the growing area's id.
    static std::optional<InnerPageArguments> read(const QVariantMap &arguments);
};

// "/taskForDayPage", the tasks of one day of a growing area; quickMainMenuOpen when the
// main menu's shortcut opened it.
struct TaskForDayArguments {
    QDateTime selectedDate;
    QString growingAreaId;
    bool quickMainMenuOpen = false;

    QVariantMap toMap() const;
    // Absent without the day or the growing area's id.
    static std::optional<TaskForDayArguments> read(const QVariantMap &arguments);
};

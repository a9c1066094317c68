#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The task form as last committed: the editor compares the form against it to know whether
// anything is unsaved. Assignees and closing times of the deadlines do not count.
struct TaskFormSnapshot {
    QString description; // trimmed
    QString instruction; // trimmed
    QString priority;
    std::optional<QString> sectionId;
    std::optional<QString> stageId;
    QStringList schedule; // the deadlines as ISO texts, in order
    int photosCount = 0;

    friend bool operator==(const TaskFormSnapshot &, const TaskFormSnapshot &) = default;
};

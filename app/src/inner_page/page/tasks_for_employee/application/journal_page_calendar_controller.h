#pragma once

#include "common/models/task_model.h"
#include "platform/controllers/controller.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QProperty>

// One deadline per calendar day, for a month calendar that marks each day by a single
// deadline. The inner page's route registers it lazily with the journal; no view looks it
// up, so it is created only by whoever asks for it, and then reads the deadlines it holds.
class JournalPageCalendarController : public Controller {
    Q_OBJECT
public:
    // The deadlines to place; nothing in the application fills them yet.
    QProperty<QList<TaskDeadline>> deadlines;
    // The deadline that stands for each day.
    QProperty<QMap<QDate, TaskDeadline>> taskMapByDate;

    // Each deadline's day keeps one deadline: a later one of the same day replaces the one
    // held unless that one is closed. A deadline without a date has no day.
    static QMap<QDate, TaskDeadline> taskMapByDateOf(const QList<TaskDeadline> &deadlines);

protected:
    void onInit() override;

private:
    void _updateTaskMapByDate();
};

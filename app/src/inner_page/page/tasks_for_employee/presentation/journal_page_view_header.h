#pragma once

#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QPointer>

class JournalPageController;

// The sub-page tabs: tasks and calendar (not for an employee on wide windows), tasks of a day
// (wide windows only).
class JournalPageViewHeader : public JournalPart {
    Q_OBJECT
public:
    explicit JournalPageViewHeader(JournalPageController &journal, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;

private:
    QPointer<JournalPageController> _journal;
};

// The weekday header over the calendar while the calendar is shown.
class AdditionalListHeader : public JournalPart {
    Q_OBJECT
public:
    explicit AdditionalListHeader(JournalPageController &journal, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;

private:
    QPointer<JournalPageController> _journal;
};

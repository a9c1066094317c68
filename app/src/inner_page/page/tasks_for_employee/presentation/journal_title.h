#pragma once

#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QPointer>

class InnerGrowingAreaPageController;
class JournalPageController;

// The title line of the wide journal: "Tracker", the growing-area picker and the action buttons.
QWidget *buildTaskTitle(JournalPageController &journal, InnerGrowingAreaPageController &inner);
// The narrow title: "Tracker." while loading or without an area, else the area's name; then
// the button that switches the growing area.
QWidget *buildTaskTitleMobile(InnerGrowingAreaPageController &inner);

// The action buttons of the title line, by the window's width: generate (not for an
// employee, while a section can still get tasks, above 768), add (not for an employee; an
// icon up to 1080), refresh (an icon up to 1240).
class JournalAppBarWebButtonsRow : public JournalPart {
    Q_OBJECT
public:
    JournalAppBarWebButtonsRow(JournalPageController &journal, bool compact, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<JournalPageController> _journal;
    bool _compact;
    int _lastWidth = -1;
};

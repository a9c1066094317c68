#pragma once

#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class InnerGrowingAreaPageController;
class JournalPageController;

// The sub-pages: on wide windows the one of currentPage, on narrow ones a swiped pager over
// the task list, the calendar, the notes and the history.
class JournalPageView : public QWidget {
    Q_OBJECT
public:
    JournalPageView(JournalPageController &journal, InnerGrowingAreaPageController &inner, bool wide, QWidget *parent = nullptr);

private:
    QPointer<JournalPageController> _journal;
    std::unique_ptr<Effect> _effect;
};

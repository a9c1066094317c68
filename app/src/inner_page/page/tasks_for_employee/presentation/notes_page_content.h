#pragma once

#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QPointer>

class InnerGrowingAreaPageController;
class JournalPageController;
class JournalSearchField;

// The notes sub-page: the variety chips, the author field, the note search and the button
// that writes a new quick note, then the note cards or the empty message. Only the chips,
// the author field and the cards rebuild; the search field stays while the user types.
class NotesPageContent : public QWidget {
    Q_OBJECT
public:
    NotesPageContent(JournalPageController &journal, InnerGrowingAreaPageController &inner, QWidget *parent = nullptr);

    JournalSearchField *searchField() const { return _search; }

private:
    JournalSearchField *_search;
};

// The history sub-page: there is no history yet, and it says so.
QWidget *buildHistoryPageContent();

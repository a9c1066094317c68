#pragma once

#include <QPointer>
#include <QWidget>

class InnerGrowingAreaPageController;
class JournalPageController;
class JournalPart;
class JournalSearchField;
class QHBoxLayout;

// The task list sub-page: generate button, variety chips, filter row, then the rows (a
// list on narrow windows, a table on wide ones) or the empty state. Each of these parts
// rebuilds from what it reads; the wide search field belongs to none of them, so typing
// in it keeps its focus, text and caret while the rows below follow the search.
class TasksPageContent : public QWidget {
    Q_OBJECT
public:
    TasksPageContent(JournalPageController &journal, InnerGrowingAreaPageController &inner, QWidget *parent = nullptr);

    JournalSearchField *searchField() const { return _search; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWidth();

    QList<JournalPart *> _parts;
    QHBoxLayout *_filterRow = nullptr;
    JournalSearchField *_search = nullptr;
    bool _wide = true;
    bool _compact = false;
};

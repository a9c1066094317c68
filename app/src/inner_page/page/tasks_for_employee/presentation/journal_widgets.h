#pragma once

#include "common/models/note_model.h"
#include "common/models/task_model.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class JournalPageController;
class TaskFilter;
struct SectionModel;
class HorizontalViewportScrollbar;
class InnerGrowingAreaPageController;
class QScrollArea;
class QVBoxLayout;

// A part of the journal that builds its widgets from the controllers' observables: read()
// runs in the watching effect and names what the part depends on; build() makes the widgets
// one turn later, outside the effect (several changes in one turn build once).
class JournalPart : public QWidget {
    Q_OBJECT
public:
    explicit JournalPart(QWidget *parent = nullptr);
    // Starts watching; the subclass calls it at the end of its constructor.
    void start();

protected:
    virtual void read() = 0;
    virtual void build(QVBoxLayout *layout) = 0;
    void scheduleBuild() { _rebuild.schedule(); }
    QVBoxLayout *partLayout() const { return _layout; }

private:
    void rebuild();

    QVBoxLayout *_layout;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// The small painted controls of the journal.
class JournalButton : public TapArea {
    Q_OBJECT
public:
    enum class Kind {
        purpleFilled, // white text on purple: generate from the maps
        lavender,     // purple text on lavender: add a task
        lightGray,    // black text on light grey: refresh, add in the lists
    };
    enum class Icon { none, plus, refresh, spark };

    JournalButton(Kind kind, Icon icon, QString label, std::function<void()> onTap, QWidget *parent = nullptr);

    QString label() const { return _label; }
    bool isCompact() const { return _label.isEmpty(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind _kind;
    Icon _icon;
    QString _label;
};

// The priority's mark: an 18 px square on light grey with one, two or three bars; grey when
// the task is closed. Its tooltip names the priority.
class PriorityIconBadge : public QWidget {
    Q_OBJECT
public:
    PriorityIconBadge(TaskPriority priority, bool isClosed, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TaskPriority _priority;
    bool _closed;
};

// One line of text in a style; struck through and grey for a closed task.
QWidget *journalText(const QString &text, double size, bool closed, int maxLines = 1, bool grey = false);

// The pieces the day list shares: the outlined picker field (black while open), the filter
// placeholder, the line of section chips and a fixed-width table cell.
QWidget *buildJournalPickerField(const QString &text, bool open, std::function<void()> onTap);
QWidget *buildJournalSkeletonFilters(QWidget *context);
QWidget *buildVarietyFilterChips(const TaskFilter &filter, const QList<SectionModel> &sections,
                                 std::function<void(const SectionModel &)> onToggle, QWidget *context);
QWidget *buildJournalTableCell(QWidget *content, int width);

// The placeholder of the task rows while they load: two bars 130 high.
QWidget *buildSkeletonTasks(QWidget *context);

// The sideways scrolling of the wide task tables (the journal's and the day's): the table
// keeps no bar of its own; while it is wider than its viewport, a 28 px band that swallows
// taps lies over the bottom edge of the page's vertical scroll, carrying the kit's thin
// scrollbar 8 px from the bottom and `padding` from the sides, and the page's column keeps
// 154 px free below its content instead of 130 so the last rows clear it.
class TableScrollStrip : public QWidget {
    Q_OBJECT
public:
    TableScrollStrip(QScrollArea *table, QScrollArea *page, QVBoxLayout *pageColumn, int padding);

    bool isOverflowing() const { return _overflowing; }
    HorizontalViewportScrollbar *scrollbar() const { return _bar; }

    static constexpr int stripHeight = 28;
    static constexpr int bottomSpace = 130;
    static constexpr int bottomSpaceOverflowing = 154;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void relayout();

    QPointer<QScrollArea> _table;
    QPointer<QScrollArea> _page;
    QVBoxLayout *_pageColumn;
    int _padding;
    HorizontalViewportScrollbar *_bar;
    bool _overflowing = false;
};

// The title line of the wide journal: "Tracker", the growing-area picker and the action buttons.
QWidget *buildTaskTitle(JournalPageController &journal, InnerGrowingAreaPageController &inner);
// The narrow title: "Tracker." while loading or without an area, else the area's name.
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

// The task list sub-page: generate button, variety chips, filter row, then the rows (a
// list on narrow windows, a table on wide ones) or the empty state.
class TasksPageContent : public JournalPart {
    Q_OBJECT
public:
    TasksPageContent(JournalPageController &journal, InnerGrowingAreaPageController &inner, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<JournalPageController> _journal;
    QPointer<InnerGrowingAreaPageController> _inner;
    bool _wide = true;
};

// The month calendar sub-page.
QWidget *buildCalendarPageContent(JournalPageController &journal);

// The notes sub-page: chips, author and search row, note cards or the empty message.
class NotesPageContent : public JournalPart {
    Q_OBJECT
public:
    NotesPageContent(JournalPageController &journal, InnerGrowingAreaPageController &inner, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;

private:
    QPointer<JournalPageController> _journal;
    QPointer<InnerGrowingAreaPageController> _inner;
};

QWidget *buildHistoryPageContent();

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

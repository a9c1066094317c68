#pragma once

#include "common/models/task_model.h"

#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class JournalPageController;
class JournalTaskRow;
class QAccessibleInterface;

// The journal's shown tasks as one painted column: the narrow list's elements (12 px apart)
// or the wide table's rows (under the header, which stays a widget above it). A farm's
// journal holds thousands of tasks, so nothing is made per task: each row is measured from
// its texts, and only the rows in view are drawn, each from one `JournalTaskRow` laid out for
// it (the same row the journal showed as a widget, so every row looks as before), its picture
// kept for the next paint. A tap on a row opens its task, on its dates the schedule editor,
// on the last element's add button the task editor. The pointer and the hints come from the
// same hit test as the taps: a pointing hand over a row, and the hint of the row's part under
// the pointer (the priority mark names the priority), as the row widgets had them.
class JournalTaskList : public QWidget {
    Q_OBJECT
public:
    enum class Target { task, dates, add };

    JournalTaskList(JournalPageController &journal, bool table, int padding, QWidget *parent = nullptr);
    ~JournalTaskList() override;

    // The tasks to show, in order; the last one ends the list.
    void setTasks(const QList<Task> &tasks);

    int rowCount() const { return int(_rows.size()); }
    const Task &taskAt(int row) const { return _rows.at(size_t(row)).task; }
    QRect rowRect(int row) const;
    int rowAt(int y) const;
    // The row as it is drawn: the row widget laid out for it (not on screen).
    JournalTaskRow *stampFor(int row) const;
    // Where a target of the row lies, in the list's coordinates; empty when it has none.
    QRect targetRect(int row, Target target) const;
    // What a tap on the target does.
    void tap(int row, Target target);
    // The hint of what lies at the point, in the list's coordinates; empty where there is none.
    QString hintAt(QPoint point) const;
    // The pointer's shape at the point: a pointing hand where a tap does something.
    Qt::CursorShape cursorAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Row {
        Task task;
        bool isLast = false;
        int top = 0;
        int height = 0;
        bool checked = false; // the height was compared with the laid-out row
    };
    // A row's height as last measured or laid out at one width, with what it was measured from.
    struct Measured {
        QString description;
        bool section = false;
        bool isLast = false;
        int height = 0; // 0: not measured yet
    };
    // The rows' heights at one width, by task id.
    struct HeightsAt {
        int width = -1;
        QHash<QString, Measured> byTask;
    };
    void relayout();
    void placeRows();
    int heightOf(const Row &row);
    // The heights at the width given, kept for the two widths last laid out: the list's width
    // goes back and forth between two as the page's scroll bar comes and goes (a filter that
    // leaves a short list, then cleared), and each row measured again costs a text layout.
    QHash<QString, Measured> &heightsAt(int width);
    int measure(const Task &task, bool isLast, bool section) const;
    QString pictureKey(const Row &row) const;
    std::pair<int, Target> hit(QPoint point) const;

    QPointer<JournalPageController> _journal;
    bool _table;
    int _padding;
    int _measuredWidth = -1;
    std::vector<Row> _rows;
    std::array<HeightsAt, 2> _heights; // the latest width first
    std::unique_ptr<JournalTaskRow> _stamp;
    mutable QCache<QString, QPixmap> _pictures;
    int _pressedRow = -1;
    Target _pressedTarget = Target::task;
};

// The accessible face of the painted task list, in the form QAccessible::installFactory takes.
QAccessibleInterface *journalTaskListAccessible(const QString &className, QObject *object);

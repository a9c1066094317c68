#pragma once

#include "common/models/task_model.h"
#include "common/widgets/containers/tap_area.h"

#include <QPointer>

#include <array>
#include <optional>

class JournalPageController;

// The rows of the journal's task list: a list element on narrow windows, a table row under
// the table header on wide ones, and the dates of a task that open its schedule.
namespace JournalTaskRows {

inline constexpr std::array<int, 5> columnWidths{34, 240, 300, 300, 200};
inline constexpr int tableWidth = 34 + 240 + 300 + 300 + 200;

// The dates of a task: "Specify dates" without a schedule (a bordered button in the table),
// else the dates text; a tap opens the schedule editor.
QWidget *dueDates(JournalPageController &journal, const Task &task, bool table);
QWidget *tableHeader();
// The empty list: the no-match text while filters are set, and the add button.
QWidget *emptyTasks(JournalPageController &journal, double height);

} // namespace JournalTaskRows

// One task of the journal as it is drawn: a list element (narrow) or a table row (wide). The
// painted list lays one out for each row it draws (`JournalTaskList`); setTask builds its
// contents again only when what it shows changed.
class JournalTaskRow : public TapArea {
    Q_OBJECT
public:
    JournalTaskRow(JournalPageController &journal, bool table, int padding, QWidget *parent = nullptr);
    void setTask(const Task &task, bool isLast);
    const Task &task() const { return _task; }

private:
    struct Look {
        Task task;
        bool isLast = false;
        QString section;
        QString stage;
        friend bool operator==(const Look &, const Look &) = default;
    };
    void fillListElement(const Look &look);
    void fillTableRow(const Look &look);

    QPointer<JournalPageController> _journal;
    bool _table;
    int _padding;
    Task _task;
    std::optional<Look> _look;
};

/*
 * Turns tasks, sections and dates into the texts, colours and choices the journal shows. The
 * functions keep no state and take "today" as an argument, so apart from translated texts a result
 * depends on the arguments alone. The stage choices draw on the other naming rules: a stage gets
 * its name or the fallback, then the section's name where several sections are listed, and is
 * shortened last.
 */
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"

#include "inner_page/page/tasks_for_employee/application/localized_month_name.h"
#include "platform/translations/translations.h"

#include <QStringList>

#include <algorithm>

namespace JournalRules {

bool isTaskClosed(const Task &task)
{
    // Needs its own branch because all_of is true for an empty range, which would make each
    // unscheduled task count as closed.
    if (task.schedule.isEmpty())
        return task.closedAt.has_value();
    return std::all_of(task.schedule.cbegin(), task.schedule.cend(),
                       [](const TaskDeadline &deadline) { return deadline.closedAt.has_value(); });
}

QString executorFieldText(const QList<Me> &chosen)
{
    if (chosen.isEmpty())
        return translate(QStringLiteral("all_performers"));
    QStringList names;
    for (const Me &me : chosen)
        names.append(me.name.value_or(QString()));
    return names.join(QStringLiteral(", "));
}

QString formattedScheduledDates(const QList<TaskDeadline> &schedule, const QDate &today)
{
    QStringList upcoming;
    QStringList past;
    for (const TaskDeadline &deadline : schedule) {
        // A deadline without a date has nothing to print and is skipped; it takes none of the
        // three places.
        if (!deadline.deadline)
            continue;
        const QDate day = deadline.deadline->date();
        const QString text = day.toString(QStringLiteral("dd.MM"));
        (day >= today ? upcoming : past).append(text);
    }
    // Past dates show only when nothing is upcoming. With today 10.05, the dates 08.05, 12.05 and
    // 11.05 read "12.05, 11.05", in schedule order and not sorted.
    const QStringList &dates = upcoming.isEmpty() ? past : upcoming;
    if (dates.size() <= 3)
        return dates.join(QStringLiteral(", "));
    return dates.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral("...");
}

std::optional<QColor> dayColour(const QList<Task> &tasks, const QDate &day, const QDate &today)
{
    bool any = false;
    bool anyOpen = false;
    for (const Task &task : tasks) {
        for (const TaskDeadline &deadline : task.schedule) {
            if (!deadline.deadline || deadline.deadline->date() != day)
                continue;
            any = true;
            anyOpen = anyOpen || !deadline.closedAt;
        }
    }
    if (!any)
        return std::nullopt;
    // One open deadline outweighs any number of closed ones on that day. Today itself is not
    // overdue yet.
    if (anyOpen)
        return day < today ? overdueColour : openColour;
    return closedColour;
}

QString monthTitle(const QDate &firstDay)
{
    const bool startsOnSunday = firstDay.dayOfWeek() == Qt::Sunday;
    QString title = LocalizedMonthName::getLocalizedMonthName(firstDay.month(), startsOnSunday);
    if (firstDay.month() == 1)
        title += u' ' + QString::number(firstDay.year());
    return title;
}

double monthTitleInset(int column, double width, double titleWidth)
{
    // At width 350 a column is 50 wide: column 0 gives 20, column 3 gives 160, and column 5 is
    // held at 200 instead of 260. In column 6 a title 40 wide would be centred at 305 but is held
    // at 302, which leaves 8 at the right edge.
    double inset = 20;
    if (column >= 1 && column <= 5)
        inset = std::min(column * width / 7 + 10, width - 150);
    else if (column == 6)
        inset = std::min(6 * width / 7 + (width / 7 - titleWidth) / 2, width - titleWidth - 8);
    // A narrow calendar can make the limits negative, as 100 - 150 does, so the inset stops at
    // zero.
    return std::max(inset, 0.0);
}

QString stageName(const SimpleStage &stage)
{
    return stage.name.isEmpty() ? translate(QStringLiteral("preparation_for_work_header")) : stage.name;
}

QString shortenedStageTitle(const QString &title)
{
    return title.size() > 40 ? title.left(40) + QStringLiteral("…") : title;
}

QList<SectionStageSelection> stageChoices(const QList<SectionModel> &sources)
{
    const bool single = sources.size() == 1;
    QList<SectionStageSelection> current;
    QList<SectionStageSelection> stages;
    for (const SectionModel &section : sources) {
        for (const SimpleStage &stage : section.techmap.stages) {
            const QString name = stageName(stage);
            // The current stage is collected for the combined choice and still gets its own entry
            // below.
            if (stage.id == section.stage.id)
                current.append(SectionStageSelection::single(section.id, stage, name));
            const QString title = single ? name : section.displayName() + QStringLiteral(": ") + name;
            stages.append(SectionStageSelection::single(section.id, stage, shortenedStageTitle(title)));
        }
    }
    // Goes in last but stands first, and is left out when nothing was collected, so the picker
    // offers no empty choice.
    if (!current.isEmpty())
        stages.prepend(SectionStageSelection::multiple(
            translate(single ? QStringLiteral("current_stage") : QStringLiteral("current_stages")), current));
    return stages;
}

} // namespace JournalRules

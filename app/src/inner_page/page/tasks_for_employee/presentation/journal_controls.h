#pragma once

#include "common/models/task_model.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QDate>
#include <QIcon>
#include <QLineEdit>
#include <QProperty>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class CupertinoSelectionFieldIconUpDown;
class TaskFilter;
struct SectionModel;
class QHBoxLayout;
class QVBoxLayout;

// A part of the journal that builds its widgets from the controllers' observables: read()
// runs in the watching effect and names what the part depends on; build() makes the widgets
// one turn later, outside the effect (several changes in one turn build once). Only this
// part's own layout is emptied and built again; a part made `inPlace` keeps its widgets and
// its build() follows the new values itself (rows kept by key).
class JournalPart : public QWidget {
    Q_OBJECT
public:
    enum class Rebuild { fresh, inPlace };
    explicit JournalPart(QWidget *parent = nullptr, Rebuild mode = Rebuild::fresh);
    // Starts watching; the subclass calls it at the end of its constructor.
    void start();
    // Builds again on the next turn (for what the effect cannot see, as the window's width).
    void scheduleBuild() { _rebuild.schedule(); }

protected:
    virtual void read() = 0;
    virtual void build(QVBoxLayout *layout) = 0;
    // What a fresh part shows, as one text; a part whose text is the same as at its last build
    // keeps its widgets (a task ticked elsewhere changes no mark it shows). Empty: always built.
    virtual QString shownKey() const { return {}; }
    QVBoxLayout *partLayout() const { return _layout; }

private:
    void rebuild();

    QVBoxLayout *_layout;
    Rebuild _mode;
    std::optional<QString> _builtKey;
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

// A grey-outlined field of one line with the kit's up/down arrow, turned and outlined black
// while its picker is open.
class JournalPickerField : public TapArea {
    Q_OBJECT
public:
    JournalPickerField(QString text, bool open, bool greyText, std::function<void()> onTap);

    QString text() const { return _text; }
    CupertinoSelectionFieldIconUpDown *arrow() const { return _arrow; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString _text;
    bool _open;
    bool _grey;
    CupertinoSelectionFieldIconUpDown *_arrow;
};

// A search field above a list that rebuilds: the field itself stays, so typing keeps its
// focus, text and caret. Each edit goes to `onEdited`; a change of `source` made elsewhere
// (filters reset) is written into the field with the caret at the end.
class JournalSearchField : public QLineEdit {
    Q_OBJECT
public:
    JournalSearchField(QProperty<QString> &source, const QString &placeholder, std::function<void(const QString &)> onEdited,
                       QWidget *parent = nullptr);

private:
    QPropertyNotifier _sourceNotifier;
};

// The small black magnifier at the right of the task search.
QIcon journalSearchIcon();

// One line of text in a style; struck through and grey for a closed task.
QWidget *journalText(const QString &text, double size, bool closed, int maxLines = 1, bool grey = false);
// The height journalText's label takes at a width, without making it: one line, or wrapped up
// to `maxLines`. Long lists measure the rows they do not make with it.
int journalTextHeight(double size, const QString &text, int width, int maxLines);

// A wide window at most 768 wide: the journal's generate button stands over the rows then,
// not in the title line. The title line and the content both read this one flag and build
// again when it changes, so that there is one button at every width.
bool journalIsCompact(const QWidget *context);
// The inner page's side padding, and a horizontal line of widgets inset by it.
double journalInnerPadding(const QWidget *context);
QHBoxLayout *journalInsetRow(QWidget *context, int spacing = 12);
// Today on the open growing area's wall clock.
QDate journalToday();

// The pieces the day list shares: the outlined picker field (black while open), the filter
// placeholder, the line of section chips and a fixed-width table cell.
QWidget *buildJournalPickerField(const QString &text, bool open, std::function<void()> onTap);
QWidget *buildJournalSkeletonFilters(QWidget *context);
QWidget *buildVarietyFilterChips(const TaskFilter &filter, const QList<SectionModel> &sections,
                                 std::function<void(const SectionModel &)> onToggle, QWidget *context);
// Marks again which chips of a line built over the same sections are selected, restyling
// only the chips whose selection changed (a style sheet set again polishes the chip).
void markVarietyFilterChips(QWidget *chips, const TaskFilter &filter, const QList<SectionModel> &sections);
QWidget *buildJournalTableCell(QWidget *content, int width);
// A table's header: one grey cell per column at its width, each over a 1 px rule; an empty
// key leaves its cell without text.
QWidget *buildJournalTableHeader(const QString &name, const std::array<const char *, 5> &keys, const std::array<int, 5> &widths);

// The placeholder of the task rows while they load: two bars 130 high.
QWidget *buildSkeletonTasks(QWidget *context);

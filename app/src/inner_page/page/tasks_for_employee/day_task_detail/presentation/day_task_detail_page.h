#pragma once

#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_icons.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QPointer>
#include <QWidget>

class DayTask;
class DayTaskDetailPageController;
class QScrollArea;
class QScrollBar;

// A light grey action button: an icon, then the label in the icon's colour. Its label
// size is 14 px unless the row asks for another.
class GreyActionButton : public TapArea {
    Q_OBJECT
public:
    GreyActionButton(KitIcon icon, QString label, std::function<void()> onTap, QWidget *parent = nullptr);
    QString label() const { return _label; }
    const KitIcon &icon() const { return _icon; }
    void setTextSize(double size);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KitIcon _icon;
    QString _label;
    double _textSize = 14;
};

// A delete control: the red label after a red bin on light grey. The label is the user's,
// so other pages reuse it.
class DeleteButton : public GreyActionButton {
    Q_OBJECT
public:
    DeleteButton(QString label, std::function<void()> onTap, QWidget *parent = nullptr);
};

// The detail of one day's deadline: the narrow column (priority and state, description,
// section and date, the people, the instruction, delete, and Done or Return to work at the
// bottom) or the wide sheet content (header with the state badges and the close cross,
// culture, stage, date, priority, people, instruction, and the owner's bottom row). What an
// employee may not do is not offered.
class DayTaskDetailContent : public JournalPart {
    Q_OBJECT
public:
    DayTaskDetailContent(DayTaskDetailPageController &controller, bool wide, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;

private:
    // The header follows the body's offset for the line under it.
    QWidget *buildHeader(QScrollBar *bodyOffset) const;
    QWidget *buildBody() const;
    QWidget *buildBottom() const;

    QPointer<DayTaskDetailPageController> _controller;
    bool _wide;
    QPointer<QScrollArea> _body; // the scroll of the body built last
};

// The route "/dayTaskDetail": the app bar "Task" over the content of the window's width; for
// an employee on a wide window, the journal's wide layout instead.
class DayTaskDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit DayTaskDetailPage(DayTaskDetailPageController &controller, QWidget *parent = nullptr);
};

// The side sheet "detailDayTask" from the right: a new detail controller for the row,
// registered while the sheet is open (an older one is deleted first); a tap beside the
// sheet closes it.
DayTaskDetailPageController *showDayTaskDetailSheet(const DayTask &row);

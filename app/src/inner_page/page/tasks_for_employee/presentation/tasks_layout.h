#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class InnerGrowingAreaPageController;
class JournalPageController;
class QStackedLayout;

// The journal tab of the inner page. Wide (TaskLargeScreenLayout): the title line with the
// growing-area picker and the action buttons, the sub-page tabs and the sub-page. Narrow
// (TasksLayout): an app bar with the add button, the growing area's name, the tabs and a
// swiped pager. Both find their controllers in the registry; while the growing area loads,
// the body is a placeholder of two bars.
class JournalTabLayout : public QWidget {
    Q_OBJECT
public:
    JournalTabLayout(bool wide, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showBody();

    QPointer<InnerGrowingAreaPageController> _inner;
    QPointer<JournalPageController> _journal;
    QStackedLayout *_body = nullptr;
    QWidget *_pageView = nullptr;
    bool _wide;
    DeferredRebuild _showBody;
    std::unique_ptr<Effect> _effect;
};

class TaskLargeScreenLayout : public JournalTabLayout {
    Q_OBJECT
public:
    explicit TaskLargeScreenLayout(QWidget *parent = nullptr)
        : JournalTabLayout(true, parent)
    {
        setObjectName(QStringLiteral("TaskLargeScreenLayout"));
    }
};

class TasksLayout : public JournalTabLayout {
    Q_OBJECT
public:
    explicit TasksLayout(QWidget *parent = nullptr)
        : JournalTabLayout(false, parent)
    {
        setObjectName(QStringLiteral("TasksLayout"));
    }
};

#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class InnerGrowingAreaPageController;
class QVBoxLayout;

// Tab 0 of the inner page. Both forms show the indicator page or, on top of it, the
// sub-page the controller opened; they switch only when the controller announces a change
// of the sub-page, so a new value never replaces the page the grower is on.

// The narrow form: by the controller's sub-page, the control units, the sensors of one
// indicator, the charts of all sensors, or the indicator rows.
class WarmhouseLayout : public QWidget {
    Q_OBJECT
public:
    explicit WarmhouseLayout(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);

    QWidget *current() const { return _current; }

private:
    void showSubPage();
    QWidget *indicatorPage();

    InnerGrowingAreaPageController &_controller;
    QVBoxLayout *_column;
    QPointer<QWidget> _current;
    QString _shown;
};

// The wide form: by the route of the sub-page history's last entry, the charts of all
// sensors, or the scrolling desktop body.
class WarmhouseLayoutWeb : public QWidget {
    Q_OBJECT
public:
    explicit WarmhouseLayoutWeb(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);

    QWidget *current() const { return _current; }

private:
    void showSubPage();

    InnerGrowingAreaPageController &_controller;
    QVBoxLayout *_column;
    QPointer<QWidget> _current;
    QString _shown;
};

// The desktop body: the header of the growing area, then the block and the cards.
class WarmhouseInnerLayoutBodyWeb : public QWidget {
    Q_OBJECT
public:
    explicit WarmhouseInnerLayoutBodyWeb(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);

private:
    void rebuild();

    InnerGrowingAreaPageController &_controller;
    QVBoxLayout *_header;
    QWidget *_headerSpace = nullptr;
    QPointer<QWidget> _headerBar;
    QWidget *_space = nullptr;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

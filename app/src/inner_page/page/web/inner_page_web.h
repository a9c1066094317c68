#pragma once

#include "inner_page/page/web/inner_page_side_menu.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class InnerGrowingAreaPageController;
class InnerPageController;
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

// The wide frame of the inner page: in compact mode a 67-high header with the product
// name, then the side menu beside the content card (a light card, top corners rounded by
// 16, filling the rest of the window). The card holds every tab of the role in a stack, so
// a hidden tab keeps its state; the stack shows the tab the index resolves to. A resize
// re-lays out the menu and the paddings and keeps the tabs.
class InnerPageWeb : public QWidget {
    Q_OBJECT
public:
    InnerPageWeb(InnerPageController &controller, InnerGrowingAreaPageController &growingArea, QWidget *parent = nullptr);

    QStackedWidget *tabs() const { return _tabs; }
    InnerPageSideMenu *sideMenu() const { return _sideMenu; }
    // The content card: side sheets of other areas open over it.
    QWidget *contentCard() const { return _card; }
    bool isEmployeeTable() const { return _employee; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut(double width);

    InnerPageController &_controller;
    InnerGrowingAreaPageController &_growingArea;
    bool _employee;
    double _laidOutFor = -1;
    QVBoxLayout *_column;
    QWidget *_compactHeader;
    QHBoxLayout *_row;
    QPointer<InnerPageSideMenu> _sideMenu;
    QWidget *_topStrip;
    QVBoxLayout *_contentColumn;
    QWidget *_card;
    QStackedWidget *_tabs;
    std::unique_ptr<Effect> _effect;
};

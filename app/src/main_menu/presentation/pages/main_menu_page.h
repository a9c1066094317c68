#pragma once

#include "platform/state/effect.h"

#include <QWidget>

class LeftMenuBody;
class MainMenuController;
class SideMenu;
class WarmhouseVerticalList;

// The narrow main menu's bar: the drawer button, the product name and the notifications;
// a thin line under it while the list is scrolled.
class MainMenuAppBar : public QWidget {
    Q_OBJECT
public:
    explicit MainMenuAppBar(MainMenuController &controller, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MainMenuController &_controller;
    bool _scrolled = false;
    Effect _effect;
};

// The narrow main menu: the bar over the list, and the companies in a drawer from the left.
class MainMenuLayout : public QWidget {
    Q_OBJECT
public:
    explicit MainMenuLayout(MainMenuController &controller, QWidget *parent = nullptr);
    WarmhouseVerticalList *list() const { return _list; }
    bool isDrawerOpen() const;
    void setDrawerOpen(bool open);
    LeftMenuBody *drawerBody() const { return _drawerBody; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeDrawer();

    WarmhouseVerticalList *_list;
    QWidget *_drawer;
    QWidget *_drawerPanel;
    LeftMenuBody *_drawerBody;
};

// The wide main menu: the product title and notifications on top, the side menu at the
// left and the list in a rounded panel beside it.
class MainMenuWebLayout : public QWidget {
    Q_OBJECT
public:
    explicit MainMenuWebLayout(MainMenuController &controller, QWidget *parent = nullptr);
    WarmhouseVerticalList *list() const { return _list; }
    SideMenu *sideMenu() const { return _sideMenu; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SideMenu *_sideMenu;
    QWidget *_panel;
    WarmhouseVerticalList *_list;
};

// The home screen of a signed-in user (route "/mainMenuPage"): the wide layout above 600
// logical pixels of window width (and 500 of height), the narrow one otherwise, chosen
// again whenever the window crosses a breakpoint.
class MainMenuPage : public QWidget {
    Q_OBJECT
public:
    explicit MainMenuPage(MainMenuController &controller, QWidget *parent = nullptr);
    QWidget *currentLayout() const { return _layout; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    QString layoutKey() const;

    MainMenuController &_controller;
    QWidget *_layout = nullptr;
    QString _builtKey;
    bool _opened = false;
};

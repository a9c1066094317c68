#pragma once

#include "common/widgets/containers/release_tap_area.h"
#include "inner_page/page/inner_page_side_menu_sheet.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class InnerGrowingAreaPageController;
class InnerPageController;
class OverlayEntry;
class QStackedWidget;
class QVBoxLayout;

// One item of the inner page's bottom bar: its picture above its label, purple when
// selected. The pages opened from the inner page that show its bar use it too.
class InnerPageBarItem : public ReleaseTapArea {
    Q_OBJECT
public:
    InnerPageBarItem(const QString &iconPath, const QString &label, int width, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    // The path of a picture of the bar ("indicators_icon_base.svg").
    static QString image(const char *file);

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    QString iconPath() const { return _iconPath; }
    QString label() const { return _label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _iconPath;
    QString _label;
    bool _selected = false;
};

// The narrow frame of the inner page: the tab stack of the role above the bottom bar (five
// items for owners, admins and experts, two for employees). The "more" item opens the end
// drawer with the side-menu sheet (not for employees); features of the web version open a
// sheet saying so over the open drawer.
class InnerPageLayout : public QWidget {
    Q_OBJECT
public:
    InnerPageLayout(InnerPageController &controller, InnerGrowingAreaPageController &growingArea, QWidget *parent = nullptr);

    QStackedWidget *tabs() const { return _tabs; }
    QWidget *bottomBar() const { return _bar; }
    bool isEmployeeLayout() const { return _employee; }
    bool isDrawerOpen() const;
    QWidget *drawer() const { return _drawer; }

    void openDrawer();
    void closeDrawer();
    // What the drawer's entries do.
    void onSideMenuAction(InnerPageSideMenuAction action);
    // The sheet of a feature of the web version; closes on its button or a tap above it.
    OverlayEntry *showUnavailableFeatureSheet(const QString &titleKey);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildBar();
    void placeDrawer();

    InnerPageController &_controller;
    InnerGrowingAreaPageController &_growingArea;
    bool _employee;
    QVBoxLayout *_column;
    QStackedWidget *_tabs;
    QWidget *_bar = nullptr;
    QPointer<QWidget> _drawer;
    std::unique_ptr<Effect> _effect;
};

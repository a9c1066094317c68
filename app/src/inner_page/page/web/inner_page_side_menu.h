#pragma once

#include "common/widgets/containers/release_tap_area.h"
#include "platform/state/effect.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class InnerPageController;

// One item of the wide side menu: the icon (a selected-icon drawn untinted when given, else
// tinted black when selected and grey otherwise) and, except when compact, the label; the
// selected item sits on a light grey highlight.
class WebSideMenuElement : public ReleaseTapArea {
    Q_OBJECT
public:
    struct Spec {
        QString label;
        QString iconPath;
        QString selectedIconPath;
        bool compact = false;
        std::optional<double> itemWidth;
        int maxLines = 1;
        std::optional<int> itemHeight;
        std::function<void()> onTap;
    };

    explicit WebSideMenuElement(Spec spec, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    const QString &label() const { return _spec.label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Spec _spec;
    bool _selected = false;
};

// The wide layout's side menu: the grey product name (not in compact mode), then "main"
// (which leaves the page) and the tabs of the role. Items follow the tab index.
class InnerPageSideMenu : public QWidget {
    Q_OBJECT
public:
    // One row of the menu: its label key and the tab it selects (-1: "main").
    struct Item {
        QString labelKey;
        int tab;
        // The tab index that highlights it.
        int selectedWhen;
    };

    InnerPageSideMenu(InnerPageController &controller, bool employee, double windowWidth, QWidget *parent = nullptr);

    // The items of a role, in order.
    static QList<Item> items(bool employee);
    QList<WebSideMenuElement *> elements() const { return _elements; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InnerPageController &_controller;
    QList<WebSideMenuElement *> _elements;
    QList<int> _selectedWhen;
    std::unique_ptr<Effect> _effect;
};

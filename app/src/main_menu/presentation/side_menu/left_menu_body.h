#pragma once

#include "common/models/company_user_model.h"
#include "common/widgets/containers/release_tap_area.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <functional>

class MainMenuController;
class QVBoxLayout;

// The side menu's display mode: compact (avatars and icons only) between 600 and 1024
// logical pixels of window width.
class MainMenuWebBreakpoints {
public:
    MainMenuWebBreakpoints() = delete;
    static bool isCompact(const QWidget *context);
    static int sideMenuWidth(const QWidget *context);
};

// One company of the user with the user's role in it; the selected one is highlighted.
class CompanyCard : public ReleaseTapArea {
    Q_OBJECT
public:
    CompanyCard(bool isSelected, const MeRoleEntry &entry, bool isCompact, std::function<void()> onTap,
                QWidget *parent = nullptr);
    bool isSelected() const { return _isSelected; }
    const MeRoleEntry &entry() const { return _entry; }
    // A name or role title longer than 18 characters: its first 18 and "...".
    static QString shortened(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _isSelected;
    MeRoleEntry _entry;
    bool _isCompact;
};

// A row of the button list: an icon and, when labels are shown, its label.
class SideMenuButton : public ReleaseTapArea {
    Q_OBJECT
public:
    SideMenuButton(const QString &icon, const QString &label, const QColor &color, bool showLabel, bool isCompact,
                   std::function<void()> onTap, QWidget *parent = nullptr);
    QString label() const { return _label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _icon;
    QString _label;
    QColor _color;
    bool _showLabel;
};

// The companies of the user (a tap switches), the add-company entry once the user has
// loaded, and the buttons below; while the server is unavailable everything that would
// need it becomes a skeleton.
class LeftMenuBody : public QWidget {
    Q_OBJECT
public:
    explicit LeftMenuBody(MainMenuController &controller, QWidget *parent = nullptr);
    QList<CompanyCard *> companyCards() const;
    QList<SideMenuButton *> buttons() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void rebuild();
    QWidget *buildButtons(bool compact, bool showLabels);

    MainMenuController &_controller;
    QVBoxLayout *_layout;
    bool _builtCompact = false;
    bool _builtLabels = false;
    DeferredRebuild _deferred;
    Effect _effect;
};

// The fixed left column of the wide main menu.
class SideMenu : public QWidget {
    Q_OBJECT
public:
    explicit SideMenu(MainMenuController &controller, QWidget *parent = nullptr);
    LeftMenuBody *body() const { return _body; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    LeftMenuBody *_body;
};

#pragma once

#include "common/widgets/containers/release_tap_area.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class InnerGrowingAreaPageController;
class GrowingAreaPicker;
class IconBoxButton;
class IndicatorsUpdateButton;
class KitButton;
class OverlayEntry;
class QHBoxLayout;
class QScrollArea;
class QLabel;

// The settings button of the headers: bordered, with the settings icon and "settings", or a
// square icon button of `size` when icon-only, or when icon-only-when-compact and the wide
// layout's side menu is compact (a window of 1080 px or less). A tap runs openSettings.
class GrowingAreaSettingsButton : public ReleaseTapArea {
    Q_OBJECT
public:
    GrowingAreaSettingsButton(InnerGrowingAreaPageController &controller, bool iconOnly, int size = 34,
                              QWidget *parent = nullptr, bool iconOnlyWhenCompact = false);

    bool showsIconOnly() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    QSize sizeHint() const override;

private:
    InnerGrowingAreaPageController &_controller;
    bool _iconOnly;
    bool _iconOnlyWhenCompact;
    int _size;
    QPointer<QWidget> _watchedWindow;
};

// The bordered square that opens the growing-area switcher over the page.
class GrowingAreaSwitcherButton : public ReleaseTapArea {
    Q_OBJECT
public:
    explicit GrowingAreaSwitcherButton(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InnerGrowingAreaPageController &_controller;
};

// The switcher: a transparent layer over the window with a card 170 px from the top,
// centred and at most 250 wide, listing the company's growing areas. A tap beside the list
// closes it; picking an area closes it first, then switches (the open one reloads).
class WarmhouseListOverlay {
public:
    WarmhouseListOverlay() = delete;

    static void show(InnerGrowingAreaPageController &controller);
    // Removes the shown switcher; nothing when none is mounted.
    static void closeOverlay();
    static bool isShown();
};

// The header naming the open growing area (techmap tab on narrow windows, control page):
// the name (two lines at most), the switcher button and, on wide windows, the settings
// button. A label skeleton while values load.
class GrowingAreaSelection : public QWidget {
    Q_OBJECT
public:
    explicit GrowingAreaSelection(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);

    // The name trimmed; beyond 40 characters its first 40 and "...".
    static QString headerName(const QString &name);
    QString shownName() const;

private:
    void render();

    InnerGrowingAreaPageController &_controller;
    QLabel *_name;
    QWidget *_skeleton;
    std::unique_ptr<Effect> _effect;
};

// The desktop header of the indicators tab: "Indicators", the growing-area picker, the
// section field, then the update and settings buttons at the right.
class GrowingAreaAdditionalAppBar : public QWidget {
    Q_OBJECT
public:
    GrowingAreaAdditionalAppBar(InnerGrowingAreaPageController &controller, double windowWidth,
                                QWidget *parent = nullptr);

    // The header's form by the side menu's mode: a narrow or compact menu takes the 132 px
    // picker, a compact one also the compact update button and the icon-only settings button.
    enum class Form { full, narrow, compact };
    static Form formFor(double windowWidth);
    Form form() const { return _form; }

    IndicatorsUpdateButton *updateButton() const { return _update; }
    GrowingAreaSettingsButton *settingsButton() const { return _settings; }
    GrowingAreaPicker *picker() const { return _picker; }
    // The title and the growing-area and section pickers, scrolling sideways.
    QScrollArea *pickersArea() const { return _group; }

private:
    void _build(Form form);
    void _followWidth();

    InnerGrowingAreaPageController &_controller;
    QHBoxLayout *_row;
    Form _form = Form::full;
    QScrollArea *_group = nullptr;
    GrowingAreaPicker *_picker = nullptr;
    IndicatorsUpdateButton *_update = nullptr;
    GrowingAreaSettingsButton *_settings = nullptr;
    std::unique_ptr<Effect> _effect;
};

#pragma once

#include "common/models/control_unit_model.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/web_settings_list_dialog.h"
#include "common/widgets/keyed_rows.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <functional>
#include <memory>

class StyledLabel;

class InnerGrowingAreaPageController;
class QVBoxLayout;

// The pictures of the control-unit views, from the shipped icon set.
namespace ControlUnitIcons {
inline const QString connected = QStringLiteral(":/assets/icons/wifi.svg");
inline const QString support = QStringLiteral(":/assets/icons/exclamation-circle.svg");
inline const QString detach = QStringLiteral(":/assets/icons/scissors.svg");
inline const QString settings = QStringLiteral(":/assets/icons/gear.svg");
inline const QString info = QStringLiteral(":/assets/icons/info-circle.svg");
} // namespace ControlUnitIcons

// "Connected" in purple (online and unknown), or "Not connected" in red (offline).
QWidget *controlUnitStatusTrailing(ControlUnitStatus status, QWidget *parent = nullptr);
// There is a unit and it is offline.
bool unitIsOffline(const std::optional<ControlUnit> &unit);

// A row of a control-unit list: the title, free space and a trailing element; tappable
// with a highlight when an action is given.
class ControlUnitCard : public QWidget {
    Q_OBJECT
public:
    ControlUnitCard(const QString &title, QWidget *trailing, std::function<void()> onTap = {}, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> _onTap;
};

// The 36 x 36 detach button; on wide windows with a tooltip naming what it does.
QWidget *controlUnitUntieButton(std::function<void()> onTap, const QString &tooltip, qreal tooltipOffset,
                                QWidget *parent = nullptr);

// The narrow block of the indicators list: "Control unit" and its status; a tap opens the
// control-unit sub-page.
class BoxInWarmhouseElement : public QWidget {
    Q_OBJECT
public:
    BoxInWarmhouseElement(InnerGrowingAreaPageController &controller, bool divider, int labelWidth,
                          QWidget *parent = nullptr);
};

// The wide block: a grey card with "Control unit" and its status; a tap opens the offline
// dialog for an offline unit, else the control-unit overlay.
class BoxInWarmhouseElementWeb : public QWidget {
    Q_OBJECT
public:
    BoxInWarmhouseElementWeb(InnerGrowingAreaPageController &controller, int maxWidth, QWidget *parent = nullptr);
};

// The invitation to attach a unit: "Connect first / Control unit" and the attach button,
// which starts the attach flow.
class NoBoxInWarmhouseElement : public QWidget {
    Q_OBJECT
public:
    NoBoxInWarmhouseElement(InnerGrowingAreaPageController &controller, int maxWidth = 0, QWidget *parent = nullptr);
};

// What an offline unit means, under its card on the narrow control-unit page.
class OfflineControlUnitErrorWidget : public QWidget {
    Q_OBJECT
public:
    explicit OfflineControlUnitErrorWidget(const QString &growingAreaName, QWidget *parent = nullptr);
};

// The narrow sub-page "control_units": the title with the area's name and the unit's card.
class ControlUnitsPage : public QWidget {
    Q_OBJECT
public:
    explicit ControlUnitsPage(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);
    ~ControlUnitsPage() override;

private:
    // A unit as its card shows it, with the area named under an offline one.
    struct ShownUnit {
        ControlUnit unit;
        QString areaName;
        bool operator==(const ShownUnit &) const = default;
    };

    void render();

    InnerGrowingAreaPageController &_controller;
    StyledLabel *_title;
    std::unique_ptr<KeyedRows<ShownUnit>> _units;
    std::unique_ptr<Effect> _effect;
};

// The wide overlay of the attached unit: an offline unit offers its explanation, any other
// the detach button.
class ControlUnitsOverlayDialog : public WebSettingsListDialog {
    Q_OBJECT
public:
    ControlUnitsOverlayDialog(InnerGrowingAreaPageController &controller, std::function<void()> onClose,
                              QWidget *parent = nullptr);
};

// "/controlUnitSettingsPage": every attached unit with its detach button.
class ControlUnitSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ControlUnitSettingsPage(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);
    ~ControlUnitSettingsPage() override;

private:
    void render();

    InnerGrowingAreaPageController &_controller;
    StyledLabel *_title;
    std::unique_ptr<KeyedRows<ControlUnit>> _units;
    std::unique_ptr<Effect> _effect;
};

// Why the unit is offline, what it still does and how to reboot it, with the support link.
class ControlUnitOfflineDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit ControlUnitOfflineDialog(const QString &growingAreaName, QWidget *parent = nullptr);
};

#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/navigation/page_on.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class LightingPageController;
class QLabel;
class QVBoxLayout;
class ScheduledBasedAutomatizationSettingsPageController;
class TimeAndDurationSelectionPageController;

// "/scheduledBasedSettingsPage": "Mode settings. <device>.", the entries as rows (a tap opens
// the time page for the slot) and a row adding an empty slot.
class ScheduledBasedSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ScheduledBasedSettingsPage(ScheduledBasedAutomatizationSettingsPageController &controller,
                                        QWidget *parent = nullptr);

    static QString title(const QString &deviceName);

private:
    void render();

    ScheduledBasedAutomatizationSettingsPageController &_controller;
    // The controller may go before the page does (its route releases it first).
    QPointer<ScheduledBasedAutomatizationSettingsPageController> _alive;
    QVBoxLayout *_list;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// "/timeAndDurationSelectionPage": the header for the slot and the two choices, an exact
// time or one based on sunrise; each opens the sheet.
class TimeAndDurationSelectionPage : public QWidget {
    Q_OBJECT
public:
    explicit TimeAndDurationSelectionPage(TimeAndDurationSelectionPageController &controller, QWidget *parent = nullptr);
};

// "/lightingPage": the sections with their day length and norm, one to pick, and save.
class LightingPage : public QWidget {
    Q_OBJECT
public:
    explicit LightingPage(LightingPageController &controller, QWidget *parent = nullptr);

    static QString title(const QString &deviceName);

private:
    void render();

    LightingPageController &_controller;
    QPointer<LightingPageController> _alive;
    QVBoxLayout *_list;
    QWidget *_save;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// The route pages and bindings of the device-automation pages.
namespace DeviceAutomatizationRoutes {
PageSpec scheduledBasedSettingsPage();
PageSpec timeAndDurationSelectionPage();
PageSpec lightingPage();
ControllerRegistration scheduledBasedSettingsController();
ControllerRegistration timeAndDurationSelectionController();
ControllerRegistration lightingController();
} // namespace DeviceAutomatizationRoutes

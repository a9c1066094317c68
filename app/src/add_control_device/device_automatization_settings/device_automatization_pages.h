#pragma once

#include "common/models/section_model.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "platform/navigation/page_on.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class LightingPageController;
class OverlayEntry;
class QLabel;
class QVariantAnimation;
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
    ~ScheduledBasedSettingsPage() override;

    static QString title(const QString &deviceName);

    // A slot's row, by its place in the schedule; place −1 is the row that adds a slot.
    struct SlotRow {
        int index = -1;
        QString text = {};
        QString description = {};
        bool operator==(const SlotRow &) const = default;
    };

private:
    void render();

    ScheduledBasedAutomatizationSettingsPageController &_controller;
    // The controller may go before the page does (its route releases it first).
    QPointer<ScheduledBasedAutomatizationSettingsPageController> _alive;
    std::unique_ptr<KeyedRows<SlotRow, int>> _rows;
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

// A row's content followed by a 14 x 14 info icon; a tap on the icon opens the note on where
// the norm comes from, below the row.
class HoursInformationOverlay : public QWidget {
    Q_OBJECT
public:
    explicit HoursInformationOverlay(QWidget *content, QWidget *parent = nullptr);

    QWidget *infoIcon() const { return _icon; }
    // The popover of the note below `anchor`, over a transparent barrier that closes it.
    static OverlayEntry *showOverlay(QWidget *anchor);

private:
    QWidget *_icon;
};

// The popover itself: 220 wide, a white box (radius 6) with a soft shadow, fading in.
class NormPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int popoverWidth = 220;

    explicit NormPopover(QString text, QWidget *parent = nullptr);

    const QString &text() const { return _text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF boxRect() const;

    QString _text;
    QVariantAnimation *_fade;
};

// "/lightingPage": the sections with their day length and norm, one to pick, and save.
class LightingPage : public QWidget {
    Q_OBJECT
public:
    explicit LightingPage(LightingPageController &controller, QWidget *parent = nullptr);
    ~LightingPage() override;

    static QString title(const QString &deviceName);

private:
    void render();

    LightingPageController &_controller;
    QPointer<LightingPageController> _alive;
    // The sections, followed in place by id: a pick changes the radios of two rows.
    std::unique_ptr<KeyedRows<SectionModel>> _rows;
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

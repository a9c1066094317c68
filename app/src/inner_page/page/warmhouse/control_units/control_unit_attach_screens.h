#pragma once

#include "common/pop_ups/dialog_frame.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class InnerGrowingAreaPageController;
class KitButton;
class QVBoxLayout;

// The steps of attaching a control unit to a growing area. Each step's content is shared by
// its wide dialog and its narrow page; the screens start their load once, after their first
// frame, and act on its result only while they are still shown.

// Step 1: the company's units, an online one to choose.
class ControlUnitSelectionStep : public QWidget {
    Q_OBJECT
public:
    ControlUnitSelectionStep(InnerGrowingAreaPageController &controller, bool isDialog, QWidget *parent = nullptr);

private:
    void rebuild();

    InnerGrowingAreaPageController &_controller;
    bool _isDialog;
    QVBoxLayout *_list;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// Step 2: the chosen unit's free zones, or the message that it has none.
class ControlUnitZoneStep : public QWidget {
    Q_OBJECT
public:
    ControlUnitZoneStep(InnerGrowingAreaPageController &controller, bool isDialog, QWidget *parent = nullptr);

    // The first zone load has ended (not with an error); and with an empty list.
    void markLoaded(bool empty);
    bool showsNoZones() const;

signals:
    void noZonesChanged(bool noZones);

private:
    void rebuild();
    void fill(bool noZones);

    InnerGrowingAreaPageController &_controller;
    bool _isDialog;
    bool _zonesLoaded = false;
    bool _zonesLoadedEmpty = false;
    bool _shownNoZones = false;
    QVBoxLayout *_column;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

class ControlUnitSelectionDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit ControlUnitSelectionDialog(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);

private:
    KitButton *_next;
    std::unique_ptr<Effect> _effect;
};

class ControlUnitSelectionPage : public QWidget {
    Q_OBJECT
public:
    explicit ControlUnitSelectionPage(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);

private:
    KitButton *_next;
    std::unique_ptr<Effect> _effect;
};

class ControlUnitZoneSelectionDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit ControlUnitZoneSelectionDialog(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);

private:
    QWidget *_buttons;
    KitButton *_finish;
    std::unique_ptr<Effect> _effect;
};

class ControlUnitZoneSelectionPage : public QWidget {
    Q_OBJECT
public:
    explicit ControlUnitZoneSelectionPage(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);

private:
    KitButton *_finish;
    KitButton *_back;
    std::unique_ptr<Effect> _effect;
};

// The offer of a consultation when the company has no unit (or sensors need one).
class NoControlUnitConsultationDialog : public DialogFrame {
    Q_OBJECT
public:
    NoControlUnitConsultationDialog(InnerGrowingAreaPageController &controller, const QString &message,
                                    QWidget *parent = nullptr);

private:
    KitButton *_request;
    std::unique_ptr<Effect> _effect;
};

#pragma once

#include "common/pop_ups/dialog_frame.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "platform/state/effect.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class InnerGrowingAreaPageController;
class KitButton;
class QScrollArea;
class QVBoxLayout;

// The steps of attaching a control unit to a growing area. Each step's content is shared by
// its wide dialog and its narrow page; the screens start their load once, after their first
// frame, and act on its result only while they are still shown.

// One entry of a step's list: a box to tick, a title and an optional status under it.
struct SelectionTileItem {
    QString key;
    QString title;
    QColor titleColour;
    QString status = {};
    QColor statusColour = {};
    bool tappable = true;
    bool operator==(const SelectionTileItem &) const = default;
};

// The scrolling list of a step, made once: its tiles follow the entries in place by key, and a
// pick ticks their boxes, so the list keeps its scroll and the tapped tile its hover.
class SelectionTileList {
public:
    SelectionTileList(bool isDialog, QString namePrefix, std::function<bool(const QString &key)> isChosen,
                      std::function<void(const QString &key)> choose, QWidget *parent);
    ~SelectionTileList();
    SelectionTileList(const SelectionTileList &) = delete;
    SelectionTileList &operator=(const SelectionTileList &) = delete;

    QScrollArea *scroll() const { return _scroll; }
    void apply(const QList<SelectionTileItem> &items);

private:
    std::function<bool(const QString &)> _isChosen;
    QScrollArea *_scroll;
    std::unique_ptr<KeyedRows<SelectionTileItem>> _rows;
};

// Step 1: the company's units, an online one to choose.
class ControlUnitSelectionStep : public QWidget {
    Q_OBJECT
public:
    ControlUnitSelectionStep(InnerGrowingAreaPageController &controller, bool isDialog, QWidget *parent = nullptr);
    ~ControlUnitSelectionStep() override;

private:
    void rebuild();

    InnerGrowingAreaPageController &_controller;
    bool _isDialog;
    QWidget *_placeholder;
    std::unique_ptr<SelectionTileList> _units;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// Step 2: the chosen unit's free zones, or the message that it has none.
class ControlUnitZoneStep : public QWidget {
    Q_OBJECT
public:
    ControlUnitZoneStep(InnerGrowingAreaPageController &controller, bool isDialog, QWidget *parent = nullptr);
    ~ControlUnitZoneStep() override;

    // The first zone load has ended (not with an error); and with an empty list.
    void markLoaded(bool empty);
    bool showsNoZones() const;

signals:
    void noZonesChanged(bool noZones);

private:
    // What the step shows: the message of a unit without zones, the placeholder while they
    // load, the zones, or no zone after a load that found none.
    enum class Shown { none, noZones, loading, zones, empty };

    void rebuild();
    void fill(bool noZones);
    void buildFrame(Shown shown);

    InnerGrowingAreaPageController &_controller;
    bool _isDialog;
    bool _zonesLoaded = false;
    bool _zonesLoadedEmpty = false;
    bool _shownNoZones = false;
    Shown _shown = Shown::none;
    QVBoxLayout *_column;
    std::unique_ptr<SelectionTileList> _zones;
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

#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ClimateAirCirculationCard;
class ClimateIndicatorPlaceholderCard;
class ClimatePageController;
class InnerGrowingAreaPageController;
class QScrollArea;
class QVBoxLayout;

// The offer of a consultation while the open area has no control unit; its button is
// single flight (it takes no taps while the request runs).
class ClimateConsultationCard : public QWidget {
    Q_OBJECT
public:
    ClimateConsultationCard(ClimatePageController &controller, bool isCompact, QWidget *parent = nullptr);
    ~ClimateConsultationCard() override;

    void requestConsultation();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ClimatePageController &_controller;
    std::unique_ptr<Effect> _effect;
};

// The climate tab (tab 5 of the inner page): a header, the consultation slot, and the
// indicator cards grouped by type (temperature, humidity, CO₂) then the air-circulation
// group. Wide above 550 (cards compact up to 700), narrow otherwise. While the zones load,
// skeleton cards stand in; after a failed load the inert cards stay under a notice with a
// retry. The controller is registered when the page is first shown. Cards are kept and updated in place while the zones change, so a field the user
// types in keeps its focus.
class ClimatePage : public QWidget {
    Q_OBJECT
public:
    explicit ClimatePage(QWidget *parent = nullptr);
    ~ClimatePage() override;

    // Null until the page is first shown: a hidden tab registers nothing and loads nothing.
    ClimatePageController *controller() const { return _controller; }
    QList<ClimateIndicatorPlaceholderCard *> indicatorCards() const { return _cards; }
    bool showsSkeletons() const { return _showsSkeletons; }
    bool showsLoadFailure() const;
    bool showsConsultationCard() const;
    // Where the air-circulation cards go: one per zone, or one without a zone.
    QWidget *airCirculationGroup() const { return _airCirculationGroup; }
    QList<ClimateAirCirculationCard *> airCirculationCards() const { return _airCards; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    enum class Mode { none, wide, wideCompact, narrow };
    Mode _modeForWidth() const;
    void _buildFrame();
    void _renderContent();
    void _rebuildContent();
    // A field of a zone card holds the window's focus (the window may be behind another).
    bool _cardHoldsFocus() const;
    void _renderSlots();
    void _renderAirCirculation();

    ClimatePageController *_controller = nullptr;
    InnerGrowingAreaPageController *_inner = nullptr;
    Mode _mode = Mode::none;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_consultationSlot = nullptr;
    QVBoxLayout *_failureSlot = nullptr;
    QVBoxLayout *_contentSlot = nullptr;
    QPointer<QWidget> _consultation;
    QPointer<QWidget> _failure;
    QWidget *_airCirculationGroup = nullptr;
    QList<ClimateIndicatorPlaceholderCard *> _cards;
    QStringList _cardKeys;
    QList<ClimateAirCirculationCard *> _airCards;
    QStringList _airKeys;
    bool _showsSkeletons = false;
    DeferredRebuild _deferred;
    DeferredRebuild _slotsDeferred;
    std::unique_ptr<Effect> _titleEffect;
    std::unique_ptr<Effect> _contentEffect;
    std::unique_ptr<Effect> _slotEffect;
};

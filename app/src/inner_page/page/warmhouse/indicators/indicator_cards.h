#pragma once

#include "common/widgets/containers/tap_area.h"
#include "common/models/control_unit_model.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "inner_page/page/warmhouse/indicators/indicator_card_rules.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class InnerGrowingAreaPageController;
class QVBoxLayout;

// The desktop form of the indicators tab: the control-unit block with the charts button
// above a wrap of 260 x 195 cards, one per visible indicator of the selected section.

namespace IndicatorIcons {
inline const QString plus = QStringLiteral(":/assets/icons/plus-lg.svg");
inline const QString chart = QStringLiteral(":/assets/icons/graph-up.svg");
inline const QString info = QStringLiteral(":/assets/images/inner_warmhouse_page/grey_info_icon.svg");
inline const QString rightArrow = QStringLiteral(":/assets/icons/arrow-right.svg");
} // namespace IndicatorIcons

// What the card of one indicator is given, from the controller's values.
IndicatorCardRules::ValueBlockInput indicatorCardInput(const InnerGrowingAreaPageController &controller,
                                                       const QString &code);
// An indicator list's effect: it schedules the list's rebuild when any value the lists draw
// from changes.
std::unique_ptr<Effect> watchIndicatorValuesEffect(QObject *list, const InnerGrowingAreaPageController &controller,
                                                   DeferredRebuild &rebuild);
// Whether the indicators load; when that changed since `shown`, the list's frame is built
// again for it first.
bool indicatorsLoadingFrame(const InnerGrowingAreaPageController &controller, std::optional<bool> &shown,
                            const std::function<void(bool loading)> &buildFrame);

// The value of a card: the main line with its matrix, and the issue, the age or "No data".
class IndicatorValueBlockWeb : public QWidget {
    Q_OBJECT
public:
    // What the block shows: a card whose look stays the same keeps its block as it is.
    struct Look {
        IndicatorCardRules::ValueBlock block;
        QString updatedText; // the age of the value, when the second line tells it
        friend bool operator==(const Look &, const Look &) = default;
    };
    static Look lookOf(const IndicatorCardRules::ValueBlockInput &input, const DateTime &now);

    explicit IndicatorValueBlockWeb(const Look &look, QWidget *parent = nullptr);

    const IndicatorCardRules::ValueBlock &block() const { return _look.block; }
    const Look &look() const { return _look; }

private:
    Look _look;
};

class GrowingAreaIndicatorCardWeb : public QWidget {
    Q_OBJECT
public:
    GrowingAreaIndicatorCardWeb(InnerGrowingAreaPageController &controller, const QString &code, QWidget *parent = nullptr);

    const QString &code() const { return _code; }
    IndicatorValueBlockWeb *valueBlock() const { return _value; }
    // The button that opens the indicator's chart.
    QWidget *chartButton() const { return _chart; }
    // Shows the indicator's value as it is now; only the value block changes, and only when
    // what it shows does, so the card's buttons and the bubble stay under the pointer.
    void showValue(const IndicatorCardRules::ValueBlockInput &input, const DateTime &now);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _code;
    QVBoxLayout *_column;
    IndicatorValueBlockWeb *_value;
    QWidget *_chart = nullptr;
};

// "All charts" with its arrow: the section sensors' chart on the narrow sensors sub-page,
// the charts of all indicators otherwise.
class ChartAllSensorsRouteButton : public TapArea {
    Q_OBJECT
public:
    ChartAllSensorsRouteButton(InnerGrowingAreaPageController &controller, int maxWidth = 0, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The control-unit part (when shown) and the charts button, both `width` wide.
class GrowingAreaBoxAndChartsBlockWeb : public QWidget {
    Q_OBJECT
public:
    GrowingAreaBoxAndChartsBlockWeb(InnerGrowingAreaPageController &controller, int available, QWidget *parent = nullptr);

    bool showsControlUnitPart() const { return _showsUnit; }
    int partWidth() const { return _width; }

private:
    bool _showsUnit = false;
    int _width = 366;
};

// The wide list: the block and the cards, a skeleton while the values load. A card per
// visible indicator is kept while the list changes and fed its new value in place.
class IndicatorsListWeb : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorsListWeb(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);
    ~IndicatorsListWeb() override;

    QList<GrowingAreaIndicatorCardWeb *> cards() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the block above the cards is made from: whether it shows the unit, the unit and
    // the width of its parts.
    struct Block {
        bool showsUnit = false;
        // What the block shows of the connected unit: whether there is one and whether it is
        // offline (its other fields change nothing the block draws).
        bool hasUnit = false;
        bool unitOffline = false;
        int width = 0;
        bool operator==(const Block &) const = default;
    };

    void rebuild();
    void buildFrame(bool loading);
    Block blockFor(int available) const;

    InnerGrowingAreaPageController &_controller;
    QVBoxLayout *_column;
    QVBoxLayout *_blockSlot = nullptr;
    std::optional<bool> _shownLoading;
    std::optional<Block> _shownBlock;
    std::unique_ptr<KeyedRows<QString>> _cards;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

#pragma once

#include "common/models/control_unit_model.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "inner_page/page/warmhouse/application/last_measurement_rules.h"
#include "inner_page/page/warmhouse/indicators/indicator_card_rules.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <functional>
#include <memory>

class InnerGrowingAreaPageController;
class QVBoxLayout;

// The narrow form of the indicators tab: the charts button, the control-unit block and one
// row per visible indicator, in one of three kinds (computed, with data, without data).

// The row's input from the controller's values.
IndicatorCardRules::RowInput indicatorRowInput(const InnerGrowingAreaPageController &controller, const QString &code);

// The indicator's title with its bracketed unit and, when it has an explanation, the info
// picture that opens it.
class IndicatorTitle : public QWidget {
    Q_OBJECT
public:
    IndicatorTitle(InnerGrowingAreaPageController &controller, const QString &code, std::function<void()> onTap = {},
                   QWidget *parent = nullptr);
};

// A light-grey button with a plus and a label on one line; faded and without action while
// disabled.
class ConnectButton : public QWidget {
    Q_OBJECT
public:
    ConnectButton(const QString &label, int maxWidth, std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
};

// Adds a sensor for an indicator (the consultation offer without a control unit).
class SensorsAddElementButton : public ConnectButton {
    Q_OBJECT
public:
    SensorsAddElementButton(InnerGrowingAreaPageController &controller, const QString &indicator, const QString &origin,
                            const QString &label, int maxWidth, QWidget *parent = nullptr);
};

// The row that stands for an indicator before anything is known of it (the loading list is
// made of these): the title, the add-a-value button and the sensor button. The title opens
// the chart of the manual values, the plus button the manual entry.
class IndicatorElementWithoutValue : public QWidget {
    Q_OBJECT
public:
    IndicatorElementWithoutValue(InnerGrowingAreaPageController &controller, const QString &title, const QString &code,
                                 bool showDivider, QWidget *parent = nullptr);
};

// The narrow list while values load: placeholder rows under a shimmer, taking no taps.
class IndicatorsListSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorsListSkeleton(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);
};

class IndicatorUnifiedElement : public QWidget {
    Q_OBJECT
public:
    IndicatorUnifiedElement(InnerGrowingAreaPageController &controller, const QString &code, bool showDivider,
                            QWidget *parent = nullptr);

    const IndicatorCardRules::Row &row() const { return _row; }
    const QString &code() const { return _code; }
    // The value text of a row with data or a computed row with a value.
    QString valueText() const { return _valueText; }

private:
    QString _code;
    IndicatorCardRules::Row _row;
    QString _valueText;
};

// The narrow list with the skeleton while values load.
// What an indicator's row shows, so that a new value changes only the rows it touches.
struct IndicatorRowItem {
    QString code;
    IndicatorCardRules::Row row;
    std::optional<LastMeasurementRules::MatrixCounts> matrix;
    bool forEmployee = false;
    bool showDivider = false;
    bool operator==(const IndicatorRowItem &) const = default;
};

class IndicatorsList : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorsList(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);
    ~IndicatorsList() override;

    QList<IndicatorUnifiedElement *> rows() const;

private:
    // What stands above the rows: the control-unit block's kind, and the unit it shows.
    enum class Kind { none, unit, noUnit };
    struct Block {
        Kind kind = Kind::none;
        // What the block shows of the connected unit: whether it is offline (its other fields
        // change nothing the block draws).
        bool unitOffline = false;
        bool operator==(const Block &) const = default;
    };

    void rebuild();
    void buildFrame(bool loading);

    InnerGrowingAreaPageController &_controller;
    QVBoxLayout *_column;
    QVBoxLayout *_blockSlot = nullptr;
    std::optional<bool> _shownLoading;
    std::optional<Block> _shownBlock;
    std::unique_ptr<KeyedRows<IndicatorRowItem>> _rows;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

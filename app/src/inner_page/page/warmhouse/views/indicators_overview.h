#pragma once

#include "common/widgets/keyed_rows.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <memory>
#include <vector>

class InnerGrowingAreaPageController;
class QVBoxLayout;

// The indicators tab as the shell shows it until the tab's own cards are installed: the
// header of the layout (the desktop app bar, or the growing-area title with the section
// chips), then one row per visible indicator with its latest value, its information and a
// button to enter a value by hand. A skeleton line while values load. A row per indicator is
// kept while the values change and only its value is set anew.
class IndicatorsOverview : public QWidget {
    Q_OBJECT
public:
    IndicatorsOverview(InnerGrowingAreaPageController &controller, bool wide, QWidget *parent = nullptr);

    // The value text of a row: the formatted value and unit, else "no data".
    static QString valueText(const QString &indicator, std::optional<double> value);

    // What a row shows of its indicator's latest value.
    struct RowItem {
        QString code;
        QString valueText;
        bool hasValue = false;
        bool isError = false;
        bool operator==(const RowItem &) const = default;
    };

    // The rows as they stand, in order.
    std::vector<QWidget *> rows() const { return _rowList->rows(); }

private:
    void render();

    InnerGrowingAreaPageController &_controller;
    bool _wide;
    QWidget *_skeleton;
    QWidget *_noSection;
    QWidget *_rowsHost;
    std::unique_ptr<KeyedRows<RowItem>> _rowList;
    std::unique_ptr<Effect> _effect;
};

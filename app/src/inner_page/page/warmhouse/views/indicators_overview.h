#pragma once

#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class InnerGrowingAreaPageController;
class QVBoxLayout;

// The indicators tab as the shell shows it until the tab's own cards are installed: the
// header of the layout (the desktop app bar, or the growing-area title with the section
// chips), then one row per visible indicator with its latest value, its information and a
// button to enter a value by hand. A skeleton line while values load.
class IndicatorsOverview : public QWidget {
    Q_OBJECT
public:
    IndicatorsOverview(InnerGrowingAreaPageController &controller, bool wide, QWidget *parent = nullptr);

    // The value text of a row: the formatted value and unit, else "no data".
    static QString valueText(const QString &indicator, std::optional<double> value);

private:
    void render();

    InnerGrowingAreaPageController &_controller;
    bool _wide;
    QVBoxLayout *_rows;
    std::unique_ptr<Effect> _effect;
};

#pragma once

#include "inner_page/page/warmhouse/indicators/indicator_card_rules.h"

#include <QWidget>

// The 24 cells of an indicator's sensors, painted: crosses (faulty sensors), then orange
// (warning) and red (error) dots, then purple dots for the rest. The narrow form is 33 x 50
// beside a row's value, the wide one 33 x 25 beside a card's value.
class SensorMatrix : public QWidget {
    Q_OBJECT
public:
    enum class Form { narrow, wide };

    SensorMatrix(Form form, IndicatorCardRules::MatrixInput counts, QWidget *parent = nullptr);

    IndicatorCardRules::MatrixFill fill() const { return IndicatorCardRules::matrixFill(_counts); }
    QSize sizeHint() const override;

    // A red cross corner to corner in `box`, with round ends.
    static void paintCross(QPainter &painter, const QRectF &box, qreal width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Form _form;
    IndicatorCardRules::MatrixInput _counts;
};

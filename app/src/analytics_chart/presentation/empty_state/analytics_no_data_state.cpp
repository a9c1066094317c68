/*
 * Shows a painted imitation of a chart and table behind a blur, with a card and its button on top.
 * The outer widget hands both to the blur overlay and takes its own height from the window each
 * time it is shown or resized. The callback passes through it to the card, whose button runs it.
 * The picture is drawn from fixed formulas and the widget's size, so it needs no data.
 */
#include "analytics_chart/presentation/empty_state/analytics_no_data_state.h"

#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/containers/registry_blur_overlay.h"
#include "platform/translations/translations.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

AnalyticsNoDataState::AnalyticsNoDataState(std::function<void()> onGoToIndicators, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analytics_no_data_state"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RegistryBlurOverlay(new AnalyticsNoDataBackground,
                                              new AnalyticsNoDataDialog(std::move(onGoToIndicators))));
    // The lower bound of heightFor() serves until a show or resize event lets _fit() read the
    // window.
    setFixedHeight(560);
}

int AnalyticsNoDataState::heightFor(double windowHeight)
{
    // A window 900 high gives 710; 700 would give 510 and is raised to 560; 1000 would give 810
    // and is cut to 760.
    return int(std::clamp(windowHeight - 190, 560.0, 760.0));
}

void AnalyticsNoDataState::_fit()
{
    setFixedHeight(heightFor(window()->height()));
}

void AnalyticsNoDataState::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _fit();
}

void AnalyticsNoDataState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Setting the height may cause another resize event. While the window keeps its height, that
    // one works out the same value, so the chain ends there.
    _fit();
}

void AnalyticsNoDataBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With a height of 560 the chart takes 420 and the table starts at 436, after a gap of 16.
    const QRectF chart(0, 0, width(), std::min(420.0, height() * 1.0));
    KitPaint::flatFill(painter, QColor(0xFFF9F9F9u));
    painter.drawRoundedRect(chart, 10, 10);
    painter.setPen(QPen(KitColors::border, 1));
    for (int i = 1; i < 8; ++i)
        painter.drawLine(QPointF(58, chart.height() * i / 8), QPointF(chart.width() - 10, chart.height() * i / 8));
    const QColor colors[] = {QColor(0xFF4F9DDEu), QColor(0xFFE0873Bu), QColor(0xFF46A35Eu)};
    for (int c = 0; c < 3; ++c) {
        QPainterPath path;
        for (int x = 0; x <= 60; ++x) {
            // The 68 is the left margin of 58 plus the right margin of 10, so the curves span the
            // same width as the grid lines.
            const double px = 58 + (chart.width() - 68) * x / 60.0;
            // The curves swing 40 px around 35, 50 and 65 percent of the chart height, each with
            // its own period and phase.
            const double py = chart.height() * (0.35 + 0.15 * c) + 40 * std::sin(x / (5.0 + c) + c);
            x == 0 ? path.moveTo(px, py) : path.lineTo(px, py);
        }
        painter.setPen(QPen(colors[c], 2));
        painter.drawPath(path);
    }
    const double tableTop = chart.height() + 16;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFF9F9F9u));
    painter.drawRoundedRect(QRectF(0, tableTop, width(), height() - tableTop), 10, 10);
    painter.setBrush(QColor(0xFFE6E6E6u));
    // A row is drawn only if its 12 px bars fit: at a height of 560 they start at 452, 486 and
    // 520, and 554 is left out.
    for (double y = tableTop + 16; y + 12 < height(); y += 34) {
        painter.drawRoundedRect(QRectF(16, y, 80, 12), 4, 4);
        painter.drawRoundedRect(QRectF(130, y, 240, 12), 4, 4);
        painter.drawRoundedRect(QRectF(420, y, 100, 12), 4, 4);
    }
}

AnalyticsNoDataDialog::AnalyticsNoDataDialog(std::function<void()> onGoToIndicators, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analytics_no_data_dialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(24);
    auto *text = new QLabel(translate(QStringLiteral("add_indicators_manually_or_connect_sensors")));
    text->setObjectName(QStringLiteral("analytics_no_data_text"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(KitText::style(Qt::black, 18, 400).font());
    layout->addWidget(text);
    auto *button = new PurpleButton(
        ButtonOptions{.onPressed = std::move(onGoToIndicators), .label = translate(QStringLiteral("go_to_indicators"))});
    button->setObjectName(QStringLiteral("analytics_go_to_indicators"));
    layout->addWidget(button);
    setFixedWidth(500);
}

QSize AnalyticsNoDataDialog::sizeHint() const
{
    // The wrapped text makes the height depend on the width, so it is measured at the card's fixed
    // 500. A layout without such a dependence returns -1, and its plain size hint is used.
    return {500, layout()->heightForWidth(500) > 0 ? layout()->heightForWidth(500) : layout()->sizeHint().height()};
}

void AnalyticsNoDataDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, QColor(0xFFF6F6F6u));
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

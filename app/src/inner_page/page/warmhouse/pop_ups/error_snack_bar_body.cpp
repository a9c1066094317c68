/*
 * Lays out an error message with an icon on its left and a tappable close link under it, and
 * paints the rounded card behind them. The close action is moved into the tap area, so this widget
 * neither keeps it nor closes itself: whoever passes the action decides what a tap does. Because
 * the message wraps, the height follows from the width the parent gives.
 */
#include "inner_page/page/warmhouse/pop_ups/error_snack_bar_body.h"

#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// This QColor constructor ignores the alpha byte, so the fill is opaque whatever the first two
// digits say.
const QColor snackBarFill{0xFFFFE9E9u};

} // namespace

ErrorSnackBarBody::ErrorSnackBarBody(const QString &message, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(KitIcon{QStringLiteral(":/assets/images/devices/alert_icon.svg"), KitColors::errorRed}.pixmap(QSize(24, 24)));
    icon->setFixedSize(24, 24);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *text = new StyledLabel(message, KitText::style(KitColors::black, 14, 300), this);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *tap = new TapArea(std::move(onClose), this);
    auto *tapRow = new QHBoxLayout(tap);
    tapRow->setContentsMargins(0, 0, 0, 0);
    tapRow->addWidget(new StyledLabel(translate(QStringLiteral("close")), KitText::style(KitColors::errorRed, 12, 400), tap));
    tap->setCursor(Qt::PointingHandCursor);
    _close = tap;
    column->addWidget(tap, 0, Qt::AlignRight);
    row->addLayout(column, 1);
}

// Asks the layout how tall the wrapped message becomes. At width 300 the text has 232 px: 300 less
// 32 for the margins, 24 for the icon and 12 for the spacing.
int ErrorSnackBarBody::heightForWidth(int width) const
{
    return layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height();
}

void ErrorSnackBarBody::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(card, snackBarFill);
}

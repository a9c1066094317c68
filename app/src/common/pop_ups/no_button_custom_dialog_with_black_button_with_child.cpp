#include "common/pop_ups/no_button_custom_dialog_with_black_button_with_child.h"

#include "common/pop_ups/dialog_card.h"

#include <QScrollArea>
#include <QVBoxLayout>

NoButtonCustomDialogWithBlackButtonWithChild::NoButtonCustomDialogWithBlackButtonWithChild(
    QWidget *child, double width, std::optional<double> radius, std::optional<QMarginsF> padding, QWidget *parent)
    : DialogFrame({.width = width, .closeGap = 12, .fillsHeight = false, .exactWidth = true}, parent)
    , _scroll(new QScrollArea)
    , _padding(padding.value_or(QMarginsF(20, 20, 20, 20)))
{
    card()->setBordered(true);
    card()->setRadius(radius.value_or(20));
    const int inset = qCeil(card()->radius() / 3);
    card()->body()->setContentsMargins(0, inset, 0, inset); // the content stays inside the round corners
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *padded = new QVBoxLayout(holder);
    padded->setContentsMargins(_padding.toMargins());
    padded->addWidget(child);
    _scroll->setWidget(holder);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    card()->body()->addWidget(_scroll);
}

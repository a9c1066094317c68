#include "common/pop_ups/no_button_custom_dialog_with_black_button_with_child.h"

#include "common/pop_ups/dialog_card.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Asks for its content's whole height (a plain scroll area caps its wish at a couple of
// dozen text lines), so the dialog grows with the content and only scrolls once the
// window cannot hold it.
class ContentHeightScrollArea : public QScrollArea {
public:
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }

    int heightForWidth(int width) const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->heightForWidth(width - frame) + frame : QScrollArea::heightForWidth(width);
    }

    QSize sizeHint() const override
    {
        QSize hint = QScrollArea::sizeHint();
        if (widget())
            hint.setHeight(widget()->sizeHint().height() + 2 * frameWidth());
        return hint;
    }
};

} // namespace

NoButtonCustomDialogWithBlackButtonWithChild::NoButtonCustomDialogWithBlackButtonWithChild(
    QWidget *child, double width, std::optional<double> radius, std::optional<QMarginsF> padding, QWidget *parent)
    : DialogFrame({.width = width, .closeGap = 12, .fillsHeight = false, .exactWidth = true}, parent)
    , _scroll(new ContentHeightScrollArea)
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
    // The card shows through: neither the scroll area nor its viewport paints a background.
    QPalette clear = _scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    _scroll->setPalette(clear);
    _scroll->viewport()->setPalette(clear);
    card()->body()->addWidget(_scroll);
}

#include "common/pop_ups/dialog_frame.h"

#include "common/pop_ups/close_dialog_button.h"
#include "common/pop_ups/dialog_card.h"
#include "common/widgets/wrappers/pop_up_web_wrapper.h"
#include "platform/navigation/navigator.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

DialogFrame::DialogFrame(Options options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _close(new CloseDialogButton([this] { close(); }))
    , _card(new DialogCard)
{
    setObjectName(QStringLiteral("dialogFrame"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (_options.fillsHeight)
        column->addStretch(1);
    auto *closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(0, 2, 2, 2); // room for the cross's shadow
    closeRow->addStretch(1);
    closeRow->addWidget(_close);
    column->addLayout(closeRow);
    column->addSpacing(_options.closeGap);
    column->addWidget(_card);
    if (_options.fillsHeight)
        column->addStretch(1);
}

void DialogFrame::close()
{
    if (_options.onClose) {
        const auto onClose = _options.onClose; // may delete this frame
        onClose();
        return;
    }
    closeTopmostRoute();
}

void DialogFrame::setBoxWidth(double width)
{
    _options.width = width;
    updateGeometry();
    placeAgain();
}

void DialogFrame::placeAgain()
{
    // Every opener places the frame by placementIn over the area it stands in.
    if (QWidget *area = parentWidget(); area && isVisible())
        setGeometry(placementIn(area->rect()));
}

bool DialogFrame::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A content that changed its size (a step that turned into a message) reaches the frame's
    // layout only through this request, after the new widgets show; a box sized to its
    // content measures it again then.
    if (event->type() == QEvent::LayoutRequest && !_options.fillsHeight)
        placeAgain();
    return handled;
}

void DialogFrame::closeTopmostRoute()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

void DialogFrame::closeLayer(const QString &name)
{
    if (Navigator *navigator = Navigator::instance())
        navigator->closeLayer(name);
}

QRect DialogFrame::placementIn(const QRect &area) const
{
    double width;
    if (_options.exactWidth) {
        width = std::min<double>(_options.width, area.width());
    } else {
        const double inset = PopUpWebWrapper::dialogInset(*this);
        width = PopUpWebWrapper::columnWidth(*this, area.width() - 2 * inset, _options.width);
    }
    int height = area.height();
    if (!_options.fillsHeight) {
        const int wanted = layout() ? layout()->heightForWidth(int(width)) : -1;
        height = std::min(area.height(), wanted > 0 ? wanted : sizeHint().height());
    }
    QRect column(0, 0, int(width), height);
    column.moveCenter(area.center());
    return column;
}

void DialogFrame::mousePressEvent(QMouseEvent *event)
{
    // A press in the column that neither the card nor a control took.
    event->accept();
    if (event->button() == Qt::LeftButton)
        close();
}

void DialogFrame::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

#include "notification/presentation/widgets/message_sliver_list.h"

#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "notification/application/notification_page_controller.h"
#include "notification/presentation/widgets/message_element.h"
#include "notification/presentation/widgets/notifications_skeleton_list.h"
#include "platform/translations/translations.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

StyledLabel *centredText(QWidget *parent)
{
    auto *label = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

MessageSliverList::MessageSliverList(NotificationPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _column(new QVBoxLayout(this))
    , _placeholders(new NotificationsSkeletonList(this))
    , _empty(new QWidget(this))
    , _failure(new QWidget(this))
    , _items(new QWidget(this))
    , _itemColumn(new QVBoxLayout(_items))
    , _effect(this, [this] { _render(); })
{
    _apply();
}

void MessageSliverList::_render()
{
    if (_column->isEmpty()) {
        _column->setContentsMargins(0, 0, 0, 0);
        _column->addWidget(_placeholders);
        _column->addWidget(_items);
        _column->addWidget(_empty, 1);
        _column->addWidget(_failure, 1);
        _itemColumn->setContentsMargins(0, 0, 0, 0);
        _itemColumn->setSpacing(8);
        _itemColumn->addStretch(1); // items keep their own height

        auto *emptyColumn = new QVBoxLayout(_empty);
        emptyColumn->addStretch(1);
        _emptyText = centredText(_empty);
        emptyColumn->addWidget(_emptyText);
        emptyColumn->addStretch(1);

        auto *failureColumn = new QVBoxLayout(_failure);
        failureColumn->addStretch(1);
        _failureText = centredText(_failure);
        failureColumn->addWidget(_failureText);
        _retry = new WhiteButton({.onPressed =
                                      [this] {
                                          if (_controller)
                                              _controller->retryLoad();
                                      }},
                                 _failure);
        _retry->setObjectName(QStringLiteral("retry"));
        _retry->setMinimumSize(160, 44);
        failureColumn->addSpacing(12);
        failureColumn->addWidget(_retry, 0, Qt::AlignHCenter);
        failureColumn->addStretch(1);
    }
    _emptyText->setText(translate(QStringLiteral("no_actual_notifications_yet")));
    _failureText->setText(translate(QStringLiteral("something_went_wrong_try_again")));
    _retry->setLabel(translate(QStringLiteral("retry")));
    if (!_controller)
        return;
    // Read here so that changes are followed; applied outside the property evaluation,
    // where building and deleting items (and the properties they hold) is safe.
    _controller->isLoading.value();
    _controller->loadFailed.value();
    _controller->notifications.value();
    if (_applyQueued)
        return;
    _applyQueued = true;
    QMetaObject::invokeMethod(this, [this] { _apply(); }, Qt::QueuedConnection);
}

void MessageSliverList::_apply()
{
    _applyQueued = false;
    if (!_controller)
        return;
    const bool loading = _controller->isLoading.value();
    const bool failed = _controller->loadFailed.value();
    const auto items = _controller->notifications.value();
    if (loading && items.isEmpty())
        _showOnly(Shows::placeholders);
    else if (!items.isEmpty())
        _showOnly(Shows::items);
    else
        _showOnly(failed ? Shows::failure : Shows::empty);
    _rebuildItems();
}

void MessageSliverList::_showOnly(Shows shows)
{
    _shows = shows;
    _placeholders->setVisible(shows == Shows::placeholders);
    _items->setVisible(shows == Shows::items);
    _empty->setVisible(shows == Shows::empty);
    _failure->setVisible(shows == Shows::failure);
}

// The same items in the same order are updated in place, so a read item fades instead of
// being built again; any other change builds the list anew.
void MessageSliverList::_rebuildItems()
{
    const auto items = _controller->notifications.value();
    bool same = items.size() == _elements.size();
    for (qsizetype i = 0; same && i < items.size(); ++i)
        same = _elements.at(i)->model().id() == items.at(i).id();
    if (same) {
        for (qsizetype i = 0; i < items.size(); ++i)
            _elements.at(i)->setModel(items.at(i));
    } else {
        qDeleteAll(_elements);
        _elements.clear();
        for (qsizetype i = 0; i < items.size(); ++i) {
            auto *element = new MessageElement(int(i), items.at(i), _controller, _items);
            _itemColumn->insertWidget(_itemColumn->count() - 1, element);
            _elements.append(element);
        }
    }
    _scheduleVisibility();
}

void MessageSliverList::watchVisibility(QAbstractScrollArea *area)
{
    _area = area;
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateVisibility(); });
    area->viewport()->installEventFilter(this);
    installEventFilter(this);
    _scheduleVisibility();
}

bool MessageSliverList::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::LayoutRequest)
        _scheduleVisibility();
    return QWidget::eventFilter(watched, event);
}

void MessageSliverList::_scheduleVisibility()
{
    if (_visibilityQueued)
        return;
    _visibilityQueued = true;
    QTimer::singleShot(0, this, [this] {
        _visibilityQueued = false;
        updateVisibility();
    });
}

void MessageSliverList::updateVisibility()
{
    if (!_area)
        return;
    QWidget *viewport = _area->viewport();
    for (MessageElement *element : std::as_const(_elements)) {
        double fraction = 0;
        if (element->isVisibleTo(viewport) && element->height() > 0) {
            const QRect box(element->mapTo(viewport, QPoint(0, 0)), element->size());
            fraction = double((box & viewport->rect()).height()) / element->height();
        }
        element->setVisibleFraction(fraction);
    }
}

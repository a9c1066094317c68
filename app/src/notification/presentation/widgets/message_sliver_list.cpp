/*
 * Switches between the four views of the feed and keeps one entry per notification. The effect
 * runs _render, which reads the controller's properties and queues _apply; _apply picks the view
 * and passes the entries to WindowedRows, which makes and updates the elements through the hooks
 * given in _makeRows. Rebuilds, scrolling and layout events then lead to updateVisibility, whose
 * shares let the elements queue themselves as read. Two flags merge bursts of changes into one
 * queued pass each.
 */
#include "notification/presentation/widgets/message_sliver_list.h"

#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "notification/application/notification_page_controller.h"
#include "notification/presentation/widgets/message_element.h"
#include "notification/presentation/widgets/notifications_skeleton_list.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Items stand 8 px apart; each element is costly to make, so few are made beyond the view.
constexpr int itemGap = 8;
constexpr int overscan = 2;

StyledLabel *centredText(QWidget *parent)
{
    auto *label = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

// _effect is the last member declared, so the widgets and flags that _render uses are initialised
// before it, and it is destroyed before them.
MessageSliverList::MessageSliverList(NotificationPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _column(new QVBoxLayout(this))
    , _placeholders(new NotificationsSkeletonList(this))
    , _empty(new QWidget(this))
    , _failure(new QWidget(this))
    , _items(new QWidget(this))
    , _effect(this, [this] { _render(); })
{
    // The rows must exist before _apply, which hands them the entries. Calling _apply directly
    // shows the present state at once instead of after a turn of the event loop.
    _makeRows(nullptr);
    _apply();
}

void MessageSliverList::_makeRows(QScrollArea *scroll)
{
    // The elements are deleted while the old rows object can still list them; it is replaced just
    // below.
    if (_rows) {
        for (QWidget *row : _rows->rows())
            delete row;
    }
    QPointer<NotificationPageController> controller = _controller;
    _rows = std::make_unique<WindowedRows<Entry>>(_items, scroll, 1, WindowedRows<Entry>::Hooks{
        .keyOf = [](const Entry &entry) { return entry.model.id(); },
        .make = [controller](const Entry &entry, QWidget *host) -> QWidget * {
            // The host's width lets the body lay out its text once at the right width; a host
            // without a width yet gives 0, which the element treats as unknown.
            return new MessageElement(entry.index, entry.model, controller, host, host->width());
        },
        .update = [](QWidget *row, const Entry &entry) {
            // The cast holds because the make hook creates nothing but MessageElement; elements()
            // relies on the same.
            static_cast<MessageElement *>(row)->setModel(entry.index, entry.model);
        },
        .heightOf = [this](const Entry &entry, int width) { return _guessHeight(entry, width); },
    }, 0, itemGap);
    _rows->setOverscan(overscan);
}

void MessageSliverList::_render()
{
    // The layouts are filled on the first run only. The texts below are set on every run.
    if (_column->isEmpty()) {
        _column->setContentsMargins(0, 0, 0, 0);
        _column->addWidget(_placeholders);
        _column->addWidget(_items, 0, Qt::AlignTop); // as tall as its items, which start at the top
        _column->addWidget(_empty, 1);
        _column->addWidget(_failure, 1);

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
    // Changes that arrive before the queued call need no second one, as _apply reads the values
    // afresh.
    if (_applyQueued)
        return;
    _applyQueued = true;
    QMetaObject::invokeMethod(this, [this] { _apply(); }, Qt::QueuedConnection);
}

void MessageSliverList::_apply()
{
    // Cleared before the work, so a change during this pass can queue another.
    _applyQueued = false;
    if (!_controller)
        return;
    const bool loading = _controller->isLoading.value();
    const bool failed = _controller->loadFailed.value();
    const auto items = _controller->notifications.value();
    // Items win over both flags: a reload or a failure with three items on screen leaves those
    // three in view. Placeholders and the failure text appear only for an empty list, and loading
    // goes before failure.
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

// Items are followed by id: an item that stays keeps its element (a read item fades instead
// of being built again, a changed one shows its new text), and only new items near the view
// get one.
void MessageSliverList::_rebuildItems()
{
    const auto items = _controller->notifications.value();
    std::vector<Entry> entries;
    entries.reserve(size_t(items.size()));
    QHash<QString, Guess> kept;
    for (qsizetype i = 0; i < items.size(); ++i) {
        entries.push_back(Entry{int(i), items.at(i)});
        if (const auto known = _guesses.constFind(items.at(i).id()); known != _guesses.cend())
            kept.insert(known.key(), known.value());
    }
    // Put in place before apply, because the heightOf hook reads and fills _guesses. Guesses of
    // items that left the feed are dropped here, so the hash does not grow with every reload.
    _guesses = std::move(kept); // only the items shown are kept
    _rows->apply(std::move(entries));
    _scheduleVisibility();
}

int MessageSliverList::_guessHeight(const Entry &entry, int width)
{
    // An unknown id gets a default Guess whose width is -1, which differs from a real width and so
    // forces the first estimate.
    Guess &known = _guesses[entry.model.id()];
    if (known.width != width || known.content != entry.model.content())
        known = Guess{width, entry.model.content(), MessageElement::estimatedHeight(entry.model, width)};
    return known.height;
}

QList<MessageElement *> MessageSliverList::elements() const
{
    QList<MessageElement *> shown;
    for (QWidget *row : _rows->rows())
        shown.append(static_cast<MessageElement *>(row));
    return shown;
}

void MessageSliverList::watchVisibility(QScrollArea *area)
{
    _area = area;
    // Made before the visibility is followed, so a scroll makes the elements coming into view
    // before their shares are measured.
    _makeRows(area);
    // The new rows start with no entries, so the current items are handed over again.
    // _rebuildItems uses the controller unchecked, hence the test here.
    if (_controller)
        _rebuildItems();
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateVisibility(); });
    area->viewport()->installEventFilter(this);
    // The list watches itself as well as the viewport, since showing it or laying it out again
    // moves items without any scrolling.
    installEventFilter(this);
    _scheduleVisibility();
}

bool MessageSliverList::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // A filter runs before the widget handles the event, so on a LayoutRequest the rows still have
    // their old places. Measuring waits for a later turn of the event loop.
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
    // Without a scroll view no share is measured, and items are queued by taps alone.
    if (!_area)
        return;
    QWidget *viewport = _area->viewport();
    for (MessageElement *element : elements()) {
        double fraction = 0;
        // A hidden element gets 0, and the height test keeps the division below from dividing by
        // zero.
        if (element->isVisibleTo(viewport) && element->height() > 0) {
            const QRect box(element->mapTo(viewport, QPoint(0, 0)), element->size());
            // Only height counts. An element 200 high with 120 in view has 0.6 and is queued if
            // unread; with 100 in view it has exactly 0.5 and is not. Rectangles that do not meet
            // intersect in an empty one of height 0.
            fraction = double((box & viewport->rect()).height()) / element->height();
        }
        element->setVisibleFraction(fraction);
    }
}

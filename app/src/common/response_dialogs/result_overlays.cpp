/*
 * Builds the boxes and the snack bar that report on an operation and hands them to the navigator's
 * overlay. showTimed covers the boxes that close by themselves; showUntilHidden covers those that
 * wait for a hide call, whose entries are remembered in two static pointers so that the hide
 * functions close just their own overlay. The functions that return a PendingResult give either an
 * already complete one or the entry's own, which ends with the overlay. The snack bar goes to the
 * overlay directly and adds its own entrance and swipe.
 */
#include "common/response_dialogs/result_overlays.h"

#include "common/animations/animated_checkmark_v2.h"
#include "common/animations/animated_size_box.h"
#include "common/animations/confetti_burst.h"
#include "common/animations/generating_loader_icon.h"
#include "common/response_dialogs/result_box.h"
#include "common/widgets/buttons/animated_dots.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/clamped_text.h"
#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The first byte is the alpha: 0xE5 is 229 of 255, about 90 %. fromRgba is needed to keep it, as
// the plain QColor constructor for such a value ignores alpha.
const QColor successFill = QColor::fromRgba(0xE5F4F4FDu);
const QColor failureFill = QColor::fromRgba(0xE5FAE9E9u);

// The one generating overlay that the hide function may close. The guarded pointer turns null when
// the entry is deleted, so a box that closed some other way leaves no dangling handle.
QPointer<OverlayEntry> &openGenerating()
{
    static QPointer<OverlayEntry> entry;
    return entry;
}

QPointer<OverlayEntry> &openLoading()
{
    static QPointer<OverlayEntry> entry;
    return entry;
}

// For callers that should not wait, or when no overlay was shown.
PendingResult completed()
{
    PendingResult result;
    result.complete();
    return result;
}

TextStyle messageStyle()
{
    return KitText::style(KitColors::purple, 14, 300);
}

AnimatedCheckmarkV2 *markOf(bool success)
{
    return new AnimatedCheckmarkV2({.success = success, .color = success ? KitColors::purple : KitColors::destructiveRed});
}

// The mark, shifted so that it looks centred.
QWidget *shifted(QWidget *mark, int dx, int dy)
{
    auto *holder = new QWidget;
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(holder);
    // A shift becomes a margin on the opposite side, so the centred mark moves by half of it: dx =
    // 5 adds 5 pixels on the left and puts the mark 2.5 pixels right of the centre, and dy = -5
    // adds 5 below and raises it by 2.5.
    layout->setContentsMargins(std::max(0, dx), std::max(0, dy), std::max(0, -dx), std::max(0, -dy));
    layout->addWidget(mark, 0, Qt::AlignCenter);
    return holder;
}

// Widths and heights are those of the whole box, including its 16-pixel margins.
struct TextBoxShape {
    int minWidth;
    int maxWidth;
    int minHeight;
    int gap;
    // The column follows changes of its size over this time instead of jumping.
    std::optional<std::chrono::milliseconds> sizeAnimation = std::nullopt;
};

// A box with a column centred in it: the top widget, a gap and the message.
ResultBox *textBox(QWidget *top, const QString &message, TextBoxShape shape)
{
    auto *box = new ResultBox(successFill, 16);
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(0);
    auto *inner = new QWidget;
    // Lets presses through to the box, which accepts them and so stays open.
    inner->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top, 0, Qt::AlignHCenter);
    column->addSpacing(shape.gap);
    auto *text = new ClampedText(message, messageStyle(), 3, Qt::AlignHCenter);
    text->setObjectName(QStringLiteral("resultMessage"));
    column->addWidget(text);
    // The 32 is both side margins. With limits of 140 and 180, a message 90 wide gives 122, raised
    // to 140, with 108 left for the column; one 200 wide gives 232, cut to 180, and the text has
    // to fit in 148.
    const int width = std::clamp(text->sizeHint().width() + 32, shape.minWidth, shape.maxWidth);
    inner->setFixedWidth(width - 32);
    outer->addStretch(1);
    if (shape.sizeAnimation)
        outer->addWidget(new AnimatedSizeBox(inner, *shape.sizeAnimation), 0, Qt::AlignCenter);
    else
        outer->addWidget(inner);
    outer->addStretch(1);
    // Measured at the final column width, because wrapping decides the height. With a minimum of
    // 156, a column 100 high gives 132 and the box stays at 156; one 140 high gives 172.
    const int height = std::max(shape.minHeight, column->totalHeightForWidth(width - 32) + 32);
    box->setFixedSize(width, height);
    return box;
}

OverlayEntry *showTimed(const std::function<QWidget *()> &build)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return nullptr;
    // A tap beside the box closes it at once; its own timer closes it after a second.
    return navigator->overlay().show(build, {.kind = OverlayKind::Dialog, .barrierDismissible = true, .autoClose = 1s});
}

OverlayEntry *showUntilHidden(const std::function<QWidget *()> &build, bool barrierDismissible = false)
{
    Navigator *navigator = Navigator::instance();
    // Refusing while a dialog is open also means that a second call does not stack another box.
    // Callers must handle null and keep the handle they already hold.
    if (!navigator || navigator->overlay().isDialogOpen())
        return nullptr;
    return navigator->overlay().show(build, {.kind = OverlayKind::Dialog, .barrierDismissible = barrierDismissible});
}

// Holds the confetti start until 40 ms after the overlay showed; the handle dies with the
// overlay.
class DelayedStart : public QObject {
public:
    // The owner deletes this object, and the timer handle goes with it, so callers need not keep
    // the pointer.
    DelayedStart(QObject *owner, std::chrono::milliseconds delay, std::function<void()> action)
        : QObject(owner)
        , _timer(Clock::instance().startSingleShot(delay, std::move(action)))
    {
    }

private:
    std::unique_ptr<ClockTimer> _timer;
};

// The success snack bar itself: a swipe (a drag of 24 pixels or more) closes it.
class SnackBarPanel : public ResultBox {
public:
    SnackBarPanel(const QString &message)
        : ResultBox(KitColors::lavender, 6)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        auto *text = new ClampedText(message, messageStyle(), 4);
        text->setObjectName(QStringLiteral("snackBarMessage"));
        layout->addWidget(text);
    }

    std::function<void()> onSwipe;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        _pressAt = event->position();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        event->accept();
        // The distance is the sum of both axes: 14 across and 10 down make 24 and count as a
        // swipe. The press point is cleared before the action so that further moves of the same
        // drag cannot run it again.
        if (_pressAt && (event->position() - *_pressAt).manhattanLength() >= 24 && onSwipe) {
            _pressAt.reset();
            onSwipe();
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        _pressAt.reset();
    }

private:
    std::optional<QPointF> _pressAt;
};

// The snack bar's place at the top of the window: the panel slides down into it and fades
// in on an ease-in-out curve when it first shows.
class SnackBarContent : public QWidget {
public:
    SnackBarContent(const QString &message)
        : _panel(new SnackBarPanel(message))
        , _entrance(new QVariantAnimation(this))
    {
        _panel->setParent(this);
        _entrance->setObjectName(QStringLiteral("snackBarEntrance"));
        _entrance->setDuration(400);
        _entrance->setStartValue(0.0);
        _entrance->setEndValue(1.0);
        _entrance->setEasingCurve(QEasingCurve::InOutQuad);
        auto *opacity = new QGraphicsOpacityEffect(_panel);
        opacity->setOpacity(0);
        _panel->setGraphicsEffect(opacity);
        connect(_entrance, &QVariantAnimation::valueChanged, this, [this, opacity](const QVariant &value) {
            opacity->setOpacity(value.toReal());
            placePanel();
        });
        // Removing the effect also deletes it, so the valueChanged handler above must not run
        // afterwards. The check in showEvent, which starts the entrance only once, ensures that.
        connect(_entrance, &QVariantAnimation::finished, this, [this] { _panel->setGraphicsEffect(nullptr); });
    }

    SnackBarPanel *panel() const { return _panel; }
    QSize sizeHint() const override { return _panel->sizeHint(); }
    bool hasHeightForWidth() const override { return _panel->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return _panel->heightForWidth(width); }

protected:
    void showEvent(QShowEvent *) override
    {
        if (_entrance->state() == QAbstractAnimation::Stopped && _entrance->currentTime() == 0)
            _entrance->start(); // once: showing again after a hide does not replay it
    }
    void resizeEvent(QResizeEvent *) override { placePanel(); }

private:
    void placePanel()
    {
        // At 0 the panel sits a full height above its place, at 1 exactly in it; a panel 48 high
        // at 0.5 is at y = -24. Resizing uses the same formula, so it does not disturb a running
        // entrance.
        const qreal shown = _entrance->currentValue().toReal();
        _panel->setGeometry(0, -qRound((1 - shown) * height()), width(), height());
    }

    SnackBarPanel *_panel;
    QVariantAnimation *_entrance;
};

} // namespace

PendingResult showAnimatedContainer(bool success)
{
    showTimed([success] {
        auto *box = new ResultBox(success ? successFill : failureFill, 8);
        box->setFixedSize(100, 100);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(success ? shifted(markOf(true), 5, -5) : shifted(markOf(false), -1, 1), 0, Qt::AlignCenter);
        return box;
    });
    return completed();
}

PendingResult showAnimatedContainerWithText(const QString &message)
{
    showTimed([message] {
        return textBox(shifted(markOf(true), 5, -9), message, {.minWidth = 140, .maxWidth = 180, .minHeight = 156, .gap = 0});
    });
    return completed();
}

PendingResult showAnimatedContainerWithTextAndConfetti(const QString &message)
{
    OverlayEntry *entry = showTimed([message] {
        return textBox(shifted(markOf(true), 5, -9), message, {.minWidth = 0, .maxWidth = 180, .minHeight = 156, .gap = 4});
    });
    if (!entry)
        return completed();
    // Owned by the entry: if the overlay is gone before the 40 ms are up, the pending start goes
    // with it.
    new DelayedStart(entry, 40ms, [] { ConfettiBurst::fire({}); });
    return entry->result();
}

PendingResult showAnimatedContainerWithTextGenerating(const QString &message)
{
    OverlayEntry *entry = showUntilHidden([message] {
        return textBox(new GeneratingLoaderIcon, message, {.minWidth = 180, .maxWidth = 190, .minHeight = 180, .gap = 10, .sizeAnimation = 180ms});
    });
    // Nothing will close later in this case, so a complete result keeps the caller from waiting
    // forever.
    if (!entry)
        return completed();
    openGenerating() = entry;
    return entry->result();
}

void hideAnimatedContainerWithTextGenerating()
{
    if (OverlayEntry *entry = openGenerating().data())
        entry->close();
    // Cleared as well as closed, so a later hide call cannot reach the same entry again if it is
    // not deleted at once.
    openGenerating() = nullptr;
}

namespace {

void showLoadingBox(bool barrierDismissible)
{
    OverlayEntry *entry = showUntilHidden(
        [] {
            auto *box = new ResultBox(successFill, 8);
            box->setObjectName(QStringLiteral("loadingBox"));
            box->setFixedSize(136, 136);
            auto *layout = new QVBoxLayout(box);
            layout->addWidget(new AnimatedDotsLarge, 0, Qt::AlignCenter);
            return box;
        },
        barrierDismissible);
    // Both loading variants share this handle, so hideLoadingDialog closes either. When nothing
    // new was shown, the handle of a box that is still open must survive.
    if (entry)
        openLoading() = entry;
}

} // namespace

void showLoadingContainer()
{
    showLoadingBox(false);
}

void showDismissibleLoadingContainer()
{
    showLoadingBox(true);
}

void hideLoadingDialog()
{
    if (OverlayEntry *entry = openLoading().data())
        entry->close();
    openLoading() = nullptr;
}

void showCustomSuccessSnackbar(const QString &message)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    // The swipe handler is made before the entry is known, so it shares a pointer that is filled
    // when show returns and is read only when the user drags. It is captured by value because the
    // handler outlives this function.
    auto entry = std::make_shared<QPointer<OverlayEntry>>();
    *entry = navigator->overlay().show(
        [message, entry] {
            auto *content = new SnackBarContent(message);
            content->panel()->onSwipe = [entry] {
                if (*entry)
                    (*entry)->close();
            };
            return content;
        },
        {.kind = OverlayKind::SnackBar, .autoClose = 10s});
}

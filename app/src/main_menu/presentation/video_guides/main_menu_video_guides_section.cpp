/*
 * Shows the video guides as a horizontally scrolled row of cards and plays a tapped one in a
 * dialog. The section holds the viewed order; showCards() sorts the guides by it and hands them to
 * the keyed rows, which make and update cards through the hooks. That happens at construction, on
 * show, on resize and after a tap, and the row is made afresh when the width crosses between wide
 * and narrow. openGuide() resolves the address, marks the guide, reorders the row and only then
 * opens the dialog, which creates its own player and closes through the navigator.
 */
#include "main_menu/presentation/video_guides/main_menu_video_guides_section.h"

#include "common/pop_ups/close_dialog_button.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/styles/text_style.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/video/video_player_controller.h"
#include "main_menu/presentation/main_menu_icons.h"
#include "main_menu/presentation/main_menu_styles.h"
#include "main_menu/presentation/rounded_block.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

bool isWideRow(const QWidget *context)
{
    return CustomSizeSelection::getWidth(context) > 600;
}

TextStyle titleStyle(bool viewed)
{
    return menuStyle(viewed ? KitColors::secondaryText : KitColors::black, 14, 400);
}

TextStyle descriptionStyle()
{
    return menuStyle(KitColors::secondaryText, 12, 300);
}

constexpr qreal labelSize = 74;

} // namespace

// ---------------------------------------------------------------------------------------

VideoGuideCard::VideoGuideCard(const MainMenuVideoGuide &guide, bool isViewed, bool isWide,
                               std::function<void()> onTap, QWidget *parent)
    : ReleaseTapArea(std::move(onTap), parent)
    , _guide(guide)
    , _isViewed(isViewed)
    , _isWide(isWide)
{
    setAttribute(Qt::WA_Hover);
    shape();
}

// The section's update hook calls this with the current state, so an unchanged one returns before
// the texts are rebuilt.
void VideoGuideCard::setViewed(bool viewed)
{
    if (viewed == _isViewed)
        return;
    _isViewed = viewed;
    shape();
    update();
}

// Sizes the card and rebuilds its texts; it runs again when the viewed state changes, which alters
// the title's colour and, on narrow windows, the geometry. The size is set first because
// cardRect() works from width() and height(). Narrow and viewed gives a widget of 135 x 82 with
// the card at (0, 8), 130 x 74.
void VideoGuideCard::shape()
{
    const QSize card = _isWide ? QSize(128, 124) : QSize(130, 82);
    // On narrow windows a viewed guide's check sits over the top-right corner: the card is
    // drawn lower in a slot a little wider.
    setFixedSize(!_isWide && _isViewed ? card + QSize(5, 0) : card);
    delete _title;
    delete _description;
    const int side = 12;
    const QRectF box = cardRect();
    auto *title = new ClampedText(translate(_guide.titleKey), titleStyle(_isViewed), 1, Qt::AlignLeft, this);
    auto *description = new ClampedText(translate(_guide.descriptionKey), descriptionStyle(), _isWide ? 6 : 4,
                                        Qt::AlignLeft, this);
    const int textWidth = int(box.width()) - (_isWide ? 24 : 20);
    const int top = int(box.top()) + (_isWide ? 8 : 12);
    title->setGeometry(side, top, textWidth, title->heightForWidth(textWidth));
    // QRect::bottom() is the last row inside the rectangle, so + 5 leaves 4 empty rows between
    // title and description.
    description->setGeometry(side, title->geometry().bottom() + 5, textWidth, description->heightForWidth(textWidth));
    for (QWidget *text : {static_cast<QWidget *>(title), static_cast<QWidget *>(description)}) {
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a parent that is already visible stays hidden until shown, which is the
        // case when setViewed() comes here.
        text->show();
    }
    _title = title;
    _description = description;
}

QRectF VideoGuideCard::cardRect() const
{
    if (!_isWide && _isViewed)
        return QRectF(0, 8, width() - 5, height() - 8);
    return QRectF(rect());
}

void VideoGuideCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = cardRect();
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(shape, KitColors::whiteInactive);
    // The label overhangs the card's corner and is cut off by the card's edge.
    painter.save();
    painter.setClipPath(shape);
    const QPointF overhang = _isWide ? QPointF(7, 16) : QPointF(20, 11);
    // Moves the origin to the label's centre so that rotate() turns it about itself. On a wide
    // card that is (128 + 7 - 37, 124 + 16 - 37) = (98, 103); before turning, the icon reaches 7
    // past the right edge and 16 past the bottom, where the clip cuts it.
    painter.translate(box.right() + overhang.x() - labelSize / 2, box.bottom() + overhang.y() - labelSize / 2);
    painter.rotate(17);
    painter.setOpacity(0.5);
    KitIcon{_guide.labelAsset, KitColors::purple}.paint(painter, QRectF(-labelSize / 2, -labelSize / 2, labelSize, labelSize));
    // Drops the clip, rotation and half opacity, which would otherwise affect the outline and the
    // mark.
    painter.restore();
    if (_isHovered) {
        painter.setPen(QPen(KitColors::secondaryText, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    if (_isWide) {
        const QRectF circle(12, box.bottom() - 10 - 24, 24, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(_isViewed ? KitColors::border : KitColors::black);
        painter.drawEllipse(circle);
        if (_isViewed)
            KitIcon{MainMenuIcons::viewed, KitColors::white}.paint(painter, circle.adjusted(3, 3, -3, -3));
        else
            KitIcon{MainMenuIcons::play, KitColors::white}.paint(painter, QRectF(circle.center() + QPointF(-3.5, -4.5), QSizeF(9, 9)));
    } else if (_isViewed) {
        // The slot is 135 wide, so the circle spans 117 to 135 across and 0 to 18 down: 5 beyond
        // the card's right edge and 8 above its top.
        const QRectF circle(width() - 18, 0, 18, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitColors::secondaryText);
        painter.drawEllipse(circle);
        KitIcon{MainMenuIcons::viewed, KitColors::white}.paint(painter, circle.adjusted(3, 3, -3, -3));
    }
}

void VideoGuideCard::enterEvent(QEnterEvent *event)
{
    _isHovered = true;
    update();
    QWidget::enterEvent(event);
}

void VideoGuideCard::leaveEvent(QEvent *event)
{
    _isHovered = false;
    update();
    QWidget::leaveEvent(event);
}

// ---------------------------------------------------------------------------------------

MainMenuVideoGuidesSection::MainMenuVideoGuidesSection(double sidePadding, QWidget *parent)
    : QWidget(parent)
    , _sidePadding(sidePadding)
    , _viewed(MainMenuVideoGuides::loadViewedGuideOrder())
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Scrolled by wheel and trackpad; a bar would cover the cards.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    _row = new QHBoxLayout(strip);
    _row->setContentsMargins(int(sidePadding), 0, int(sidePadding), 0);
    scroll->setWidget(strip);
    strip->setAutoFillBackground(false); // setWidget turned it on
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    _row->addStretch(1);
    QPointer<MainMenuVideoGuidesSection> guard(this);
    // Rows are keyed by guide id, so a guide that moves can keep its widget. The make hook reads
    // _wide, which showCards() sets before apply() asks for cards.
    _cards = std::make_unique<KeyedRows<MainMenuVideoGuide>>(_row, KeyedRows<MainMenuVideoGuide>::Hooks{
        .keyOf = [](const MainMenuVideoGuide &guide) { return guide.id; },
        .make = [this, guard](const MainMenuVideoGuide &guide) -> QWidget * {
            return new VideoGuideCard(guide, _viewed.contains(guide.id), _wide.value_or(true), [guard, guide] {
                if (guard)
                    guard->openGuide(guide);
            });
        },
        .update = [this](QWidget *card, const MainMenuVideoGuide &guide) {
            static_cast<VideoGuideCard *>(card)->setViewed(_viewed.contains(guide.id));
        },
        .placed = [this](QWidget *card, int, int) { _row->setAlignment(card, Qt::AlignBottom); },
    });
    showCards();
}

void MainMenuVideoGuidesSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window it stands in is known once it shows: a narrow one takes the narrow cards.
    showCards();
}

void MainMenuVideoGuidesSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showCards();
}

QList<VideoGuideCard *> MainMenuVideoGuidesSection::cards() const
{
    QList<VideoGuideCard *> shown;
    for (QWidget *card : _cards->rows())
        shown.append(static_cast<VideoGuideCard *>(card));
    return shown;
}

void MainMenuVideoGuidesSection::showCards()
{
    const bool wide = isWideRow(this);
    // While _wide is empty it differs from either value, so the first call also sets the spacing
    // and height.
    if (_wide != wide) {
        // The cards of the other width look different throughout: they are made again.
        _cards->clear();
        // Stored before setFixedHeight(), which can raise resizeEvent() and lead back here; the
        // nested call then finds the width unchanged and doesn't clear again.
        _wide = wide;
        _row->setSpacing(wide ? 12 : 8);
        // The row is as high as a card (plus the slot of a narrow viewed mark).
        setFixedHeight(wide ? 124 + 2 : 82 + 8 + 2);
    }
    _cards->apply(MainMenuVideoGuides::sortedGuides(_viewed));
}

void MainMenuVideoGuidesSection::openGuide(const MainMenuVideoGuide &guide)
{
    const std::optional<QUrl> address = MainMenuVideoGuides::resolveEmbedUrl(guide.videoUrl);
    // Leaves early, so a guide without a usable address isn't marked as viewed and keeps its
    // place.
    if (!address) {
        showCustomSuccessSnackbar(translate(QStringLiteral("main_menu_guide_pending_link")));
        return;
    }
    _viewed = MainMenuVideoGuides::markGuideAsViewed(_viewed, guide.id);
    // The tapped card is kept and only moves to its place among the viewed ones.
    showCards();
    // The dialog opens once this tap has been handled.
    QPointer guard(this);
    // Copied into the timer's handler, which runs after this function has returned.
    const QUrl url = *address;
    QTimer::singleShot(0, this, [guard, url] {
        if (guard)
            VideoGuideDialog::show(url);
    });
}

// ---------------------------------------------------------------------------------------

VideoGuideDialog::VideoGuideDialog(const QUrl &address, QWidget *parent)
    : QWidget(parent)
    , _player(VideoPlayerFactory::create(address.toString()))
    , _closeButton(new CloseDialogButton([this] { close(); }, this))
    , _frame(new RoundedBlock({.fill = KitColors::page, .radius = 34}, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("video-guide-dialog"));
    // Without a player the dialog still opens, with an empty frame and the close button.
    if (_player) {
        _video = _player->createView(_frame);
        VideoPlayerController *player = _player.get();
        // Connected before initialize(), so the signal isn't missed even if it is emitted during
        // that call; playback starts from it.
        connect(player, &VideoPlayerController::initialized, this, [player] { player->play(); });
        _player->initialize();
    }
}

VideoGuideDialog::~VideoGuideDialog() = default;

// Without a navigator there is no overlay to show in, and the call does nothing. The placement
// gives the dialog the whole area, so a press beside the frame lands on the dialog itself and
// mousePressEvent() has to close it. An alpha of 153 out of 255 makes the barrier 60% black.
void VideoGuideDialog::show(const QUrl &address)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    navigator->overlay().show([address] { return new VideoGuideDialog(address); },
                              {.kind = OverlayKind::Dialog,
                               .name = QStringLiteral("video-guide-dialog"),
                               .barrierDismissible = true,
                               .barrierColor = QColor(0, 0, 0, 153),
                               .placement = [](const QRect &area, const QWidget &) { return area; }});
}

// Hides the non-virtual QWidget::close() and goes back through the navigator instead. The close
// button, Escape and a press beside the frame all end here.
void VideoGuideDialog::close()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

// Centres the close button and the frame as one block, the button above the frame's right end. For
// a window of 1000 x 800, a frame of 600 x 400 and a button of 40 x 40, the block is 452 high: the
// button lands at (760, 174) and the frame at (200, 226).
void VideoGuideDialog::place()
{
    const QSizeF window = size();
    const QSizeF frame = MainMenuVideoGuides::dialogFrameSize(window, ScreenPadding::getPopUpPadding());
    const QSize closeSize = _closeButton->sizeHint();
    const double totalHeight = closeSize.height() + 12 + frame.height();
    const QPointF topLeft((window.width() - frame.width()) / 2, (window.height() - totalHeight) / 2);
    _closeButton->setGeometry(int(topLeft.x() + frame.width() - closeSize.width()), int(topLeft.y()), closeSize.width(),
                              closeSize.height());
    _frame->setGeometry(QRectF(topLeft + QPointF(0, closeSize.height() + 12), frame).toRect());
    // The view is the frame's child, so its inset of 24 is measured from the frame, whose geometry
    // has to be set first.
    if (_video)
        _video->setGeometry(_frame->rect().adjusted(24, 24, -24, -24));
}

void VideoGuideDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void VideoGuideDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place();
    // Escape must reach the dialog without a click first.
    QTimer::singleShot(0, this, [guard = QPointer(this)] {
        if (guard)
            guard->setFocus();
    });
}

void VideoGuideDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VideoGuideDialog::mousePressEvent(QMouseEvent *event)
{
    // Taps on the frame are absorbed; a tap beside it closes the dialog.
    if (!_frame->geometry().contains(event->position().toPoint()) && !_closeButton->geometry().contains(event->position().toPoint())) {
        close();
        return;
    }
    event->accept();
}

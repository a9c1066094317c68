/*
 * Builds gallery scenes for avatars, logos, sensor issues, the guide video and the guide sheet,
 * without photos or a real video backend. uiKitMediaScenes() pairs a scene name with a function
 * that builds its page and, for some scenes, a step that acts on the page once it is up. Pictures
 * come from paintedPicture(), which keeps them as files in the temporary folder, so scenes and
 * later runs share them. Some state is process-wide: the translation table and locale, the
 * remembered picked files, and the video player factory that openPlayer() replaces.
 */
#include "gallery_scenes.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/avatars/avatar_with_name.h"
#include "common/widgets/avatars/techmap_assets_logo.h"
#include "common/widgets/avatars/techmap_cache_logo.h"
#include "common/widgets/avatars/user_avatar.h"
#include "common/widgets/guide_sheets/bottom_sheet_text_cards.h"
#include "common/widgets/guide_sheets/guide_bottom_sheet_layout.h"
#include "common/widgets/guide_sheets/light_gray_custom_small_ignore_pointer.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/video/full_screen_video_player.h"
#include "common/widgets/video/video_player_guides.h"
#include "localisation/language.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace {

using namespace std::chrono_literals;

// The static initialiser installs the table and the fallback once per process, however many scenes
// call this. The locale is set on each call, so one left by another scene does not carry over.
// Call it before building widgets that look texts up.
void useEnglishForMedia()
{
    static const bool installed = [] {
        Language().installInto(Translations::instance());
        Translations::instance().setFallbackLocale(QLocale("en_US"));
        return true;
    }();
    Q_UNUSED(installed);
    Translations::instance().setLocale(QLocale("en_US"));
}

// A picture painted here, written once to the temporary folder (the gallery has no photos).
QString paintedPicture(const QString &name, QSize size, QColor top, QColor bottom)
{
    // The name alone makes the path. Size and colours are not part of it, so changing them for an
    // existing name has no effect until the old file is removed.
    const QString path = QDir::temp().filePath(QStringLiteral("zelvane-gallery-%1.png").arg(name));
    if (QFile::exists(path))
        return path;
    // A new QImage holds undefined pixels; the gradient fill below covers the whole rectangle, so
    // no separate clearing is needed.
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 120));
    // Five bars, each 12% of the width, start 18% apart. The first starts at 8% and the last at
    // 0.08 + 4 * 0.18 = 80%, ending at 92%, so both side margins are 8%. They reach from 45% to
    // 85% of the height: 306 to 578 in a picture 680 high.
    for (int i = 0; i < 5; ++i)
        painter.drawRoundedRect(QRectF(size.width() * (0.08 + i * 0.18), size.height() * 0.45, size.width() * 0.12,
                                       size.height() * 0.4),
                                8, 8);
    // Painting has to be finished before the image is read for saving.
    painter.end();
    image.save(path);
    return path;
}

// The guide preview, the player's view and the guide sheet all use this one file; whichever asks
// first paints it.
QString preview()
{
    return paintedPicture("preview", {1140, 680}, QColor(0xFF7DA7E6u), QColor(0xFF75C873u));
}

// The layout makes the page the parent of the widgets, so they are deleted with it. Left alignment
// keeps them from being stretched to the page's width, and the stretch at the end packs them at
// the top. An empty list gives a blank page, which the player scenes use as their base.
QWidget *column(const QList<QWidget *> &widgets, int spacing = 16)
{
    auto *page = new QWidget;
    // A plain child QWidget does not paint its background by itself; without this the palette
    // colour set below would not show.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(spacing);
    for (QWidget *widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

StyledLabel *mediaCaption(const QString &text)
{
    return new StyledLabel(text, TextStyleSelector::description14());
}

// Has no margins of its own, so a row inside column() starts at the same left edge as the
// captions. The final stretch takes the spare width and keeps the items together on the left.
QWidget *row(const QList<QWidget *> &widgets)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (QWidget *widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return box;
}

QWidget *avatarsPage()
{
    const QString photo = paintedPicture("photo", {120, 160}, QColor(0xFFC871E6u), QColor(0xFFF3AB6Au));
    // Registers the painted file before the avatars that show it are built. The path
    // "/not/picked/by/the/app.png" below is not registered, and it appears among the placeholders.
    PickedImageFiles::remember(photo);
    auto *named = new AvatarWithName({.avatar = {.imageUrl = std::nullopt, .name = "Fernanda de los Santos Oliveira"},
                                      .underlined = true});
    // Caps the width so that the scene shows a long underlined name in little room, next to a
    // short one without a limit.
    named->setMaximumWidth(180);
    return column({
        mediaCaption("Placeholders: no address (own size), and in a picture's place"),
        row({new AvatarImage({.imageUrl = std::nullopt, .name = "maria"}),
             new AvatarImage({.imageUrl = std::nullopt, .name = "ivan", .isSquare = true}),
             new AvatarImage({.imageUrl = "/not/picked/by/the/app.png", .name = "Olga", .size = 48}),
             new AvatarImage({.imageUrl = "ftp://example.org/a.png", .name = "Pedro", .size = 48, .isSquare = true}),
             new AvatarImage({.imageUrl = std::nullopt, .name = "   "})}),
        mediaCaption("A picked photo: circle and rounded square"),
        row({new UserAvatar({.imageUrl = "file://" + photo, .name = "Ana", .size = 48}, 12),
             new UserAvatar({.imageUrl = photo, .name = "Ana", .size = 48, .isSquare = true}, 0)}),
        mediaCaption("Avatar with name"),
        row({new AvatarWithName({.avatar = {.imageUrl = std::nullopt, .name = "Ana Costa"}}), named}),
        mediaCaption("Map logos: the application's, and a company logo that could not be loaded"),
        row({new TechmapAssetsLogo, new TechmapCacheLogo("https://logos.example/none.png")}),
    });
}

QWidget *sensorIssuesPage()
{
    useEnglishForMedia();
    QList<QWidget *> widgets;
    for (const char *status : {"warning", "invalid_value", "error"}) {
        // The result is dereferenced without a check, so every string in the list above has to map
        // to an issue.
        const auto issue = sensorIssueFromStatus(QString::fromLatin1(status));
        widgets.append(new SensorIssueLabel(*issue));
        widgets.append(new SensorIssueDescription(*issue, 300));
    }
    return column(widgets, 10);
}

// Puts a label into its hovered state without moving the real pointer. It searches the navigator's
// view, so the page must already be there; with no navigator or no label it does nothing.
void hoverFirstIssueLabel()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    const auto labels = navigator->view()->findChildren<SensorIssueLabel *>();
    if (labels.isEmpty())
        return;
    QWidget *label = labels.first();
    QEnterEvent enter(QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), label->mapToGlobal(QPointF(2, 2)));
    // sendEvent() delivers before it returns, which is why the event can live on the stack.
    QApplication::sendEvent(label, &enter);
}

// A player that is ready at once, 48 s into a video of 2 min 5 s; or one that never loads.
class PaintedVideoPlayer final : public VideoPlayerController {
public:
    explicit PaintedVideoPlayer(bool fails) : _fails(fails)
    {
        // Fixed values make the picture repeatable: the position is 48 / 125 = 38.4% of the
        // duration, and the single buffered range, starting at zero, reaches 80 / 125 = 64%.
        _value.duration = 125s;
        _value.position = 48s;
        _value.buffered = {{0s, 80s}};
    }
    // The signal is emitted inside this call, so a listener must be connected before it calls
    // initialize().
    void initialize() override
    {
        if (_fails)
            emit initializationFailed();
        else
            emit initialized();
    }
    // Playing only flips the flag: no clock moves the position, and none of these three methods
    // emits a signal. A caller sees the change when it next reads value().
    void play() override { _value.isPlaying = true; }
    void pause() override { _value.isPlaying = false; }
    void seekTo(Duration to) override { _value.position = to; }
    VideoPlayerValue value() const override { return _value; }
    QWidget *createView(QWidget *parent) override
    {
        auto *view = new QLabel(parent);
        // Lets mouse events pass through the picture to the widget beneath it.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Stretches the picture to the label's size, without keeping its proportions.
        view->setScaledContents(true);
        view->setPixmap(QPixmap(preview()));
        return view;
    }

private:
    bool _fails;
    VideoPlayerValue _value;
};

// The factory has to be installed before the page is built, as the page gets its player from
// there. It captures the flag by value because it outlives this call, and each call replaces the
// factory of the one before.
void openPlayer(bool fails)
{
    VideoPlayerFactory::install([fails](const QString &) { return std::make_unique<PaintedVideoPlayer>(fails); });
    const QString picture = preview();
    Navigator::instance()->toPage({.name = "/video",
                                   .page = [picture] { return new FullScreenVideoPlayer("v", "v", picture); },
                                   .transition = RouteTransition::None});
}

QWidget *guideSheetPage()
{
    useEnglishForMedia();
    auto *header = new QWidget;
    auto *texts = new QVBoxLayout(header);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(14);
    auto *title = new StyledLabel("How to connect the control unit", TextStyleSelector::heading24());
    title->setContentsMargins(20, 0, 20, 0);
    title->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(new BottomSheetTextCard("Plug in the control unit",
                                             "Connect the unit to power and wait until its light turns green. "
                                             "This takes about a minute.",
                                             KitIcons::check));
    auto *link = new QLabel(QStringLiteral("Make sure the sensors are <a href=\"x\">on the list of supported devices</a>."));
    link->setWordWrap(true);
    // This card takes a ready label instead of a string, so wrapping and font are set here by
    // hand.
    link->setFont(TextStyleSelector::description14().font());
    texts->addWidget(new BottomSheetTextCardWithTextSpan("Check the sensors", link));
    auto *icon = new QSvgWidget(KitIcons::arrowRight);
    texts->addWidget(new BottomSheetSettingsGuideCard("Sensor settings",
                                                      "Rename the sensor and choose its indicators here.", icon));
    auto *sheet = new GuideBottomSheetLayout("v", "v", preview(), header, new LightGrayCustomSmallIgnorePointer);
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0xFFE6E6ECu));
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    // The width is checked once, while the page is built; a later resize does not switch between
    // the two forms. The narrow form gives the sheet the full width under a gap of 20.
    if (!CustomSizeSelection::isMoreThen550()) {
        layout->setContentsMargins(0, 20, 0, 0);
        layout->addWidget(sheet);
        return page;
    }
    // On wide windows the sheet is a 630-wide dialog card.
    auto *card = new QWidget;
    card->setAutoFillBackground(true);
    QPalette white = card->palette();
    white.setColor(QPalette::Window, KitColors::white);
    card->setPalette(white);
    card->setFixedWidth(630);
    auto *inside = new QVBoxLayout(card);
    // Margins of 30 on both sides leave the sheet 630 - 60 = 570 of the card's width.
    inside->setContentsMargins(30, 30, 30, 30);
    inside->addWidget(sheet);
    layout->addWidget(card, 0, Qt::AlignCenter);
    return page;
}

} // namespace

// The entries hold functions, so no widget is built and no picture painted until a scene runs.
// Both player scenes start from an empty page and open the player as a route over it; they differ
// only in the flag that makes initialisation fail.
QList<GalleryScene> uiKitMediaScenes()
{
    return {
        {"avatars-and-logos", avatarsPage},
        {"sensor-issues", sensorIssuesPage, hoverFirstIssueLabel},
        {"video-preview", [] { return column({new VideoPlayerGuides("v", "v", preview())}); }},
        {"video-player", [] { return column({}); }, [] { openPlayer(false); }},
        {"video-player-failed", [] { return column({}); }, [] { openPlayer(true); }},
        {"guide-sheet", guideSheetPage},
    };
}

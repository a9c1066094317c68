#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// One guide of the main menu's row: its card and the address of its video.
struct MainMenuVideoGuide {
    QString id;
    QString labelAsset;
    QString titleKey;
    QString descriptionKey;
    QString videoUrl;
};

// The guides, the order in which they are shown and the rule of what may be played.
class MainMenuVideoGuides {
public:
    MainMenuVideoGuides() = delete;

    static inline const QString viewedKey = QStringLiteral("main_menu_video_guides_viewed_v1");
    static inline const QString lastViewedKey = QStringLiteral("main_menu_video_guides_last_viewed_v2");

    // The six guides in catalogue order, with the addresses of the build.
    static const QList<MainMenuVideoGuide> &catalogue();
    static bool isCatalogueId(const QString &id);

    // The ids of the guides viewed, least recently opened first, from the preferences; an
    // older installation that kept only the last one gets the list written from it.
    static QStringList loadViewedGuideOrder();
    // Moves the id to the end of the order and stores both keys; returns the new order.
    static QStringList markGuideAsViewed(const QStringList &viewed, const QString &id);
    // Guides not yet viewed in catalogue order, then the viewed ones in the order viewed.
    static QList<MainMenuVideoGuide> sortedGuides(const QStringList &viewed);

    // The address to play: the src of an embed snippet or the text itself, with autoplay,
    // playsinline and muted set to 1. None for an empty text, an address without a scheme,
    // or one that is not https on the guide host of the build (a stored or configured
    // address must never make the player fetch from elsewhere).
    static std::optional<QUrl> resolveEmbedUrl(const QString &text);
    static std::optional<QUrl> resolveEmbedUrl(const QString &text, const QUrl &allowedOrigin);
    // The guide host of the build.
    static QUrl allowedOrigin();

    // The dialog's frame (video area kept at 16:9 plus 24 on each side) for a window.
    static QSizeF dialogFrameSize(QSizeF window, double popUpPadding);
};

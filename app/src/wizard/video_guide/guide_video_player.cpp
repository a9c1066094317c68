/*
 * Hands out guide video players: an installed factory comes first, and without one the Qt
 * Multimedia player is built.
 */
#include "wizard/video_guide/guide_video_player.h"

#include "wizard/video_guide/media_guide_video_player.h"

namespace {

GuideVideoPlayer::Factory &installedFactory()
{
    // Created on first use, so setFactory does not depend on the initialisation order of statics.
    static GuideVideoPlayer::Factory factory;
    return factory;
}

} // namespace

GuideVideoPlayer::GuideVideoPlayer(QObject *parent)
    : QObject(parent)
{
}

GuideVideoPlayer::~GuideVideoPlayer() = default;

std::unique_ptr<GuideVideoPlayer> GuideVideoPlayer::create(const QString &asset)
{
    if (installedFactory())
        return installedFactory()(asset);
    return std::make_unique<MediaGuideVideoPlayer>(asset);
}

void GuideVideoPlayer::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

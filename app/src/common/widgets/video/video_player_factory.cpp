/*
 * Makes video controllers with the function held in installed(), or as QtVideoPlayerController
 * when that is empty.
 */
#include "common/widgets/video/qt_video_player_controller.h"
#include "common/widgets/video/video_player_controller.h"

namespace {

VideoPlayerFactory::Create &installed()
{
    // Built on first use, so it is ready however early install is called.
    static VideoPlayerFactory::Create create;
    return create;
}

} // namespace

std::unique_ptr<VideoPlayerController> VideoPlayerFactory::create(const QString &address)
{
    if (installed())
        return installed()(address);
    return std::make_unique<QtVideoPlayerController>(address);
}

void VideoPlayerFactory::install(Create create)
{
    installed() = std::move(create);
}

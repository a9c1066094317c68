/*
 * Swaps the process-wide pop-up and image cache for recording ones while a test runs, and supplies
 * retry options and a port with known behaviour. The test and the installed object share their
 * record through a shared_ptr, so the test can read it after handing the object over.
 */
#include "scada_test_support.h"

#include <QTcpServer>

PopupCounter::PopupCounter()
{
    auto popup = std::make_unique<CountingNoAccessPopup>();
    // Taken before the move below, which leaves popup empty.
    _count = popup->counter();
    NoAccessPopup::install(std::move(popup));
}

PopupCounter::~PopupCounter()
{
    NoAccessPopup::install(nullptr);
}

QCoro::Task<> RecordingImageCache::removeFile(QString address)
{
    if (_state->fails)
        throw std::runtime_error("the cache cannot remove " + address.toStdString());
    _state->removed << address;
    co_return;
}

ImageCacheRecorder::ImageCacheRecorder()
    : _state(std::make_shared<RecordingImageCache::State>())
{
    ImageCache::install(std::make_unique<RecordingImageCache>(_state));
}

ImageCacheRecorder::~ImageCacheRecorder()
{
    ImageCache::install(nullptr);
}

RetryOptions exactRetry(ManualClock &clock, std::chrono::milliseconds delayFactor)
{
    RetryOptions options;
    options.delayFactor = delayFactor;
    options.clock = &clock;
    options.random = [] { return 0.5; };
    return options;
}

quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // Read while the server still listens, since serverPort() is 0 after close().
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

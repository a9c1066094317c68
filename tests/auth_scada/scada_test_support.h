#pragma once

#include "async_test.h"
#include "log_capture.h"
#include "reply_table.h"

#include "common/data/result.h"
#include "common/domain/support/image_cache.h"
#include "common/domain/support/no_access_popup.h"
#include "platform/async/manual_clock.h"
#include "platform/async/retry.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

// Counts the no-access pop-ups asked for while it is installed.
class CountingNoAccessPopup final : public NoAccessPopup {
public:
    void showNoAccessForThisRole() override { ++*_count; }
    std::shared_ptr<int> counter() const { return _count; }

private:
    std::shared_ptr<int> _count = std::make_shared<int>(0);
};

// Installs a counting pop-up for one test and puts the logging one back afterwards.
class PopupCounter {
public:
    PopupCounter();
    ~PopupCounter();
    int count() const { return *_count; }

private:
    std::shared_ptr<int> _count;
};

// An image cache that records the addresses removed, and can refuse to remove them.
class RecordingImageCache final : public ImageCache {
public:
    struct State {
        QStringList removed;
        bool fails = false;
    };
    explicit RecordingImageCache(std::shared_ptr<State> state) : _state(std::move(state)) {}
    QCoro::Task<> removeFile(QString address) override;

private:
    std::shared_ptr<State> _state;
};

class ImageCacheRecorder {
public:
    ImageCacheRecorder();
    ~ImageCacheRecorder();
    RecordingImageCache::State &state() { return *_state; }

private:
    std::shared_ptr<RecordingImageCache::State> _state;
};

// Retry options that wait on the given manual clock with the middle random factor, so the
// waits are exactly delayFactor × 2^n.
RetryOptions exactRetry(ManualClock &clock, std::chrono::milliseconds delayFactor);

// A port on 127.0.0.1 on which nothing listens.
quint16 closedPort();

// The ids of a list, joined by ",".
template<typename T, typename IdOf>
QString idsOf(const QList<T> &items, IdOf idOf)
{
    QStringList ids;
    for (const T &item : items)
        ids << idOf(item);
    return ids.join(u',');
}

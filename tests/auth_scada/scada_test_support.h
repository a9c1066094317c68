#pragma once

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

// Every message logged while it lives (all zelvane categories switched on), to look for
// texts that must never be logged.
class LineCapture {
public:
    LineCapture();
    ~LineCapture();
    const QStringList &lines() const;
    bool contains(const QString &text) const;
    // The first line holding text, or an empty text.
    QString lineWith(const QString &text) const;
};

// Retry options that wait on the given manual clock with the middle random factor, so the
// waits are exactly delayFactor × 2^n.
RetryOptions exactRetry(ManualClock &clock, std::chrono::milliseconds delayFactor);

// Runs the task to completion, spinning the event loop for the network and moving the
// manual clock on whenever something waits on it. Returns how long the clock was moved.
template<typename T>
std::pair<T, std::chrono::milliseconds> runOnClock(QCoro::Task<T> task, ManualClock &clock, int timeoutMs = 20000)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool finished = false;
    QEventLoop loop;
    auto wrapper = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
        loop.quit();
    };
    auto running = wrapper();
    std::chrono::milliseconds moved{0};
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    while (!finished && deadline.isActive()) {
        loop.processEvents(QEventLoop::AllEvents, 5);
        if (!finished && clock.pendingTimerCount() > 0) {
            clock.advance(std::chrono::milliseconds(100));
            moved += std::chrono::milliseconds(100);
        }
    }
    if (!finished)
        qFatal("runOnClock: the task did not finish within %d ms", timeoutMs);
    if (error)
        std::rethrow_exception(error);
    return {std::move(*result), moved};
}

// A port on 127.0.0.1 on which nothing listens.
quint16 closedPort();

// "Success" with a detail of the value, or the failure's kind and, when it has one, its text.
template<typename T, typename F, typename Detail>
QString outcome(const Result<T, F> &result, Detail detail)
{
    if (result.isFailure()) {
        const QString message = result.failure().message();
        return result.failure().kindName() + (message.isEmpty() ? QString() : u' ' + message);
    }
    if constexpr (std::is_void_v<T>) {
        return QStringLiteral("Success");
    } else {
        const QString shown = detail(result.value());
        return shown.isEmpty() ? QStringLiteral("Success") : QStringLiteral("Success ") + shown;
    }
}

template<typename F>
QString outcome(const Result<void, F> &result)
{
    return outcome(result, [] { return QString(); });
}

// The ids of a list, joined by ",".
template<typename T, typename IdOf>
QString idsOf(const QList<T> &items, IdOf idOf)
{
    QStringList ids;
    for (const T &item : items)
        ids << idOf(item);
    return ids.join(u',');
}

#pragma once

#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What every save lane offers without its types: what an owner needs to let its lanes go.
class SaveLaneBase {
public:
    virtual ~SaveLaneBase();

    // Sends the edit waiting for its debounce now (after the request in flight, if any).
    virtual void flush() = 0;
    // An edit waits (for its debounce, or behind the request in flight) or a request runs.
    virtual bool isBusy() const = 0;

protected:
    // An edit was still waiting when the lane went: said in the log, since it is lost.
    static void reportDropped(const QString &what);
};

// The autosave of one record: the editor's debounce, one request in flight at a time, and
// the newest edit waiting behind it (an edit replaces the one waiting, so there are never
// two copies). The record's owner says how an edit is sent and takes every reply; the open
// editor may follow the lane for its saving / saved / not-saved state and lets go of it when
// it closes (`handOver`), which sends what still waits. A lane keeps itself alive while it
// sends, so the last edit is sent and answered even when nobody holds the lane any more.
//
// Edit: what one save sends (a snapshot of the record's fields, or just the record's key
// when the values are read at sending). Reply: what the send completes with (a Result).
template<typename Edit, typename Reply>
class SaveLane final : public SaveLaneBase, public std::enable_shared_from_this<SaveLane<Edit, Reply>> {
public:
    // The owner's side. `send` is one request and must not throw (a failure is a reply); it
    // and `answered` must not reach into an editor, which may have closed meanwhile.
    struct Road {
        std::function<QCoro::Task<Reply>(Edit)> send = {};
        // Whether the reply says the backend stored the edit.
        std::function<bool(const Reply &)> stored = {};
        // After every reply. `newerWaiting`: an edit made since waits to be sent, so the
        // reply must not overwrite it and a refusal does not roll back to the stored value.
        std::function<void(const Edit &sent, const Reply &reply, bool newerWaiting)> answered = {};
        // After `answered`, for a reply that no editor heard (it closed): what the owner must
        // tell by itself then, e.g. a failure overlay in place of the editor's not-saved state.
        std::function<void(const Edit &sent, const Reply &reply, bool newerWaiting)> unheard = {};
        // When given, `answered` and `unheard` are called only while it lives.
        QObject *owner = nullptr;
        // Instead of `send`, for a record whose newer edit makes the request in flight worthless:
        // the request stops when its token is cancelled. With `callOffReason`, a newer edit
        // (`edit`, `editNow`) calls the request in flight off with that reason instead of
        // waiting for its reply; the owner may call it off with a reason of its own
        // (`callOff`). A called-off reply still reaches `answered`, but counts as neither
        // stored nor failed.
        std::function<QCoro::Task<Reply>(Edit, CancelToken)> sendCancellable = {};
        QString callOffReason = {};
    };

    // The editor's side, called only while the editor given to `watch` lives and until
    // `handOver`.
    struct Watch {
        std::function<void(const Edit &sent)> started = {};
        std::function<void(const Edit &sent, const Reply &reply, bool newerWaiting)> answered = {};
    };

    static std::shared_ptr<SaveLane> create(std::chrono::milliseconds debounce, Road road, QString what)
    {
        return std::shared_ptr<SaveLane>(new SaveLane(debounce, std::move(road), std::move(what)));
    }

    ~SaveLane() override
    {
        if (_waiting)
            reportDropped(_what);
    }

    // The newest edit: replaces the one waiting and starts the debounce again.
    void edit(Edit edit)
    {
        _waiting = std::move(edit);
        _debounce = Clock::instance().startSingleShot(_delay, [this] { debounceEnded(); });
        callOff(_road.callOffReason);
    }

    // The newest edit, sent without a debounce (after the request in flight, if any).
    void editNow(Edit edit)
    {
        _waiting = std::move(edit);
        _debounce.reset();
        callOff(_road.callOffReason);
        startIfIdle();
    }

    // `editNow`, and the reply of the request that carried the edit, or carried a newer edit
    // that took its place; nothing when it was discarded unsent. The lane lives until then.
    QCoro::Task<std::optional<Reply>> sendNow(Edit edit)
    {
        auto answer = std::make_shared<Answer>();
        _waitingAnswers.push_back(answer);
        editNow(std::move(edit));
        return awaitAnswer(this->shared_from_this(), std::move(answer));
    }

    // The reply of the request in flight (for an edit that asks what that request already
    // sends); nothing when none runs. The lane lives until then.
    QCoro::Task<std::optional<Reply>> sendingReply()
    {
        auto answer = std::make_shared<Answer>();
        if (_sending)
            _flightAnswers.push_back(answer);
        else
            answer->give(std::nullopt);
        return awaitAnswer(this->shared_from_this(), std::move(answer));
    }

    // Stops the request in flight of a cancellable road (`Road::sendCancellable`) with
    // `reason`; its edit is not sent again. False when none runs or the reason is empty.
    bool callOff(const QString &reason)
    {
        if (!_sending || !_token || _token->isCancelled() || reason.isEmpty())
            return false;
        // The request may answer inside cancel(): nothing of the lane is touched after it.
        CancelToken token = *_token;
        token.cancel(reason);
        return true;
    }

    void flush() override
    {
        _debounce.reset();
        startIfIdle();
    }

    // The retry of the editor's not-saved state: the waiting edit now, else the edit whose
    // save failed last once more. False when nothing was started (a request runs, nothing
    // failed).
    bool retry()
    {
        if (_sending)
            return false;
        if (!_waiting) {
            if (!_failed)
                return false;
            _waiting = _failed;
        }
        flush();
        return true;
    }

    // Forgets the waiting edit (the form went back to what is stored, the record is gone).
    void discard()
    {
        _debounce.reset();
        _waiting.reset();
        for (const std::shared_ptr<Answer> &answer : std::exchange(_waitingAnswers, {}))
            answer->give(std::nullopt);
    }

    // The editor follows the lane; a newer editor replaces an older one.
    void watch(QObject *editor, Watch watch)
    {
        _editor = editor;
        _watch = std::move(watch);
    }

    // The editor closes: the edit waiting is sent now, and the owner alone hears the replies.
    void handOver()
    {
        _editor.clear();
        _watch = {};
        flush();
    }

    bool isBusy() const override { return _waiting.has_value() || _sending; }
    bool isSending() const { return _sending; }
    // An editor follows the lane.
    bool isWatched() const { return !_editor.isNull(); }
    bool isDebouncing() const { return _debounce && _debounce->isActive(); }
    // The edit that waits for its debounce or behind the request in flight.
    const std::optional<Edit> &waitingEdit() const { return _waiting; }
    // The edit of the request in flight.
    const std::optional<Edit> &sendingEdit() const { return _inFlight; }
    // The edit whose save failed last, while nothing newer was stored.
    const std::optional<Edit> &failedEdit() const { return _failed; }

private:
    // The reply that a `sendNow` waits for.
    struct Answer {
        std::optional<Reply> reply;
        bool given = false;
        std::coroutine_handle<> waiter;

        void give(std::optional<Reply> value)
        {
            reply = std::move(value);
            given = true;
            if (waiter)
                std::exchange(waiter, {}).resume();
        }
    };
    class AnswerWait {
    public:
        explicit AnswerWait(Answer *answer) : _answer(answer) {}
        bool await_ready() const noexcept { return _answer->given; }
        void await_suspend(std::coroutine_handle<> waiter) const { _answer->waiter = waiter; }
        void await_resume() const noexcept {}

    private:
        Answer *_answer;
    };

    // `self` keeps the lane, `answer` what it gives, until the answer came.
    static QCoro::Task<std::optional<Reply>> awaitAnswer(std::shared_ptr<SaveLane> self, std::shared_ptr<Answer> answer)
    {
        AnswerWait wait(answer.get());
        co_await wait;
        std::optional<Reply> reply = std::move(answer->reply);
        self.reset();
        co_return reply;
    }

    SaveLane(std::chrono::milliseconds debounce, Road road, QString what)
        : _delay(debounce)
        , _road(std::move(road))
        , _owner(_road.owner)
        , _ownerGuarded(_road.owner != nullptr)
        , _what(std::move(what))
    {
    }

    void debounceEnded()
    {
        _debounce.reset();
        startIfIdle();
    }

    void startIfIdle()
    {
        if (!_sending && _waiting)
            launch(run(this->shared_from_this()), _what);
    }

    // Sends edit after edit while one waits and its debounce is over; `self` keeps the lane.
    static QCoro::Task<> run(std::shared_ptr<SaveLane> self)
    {
        while (self->_waiting && !self->isDebouncing() && !self->_sending) {
            Edit sent = std::move(*self->_waiting);
            self->_waiting.reset();
            self->_inFlight = sent;
            self->_flightAnswers = std::exchange(self->_waitingAnswers, {});
            self->_sending = true;
            if (self->_editor && self->_watch.started)
                self->_watch.started(sent);
            const CancelToken token;
            std::optional<QCoro::Task<Reply>> sending;
            if (self->_road.sendCancellable) {
                self->_token = token;
                sending.emplace(self->_road.sendCancellable(sent, token));
            } else {
                sending.emplace(self->_road.send(sent));
            }
            const Reply reply = co_await std::move(*sending);
            std::vector<std::shared_ptr<Answer>> answers = std::exchange(self->_flightAnswers, {});
            self->_sending = false;
            self->_inFlight.reset();
            self->_token.reset();
            const bool calledOff = token.isCancelled();
            if (!calledOff) {
                if (self->_road.stored(reply))
                    self->_failed.reset();
                else
                    self->_failed = sent;
            }
            const bool ownerLives = !self->_ownerGuarded || self->_owner;
            if (self->_road.answered && ownerLives)
                self->_road.answered(sent, reply, self->_waiting.has_value());
            if (self->_editor) {
                if (self->_watch.answered)
                    self->_watch.answered(sent, reply, self->_waiting.has_value());
            } else if (self->_road.unheard && ownerLives) {
                self->_road.unheard(sent, reply, self->_waiting.has_value());
            }
            // A called-off request's waiters wait for the edit that called it off.
            if (calledOff && self->_waiting) {
                answers.insert(answers.end(), self->_waitingAnswers.begin(), self->_waitingAnswers.end());
                self->_waitingAnswers = std::move(answers);
            } else {
                for (const std::shared_ptr<Answer> &answer : answers)
                    answer->give(reply);
            }
        }
    }

    std::chrono::milliseconds _delay;
    Road _road;
    QPointer<QObject> _owner;
    bool _ownerGuarded;
    QString _what;
    QPointer<QObject> _editor;
    Watch _watch;
    std::unique_ptr<ClockTimer> _debounce;
    std::optional<Edit> _waiting;
    std::optional<Edit> _failed;
    std::optional<Edit> _inFlight;
    std::optional<CancelToken> _token;
    std::vector<std::shared_ptr<Answer>> _waitingAnswers;
    std::vector<std::shared_ptr<Answer>> _flightAnswers;
    bool _sending = false;
};

// An owner's lanes, one per record key, of any edit types. An editor that opens asks its
// owner for the record's lane, so a reopened editor joins the saves still running instead
// of starting a second line of them. Letting the lanes go (or destroying the set) sends what
// still waits; a lane that sends lives on until its last reply.
class SaveLanes {
public:
    SaveLanes();
    ~SaveLanes();
    SaveLanes(const SaveLanes &) = delete;
    SaveLanes &operator=(const SaveLanes &) = delete;

    // The lane of `key`, made by `make` when there is none (or one of another type).
    template<typename Lane, typename Make>
    std::shared_ptr<Lane> lane(const QString &key, Make make)
    {
        if (const auto found = _lanes.find(key); found != _lanes.end())
            if (auto typed = std::dynamic_pointer_cast<Lane>(found->second))
                return typed;
        std::shared_ptr<Lane> made = make();
        _lanes[key] = made;
        return made;
    }

    template<typename Lane>
    std::shared_ptr<Lane> find(const QString &key) const
    {
        const auto found = _lanes.find(key);
        return found == _lanes.end() ? nullptr : std::dynamic_pointer_cast<Lane>(found->second);
    }

    // The record has another key now (a create gave it its backend id).
    void rename(const QString &from, const QString &to);
    // Sends what waits in every lane and lets go of them all.
    void flushAll();
    bool isBusy() const;

private:
    std::map<QString, std::shared_ptr<SaveLaneBase>> _lanes;
};

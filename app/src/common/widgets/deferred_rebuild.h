#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// Views that build widgets from observable values read the values (and so watch them) in
// their effect, and build on the next turn, outside the effect: otherwise the effect would
// also watch whatever the new widgets read while they are made (a skeleton's animation,
// for one) and run again when they go. Several changes in one turn build once.
// A view that reads a controller it does not own names it as the source: a build queued
// before the controller went is then dropped instead of reading it.
class DeferredRebuild {
public:
    DeferredRebuild(QObject *owner, std::function<void()> rebuild, const QObject *source = nullptr);
    void schedule();
    // Runs a scheduled build now instead of on the next turn. A view calls it as its
    // constructor ends, outside its effect, so that it is whole when first laid out and drawn
    // (a list measuring its new row sees the parts the row shows).
    void flush();
    bool isPending() const { return _pending; }

private:
    QObject *_owner;
    std::function<void()> _rebuild;
    QPointer<const QObject> _source;
    bool _hasSource = false;
    bool _pending = false;
};

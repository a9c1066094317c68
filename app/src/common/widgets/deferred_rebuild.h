#pragma once

#include <QObject>

#include <functional>

// Views that build widgets from observable values read the values (and so watch them) in
// their effect, and build on the next turn, outside the effect: otherwise the effect would
// also watch whatever the new widgets read while they are made (a skeleton's animation,
// for one) and run again when they go. Several changes in one turn build once.
class DeferredRebuild {
public:
    DeferredRebuild(QObject *owner, std::function<void()> rebuild);
    void schedule();
    bool isPending() const { return _pending; }

private:
    QObject *_owner;
    std::function<void()> _rebuild;
    bool _pending = false;
};

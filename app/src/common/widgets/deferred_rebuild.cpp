#include "common/widgets/deferred_rebuild.h"

#include <QMetaObject>

DeferredRebuild::DeferredRebuild(QObject *owner, std::function<void()> rebuild, const QObject *source)
    : _owner(owner)
    , _rebuild(std::move(rebuild))
    , _source(source)
    , _hasSource(source != nullptr)
{
}

void DeferredRebuild::schedule()
{
    if (_pending)
        return;
    _pending = true;
    // A build flushed before its turn came leaves nothing for the turn to do.
    QMetaObject::invokeMethod(_owner, [this] { flush(); }, Qt::QueuedConnection);
}

void DeferredRebuild::flush()
{
    if (!_pending)
        return;
    _pending = false;
    if (_hasSource && !_source)
        return;
    _rebuild();
}

#include "common/widgets/deferred_rebuild.h"

#include <QMetaObject>

DeferredRebuild::DeferredRebuild(QObject *owner, std::function<void()> rebuild)
    : _owner(owner)
    , _rebuild(std::move(rebuild))
{
}

void DeferredRebuild::schedule()
{
    if (_pending)
        return;
    _pending = true;
    QMetaObject::invokeMethod(
        _owner,
        [this] {
            _pending = false;
            _rebuild();
        },
        Qt::QueuedConnection);
}

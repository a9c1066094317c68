#pragma once

#include <QCoreApplication>
#include <QList>

#include <functional>
#include <utility>

// Closes what holds network transfers while the application object still exists. App-wide
// services live in statics that go only after main returned; a transfer still running then
// would resume its callers among statics already destroyed, and a network manager deleted
// after the application leaves the objects of its aborted transfers behind in its network
// thread. So each such holder registers how it closes, and the end of the application
// object (a post routine, as the controller registry has) closes those still there, in the
// order they registered. `owner` only names a registration; it must be forgotten before
// the owner goes.
namespace ApplicationEnd::detail {

struct Registration {
    const void *owner;
    std::function<void()> close;
};

// Never destroyed: an owner held by a static may go after every other static.
inline QList<Registration> &registrations()
{
    static auto *list = new QList<Registration>();
    return *list;
}

inline qsizetype indexOf(const void *owner)
{
    const QList<Registration> &list = registrations();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].owner == owner)
            return i;
    return -1;
}

inline void closeAll()
{
    // A close resumes callers, which may delete other owners (they forget themselves): each
    // is looked up again before it is closed, and taken off the list first.
    QList<const void *> owners;
    for (const Registration &each : std::as_const(registrations()))
        owners.append(each.owner);
    for (const void *owner : std::as_const(owners)) {
        const qsizetype index = indexOf(owner);
        if (index < 0)
            continue;
        const std::function<void()> close = registrations().takeAt(index).close;
        close();
    }
}

} // namespace ApplicationEnd::detail

namespace ApplicationEnd {

inline void closeAtEnd(const void *owner, std::function<void()> close)
{
    static const bool registered = [] {
        qAddPostRoutine(&detail::closeAll);
        return true;
    }();
    Q_UNUSED(registered);
    detail::registrations().append(detail::Registration{owner, std::move(close)});
}

inline void forget(const void *owner)
{
    const qsizetype index = detail::indexOf(owner);
    if (index >= 0)
        detail::registrations().removeAt(index);
}

} // namespace ApplicationEnd

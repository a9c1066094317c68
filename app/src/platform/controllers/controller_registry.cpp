/*
 * Keeps each registration as a map entry holding an instance, a factory or both. Direct and lazy
 * registration fill the entries, and a lookup turns a factory into an instance; both ways of
 * creating end in startInstance, which undoes the entry if starting throws. Removal and route
 * release go through removeEntry, which updates the map before closing the controller. Controller
 * callbacks can re-enter the registry, so map iterators are not reused after calls that may run
 * them. A rising order number gives newest-first teardown and identifies a particular
 * registration.
 */
#include "platform/controllers/controller_registry.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <vector>

ControllerNotFound::ControllerNotFound(const QString &typeName, const QString &tag)
    : std::runtime_error(QStringLiteral("No controller of type %1%2 is registered")
                             .arg(typeName, tag.isEmpty() ? QString() : QStringLiteral(" with tag \"%1\"").arg(tag))
                             .toStdString())
    , typeName(typeName)
    , tag(tag)
{
}

ControllerRegistry::ControllerRegistry() = default;

ControllerRegistry::~ControllerRegistry()
{
    clear();
}

ControllerRegistry &ControllerRegistry::instance()
{
    static ControllerRegistry registry;
    // The static initialiser adds the routine once, on the first call, however often instance() is
    // used.
    static const bool cleanupAdded = [] {
        // Controllers are QObjects: delete them while the application object still exists.
        qAddPostRoutine([] { registry.clear(); });
        return true;
    }();
    Q_UNUSED(cleanupAdded);
    return registry;
}

QString ControllerRegistry::demangled(const char *name)
{
    int status = 0;
    char *readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = status == 0 && readable ? QString::fromLatin1(readable) : QString::fromLatin1(name);
    // __cxa_demangle allocates its result with malloc, so it must be released with free, which
    // also accepts the null of a failed call.
    std::free(readable);
    return result;
}

Controller *ControllerRegistry::putEntry(const Key &key, const QString &name, std::unique_ptr<Controller> controller,
                                         const PutOptions &options)
{
    if (auto it = _entries.find(key); it != _entries.end()) {
        if (it->second.instance)
            return it->second.instance;
        // A lazy registration not yet created wins over the given controller: its own factory
        // runs, and the passed options are ignored.
        return findEntry(key, name);
    }
    Entry entry;
    entry.typeName = name;
    entry.instance = controller.release();
    entry.permanent = options.permanent;
    entry.route = _currentRoute;
    entry.order = ++_nextOrder;
    Controller *created = entry.instance;
    _entries.emplace(key, std::move(entry));
    // The entry is already in the map here, so a lookup of this key from onInit finds the instance
    // instead of creating another.
    startInstance(key, created);
    return created;
}

void ControllerRegistry::lazyPutEntry(const Key &key, const QString &name, Factory factory, const LazyOptions &options)
{
    if (_entries.contains(key))
        return;
    Entry entry;
    entry.typeName = name;
    entry.factory = std::move(factory);
    entry.permanent = options.permanent;
    entry.recreatable = options.recreatable;
    // Provisional for a lazy entry: findEntry overwrites route and order at creation. If A is
    // registered lazily as 1, B is put as 2 and A is then found, A becomes 3 and is torn down
    // before B.
    entry.route = _currentRoute;
    entry.order = ++_nextOrder;
    _entries.emplace(key, std::move(entry));
}

Controller *ControllerRegistry::findEntry(const Key &key, const QString &name)
{
    auto it = _entries.find(key);
    if (it == _entries.end())
        throw ControllerNotFound(name, key.second);
    if (it->second.instance)
        return it->second.instance;

    // The factory may register other controllers, so the entry is looked up again after it.
    std::unique_ptr<Controller> made = Factory(it->second.factory)();
    it = _entries.find(key);
    if (it == _entries.end())
        throw ControllerNotFound(name, key.second);
    // The factory may have caused this same key to be created; that instance wins, and the one
    // just made is destroyed unstarted.
    if (it->second.instance)
        return it->second.instance;
    Controller *created = made.release();
    it->second.instance = created;
    it->second.route = _currentRoute;
    it->second.order = ++_nextOrder;
    startInstance(key, created);
    return created;
}

void ControllerRegistry::startInstance(const Key &key, Controller *controller)
{
    try {
        controller->start();
    } catch (...) {
        // A failed start leaves no half-started instance behind; a lazy registration stays
        // so that a later lookup can try again.
        if (auto it = _entries.find(key); it != _entries.end() && it->second.instance == controller) {
            if (it->second.factory)
                it->second.instance = nullptr;
            else
                _entries.erase(it);
        }
        // This path does not call close(), so onClose is not run here; the destructor still emits
        // closed if that has not happened yet.
        delete controller;
        throw;
    }
}

bool ControllerRegistry::hasInstance(const Key &key) const
{
    const auto it = _entries.find(key);
    return it != _entries.end() && it->second.instance;
}

bool ControllerRegistry::removeEntry(const Key &key, Removal removal)
{
    auto it = _entries.find(key);
    if (it == _entries.end())
        return false;
    Entry &entry = it->second;
    if (entry.permanent && removal == Removal::Normal)
        return false;
    // Copied out first, because erasing the entry below leaves the reference to it dangling.
    Controller *controller = entry.instance;
    if (entry.recreatable && removal == Removal::Normal) {
        if (!controller)
            return false;
        entry.instance = nullptr;
    } else {
        _entries.erase(it);
    }
    // The registry is updated first, so onClose already sees the type as deleted.
    dispose(controller);
    return true;
}

void ControllerRegistry::dispose(Controller *controller)
{
    if (!controller)
        return;
    controller->close();
    // Deleted on the next event-loop turn: the controller may be the one whose call led here.
    controller->deleteLater();
}

void ControllerRegistry::releaseRoute(quint64 routeId)
{
    if (routeId == 0)
        return;
    // Keys are collected before anything is removed, since removal and the onClose it runs can
    // change the map during iteration.
    std::vector<std::pair<quint64, Key>> linked;
    for (const auto &[key, entry] : _entries) {
        if (entry.route == routeId && !entry.permanent && (entry.instance || !entry.recreatable))
            linked.emplace_back(entry.order, key);
    }
    // Dependents usually come later, so orders 3, 7 and 5 are released as 7, 5, 3.
    std::sort(linked.begin(), linked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[order, key] : linked) {
        const auto it = _entries.find(key);
        // An earlier onClose may have replaced or removed this registration.
        if (it == _entries.end() || it->second.order != order || it->second.route != routeId)
            continue;
        removeEntry(key, Removal::Normal);
    }
}

void ControllerRegistry::clear()
{
    // The newest entry is searched for again on each pass, so registrations added by an onClose
    // are removed too, permanent ones included.
    while (!_entries.empty()) {
        auto newest = std::max_element(_entries.begin(), _entries.end(),
                                       [](const auto &a, const auto &b) { return a.second.order < b.second.order; });
        Controller *controller = newest->second.instance;
        _entries.erase(newest);
        if (controller) {
            controller->close();
            // Deleted directly rather than with deleteLater, because no further event-loop turn
            // can be counted on during shutdown.
            delete controller;
        }
    }
}

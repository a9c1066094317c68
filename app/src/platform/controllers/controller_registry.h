#pragma once

#include "platform/controllers/controller.h"

#include <QString>

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <utility>

// Thrown by ControllerRegistry::find for a type (and tag) that nobody registered. It is a
// programming error: the message names the type so the missing registration is easy to find.
class ControllerNotFound : public std::runtime_error {
public:
    ControllerNotFound(const QString &typeName, const QString &tag);

    const QString typeName;
    const QString tag;
};

// Options of a registration made with an instance the caller created.
struct PutOptions {
    QString tag = {};       // empty: the type's untagged registration
    bool permanent = false; // survives route release and ordinary deletion
};

// Options of a registration made with a factory that runs on the first lookup.
struct LazyOptions {
    QString tag = {};
    bool permanent = false;
    bool recreatable = false; // the factory stays after the instance is deleted
};

enum class Removal { Normal, Forced };

// The one registry of controllers, keyed by type and optional tag. It owns the instances,
// starts them when they are created and closes them when they are deleted. An instance
// created while a route is current is linked to that route and deleted when the route
// closes, unless it is permanent.
class ControllerRegistry {
public:
    ControllerRegistry();
    ~ControllerRegistry();
    ControllerRegistry(const ControllerRegistry &) = delete;
    ControllerRegistry &operator=(const ControllerRegistry &) = delete;

    // The application's registry; emptied when the application object goes away.
    static ControllerRegistry &instance();

    // Registers an instance at once and starts it. When the type and tag are registered
    // already, the existing registration stays, the given instance is dropped unstarted and
    // the registered one is returned.
    template<std::derived_from<Controller> T>
    T *put(std::unique_ptr<T> controller, PutOptions options = {})
    {
        return static_cast<T *>(putEntry(keyOf<T>(options.tag), typeName<T>(), std::move(controller), options));
    }

    // Registers a factory; the first find creates and starts the instance. Does nothing when
    // the type and tag are registered already.
    template<std::derived_from<Controller> T>
    void lazyPut(std::function<std::unique_ptr<T>()> factory, LazyOptions options = {})
    {
        lazyPutEntry(keyOf<T>(options.tag), typeName<T>(),
                     [factory = std::move(factory)]() -> std::unique_ptr<Controller> { return factory(); }, options);
    }

    template<std::derived_from<Controller> T>
        requires std::default_initializable<T>
    void lazyPut(LazyOptions options = {})
    {
        lazyPut<T>([] { return std::make_unique<T>(); }, std::move(options));
    }

    // The registered instance, created first when it was registered lazily.
    // Throws ControllerNotFound when the type and tag are not registered.
    template<std::derived_from<Controller> T>
    T *find(const QString &tag = {})
    {
        return static_cast<T *>(findEntry(keyOf<T>(tag), typeName<T>()));
    }

    // True when an instance or a factory is registered for the type and tag.
    template<std::derived_from<Controller> T>
    bool isRegistered(const QString &tag = {}) const
    {
        return _entries.contains(keyOf<T>(tag));
    }

    // True when an instance of the type and tag exists now (a lazy one may not yet).
    template<std::derived_from<Controller> T>
    bool isCreated(const QString &tag = {}) const
    {
        return hasInstance(keyOf<T>(tag));
    }

    // Deletes the registration (its instance is closed and deleted). An ordinary removal
    // leaves permanent registrations alone and keeps the factory of a recreatable one;
    // a forced removal takes everything away. Returns whether anything was removed.
    template<std::derived_from<Controller> T>
    bool remove(const QString &tag = {}, Removal removal = Removal::Normal)
    {
        return removeEntry(keyOf<T>(tag), removal);
    }

    // Route link, driven by the navigator: the route current from now on (0: none), and the
    // release of a route that has left the navigation stack.
    void setCurrentRoute(quint64 routeId) { _currentRoute = routeId; }
    quint64 currentRoute() const { return _currentRoute; }
    void releaseRoute(quint64 routeId);

    // Closes and deletes every instance, newest first, and forgets every registration.
    void clear();

private:
    using Key = std::pair<std::type_index, QString>;
    using Factory = std::function<std::unique_ptr<Controller>()>;
    struct Entry {
        QString typeName;
        Controller *instance = nullptr;
        Factory factory;
        bool permanent = false;
        bool recreatable = false;
        quint64 route = 0;
        quint64 order = 0;
    };

    template<typename T>
    static Key keyOf(const QString &tag)
    {
        return {std::type_index(typeid(T)), tag};
    }
    template<typename T>
    static QString typeName()
    {
        return demangled(typeid(T).name());
    }
    static QString demangled(const char *name);

    Controller *putEntry(const Key &key, const QString &name, std::unique_ptr<Controller> controller,
                         const PutOptions &options);
    void lazyPutEntry(const Key &key, const QString &name, Factory factory, const LazyOptions &options);
    Controller *findEntry(const Key &key, const QString &name);
    bool removeEntry(const Key &key, Removal removal);
    bool hasInstance(const Key &key) const;
    void startInstance(const Key &key, Controller *controller);
    static void dispose(Controller *controller);

    std::map<Key, Entry> _entries;
    quint64 _currentRoute = 0;
    quint64 _nextOrder = 0;
};

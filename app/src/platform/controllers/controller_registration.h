#pragma once

#include "platform/controllers/controller_registry.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>

// One registration of a binding: which controller, and in which of the registry's modes.
// The definitions of this class are the application's (app/controller_registration.cpp).
class ControllerRegistration {
public:
    enum class Mode {
        AtOnce,            // created and started now; an existing registration stays
        AtOncePermanent,   // the same, and only a forced deletion removes it
        AtOnceReplacing,   // created now; one already registered is first deleted by force
        Lazy,              // created by the first lookup; an existing registration stays
        LazyAfterDeleting, // an instance already registered is deleted first (not forced)
        LazyRecreatable,   // the factory stays registered after the instance is deleted
    };

    // A controller class of the application, created by its constructor without arguments.
    template<std::derived_from<Controller> T>
        requires std::default_initializable<T>
    static ControllerRegistration of(Mode mode, const QString &tag = {})
    {
        Access access;
        access.put = [tag](ControllerRegistry &registry, bool permanent) {
            return registry.put(std::make_unique<T>(), {.tag = tag, .permanent = permanent});
        };
        access.lazyPut = [tag](ControllerRegistry &registry, bool recreatable) {
            registry.lazyPut<T>({.tag = tag, .recreatable = recreatable});
        };
        access.find = [tag](ControllerRegistry &registry) -> Controller * { return registry.find<T>(tag); };
        access.isRegistered = [tag](const ControllerRegistry &registry) { return registry.isRegistered<T>(tag); };
        access.isCreated = [tag](const ControllerRegistry &registry) { return registry.isCreated<T>(tag); };
        access.remove = [tag](ControllerRegistry &registry, Removal removal) { return registry.remove<T>(tag, removal); };
        return ControllerRegistration(QString::fromLatin1(T::staticMetaObject.className()), mode, tag, std::move(access));
    }

    const QString &controllerName() const { return _name; }
    Mode mode() const { return _mode; }
    const QString &tag() const { return _tag; }

    // Registers the controller in its mode.
    void apply(ControllerRegistry &registry) const;
    // The registered instance (created now when it was registered lazily); throws
    // ControllerNotFound when nothing is registered.
    Controller *find(ControllerRegistry &registry) const;
    bool isRegistered(const ControllerRegistry &registry) const;
    bool isCreated(const ControllerRegistry &registry) const;
    bool remove(ControllerRegistry &registry, Removal removal = Removal::Normal) const;

private:
    // The registry's operations for one type and tag.
    struct Access {
        std::function<Controller *(ControllerRegistry &, bool permanent)> put;
        std::function<void(ControllerRegistry &, bool recreatable)> lazyPut;
        std::function<Controller *(ControllerRegistry &)> find;
        std::function<bool(const ControllerRegistry &)> isRegistered;
        std::function<bool(const ControllerRegistry &)> isCreated;
        std::function<bool(ControllerRegistry &, Removal)> remove;
    };

    ControllerRegistration(QString name, Mode mode, QString tag, Access access);

    QString _name;
    Mode _mode;
    QString _tag;
    std::shared_ptr<const Access> _access;
};

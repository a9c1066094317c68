#pragma once

#include "platform/controllers/controller_registry.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>

// One registration of a binding: which controller, and in which of the registry's modes.
// The controller is either a class of the application or, until its screens are built, a
// stand-in named after it. Either way the registry sees one registration per controller,
// so bindings behave the same before and after it lands. The stand-ins and their list are
// the application's (app/missing_controllers.h), so the definitions of this class sit
// beside them, in app/controller_registration.cpp.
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
        return ControllerRegistration(QString::fromLatin1(T::staticMetaObject.className()), mode, tag, false,
                                      std::move(access));
    }

    // A controller whose class is not built yet; the name must be on the list of missing
    // controllers (a name that is not fails here, when the table is built).
    static ControllerRegistration standIn(const QString &controllerName, Mode mode, const QString &tag = {});

    const QString &controllerName() const { return _name; }
    Mode mode() const { return _mode; }
    const QString &tag() const { return _tag; }
    bool isStandIn() const { return _standIn; }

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

    ControllerRegistration(QString name, Mode mode, QString tag, bool standIn, Access access);

    QString _name;
    Mode _mode;
    QString _tag;
    bool _standIn;
    std::shared_ptr<const Access> _access;
};

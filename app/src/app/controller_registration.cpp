#include "platform/controllers/controller_registration.h"

#include "app/missing_controllers.h"

#include <stdexcept>

ControllerRegistration::ControllerRegistration(QString name, Mode mode, QString tag, bool standIn, Access access)
    : _name(std::move(name))
    , _mode(mode)
    , _tag(std::move(tag))
    , _standIn(standIn)
    , _access(std::make_shared<const Access>(std::move(access)))
{
}

ControllerRegistration ControllerRegistration::standIn(const QString &controllerName, Mode mode, const QString &tag)
{
    if (!missingControllers().contains(controllerName))
        throw std::logic_error(
            QStringLiteral("%1 is not on the list of missing controllers").arg(controllerName).toStdString());
    // Every stand-in is one type; the registry tells them apart by a tag made of the name.
    const QString key = StandInController::registryTag(controllerName, tag);
    Access access;
    access.put = [controllerName, key](ControllerRegistry &registry, bool permanent) -> Controller * {
        return registry.put(std::make_unique<StandInController>(controllerName), {.tag = key, .permanent = permanent});
    };
    access.lazyPut = [controllerName, key](ControllerRegistry &registry, bool recreatable) {
        registry.lazyPut<StandInController>([controllerName] { return std::make_unique<StandInController>(controllerName); },
                                            {.tag = key, .recreatable = recreatable});
    };
    access.find = [key](ControllerRegistry &registry) -> Controller * { return registry.find<StandInController>(key); };
    access.isRegistered = [key](const ControllerRegistry &registry) { return registry.isRegistered<StandInController>(key); };
    access.isCreated = [key](const ControllerRegistry &registry) { return registry.isCreated<StandInController>(key); };
    access.remove = [key](ControllerRegistry &registry, Removal removal) {
        return registry.remove<StandInController>(key, removal);
    };
    return ControllerRegistration(controllerName, mode, tag, true, std::move(access));
}

void ControllerRegistration::apply(ControllerRegistry &registry) const
{
    switch (_mode) {
    case Mode::AtOnce:
        _access->put(registry, false);
        break;
    case Mode::AtOncePermanent:
        _access->put(registry, true);
        break;
    case Mode::AtOnceReplacing:
        _access->remove(registry, Removal::Forced);
        _access->put(registry, false);
        break;
    case Mode::Lazy:
        _access->lazyPut(registry, false);
        break;
    case Mode::LazyAfterDeleting:
        _access->remove(registry, Removal::Normal);
        _access->lazyPut(registry, false);
        break;
    case Mode::LazyRecreatable:
        _access->lazyPut(registry, true);
        break;
    }
}

Controller *ControllerRegistration::find(ControllerRegistry &registry) const
{
    return _access->find(registry);
}

bool ControllerRegistration::isRegistered(const ControllerRegistry &registry) const
{
    return _access->isRegistered(registry);
}

bool ControllerRegistration::isCreated(const ControllerRegistry &registry) const
{
    return _access->isCreated(registry);
}

bool ControllerRegistration::remove(ControllerRegistry &registry, Removal removal) const
{
    return _access->remove(registry, removal);
}

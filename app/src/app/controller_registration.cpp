/*
 * Applies a controller's registration to a registry without knowing the controller's type. The
 * typed work sits in the Access callables, to which the methods pass their calls on; the mode
 * decides which of them apply() uses and in what order.
 */
#include "platform/controllers/controller_registration.h"

ControllerRegistration::ControllerRegistration(QString name, Mode mode, QString tag, Access access)
    : _name(std::move(name))
    , _mode(mode)
    , _tag(std::move(tag))
    , _access(std::make_shared<const Access>(std::move(access)))
{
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
        // The old controller has to go before the new one is put in; whether there was one to
        // remove is not checked.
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

#pragma once

#include "platform/controllers/controller.h"

#include <QString>
#include <QStringList>

// The controllers that the initial binding, the route table and the first page register
// but whose classes are not built yet. Until a controller lands, a StandInController under
// its name takes its registration, so registering, looking up and releasing it already
// behave as they will. When the class lands, its bindings name the class and its name
// leaves this list: the list only ever shrinks.
const QStringList &missingControllers();

// Holds the place of a missing controller in the registry. It does nothing.
class StandInController : public Controller {
    Q_OBJECT
public:
    explicit StandInController(QString controllerName);

    const QString &controllerName() const { return _name; }

    // The registry keeps every stand-in under this one type, told apart by this tag.
    static QString registryTag(const QString &controllerName, const QString &tag = {});

private:
    QString _name;
};

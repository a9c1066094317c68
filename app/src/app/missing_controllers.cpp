#include "app/missing_controllers.h"

const QStringList &missingControllers()
{
    static const QStringList names{
        // journal, day tasks, task editor and task detail
        QStringLiteral("FastNotePageController"),
    };
    return names;
}

StandInController::StandInController(QString controllerName)
    : _name(std::move(controllerName))
{
    setObjectName(_name);
}

// Name "A" with tag "7" gives "A#7"; without a tag, "A".
QString StandInController::registryTag(const QString &controllerName, const QString &tag)
{
    return tag.isEmpty() ? controllerName : controllerName + u'#' + tag;
}

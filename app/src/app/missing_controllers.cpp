#include "app/missing_controllers.h"

const QStringList &missingControllers()
{
    static const QStringList names{
        // registered at start
        // growing-area inner page
        // technological maps, stages, crops and the assistant
        QStringLiteral("CultivationTechnologyPageController"),
        QStringLiteral("KindsSearchController"),
        QStringLiteral("TechmapController"),
        QStringLiteral("SectionNamePageController"),
        QStringLiteral("TaskModulePageController"),
        QStringLiteral("TaskModuleLoadingPageController"),
        QStringLiteral("AiChatInstructionPageController"),
        QStringLiteral("AiChatCropSelectionPageController"),
        QStringLiteral("AiChatPageController"),
        QStringLiteral("PppDetailedPageController"),
        QStringLiteral("PppSettingsPageController"),
        // journal, day tasks, task editor and task detail
        QStringLiteral("CalendarDatePickerPageController"),
        QStringLiteral("TaskDetailPageController"),
        QStringLiteral("FastNotePageController"),
        // control unit, climate, devices and sensors
        QStringLiteral("StoryController"),
        QStringLiteral("ConnectControlBoxController"),
        QStringLiteral("WifiSelectionController"),
        QStringLiteral("WifiNameAndPasswordPageController"),
        QStringLiteral("ControlBoxConnectionSelectionPageController"),
        QStringLiteral("ConnectionProcessPageController"),
        QStringLiteral("ControlBoxByCablePageController"),
        QStringLiteral("SelectCurrentConnectionTypePageController"),
        QStringLiteral("ChangeConnectionTypePageController"),
        QStringLiteral("ConnectionInstructionPageController"),
    };
    return names;
}

StandInController::StandInController(QString controllerName)
    : _name(std::move(controllerName))
{
    setObjectName(_name);
}

QString StandInController::registryTag(const QString &controllerName, const QString &tag)
{
    return tag.isEmpty() ? controllerName : controllerName + u'#' + tag;
}

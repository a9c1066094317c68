#include "app/missing_controllers.h"

const QStringList &missingControllers()
{
    static const QStringList names{
        // registered at start
        QStringLiteral("AddSensorPageController"),
        QStringLiteral("ConnectionWithDataPageController"),
        // growing-area inner page
        // technological maps, stages, crops and the assistant
        QStringLiteral("CultivationTechnologyPageController"),
        QStringLiteral("KindsSearchController"),
        QStringLiteral("TechmapController"),
        QStringLiteral("ChangeStepController"),
        QStringLiteral("SectionNamePageController"),
        QStringLiteral("DayNightPageController"),
        QStringLiteral("TaskModulePageController"),
        QStringLiteral("TaskModuleLoadingPageController"),
        QStringLiteral("AiChatInstructionPageController"),
        QStringLiteral("AiChatCropSelectionPageController"),
        QStringLiteral("AiChatPageController"),
        QStringLiteral("ChangeTechmapNamePageController"),
        QStringLiteral("ChangeKindSignsPageController"),
        QStringLiteral("TankDetailedPageController"),
        QStringLiteral("DiseasesAndPestsDetailedPageController"),
        QStringLiteral("PppDetailedPageController"),
        QStringLiteral("PppSettingsPageController"),
        // journal, day tasks, task editor and task detail
        QStringLiteral("CalendarDatePickerPageController"),
        QStringLiteral("TaskDetailPageController"),
        QStringLiteral("DayTaskDetailPageController"),
        QStringLiteral("FastNotePageController"),
        // control unit, climate, devices and sensors
        QStringLiteral("SensorPageController"),
        QStringLiteral("AddControlDevicePageController"),
        QStringLiteral("DeviceGeneratingPageController"),
        QStringLiteral("SensorSettingsPageController"),
        QStringLiteral("StoryController"),
        QStringLiteral("ConnectionViaZigBeeController"),
        QStringLiteral("ConnectControlBoxController"),
        QStringLiteral("WifiSelectionController"),
        QStringLiteral("WifiNameAndPasswordPageController"),
        QStringLiteral("ControlBoxConnectionSelectionPageController"),
        QStringLiteral("ConnectionProcessPageController"),
        QStringLiteral("ControlBoxByCablePageController"),
        QStringLiteral("SelectCurrentConnectionTypePageController"),
        QStringLiteral("ChangeConnectionTypePageController"),
        QStringLiteral("ConnectionInstructionPageController"),
        QStringLiteral("SensorProblemsGuidePageController"),
        // household registry
        QStringLiteral("HouseholdRegistryPageController"),
        QStringLiteral("HouseholdRegistrySettingsPageController"),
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

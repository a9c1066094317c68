/*
 * Builds the step screens that the growing area's settings dialog embeds, and clears their
 * controllers away afterwards. The name, size and location screens share one path: a layout around
 * a controller that is taken from the registry or built on a draft of the area. The day/night
 * screen is put together here with its own header and a tagged controller, built anew each time.
 * Two inner page hooks build a screen and release the controllers; two wizard hooks hand out the
 * growing area of the settings page and of the inner page, when those controllers exist.
 */
#include "app/growing_area_settings_wiring.h"

#include "common/utils/routes/wizard_arguments.h"
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "wizard/settings_screens/settings_step_layouts.h"
#include "wizard/growing_area_changes.h"
#include "wizard/size_fill_controller.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"
#include "wizard/wizard_hooks.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/presentation/day_night/day_night_page.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// The step's controller of this dialog: the one already registered serves, otherwise one
// built on a copy of the growing area that stays on its screen and saves every change.
template<typename Step>
Step &embeddedStep(ControllerRegistry &registry, const GrowingAreaModel &growingArea)
{
    // A controller found here keeps its own draft and options; growingArea is used only when a new
    // one is built.
    if (registry.isRegistered<Step>())
        return *registry.find<Step>();
    // The inner page keeps the area's autosaves: closing the dialog hands them over.
    std::shared_ptr<SaveLanes> lanes;
    if (registry.isRegistered<InnerGrowingAreaPageController>())
        lanes = registry.find<InnerGrowingAreaPageController>()->saveLanes();
    // The draft is a copy under shared ownership, so edits do not reach the caller's model.
    // Without an inner page the save lanes stay null.
    StepOptions options{.draftArg = std::make_shared<GrowingAreaDraftModel>(GrowingAreaDraftModel::fromModel(growingArea)),
                        .enableAutosave = true,
                        .stayHereInsteadOfNavigate = true,
                        .saveLanes = lanes};
    return *registry.put(std::make_unique<Step>(std::move(options)));
}

// Removes the untagged controller of this type if there is one, so calling it for a step that was
// not opened does nothing.
template<typename Step>
void release(ControllerRegistry &registry)
{
    if (registry.isRegistered<Step>())
        registry.remove<Step>(QString(), Removal::Forced);
}

// Declared ahead because the day/night header below takes it as its close action.
void closeDialog();

// The dialog's day/night screen: the area's interval, saved by itself while it stays open;
// the header shows how the last save went and retries a failed one.
QWidget *dayNightScreen(ControllerRegistry &registry, const GrowingAreaModel &growingArea)
{
    const QString tag = DayNightPageController::settingsDialogTag;
    // Unlike the other steps, a leftover controller is not reused: the screen has to start from
    // the area passed in.
    if (registry.isRegistered<DayNightPageController>(tag))
        registry.remove<DayNightPageController>(tag, Removal::Forced);
    DayNightOptions options{.growingArea = growingArea, .draft = {}, .section = std::nullopt,
                            .navigation = WarmhouseNavigation::fromInnerPage, .sectionNavigation = SectionNavigation::update,
                            .createGrowingAreaMode = false, .sectionMode = false, .stayHereInsteadOfNavigate = true};
    auto *controller = registry.put(std::make_unique<DayNightPageController>(std::move(options)), {.tag = tag});
    auto *screen = new QWidget;
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header's retry and the two connections must not keep the controller alive or reach it
    // once it is destroyed, so they go through a guarded pointer.
    const QPointer<DayNightPageController> owner(controller);
    column->addWidget(new AdditionalAppBarWithLoading({.title = translate(QStringLiteral("warmhouse_params")),
                                                       .leftPadding = 0,
                                                       .rightPadding = 0,
                                                       .onClose = &closeDialog,
                                                       .isSaving = &controller->isSaving,
                                                       .isSaved = &controller->isSavedVisible,
                                                       .isSaveFailed = &controller->isErrorVisible,
                                                       .onRetry =
                                                           [owner] {
                                                               if (owner)
                                                                   owner->retrySave();
                                                           }},
                                                      screen));
    column->addSpacing(20);
    // pageScrollArea points content at the column inside the scroll area, so it has to run before
    // anything is added there.
    QVBoxLayout *content = nullptr;
    QScrollArea *scroll = pageScrollArea(screen, &content);
    content->addWidget(new DayNightBody(*controller, false, scroll->widget()));
    // Stored versions of an area reach the open controller here; with the controller as context,
    // the connection ends when it is destroyed.
    QObject::connect(&GrowingAreaChanges::instance(), &GrowingAreaChanges::stored, controller,
                     [owner](const GrowingAreaModel &stored) {
                         if (owner)
                             owner->followStoredArea(stored);
                     });
    content->addStretch(1);
    column->addWidget(scroll, 1);
    // The controller goes with its screen (its close still sends a change that waits): leaving
    // for another screen of the dialog leaves nothing registered under the tag.
    QObject::connect(screen, &QObject::destroyed, [&registry, owner, tag] {
        // The comparison matters when the screen is rebuilt before the old one is destroyed: the
        // tag then holds the new screen's controller, while owner is null or a different object,
        // so the new one stays.
        if (owner && registry.isRegistered<DayNightPageController>(tag) && registry.find<DayNightPageController>(tag) == owner)
            registry.remove<DayNightPageController>(tag, Removal::Forced);
    });
    return screen;
}

void closeDialog()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

} // namespace

void installGrowingAreaSettingsScreens(ControllerRegistry &registry)
{
    // Read only from controllers that exist: a lazily registered one would be built for the
    // step's own route.
    WizardHooks &wizard = WizardHooks::installed();
    wizard.settingsGrowingArea = [&registry]() -> std::optional<GrowingAreaModel> {
        if (!registry.isCreated<RadavivuvUettingsPageController>())
            return std::nullopt;
        return registry.find<RadavivuvUettingsPageController>()->growingArea.value();
    };
    wizard.openGrowingArea = [&registry]() -> std::optional<GrowingAreaModel> {
        if (!registry.isCreated<InnerGrowingAreaPageController>())
            return std::nullopt;
        return registry.find<InnerGrowingAreaPageController>()->currentGrowingAreaModel.value();
    };

    InnerPageHooks &inner = InnerPageHooks::installed();
    inner.buildGrowingAreaStepScreen = [&registry](SettingsScreen screen, const GrowingAreaModel &growingArea,
                                                   int availableHeight, QWidget *parent) -> QWidget * {
        QWidget *built = nullptr;
        switch (screen) {
        case SettingsScreen::objectName:
            built = new ObjectNameLayout(embeddedStep<WarmhouseNameController>(registry, growingArea), &closeDialog);
            break;
        case SettingsScreen::objectType:
            built = new ObjectSizeLayout(embeddedStep<SizeFillController>(registry, growingArea), &closeDialog);
            break;
        case SettingsScreen::objectDaytime:
            built = dayNightScreen(registry, growingArea);
            break;
        case SettingsScreen::objectLocation:
            built = new ObjectLocationLayout(embeddedStep<WarmhouseLocationController>(registry, growingArea), &closeDialog,
                                             availableHeight);
            break;
        default:
            // Screens without an embedded step give null here, before a parent is set.
            return nullptr;
        }
        // The screens are built without a parent; from here on the parent passed in owns them.
        built->setParent(parent);
        return built;
    };
    // The three steps are registered without a tag and the day/night controller under the dialog's
    // own, so it needs a separate removal. It may already be gone with its screen, hence the
    // check.
    inner.releaseGrowingAreaStepControllers = [&registry] {
        release<WarmhouseNameController>(registry);
        release<SizeFillController>(registry);
        release<WarmhouseLocationController>(registry);
        if (registry.isRegistered<DayNightPageController>(DayNightPageController::settingsDialogTag))
            registry.remove<DayNightPageController>(DayNightPageController::settingsDialogTag, Removal::Forced);
    };
}

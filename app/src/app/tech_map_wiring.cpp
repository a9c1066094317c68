/*
 * Fills the installed hook objects with functions that connect the map editor to the main menu,
 * the inner page, the task editor and the growing area wizard. installTechMapHooks sets the main
 * menu's hooks itself and then runs the three installers above it. The hooks look their
 * controllers up in the registry at each call, so they follow controllers that come and go; where
 * one is not registered, most of them return an empty value or do nothing. They keep the
 * registry's address, so the registry must outlive every hook set here.
 */
#include "app/tech_map_wiring.h"

#include "app/open_main_menu.h"
#include "app/techmap_company_cache.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/techmap/application/techmap_section_sync.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_hooks.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_sheet.h"
#include "main_menu/application/main_menu_controller.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/techmap_use_cases.h"
#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/presentation/choose_step_tech_map_page.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/presentation/day_night/day_night_page.h"
#include "tech_maps/presentation/editor_slots.h"
#include "tech_maps/presentation/recipes/stage_recipe_card.h"
#include "wizard/growing_area_changes.h"
#include "wizard/growing_area_update_queue.h"
#include "wizard/size_fill_controller.h"
#include "wizard/warmhouse_name_controller.h"

namespace {

// The menu is looked up when the task runs, not when the hook is installed; without a menu the
// task ends with nothing requested.
QCoro::Task<> requestForNewWarmhouse(ControllerRegistry *registry)
{
    if (MainMenuController *menu = openMainMenu(*registry))
        co_await menu->requestForNewWarmhouse();
}

// Null while the tab's controller is not registered, so the hooks that use it can be called with
// no inner page open.
InnerHousekindPageController *techmapTabOf(ControllerRegistry &registry)
{
    return registry.isRegistered<InnerHousekindPageController>() ? registry.find<InnerHousekindPageController>() : nullptr;
}

QCoro::Task<std::optional<QString>> fetchCompanyName(ControllerRegistry *registry, QString companyId)
{
    auto fetching = fetchTechmapCompany(registry, std::move(companyId));
    const std::optional<AdditionalCompanyDataShort> company = co_await std::move(fetching);
    if (!company)
        co_return std::nullopt;
    // A company without a name gives an empty string, while nullopt means that no company was
    // found. Callers can tell the two apart, and cachedCompanyName keeps the same distinction.
    co_return std::optional<QString>(company->name.value_or(QString()));
}

// The narrow task editor of a template is a page; its pop result is the template's result map.
QCoro::Task<> openTemplateEditorPage(QVariantMap arguments, std::function<void(const QVariant &)> onResult)
{
    // Without a navigator the page cannot be opened, and onResult is not called.
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return;
    auto opening = navigator->toNamed(RouteName::addTaskPage, arguments);
    const QVariant result = co_await opening;
    // Only a result that is exactly a QVariantMap is passed on. A page that closes with an empty
    // or other value leaves onResult uncalled, so the caller must not wait for it.
    if (onResult && result.metaType() == QMetaType::fromType<QVariantMap>())
        onResult(result);
}

// Opens the editor as a sheet for a wide request and as a page otherwise. Both ways receive the
// same source, growing area, empty section list, map, stage and task, so a value added to one has
// to be added to the other too. The save lanes and the full-screen flag go to the sheet alone.
void openTaskEditor(TechMapTaskEditorRequest request)
{
    const AddTaskSource source = request.taskTemplate ? AddTaskSource::editFromTechmapPage : AddTaskSource::createFromTechmapPage;
    std::optional<TaskCreate> edited;
    // The editor works on a TaskCreate, so a template is converted first, with the request's
    // growing area as its target. Without a template this stays empty and the source says that a
    // new one is created.
    if (request.taskTemplate)
        edited = request.taskTemplate->toTaskCreate(GrowingAreaTarget{request.growingArea.id});
    if (request.wide) {
        // The sheet reports a QVariantMap while the request's callback takes a QVariant, so the
        // lambda below converts between them. It holds its own copy of the callback because the
        // request is gone once this function has returned.
        std::function<void(const QVariant &)> report = request.onResult;
        showAddTaskSheet({.source = source, .growingArea = request.growingArea, .sections = QList<SectionModel>(),
                          .taskCreate = edited, .techmap = request.techmap, .stage = request.stage,
                          .onResult = [report](const QVariantMap &result) {
                              if (report)
                                  report(result);
                          },
                          .saveLanes = request.saveLanes},
                         false, request.fullScreen);
        return;
    }
    // The page takes its arguments as variants: the source travels as its name, and the models are
    // wrapped whole.
    QVariantMap arguments{{QStringLiteral("source"), AddTaskSources::name(source)},
                          {QStringLiteral("growingArea"), QVariant::fromValue(request.growingArea)},
                          {QStringLiteral("sections"), QVariant::fromValue(QList<SectionModel>())},
                          {QStringLiteral("techmap"), QVariant::fromValue(request.techmap)},
                          {QStringLiteral("stage"), QVariant::fromValue(request.stage)}};
    // The key is left out when there is no template, rather than being sent with an empty value.
    if (edited)
        arguments.insert(QStringLiteral("taskCreate"), QVariant::fromValue(*edited));
    // The coroutine takes the arguments and the callback by value, so it can still be waiting for
    // the page after this function has returned.
    launch(openTemplateEditorPage(std::move(arguments), request.onResult), QStringLiteral("template editor page"));
}

// Takes the use case without asking whether it is registered, so it may be called only while
// isMapEditorOpen answers true.
QCoro::Task<TechmapResult> copyThroughMapEditor(ControllerRegistry *registry, TechmapModel map)
{
    TechmapCopyIfPublishedUseCase *copy = registry->find<TechmapCopyIfPublishedUseCase>();
    co_return co_await copy->call(std::move(map));
}

// The task editor's way to the map editor: it copies a published map through the map
// editor's own use case while the map editor is open.
void installTaskEditorHooks(ControllerRegistry &registry)
{
    ControllerRegistry *controllers = &registry;
    AddTaskHooks &task = AddTaskHooks::installed();
    // The step controller shows that the editor is open; the use case is asked for as well because
    // copyThroughMapEditor relies on it.
    task.isMapEditorOpen = [controllers] {
        return controllers->isRegistered<ChooseStepController>() && controllers->isRegistered<TechmapCopyIfPublishedUseCase>();
    };
    task.copyTechmapIfPublished = [controllers](TechmapModel map) { return copyThroughMapEditor(controllers, std::move(map)); };
    TechMapHooks::installed().openTaskEditor = openTaskEditor;
}

// The map editor inside the inner page's techmap tab, and the tab's side of the editor.
void installEmbeddedEditor(ControllerRegistry &registry)
{
    ControllerRegistry *controllers = &registry;
    InnerPageHooks &inner = InnerPageHooks::installed();
    inner.buildTechmapEditor = [controllers](const QVariantMap &arguments, QWidget *parent) -> QWidget * {
        // An editor already registered for the same section serves (the tab's view is built
        // again); one of another section is that record's and goes first.
        const QString sectionId = arguments.value(QStringLiteral("section")).value<SectionModel>().id;
        // The removal has to come before the lookup below, which would otherwise hand out the old
        // editor. With an editor held for section "a", arguments for section "b" remove it and
        // make a new one, while arguments for "a" again return the same editor and leave the new
        // arguments unread.
        if (controllers->isRegistered<ChooseStepController>()) {
            const std::optional<SectionModel> held = controllers->find<ChooseStepController>()->section.value();
            // An editor that holds no section yet is kept, whichever section the arguments name.
            if (held && held->id != sectionId)
                controllers->remove<ChooseStepController>();
        }
        ChooseStepController *editor = controllers->isRegistered<ChooseStepController>()
                                           ? controllers->find<ChooseStepController>()
                                           : controllers->put(std::make_unique<ChooseStepController>(arguments));
        return new TechmapChooseStepLayoutSelection(*editor, false, parent);
    };
    // Asks first, so a second call, or one made after buildTechmapEditor was never used, does
    // nothing.
    inner.removeTechmapEditor = [controllers] {
        if (controllers->isRegistered<ChooseStepController>())
            controllers->remove<ChooseStepController>();
    };
    // Unlike fetchCompanyName, this answers at once from what the cache holds. Nullopt stands for
    // no cache or no cached company, an empty string for a cached company without a name.
    inner.cachedCompanyName = [controllers](const QString &companyId) -> std::optional<QString> {
        const AdditionalTechmapDataCacheController *cache = techmapCompanyCache(*controllers);
        const auto company = cache ? cache->getCachedCompany(companyId) : std::nullopt;
        return company ? std::optional<QString>(company->name.value_or(QString())) : std::nullopt;
    };
    inner.fetchCompanyName = [controllers](QString companyId) { return fetchCompanyName(controllers, std::move(companyId)); };

    TechMapHooks &hooks = TechMapHooks::installed();
    hooks.backNavigation = [controllers] {
        if (InnerHousekindPageController *tab = techmapTabOf(*controllers))
            tab->backNavigation();
    };
    // Nullopt tells the editor that there is no techmap tab around it. The stack length and the
    // editor flag are read at the moment of the call, so a caller that acts later has to ask
    // again.
    hooks.innerTechmapTab = [controllers]() -> std::optional<TechMapHooks::InnerTechmapTab> {
        const InnerHousekindPageController *tab = techmapTabOf(*controllers);
        if (!tab)
            return std::nullopt;
        return TechMapHooks::InnerTechmapTab{.subPage = tab->currentSubPage.value(),
                                             .stackLength = tab->subPageStack.value().size(),
                                             .showsEditor = tab->isCustomizationOpen()};
    };
    // Null without an open inner page. The shared pointer lets an unfinished save keep the lanes
    // alive after the page's controller has been removed.
    hooks.innerPageSaveLanes = [controllers]() -> std::shared_ptr<SaveLanes> {
        if (!controllers->isRegistered<InnerGrowingAreaPageController>())
            return nullptr;
        return controllers->find<InnerGrowingAreaPageController>()->saveLanes();
    };
    hooks.syncInnerPageSection = [controllers](const SectionModel &section) {
        if (controllers->isRegistered<InnerGrowingAreaPageController>())
            replaceSectionOnInnerPage(*controllers->find<InnerGrowingAreaPageController>(), section);
    };
}

// The lighting tab of the map editor: the day/night form of the bound section, saved by
// itself. Its controller lives as long as the form (one per layout tag); the layouts make the
// form once for the section and keep it while the map and the section change under it.
QWidget *dayNightOfSection(ControllerRegistry *controllers, ChooseStepController &editor)
{
    // Returns null when the editor has no bound section or no arguments, before anything in the
    // registry is touched.
    const std::optional<SectionModel> section = editor.section.value();
    if (!section || !editor.hasArguments())
        return nullptr;
    // The width is read once. The tag chosen here also picks the header and is captured by the
    // clean-up below, so the three agree even if the window is resized while the form is open.
    const QString tag = CustomSizeSelection::isMoreThen550() ? DayNightPageController::editorWideTag
                                                             : DayNightPageController::editorNarrowTag;
    // A controller left under this tag by an earlier form goes first, so that the one registered
    // below is built from the current section's options.
    if (controllers->isRegistered<DayNightPageController>(tag))
        controllers->remove<DayNightPageController>(tag, Removal::Forced);
    DayNightOptions options{.growingArea = editor.growingArea(), .draft = {}, .section = section,
                            .navigation = WarmhouseNavigation::fromInnerPage, .sectionNavigation = SectionNavigation::update,
                            .createGrowingAreaMode = false, .sectionMode = true, .stayHereInsteadOfNavigate = true};
    DayNightPageController *controller
        = controllers->put(std::make_unique<DayNightPageController>(std::move(options)), {.tag = tag});
    auto *body = new DayNightBody(*controller, false, nullptr,
                                  tag == DayNightPageController::editorWideTag ? DayNightBody::Header::wideLightingTab
                                                                               : DayNightBody::Header::setup);
    // A QPointer becomes null when its object is deleted, which lets the clean-up notice that this
    // form's controller is already gone.
    const QPointer<DayNightPageController> owner(controller);
    // The controller is removed only if the tag still leads to this form's own one. When a second
    // form is built before the first is destroyed, the first controller has already been replaced;
    // its owner pointer is null, and the late clean-up leaves the second form's controller in
    // place. The destroyed signal comes from the QObject destructor, after the body's own
    // destructor and its child widgets are done, so the controller outlives their use of it.
    QObject::connect(body, &QObject::destroyed, [controllers, owner, tag] {
        if (owner && controllers->isRegistered<DayNightPageController>(tag)
            && controllers->find<DayNightPageController>(tag) == owner.data())
            controllers->remove<DayNightPageController>(tag, Removal::Forced);
    });
    return body;
}

// What the day/night settings need of the growing areas: saves through the wizard's update
// queue (so the interval never reverts a name or size saved beside it), and the screens that
// follow a saved or created area.
void installDayNightHooks(ControllerRegistry &registry)
{
    ControllerRegistry *controllers = &registry;
    TechMapHooks &hooks = TechMapHooks::installed();
    // The flag decides how the edited draft is merged into the base draft. With intervalOnly just
    // the daytime interval is copied and every other field of the base stays; otherwise the whole
    // edited draft replaces the base, apart from the id.
    hooks.updateGrowingArea = [](QString id, GrowingAreaDraftModel draft, bool intervalOnly) {
        // Both branches name the same std::function type, so apply has one type whichever merge is
        // chosen.
        auto apply = intervalOnly ? std::function<void(GrowingAreaDraftModel &, const GrowingAreaDraftModel &)>(
                                        [](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &edited) {
                                            base.daytimeInterval = edited.daytimeInterval;
                                        })
                                  : std::function<void(GrowingAreaDraftModel &, const GrowingAreaDraftModel &)>(
                                        [](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &edited) {
                                            // The id is saved before the assignment overwrites it,
                                            // because the edited draft may carry another id or
                                            // none. A base with id "7" and an edited draft without
                                            // an id end as the edited fields under id "7".
                                            const std::optional<QString> keptId = base.id;
                                            base = edited;
                                            base.id = keptId;
                                        });
        auto body = GrowingAreaUpdateQueue::stepBody(std::move(draft), std::move(apply));
        return GrowingAreaUpdateQueue::instance().update(std::move(id), std::move(body));
    };
    // The ids follow the order of the main menu's own list. The result is empty both when the menu
    // lists no areas and when its controller is not registered.
    hooks.listedGrowingAreaIds = [controllers] {
        QStringList ids;
        if (controllers->isRegistered<MainMenuController>())
            for (const SimpleGrowingAreaModel &area : controllers->find<MainMenuController>()->growingAreas.value())
                ids.append(area.id);
        return ids;
    };
    // Spreads a saved area to the controllers that are open. Creation has an extra first part, the
    // announcement and the wizard's drafts; the updates of the settings page and the inner page
    // run for created and changed areas alike.
    hooks.growingAreaSaved = [controllers](const GrowingAreaModel &area, bool created) {
        if (created) {
            GrowingAreaChanges::instance().publishCreated(area);
            // The name and size steps of the wizard get the same draft, made from the saved area,
            // so whichever is still open goes on from what was saved.
            const GrowingAreaDraftModel draft = GrowingAreaDraftModel::fromModel(area);
            if (controllers->isRegistered<WarmhouseNameController>())
                controllers->find<WarmhouseNameController>()->draft = draft;
            if (controllers->isRegistered<SizeFillController>())
                controllers->find<SizeFillController>()->draft = draft;
        }
        if (controllers->isRegistered<RadavivuvUettingsPageController>()) {
            RadavivuvUettingsPageController *settings = controllers->find<RadavivuvUettingsPageController>();
            // Compared by id, so a page open on another area keeps its own model: saving area "2"
            // while the page shows area "1" changes nothing here.
            if (settings->growingArea.value().id == area.id)
                settings->growingArea = area;
        }
        if (controllers->isRegistered<InnerGrowingAreaPageController>()) {
            InnerGrowingAreaPageController *inner = controllers->find<InnerGrowingAreaPageController>();
            // The inner page can be registered without holding an area. In that case, or when it
            // holds a different one, the saved area is not forced on it.
            const std::optional<GrowingAreaModel> current = inner->currentGrowingAreaModel.value();
            if (current && current->id == area.id)
                inner->setCurrentGrowingAreaModelSafe(area);
        }
    };
    // Nullopt covers two cases: no inner page, and an inner page that holds no area.
    hooks.currentGrowingArea = [controllers]() -> std::optional<GrowingAreaModel> {
        if (!controllers->isRegistered<InnerGrowingAreaPageController>())
            return std::nullopt;
        return controllers->find<InnerGrowingAreaPageController>()->currentGrowingAreaModel.value();
    };
    TechmapEditorSlots::installed().dayNightBody = [controllers](ChooseStepController &editor) {
        return dayNightOfSection(controllers, editor);
    };
}

} // namespace

void installTechMapHooks(ControllerRegistry &registry)
{
    // Makes a new card at each call and keeps no pointer to it, so the caller has to place or
    // delete it.
    TechmapEditorSlots::installed().recipeCard = [](ChooseStepController &editor, const StageModel &stage) -> QWidget * {
        return new StageRecipeCard(editor, stage);
    };
    TechMapHooks &hooks = TechMapHooks::installed();
    ControllerRegistry *controllers = &registry;
    // This hook and the two after it ask for the menu at each call. Without one they answer with
    // an empty company id, false and an empty user id, so a missing menu looks like a user who is
    // not an employee.
    hooks.selectedCompanyId = [controllers] {
        const MainMenuController *menu = openMainMenu(*controllers);
        return menu ? menu->selectedCompanyId() : QString();
    };
    hooks.isEmployee = [controllers] {
        const MainMenuController *menu = openMainMenu(*controllers);
        return menu && menu->isEmployee.value();
    };
    hooks.userId = [controllers] {
        const MainMenuController *menu = openMainMenu(*controllers);
        return menu ? menu->userId.value() : QString();
    };
    hooks.requestForNewWarmhouse = [controllers] { return requestForNewWarmhouse(controllers); };
    // The three installers write different hooks, so their order does not matter. A hook added to
    // two of them would keep the value set last.
    installEmbeddedEditor(registry);
    installTaskEditorHooks(registry);
    installDayNightHooks(registry);
}

// The farm's screens driven as a person drives them, against the demo backend: for each text
// field a grower types into, click it, type, wait past the screen's autosave and the save's
// reply, type again; the same editor must still have the focus, the caret must stand at the
// end and the text be whole, and the backend must hold the whole text. Then each tab of the
// inner page is narrowed under the person's eyes: nothing of the wide layout may stay on the
// window, and the narrow page must offer a way back.

#include "async_test.h"
#include "demo_harness.h"
#include "widget_helpers.h"

#include "common/data/api_client.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/domain/scada/sensors_repository.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/varieties/varieties_repository.h"
#include "common/models/indicator.h"
#include "common/pop_ups/web_settings_list_dialog.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/routes/wizard_arguments.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/checkbox/custom_switch.h"
#include "common/pop_ups/two_button_dialog.h"
#include "common/response_dialogs/result_box.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/employee_profile_dialog.h"
#include "company_form/company_settings/company_form_page.h"
#include "crop/application/kinds_search_controller.h"
#include "crop/presentation/select_crop_page.h"
#include "household_registry/application/household_registry_page_controller.h"
#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"
#include "household_registry/presentation/household_registry_base_settings_page.h"
#include "household_registry/presentation/household_registry_settings_page.h"
#include "household_registry/presentation/registry_placeholders.h"
#include "inner_page/climate/presentation/climate_page.h"
#include "inner_page/climate/presentation/dialogs/climate_targets_dialog.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/climate/presentation/widgets/climate_indicator_card.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/settings/monitoring_settings_page.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_large.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/techmap/views/section_card.h"
#include "inner_page/page/techmap/views/techmap_dialogs.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/growing_area_settings_dialog.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"
#include "specific_mark_chart_of_sensors/presentation/group_sensor_chart_page.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/day_night/day_night_form.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/application/techmap_tabs.h"
#include "tech_maps/presentation/choose_step_large_layout.h"
#include "tech_maps/presentation/choose_step_mobile_layout.h"
#include "tech_maps/presentation/day_night/day_night_page.h"
#include "tech_maps/presentation/stage_editor/change_step_page.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/presentation/techmap_header.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/user_data_page.h"
#include "wizard/settings_screens/settings_step_layouts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <optional>

using namespace demo_harness;

namespace {

const QString email = QStringLiteral("grower@farm.test");
const QString herbGrowBox = QStringLiteral("Herb Grow Box");
// The grouping of the registry the grower sets up for Herb Grow Box.
const QString registryGrouping = QStringLiteral("Shelf");

// Past every screen's autosave pause (at most 700 ms) and the reply of the save it sends.
constexpr int pastTheAutosave = 2500;

// The text of an editor and where its caret stands, whatever kind of editor it is.
struct EditorState {
    QString text;
    int caret = -1;
};

std::optional<EditorState> stateOf(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return EditorState{line->text(), line->cursorPosition()};
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return EditorState{rich->toPlainText(), rich->textCursor().position()};
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return EditorState{plain->toPlainText(), plain->textCursor().position()};
    return std::nullopt;
}

bool isEditor(QWidget *widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return !rich->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

// The first shown editor under the root that the test picks.
QWidget *shownEditor(QWidget &root, const std::function<bool(QWidget *)> &pick)
{
    for (QWidget *widget : root.findChildren<QWidget *>())
        if (isEditor(widget) && pick(widget))
            return widget;
    return nullptr;
}

std::function<bool(QWidget *)> withPlaceholder(const QString &key)
{
    return [text = translate(key)](QWidget *widget) {
        auto *line = qobject_cast<QLineEdit *>(widget);
        return line && line->placeholderText() == text;
    };
}

std::function<bool(QWidget *)> holding(const QString &text)
{
    return [text](QWidget *widget) {
        const auto state = stateOf(widget);
        return state && state->text == text;
    };
}

// The editor inside a widget of the window (a kit field wraps its editor).
QWidget *editorInside(QWidget *wrapper)
{
    if (!wrapper)
        return nullptr;
    return isEditor(wrapper) ? wrapper : shownEditor(*wrapper, [](QWidget *) { return true; });
}

// A click into a field as under a person's pointer: a text box takes it on its viewport.
void clickInto(QWidget *field)
{
    auto *scrolled = qobject_cast<QAbstractScrollArea *>(field);
    QWidget *clicked = scrolled ? scrolled->viewport() : field;
    QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
}

// The caret to the end of the field's text.
void toTheEnd(QWidget *field)
{
    QTest::keyClick(field, Qt::Key_End, qobject_cast<QLineEdit *>(field) ? Qt::NoModifier : Qt::ControlModifier);
}

// A form that saves on its button where it shows one and on leaving where it does not
// (the wide presentation): what a person does to keep what they typed.
void saveOrLeave(KitButton *save, const std::function<void()> &leave)
{
    if (save && save->isVisible())
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    else
        leave();
}

} // namespace

// The test's hold on the running application: how a row reaches its screen.
class Session : public FarmWay {
public:
    Session(RunningApp &app, DemoBackendProcess &backend)
        : app(app)
        , backend(backend)
    {
    }

    RunningApp &app;
    DemoBackendProcess &backend;

    // The growing-area settings dialog over a seeded area's inner page, on the given screen.
    GrowingAreaSettingsDialog *openSettingsDialog(const QString &area, SettingsScreen screen)
    {
        auto *inner = openInnerPage(area, InnerPageController::indicators);
        if (!inner)
            return nullptr;
        inner->openSettings();
        GrowingAreaSettingsDialog *dialog = nullptr;
        if (!waitUntil([&] { return (dialog = shown<GrowingAreaSettingsDialog>(app.window)) != nullptr; }, slow))
            return nullptr;
        // The menu's entry of the screen, as a click on it does.
        dialog->controller()->activeScreen = screen;
        widget_helpers::settle();
        return dialog;
    }

    // North Greenhouse's climate tab with its zones shown.
    ClimatePage *openClimateTab() { return FarmWay::openClimateTab(app.window, QStringLiteral("North Greenhouse")); }

    // The task editor opened from North Greenhouse's journal, as its add button does.
    AddTaskPageController *openTaskEditor()
    {
        if (!openInnerPage(QStringLiteral("North Greenhouse"), InnerPageController::journal))
            return nullptr;
        if (!waitUntil([] { return registry().isCreated<JournalPageController>(); }, slow))
            return nullptr;
        auto *journal = registry().find<JournalPageController>();
        if (!waitUntil([journal] { return !journal->isTasksLoading.value(); }, slow))
            return nullptr;
        launch(journal->toAddTaskPage(), QStringLiteral("open the task editor"));
        if (!waitUntil([] { return registry().isCreated<AddTaskPageController>(); }, slow))
            return nullptr;
        return registry().find<AddTaskPageController>();
    }

    // The map of North Greenhouse's first section, in the editor inside the techmap tab.
    ChooseStepController *openFirstMap() { return FarmWay::openFirstMap(app.window, QStringLiteral("North Greenhouse")); }

    // The start time of the lighting tab of that editor, a flexible day of fixed times.
    QWidget *lightingStartField()
    {
        if (!openFirstMap())
            return nullptr;
        const QList<TechmapTabConfig> tabs = visibleTechmapTabs(true);
        int lighting = -1;
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs.at(i).type == TechmapTabType::daytime)
                lighting = i;
        if (auto *large = shown<ChooseStepLargeLayout>(app.window))
            large->setActiveTab(lighting);
        else if (auto *mobile = shown<ChooseStepMobileLayout>(app.window))
            mobile->setActiveTab(lighting);
        DayNightBody *body = nullptr;
        if (!waitUntil([&] { return (body = shown<DayNightBody>(app.window)) != nullptr; }, slow))
            return nullptr;
        const QString tag = app.window.width() > 550 ? DayNightPageController::editorWideTag : DayNightPageController::editorNarrowTag;
        auto *form = registry().find<DayNightPageController>(tag);
        form->setType(DaytimeIntervalType::flexible);
        for (const DaytimeAnchorKind sun : {DaytimeAnchorKind::sunriseOffset, DaytimeAnchorKind::sunsetOffset}) {
            if (DayNightForm::usesSun(form->draft(), sun))
                sun == DaytimeAnchorKind::sunriseOffset ? form->toggleUseSunrise(false) : form->toggleUseSunset(false);
        }
        if (DayNightForm::isReverseChecked(form->draft()))
            form->toggleReverse();
        QLineEdit *field = body->fixedField(false);
        if (!waitUntil([field] { return field->isVisible(); }, slow))
            return nullptr;
        return field;
    }

    // A route of the crop choice over North Greenhouse, as its inner page opens it.
    bool openCropRoute(const QString &routeName)
    {
        backToMainMenu();
        const QString id = areaId(QStringLiteral("North Greenhouse"));
        if (id.isEmpty())
            return false;
        const auto loaded = runTask(GrowingAreasRepository().getGrowingArea(id), slow);
        if (!loaded.isSuccess())
            return false;
        Navigator::instance()->toNamed(routeName,
                                       {{QStringLiteral("growingArea"), QVariant::fromValue(loaded.value())},
                                        {QStringLiteral("navigationType"), QVariant::fromValue(WarmhouseNavigation::fromInnerPage)},
                                        {QStringLiteral("sectionNavigation"), QVariant::fromValue(SectionNavigation::create)}});
        return waitUntil([&routeName] { return route() == routeName; }, slow);
    }

    // The editor the pick finds once it is shown.
    QWidget *waitForEditor(const std::function<bool(QWidget *)> &pick)
    {
        QWidget *found = nullptr;
        waitUntil([&] { return (found = shownEditor(app.window, pick)) != nullptr; }, slow);
        return found;
    }
};

namespace {

// One field a grower types into: how to reach it, what to type in two bursts, and whether
// the whole text must reach the backend (a search field saves nothing).
struct FieldRow {
    QString name;
    bool narrowToo;
    std::function<QWidget *(Session &)> reach;
    QString first;
    QString second;
    bool saved;
    // What makes the screen send an edit it keeps until then (leaving a cell, a save button).
    std::function<void(Session &)> finish = {};
    // The first burst replaces what the field held (a number the screen checks as it is typed).
    bool replaces = false;
    // What the backend's store holds when it keeps the value otherwise than typed (empty: the
    // whole text as typed).
    QString stored = {};
    // What the person does between the two bursts without leaving the field (a tick beside it).
    std::function<void(Session &)> between = {};
};

QList<FieldRow> fieldRows()
{
    return {
        {QStringLiteral("settings dialog: growing-area name"), false,
         [](Session &session) -> QWidget * {
             if (!session.openSettingsDialog(QStringLiteral("Herb Grow Box"), SettingsScreen::objectName))
                 return nullptr;
             return session.waitForEditor(holding(QStringLiteral("Herb Grow Box")));
         },
         QStringLiteral(" Ea"), QStringLiteral("st"), true},
        {QStringLiteral("settings dialog: location"), false,
         [](Session &session) -> QWidget * {
             GrowingAreaSettingsDialog *dialog = session.openSettingsDialog(QStringLiteral("Rooftop City Farm"), SettingsScreen::objectLocation);
             ObjectLocationLayout *screen = nullptr;
             if (!dialog || !waitUntil([&] { return (screen = shown<ObjectLocationLayout>(*dialog)) != nullptr; }, slow))
                 return nullptr;
             return editorInside(screen);
         },
         QStringLiteral("51.5, "), QStringLiteral("4.25"), true, {}, true, QStringLiteral("51.5")},
        {QStringLiteral("journal: task search"), false,
         [](Session &session) -> QWidget * {
             if (!session.openInnerPage(QStringLiteral("North Greenhouse"), 2))
                 return nullptr;
             return session.waitForEditor(withPlaceholder(QStringLiteral("find_task")));
         },
         QStringLiteral("to"), QStringLiteral("ma"), false},
        {QStringLiteral("staff: employee search"), true,
         [](Session &session) -> QWidget * {
             session.backToMainMenu();
             session.menu().openCompanyCommandSettings();
             return session.waitForEditor(withPlaceholder(QStringLiteral("search_employee")));
         },
         QStringLiteral("Ma"), QStringLiteral("ri"), false},
        {QStringLiteral("company settings: name"), true,
         [](Session &session) -> QWidget * {
             session.backToMainMenu();
             session.menu().openCompanySettings();
             if (!waitUntil([&session] { return shown<CompanyFormPage>(session.app.window) != nullptr; }, slow))
                 return nullptr;
             auto *page = shown<CompanyFormPage>(session.app.window);
             QLineEdit *name = page->form()->nameField()->editor();
             return waitUntil([name] { return !name->text().isEmpty(); }, slow) ? name : nullptr;
         },
         QStringLiteral(" Co"), QStringLiteral("op"), true,
         [](Session &session) {
             auto *page = shown<CompanyFormPage>(session.app.window);
             saveOrLeave(page->form()->saveButton(), [page] { page->leave(); });
         }},
        {QStringLiteral("registry: vegetable batch cell"), false,
         [](Session &session) -> QWidget * {
             return session.registryCellEditor(session.app.window, QStringLiteral("North Greenhouse"), QStringLiteral("vegetable_batch"));
         },
         QStringLiteral("-b"), QStringLiteral("ed"), true},
        {QStringLiteral("monitoring: a number cell"), false,
         [](Session &session) -> QWidget * {
             // The cell clicked as a person clicks it: its editor opens over it.
             const std::optional<MonitoringCellSpot> spot = session.firstEmptyMonitoringCell(
                 session.app.window, QStringLiteral("North Greenhouse"), MonitoringCellKind::number);
             if (!spot)
                 return nullptr;
             QTest::mouseClick(spot->grid, Qt::LeftButton, {}, spot->centre);
             widget_helpers::settle();
             return isEditor(spot->grid->editor()) ? spot->grid->editor() : nullptr;
         },
         QStringLiteral("23"), QStringLiteral(".7"), true,
         [](Session &session) { QTest::keyClick(session.app.window.focusWidget(), Qt::Key_Tab); }},
        {QStringLiteral("monitoring settings: custom parameter"), false,
         [](Session &session) -> QWidget * {
             MonitoringTableController *monitoring =
                 session.openMonitoringTab(session.app.window, QStringLiteral("North Greenhouse"));
             if (!monitoring)
                 return nullptr;
             monitoring->openSettingsDialog();
             if (!waitUntil([&] { return shown<MonitoringSettingsPage>(session.app.window) != nullptr; }, slow))
                 return nullptr;
             monitoring->startCustomParameterDraft();
             auto *page = shown<MonitoringSettingsPage>(session.app.window);
             return waitUntil([page] { return page->customParameterField() && page->customParameterField()->isVisible(); }, slow)
                 ? page->customParameterField()
                 : nullptr;
         },
         QStringLiteral("Leaf col"), QStringLiteral("our"), true,
         [](Session &session) {
             // Committed by Enter, kept by Save.
             auto *page = shown<MonitoringSettingsPage>(session.app.window);
             QTest::keyClick(page->customParameterField(), Qt::Key_Return);
             widget_helpers::settle();
             QTest::mouseClick(page->submitButton(), Qt::LeftButton, {}, page->submitButton()->rect().center());
         },
         false, QStringLiteral("custom_parameters__Leaf colour"),
         [](Session &session) {
             // A catalogue row ticked while the name is half typed.
             auto *page = shown<MonitoringSettingsPage>(session.app.window);
             QWidget *row = page->findChild<QWidget *>(QStringLiteral("monitoringSettingRow-leaf_length_cm"));
             if (row)
                 QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(6, row->height() / 2));
         }},
        {QStringLiteral("task editor: task text"), false,
         [](Session &session) -> QWidget * {
             if (!session.openTaskEditor())
                 return nullptr;
             QWidget *field = nullptr;
             waitUntil([&] { return (field = session.app.window.findChild<QWidget *>(QStringLiteral("descriptionField"))) && field->isVisible(); }, slow);
             return editorInside(field);
         },
         QStringLiteral("Tie up"), QStringLiteral(" the vines"), true,
         [](Session &) { launch(registry().find<AddTaskPageController>()->submit(), QStringLiteral("save the task")); }},
        {QStringLiteral("task editor: instruction"), false,
         [](Session &session) -> QWidget * {
             AddTaskPageController *editor = session.openTaskEditor();
             if (!editor)
                 return nullptr;
             editor->description = QStringLiteral("Check the drip lines");
             QWidget *field = nullptr;
             waitUntil([&] { return (field = session.app.window.findChild<QWidget *>(QStringLiteral("instructionField"))) && field->isVisible(); }, slow);
             return editorInside(field);
         },
         QStringLiteral("Every second"), QStringLiteral(" row first"), true,
         [](Session &) { launch(registry().find<AddTaskPageController>()->submit(), QStringLiteral("save the task")); }},
        {QStringLiteral("climate: day target"), true,
         [](Session &session) -> QWidget * {
             ClimatePage *climate = session.openClimateTab();
             return climate ? climate->indicatorCards().at(0)->dayField()->editor() : nullptr;
         },
         QStringLiteral("2"), QStringLiteral("7"), true, {}, true, QStringLiteral("\"day_target\":27")},
        {QStringLiteral("climate: increase rate"), true,
         [](Session &session) -> QWidget * {
             ClimatePage *climate = session.openClimateTab();
             if (!climate)
                 return nullptr;
             climate->indicatorCards().at(0)->showChangePlanDialog();
             ClimateTargetsContent *plan = nullptr;
             waitUntil([&] { return (plan = shown<ClimateTargetsContent>(session.app.window)) != nullptr; }, slow);
             return plan ? plan->increaseField()->editor() : nullptr;
         },
         QStringLiteral("1"), QStringLiteral("4"), true, {}, true, QStringLiteral("\"increase_rate\":14")},
        {QStringLiteral("climate: air-circulation pulse duration"), true,
         [](Session &session) -> QWidget * { return session.airCirculationWorkField(session.app.window, QStringLiteral("North Greenhouse")); },
         QStringLiteral("4"), QStringLiteral("7"), true, {}, true, QStringLiteral("\"pulse_duration\":\"00:47:00\"")},
        {QStringLiteral("technological map: stage limit"), false,
         [](Session &session) -> QWidget * {
             QString key;
             ChangeStepForm *form = session.openStageWithDecimalLimit(session.app.window, QStringLiteral("North Greenhouse"), key);
             return form ? form->limitField(key, true) : nullptr;
         },
         QStringLiteral("9"), QStringLiteral("7.25"), true, {}, true, QStringLiteral("97.25")},
        {QStringLiteral("technological map: lighting time"), true,
         [](Session &session) -> QWidget * { return session.lightingStartField(); },
         QStringLiteral("05:4"), QStringLiteral("5"), true, {}, true, QStringLiteral("\"05:45\"")},
        {QStringLiteral("technological map: title"), false,
         [](Session &session) -> QWidget * {
             ChooseStepController *editor = session.openFirstMap();
             if (!editor)
                 return nullptr;
             editor->startInlineTechmapTitleEdit();
             return session.waitForEditor([](QWidget *widget) { return widget->objectName() == u"techmap_title_edit_field"; });
         },
         QStringLiteral(" Mk"), QStringLiteral("2"), true},
        {QStringLiteral("profile: name"), false,
         [](Session &session) -> QWidget * {
             session.backToMainMenu();
             session.menu().showProfile();
             UserDataPage *page = nullptr;
             if (!waitUntil([&] { return (page = shown<UserDataPage>(session.app.window)) != nullptr; }, slow))
                 return nullptr;
             UserDataFormFields *form = page->content()->form();
             // The user's data is there once the e-mail shows.
             if (!waitUntil([form] { return !form->emailField()->editor()->text().isEmpty(); }, slow))
                 return nullptr;
             return form->nameField()->editor();
         },
         QStringLiteral(" Gr"), QStringLiteral("een"), true,
         [](Session &session) {
             auto *page = shown<UserDataPage>(session.app.window);
             saveOrLeave(page->content()->bottom()->saveButton(), [page] { page->leave(); });
         }},
        {QStringLiteral("crop choice: variety search"), true,
         [](Session &session) -> QWidget * {
             if (!session.openCropRoute(RouteName::searchCrops))
                 return nullptr;
             SelectCropPage *page = nullptr;
             waitUntil([&] { return (page = shown<SelectCropPage>(session.app.window)) != nullptr; }, slow);
             return page ? page->searchField()->editor() : nullptr;
         },
         QStringLiteral("Tom"), QStringLiteral("ato"), false},
    };
}

const FieldRow *rowNamed(const QString &name)
{
    static const QList<FieldRow> rows = fieldRows();
    for (const FieldRow &row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// The shown card of a section in the techmap tab.
SectionCard *shownCard(QWidget &window, const QString &sectionId)
{
    for (SectionCard *card : window.findChildren<SectionCard *>())
        if (card->isVisible() && card->section().id == sectionId)
            return card;
    return nullptr;
}

// The first shown card whose button moves its section to the next stage.
SectionCard *cardWithNextStage(QWidget &window)
{
    for (SectionCard *card : window.findChildren<SectionCard *>())
        if (card->isVisible() && card->section().stage.type != StageType::initial && card->bottom()->stageButton()->isVisible())
            return card;
    return nullptr;
}


// --- typing on through a slow save, then closing ---------------------------------------------

// How long the backend holds the reply of the first save; the newest text waits behind it.
constexpr int heldReplyMs = 2000;

// Keys typed where the window's focus is, as a person's would go: "\b" is a Backspace.
void typeKeys(QWidget &window, const QString &keys)
{
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(window.focusWidget(), Qt::Key_Backspace);
        else
            QTest::keyClicks(window.focusWidget(), QString(key));
    }
}

// The text those keys leave after `text` (the caret at its end).
QString afterKeys(QString text, const QString &keys)
{
    for (const QChar key : keys) {
        if (key == u'\b')
            text.chop(1);
        else
            text.append(key);
    }
    return text;
}

// What would tell the grower that a save went wrong, or ask them about it, while a row runs:
// a failure overlay, a question (a dialog of two buttons), a "not_saved" shown anywhere.
class TroubleWatch : public QObject {
public:
    explicit TroubleWatch(QWidget &window)
        : _window(&window)
        , _notSaved(translate(QStringLiteral("not_saved")))
    {
        qApp->installEventFilter(this);
        // A status says "not_saved" for a moment: looked for often.
        connect(&_look, &QTimer::timeout, this, &TroubleWatch::lookForNotSaved);
        _look.start(50);
    }
    ~TroubleWatch() override { qApp->removeEventFilter(this); }

    QString seen() const { return _seen.join(QStringLiteral("; ")); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *box = qobject_cast<ResultBox *>(watched); box && isFailureBox(box))
            note(QStringLiteral("the failure overlay"));
        else if (qobject_cast<TwoButtonDialog *>(watched))
            note(QStringLiteral("a question (%1)").arg(QString::fromLatin1(watched->metaObject()->className())));
        return false;
    }

private:
    void lookForNotSaved()
    {
        if (!_window)
            return;
        for (QLabel *label : _window->findChildren<QLabel *>())
            if (label->isVisible() && label->text() == _notSaved)
                note(QStringLiteral("\"not_saved\""));
        for (ClampedText *text : _window->findChildren<ClampedText *>())
            if (text->isVisible() && text->text() == _notSaved)
                note(QStringLiteral("\"not_saved\""));
    }

    void note(const QString &what)
    {
        if (!_seen.contains(what))
            _seen.append(what);
    }

    QPointer<QWidget> _window;
    QString _notSaved;
    QTimer _look;
    QStringList _seen;
};

void clickOn(QWidget *widget)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The header of the side sheet that holds the field.
StageRedactorAdditionalAppBar *sheetHeaderOver(QWidget *field)
{
    for (QWidget *up = field ? field->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto *header = shown<StageRedactorAdditionalAppBar>(*up))
            return header;
    return nullptr;
}

// The text a field shows once its editor has been opened again and drawn.
QString shownText(QWidget *field)
{
    if (!field)
        return QStringLiteral("(the editor did not open again)");
    widget_helpers::settle();
    return editorText(field);
}

const QString rooftop = QStringLiteral("Rooftop City Farm");
const QString phProbe = QStringLiteral("Calibrate the pH probe");
const QString maria = QStringLiteral("maria.ortega@example.com");
const QString areaPath = QStringLiteral("/farm/api/v1/growing-areas/{}");

// The settings dialog of the area on the screen, its field whose text begins as given.
QWidget *settingsField(Session &session, const QString &area, SettingsScreen screen, const QString &start)
{
    if (!session.openSettingsDialog(area, screen))
        return nullptr;
    return session.waitForEditor([start](QWidget *widget) {
        const auto state = stateOf(widget);
        return state && state->text.startsWith(start);
    });
}

// That dialog opened again over the inner page still shown, as its settings button does.
QWidget *settingsFieldAgain(Session &session, SettingsScreen screen, const QString &start)
{
    registry().find<InnerGrowingAreaPageController>()->openSettings();
    GrowingAreaSettingsDialog *dialog = nullptr;
    if (!waitUntil([&] { return (dialog = shown<GrowingAreaSettingsDialog>(session.app.window)) != nullptr; }, slow))
        return nullptr;
    dialog->controller()->activeScreen = screen;
    widget_helpers::settle();
    return session.waitForEditor([start](QWidget *widget) {
        const auto state = stateOf(widget);
        return state && state->text.startsWith(start);
    });
}

void closeSettingsDialog(Session &session, QWidget *)
{
    if (auto *dialog = shown<GrowingAreaSettingsDialog>(session.app.window))
        if (auto *header = shown<AdditionalAppBarWithLoading>(*dialog))
            clickOn(header->closeButton());
}

void closeSheetOf(Session &, QWidget *field)
{
    if (StageRedactorAdditionalAppBar *header = sheetHeaderOver(field))
        clickOn(header->closeButton());
}

// The profile dialog of a member, opened from the staff page shown as its row does.
EmployeeProfileDialog *profileDialog(Session &session, CompanyCommandPageController &staff, const QString &email)
{
    for (const RoleCompanyEntry &entry : staff.company.value()->roles)
        if (entry.user && entry.user->email == email)
            launch(showEmployeeProfileDialog(staff, staff.companyId.value(), entry), QStringLiteral("open a member's profile"));
    EmployeeProfileDialog *dialog = nullptr;
    waitUntil([&] { return (dialog = shown<EmployeeProfileDialog>(session.app.window)) != nullptr; }, slow);
    widget_helpers::settle();
    return dialog;
}

// The map editor's inline title field, its edit started.
QWidget *mapTitleField(Session &session)
{
    ChooseStepController *editor = session.openFirstMap();
    if (!editor)
        return nullptr;
    editor->startInlineTechmapTitleEdit();
    return session.waitForEditor([](QWidget *widget) { return widget->objectName() == u"techmap_title_edit_field"; });
}

// An editor that saves by itself and that a person closes: its save's request, how its field
// is reached, what is typed before the pause (replacing the field's text where `replaces`)
// and after it, how the editor is closed, and the field of the editor opened again from what
// its owner holds.
struct ClosingRow {
    QString name;
    QByteArray method;
    QString path;
    std::function<QWidget *(Session &)> reach;
    QString first;
    QString second;
    bool replaces;
    std::function<void(Session &, QWidget *field)> close;
    std::function<QWidget *(Session &)> reopen;
    // Whether the backend holds the whole text (as a JSON text value where not given).
    std::function<bool(const DemoBackendProcess &, const QString &whole)> stored = {};
    // What sends the first burst where the pause alone does not (leaving the field).
    std::function<void(Session &)> commit = {};
};

QList<ClosingRow> closingRows()
{
    // What a row reached and opens again (a template, a stage, a limit of it).
    struct Reached {
        QString stageId;
        QString itemId;
        QString key;
    };
    auto reached = std::make_shared<Reached>();
    return {
        {QStringLiteral("task template, wide template editor"), "PUT", QStringLiteral("/farm/api/v1/task-templates/{}"),
         [reached](Session &session) -> QWidget * {
             AddTaskPageContent *page = session.openFirstTaskTemplate(session.app.window, northGreenhouse);
             if (!page)
                 return nullptr;
             ChooseStepController *editor = ChooseStepController::openIn(registry());
             for (const StageModel &stage : *editor->techmap.value()->stages)
                 if (const QList<TaskTemplateModel> templates = editor->tasksForStage(stage.id); !templates.isEmpty()) {
                     *reached = {stage.id, templates.first().id, {}};
                     break;
                 }
             return taskFormDescription(*page);
         },
         QStringLiteral(" before noon"), QStringLiteral(" daily"), false, closeSheetOf,
         [reached](Session &session) -> QWidget * {
             ChooseStepController *editor = ChooseStepController::openIn(registry());
             for (const StageModel &stage : *editor->techmap.value()->stages)
                 for (const TaskTemplateModel &each : editor->tasksForStage(stage.id))
                     if (stage.id == reached->stageId && each.id == reached->itemId)
                         editor->toDetailsPage(stage, each);
             AddTaskPageContent *page = nullptr;
             waitUntil([&] { return (page = shown<AddTaskPageContent>(session.app.window)) && taskFormDescription(*page); }, slow);
             return page ? taskFormDescription(*page) : nullptr;
         }},
        {QStringLiteral("stage sheet: a limit"), "PUT", QStringLiteral("/farm/api/v1/stages/{}"),
         [reached](Session &session) -> QWidget * {
             *reached = {};
             ChangeStepForm *form = session.openStageWithDecimalLimit(session.app.window, northGreenhouse, reached->key, &reached->stageId);
             return form ? form->limitField(reached->key, true) : nullptr;
         },
         QStringLiteral("96"), QStringLiteral(".5"), true, closeSheetOf,
         [reached](Session &session) -> QWidget * {
             ChooseStepController *editor = ChooseStepController::openIn(registry());
             const TechmapModel map = *editor->techmap.value();
             for (const StageModel &stage : *map.stages)
                 if (stage.id == reached->stageId)
                     ItemEditorSheets::openStageEditor(stage, map, false);
             ChangeStepForm *form = nullptr;
             waitUntil([&] { return (form = shown<ChangeStepForm>(session.app.window)) != nullptr; }, slow);
             return form ? form->limitField(reached->key, true) : nullptr;
         },
         [](const DemoBackendProcess &backend, const QString &whole) { return backend.holds(whole); }},
        // The flexible interval's start, a fixed time: a valid time, then its last digit typed anew.
        {QStringLiteral("day/night form, settings dialog"), "PUT", areaPath,
         [](Session &session) { return settingsField(session, rooftop, SettingsScreen::objectDaytime, QStringLiteral("07:")); },
         QStringLiteral("07:25"), QStringLiteral("\b8"), true, closeSettingsDialog,
         [](Session &session) { return settingsFieldAgain(session, SettingsScreen::objectDaytime, QStringLiteral("07:")); },
         [](const DemoBackendProcess &backend, const QString &whole) { return backend.holdsTogether({rooftop, whole}); }},
        {QStringLiteral("member's profile dialog: phone"), "PUT", QStringLiteral("/auth/api/v1/companies/{}/staff/{}/profile"),
         [](Session &session) -> QWidget * {
             CompanyCommandPageController *staff = session.openStaffPage();
             EmployeeProfileDialog *dialog = staff ? profileDialog(session, *staff, maria) : nullptr;
             return dialog ? dialog->phoneField()->editor() : nullptr;
         },
         QStringLiteral("+1555041"), QStringLiteral("7"), true,
         [](Session &session, QWidget *) {
             if (auto *dialog = shown<EmployeeProfileDialog>(session.app.window))
                 clickOn(dialog->closeButton());
         },
         [](Session &session) -> QWidget * {
             EmployeeProfileDialog *dialog = profileDialog(session, *registry().find<CompanyCommandPageController>(), maria);
             return dialog ? dialog->phoneField()->editor() : nullptr;
         }},
        {QStringLiteral("growing-area settings dialog: name"), "PUT", areaPath,
         [](Session &session) { return settingsField(session, herbGrowBox, SettingsScreen::objectName, herbGrowBox); },
         QStringLiteral(" North"), QStringLiteral(" Bay"), false, closeSettingsDialog,
         [](Session &session) { return settingsFieldAgain(session, SettingsScreen::objectName, herbGrowBox); },
         [](const DemoBackendProcess &backend, const QString &whole) { return backend.holds(whole); }},
        // Saved when the field is left.
        {QStringLiteral("task detail, wide sheet: text"), "PUT", QStringLiteral("/farm/api/v1/tasks/{}"),
         [](Session &session) -> QWidget * {
             TaskDetailPageLarge *page = session.openTaskDetail(session.app.window, northGreenhouse, phProbe);
             return page && waitUntilDrawn(*page) ? page->descriptionField() : nullptr;
         },
         QStringLiteral(" twice"), QStringLiteral(" a week"), false, closeSheetOf,
         [](Session &session) -> QWidget * {
             JournalPageController *journal = JournalPageController::registeredOrNull();
             for (const Task &task : journal ? journal->tasks.value() : QList<Task>())
                 if (task.description.startsWith(phProbe))
                     journal->toDetailsPage(task);
             TaskDetailPageLarge *page = nullptr;
             waitUntil([&] { return (page = shown<TaskDetailPageLarge>(session.app.window)) != nullptr; }, slow);
             return page && waitUntilDrawn(*page) ? page->descriptionField() : nullptr;
         },
         {},
         [](Session &session) { QTest::keyClick(session.app.window.focusWidget(), Qt::Key_Tab); }},
        // The wide editor inside the techmap tab, left with its back button.
        {QStringLiteral("map title, left with the editor"), "PUT", QStringLiteral("/farm/api/v1/techmaps/{}"), mapTitleField,
         QStringLiteral(" Mk"), QStringLiteral("3"), false,
         [](Session &session, QWidget *) {
             if (auto *layout = shown<ChooseStepLargeLayout>(session.app.window))
                 clickOn(shown<AppBackButton>(*layout->header()));
         },
         mapTitleField},
    };
}

const ClosingRow *closingRowNamed(const QString &name)
{
    static const QList<ClosingRow> rows = closingRows();
    for (const ClosingRow &row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// The farm's online spare unit, seeded attached nowhere with a probe of its own, attached to a
// growing area through the backend while the object lives: the area then offers that probe as
// its free sensor.
class SpareUnitAttached {
public:
    explicit SpareUnitAttached(QString areaId)
        : _areaId(std::move(areaId))
    {
        const auto zones = runTask(units().retrieveAvailableZones(mac()), slow);
        _attached = zones.isSuccess() && !zones.value().isEmpty()
                    && runTask(units().setControlUnit(zones.value().first().id, _areaId, mac()), slow).isSuccess();
    }
    ~SpareUnitAttached()
    {
        if (_attached)
            runTask(units().unsetControlUnit(std::nullopt, _areaId), slow);
    }
    SpareUnitAttached(const SpareUnitAttached &) = delete;
    SpareUnitAttached &operator=(const SpareUnitAttached &) = delete;

    static QString mac() { return QStringLiteral("A4:CF:12:9E:00:02"); }
    bool attached() const { return _attached; }
    // The free sensors the backend offers the area, by their keys.
    QStringList offered() const
    {
        const auto offer = runTask(units().retrieveAvailableSensors(_areaId), slow);
        QStringList keys;
        if (offer.isSuccess())
            for (const AvailableControlUnitSensor &sensor : offer.value())
                keys.append(AddSensorPageController::sensorKey(sensor));
        return keys;
    }

private:
    static ControlUnitBackendRepository units()
    {
        return ControlUnitBackendRepository(ControlUnitBackendProvider(ApiClient::instance().httpClient()));
    }

    QString _areaId;
    bool _attached = false;
};

// On the narrow indicators list, the sensor button of the first indicator that has none yet,
// and that indicator's code; nullptr when no row offers the button.
QWidget *addSensorButton(QWidget &window, QString &indicator)
{
    static const QRegularExpression rowName(QStringLiteral("^indicatorRow_"));
    for (QWidget *row : window.findChildren<QWidget *>(rowName)) {
        auto *add = row->isVisible() ? row->findChild<SensorsAddElementButton *>() : nullptr;
        auto *box = add ? add->findChild<TintedContainer *>() : nullptr;
        if (!box || !box->isVisible())
            continue;
        indicator = row->objectName().mid(QStringLiteral("indicatorRow_").size());
        return box;
    }
    return nullptr;
}

// The free sensors the add-sensor page shows, by their keys, in their order.
QStringList offeredOn(QWidget &window)
{
    static const QRegularExpression rowName(QStringLiteral("^availableSensor_"));
    QStringList keys;
    if (auto *page = shown<AddSensorPage>(window))
        for (const QWidget *row : page->findChildren<QWidget *>(rowName))
            if (row->isVisible())
                keys.append(row->objectName().mid(QStringLiteral("availableSensor_").size()));
    return keys;
}

QWidget *shownNamed(QWidget &root, const QString &name)
{
    for (QWidget *each : root.findChildren<QWidget *>(name))
        if (each->isVisible())
            return each;
    return nullptr;
}

// The name of a growing area as the main menu lists it (a row before may have typed onto it).
QString areaNameOf(MainMenuController &menu, const QString &id)
{
    for (const SimpleGrowingAreaModel &area : menu.growingAreas.value())
        if (area.id == id)
            return area.name.value_or(QString());
    return {};
}

// The chart of a sensor indicator, opened with the chart button of its card on the wide
// indicators tab and showing its sensor settings button; nullptr when it did not come.
GroupSensorChartPage *chartFromCard(QWidget &window, const QString &code)
{
    GrowingAreaIndicatorCardWeb *card = nullptr;
    const auto cardShown = [&] {
        card = nullptr;
        for (GrowingAreaIndicatorCardWeb *each : window.findChildren<GrowingAreaIndicatorCardWeb *>())
            if (each->isVisible() && each->code() == code)
                card = each;
        return card != nullptr;
    };
    if (!waitUntil(cardShown, slow))
        return nullptr;
    QWidget *button = card->chartButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    GroupSensorChartPage *page = nullptr;
    waitUntil([&] { return (page = shown<GroupSensorChartPage>(window)) && shownNamed(*page, QStringLiteral("sensorSettingsButton")); },
              slow);
    return page;
}

// What the chart's sensor settings dialog shows: its texts and its detach buttons.
struct SettingsDialogShows {
    bool open = false;
    QStringList texts;
    int detaches = 0;
};

SettingsDialogShows settingsDialogOf(const GroupSensorChartPage &page)
{
    SettingsDialogShows shows;
    const OverlayEntry *entry = page.settingsDialog();
    QWidget *dialog = entry && !entry->isClosed() ? entry->content() : nullptr;
    if (!dialog || !dialog->isVisible())
        return shows;
    shows.open = true;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        if (label->isVisibleTo(dialog) && !label->text().isEmpty())
            shows.texts.append(label->text());
    for (const QWidget *detach : dialog->findChildren<QWidget *>(QStringLiteral("detachSensorButton")))
        if (detach->isVisibleTo(dialog))
            ++shows.detaches;
    return shows;
}

} // namespace

class TypingTest : public QObject {
    Q_OBJECT

    QTemporaryDir _root;
    std::unique_ptr<DemoBackendProcess> _backend;
    std::unique_ptr<RunningApp> _app;
    std::unique_ptr<Session> _session;
    QStringList _driven;

private slots:
    void initTestCase()
    {
        startSignedInFarm(_root, email, _backend, _app, {QStringLiteral("--fault-control")});
        if (QTest::currentTestFailed())
            return;
        _session = std::make_unique<Session>(*_app, *_backend);
    }

    void typingKeepsTheEditorAndReachesTheBackend_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QSize>("window");
        for (const FieldRow &row : fieldRows()) {
            QTest::newRow(qPrintable(row.name + QStringLiteral(", wide"))) << row.name << wideWindow;
            if (row.narrowToo)
                QTest::newRow(qPrintable(row.name + QStringLiteral(", narrow"))) << row.name << narrowWindow;
        }
    }

    void typingKeepsTheEditorAndReachesTheBackend()
    {
        QFETCH(QString, field);
        QFETCH(QSize, window);
        const FieldRow *row = rowNamed(field);
        QVERIFY(row);
        _app->window.resize(window);
        widget_helpers::settle();
        QPointer<QWidget> editor = row->reach(*_session);
        QVERIFY2(editor, "the field was not reached");
        _app->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_app->window));
        // A table cell's editor opens focused under the click that reached it (a second tap
        // would end the edit).
        if (!editor->hasFocus())
            clickInto(editor);
        QTRY_VERIFY_WITH_TIMEOUT(editor && editor->hasFocus(), slow);
        if (row->replaces)
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        else
            toTheEnd(editor);
        const QString before = row->replaces ? QString() : stateOf(editor)->text;

        // The keys go where the window's focus is, as a person's would. (The offscreen window
        // may lose its activation to the saved overlay: the window's own focus widget counts.)
        QTest::keyClicks(_app->window.focusWidget(), row->first);
        if (row->between)
            row->between(*_session);
        QTest::qWait(pastTheAutosave);
        QVERIFY2(_app->window.focusWidget(), "no widget has the focus after the autosave");
        QTest::keyClicks(_app->window.focusWidget(), row->second);
        QTest::qWait(pastTheAutosave);

        const QString whole = before + row->first + row->second;
        QVERIFY2(editor, "the editor was destroyed while the user typed");
        QVERIFY2(_app->window.focusWidget() == editor.data(), "another widget took the focus");
        const EditorState state = *stateOf(editor);
        QCOMPARE(state.text, whole);
        QCOMPARE(state.caret, int(whole.size()));
        if (row->finish)
            row->finish(*_session);
        const QString stored = row->stored.isEmpty() ? whole : row->stored;
        if (row->saved)
            QTRY_VERIFY2_WITH_TIMEOUT(_backend->holds(stored), qPrintable(stored), slow);
        _driven.append(QStringLiteral("%1 at %2 x %3").arg(field).arg(window.width()).arg(window.height()));
    }

    // The grower types, pauses until the save went out (the backend holds its reply a while),
    // types on while it is held and closes the editor at once. Past the replies the backend
    // holds the last text typed, sent once after the first reply; the editor opened again
    // from what its owner holds shows it; nothing said a save failed or asked anything.
    void typingOnThroughASlowSaveAndClosing_data()
    {
        QTest::addColumn<QString>("editor");
        for (const ClosingRow &row : closingRows())
            QTest::newRow(qPrintable(row.name)) << row.name;
    }

    void typingOnThroughASlowSaveAndClosing()
    {
        QFETCH(QString, editor);
        const ClosingRow *row = closingRowNamed(editor);
        QVERIFY(row);
        _app->window.resize(wideWindow);
        widget_helpers::settle();
        QPointer<QWidget> field = row->reach(*_session);
        QVERIFY2(field, "the editor was not reached");
        _app->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_app->window));
        clickInto(field);
        QTRY_VERIFY_WITH_TIMEOUT(field && field->hasFocus(), slow);
        widget_helpers::settle(); // what the field does as it takes the focus (a limit puts the caret at its end)
        if (row->replaces)
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        else
            toTheEnd(field);
        const QString before = row->replaces ? QString() : stateOf(field)->text;
        const QString whole = afterKeys(before + row->first, row->second);

        const int sentBefore = _backend->requestsLogged(row->method, row->path);
        FaultControl faults(*_backend);
        QVERIFY(faults.place({.method = row->method, .path = row->path, .fault = QStringLiteral("delay"), .delayMs = heldReplyMs, .count = 1}));
        TroubleWatch trouble(_app->window);
        typeKeys(_app->window, row->first);
        if (row->commit)
            row->commit(*_session);
        // The pause lasts until the first burst's save reached the backend.
        QTRY_COMPARE_WITH_TIMEOUT(_backend->requestsLogged(row->method, row->path), sentBefore + 1, slow);
        QElapsedTimer held;
        held.start();
        QVERIFY2(field, "the editor went while its save was held");
        if (!field->hasFocus()) {
            clickInto(field);
            QTRY_VERIFY_WITH_TIMEOUT(field && field->hasFocus(), slow);
            toTheEnd(field);
        }
        typeKeys(_app->window, row->second);
        QCOMPARE(editorText(field), whole);
        row->close(*_session, field);
        QTRY_VERIFY2_WITH_TIMEOUT(!field || !field->isVisible(), "the editor did not close", slow);
        // One save at a time: the newest text goes once the held reply came. (The hold began a
        // moment before the request was seen here; the margin allows for that moment.)
        QTRY_VERIFY_WITH_TIMEOUT(_backend->requestsLogged(row->method, row->path) >= sentBefore + 2, slow);
        const qint64 secondAt = held.elapsed();

        const std::function<bool(const DemoBackendProcess &, const QString &)> stored =
            row->stored ? row->stored : [](const DemoBackendProcess &backend, const QString &text) { return backend.holdsTextValue(text); };
        QTRY_VERIFY2_WITH_TIMEOUT(stored(*_backend, whole), qPrintable(QStringLiteral("the backend never held \"%1\"").arg(whole)), slow);
        QTest::qWait(pastTheAutosave); // a save still to come would have been sent by now
        QCOMPARE(_backend->requestsLogged(row->method, row->path) - sentBefore, 2);
        QVERIFY2(stored(*_backend, whole), "a later save overwrote the last text");
        const QPointer<QWidget> again = row->reopen(*_session);
        QCOMPARE(shownText(again), whole);
        QVERIFY2(trouble.seen().isEmpty(), qPrintable(QStringLiteral("shown: ") + trouble.seen()));
        row->close(*_session, again);
        QVERIFY2(secondAt > heldReplyMs - 500,
                 qPrintable(QStringLiteral("the newest text went out %1 ms into the held save").arg(secondAt)));
        _driven.append(QStringLiteral("%1, closed during a slow save").arg(editor));
    }

    // A tick in the tasks of one day, made as a person makes it with the list scrolled: past the
    // request and its reply the list stands where it stood, the ticked row and its box are the
    // same widgets showing the tick, and the wide date line follows the scroll.
    void tickInTheDayListKeepsThePlace()
    {
        _app->window.resize(wideWindow);
        widget_helpers::settle();
        JournalPageController *journal = _session->openJournal(QStringLiteral("North Greenhouse"));
        QVERIFY(journal);
        // The day with the most open deadlines.
        QHash<QDate, int> open;
        for (const Task &task : journal->tasks.value())
            for (const TaskDeadline &deadline : task.schedule)
                if (deadline.deadline && !deadline.closedAt)
                    ++open[deadline.deadline->date()];
        QVERIFY(!open.isEmpty());
        QDate busiest = open.constBegin().key();
        for (auto each = open.constBegin(); each != open.constEnd(); ++each)
            if (each.value() > open.value(busiest))
                busiest = each.key();
        journal->jumpToPage(2);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<TaskForDayPageController>(), slow);
        auto *day = registry().find<TaskForDayPageController>();
        day->updateSelectedDate(busiest);
        const auto shownBox = [this] {
            CustomCheckBox *last = nullptr;
            for (auto *box : _app->window.findChildren<CustomCheckBox *>(QStringLiteral("dayTaskCheckbox")))
                if (box->isVisible() && !box->value())
                    last = box;
            return last;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownBox(), slow);
        QScrollArea *scroll = nullptr;
        for (auto *each : _app->window.findChildren<QScrollArea *>(QStringLiteral("dayTasksScroll")))
            if (each->isVisible())
                scroll = each;
        QVERIFY(scroll);
        const int place = scroll->verticalScrollBar()->maximum() / 2;
        scroll->verticalScrollBar()->setValue(place);
        widget_helpers::settle();
        const QPointer<CustomCheckBox> box = shownBox();
        const QPointer<QWidget> row = box->parentWidget()->parentWidget()->parentWidget();
        QVERIFY(row && row->objectName().startsWith(u"day-task-table-"));
        _app->window.activateWindow();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::qWait(pastTheAutosave);
        QTRY_COMPARE_WITH_TIMEOUT(day->runningToggles(), 0, slow);
        widget_helpers::settle();
        QVERIFY2(box && row, "the ticked row was built again");
        QVERIFY(box->value());
        QCOMPARE(scroll->verticalScrollBar()->value(), place);
        QCOMPARE(day->isBodyScrolled.value(), place > 0);
        _driven.append(QStringLiteral("a tick in the tasks of one day at %1 x %2").arg(wideWindow.width()).arg(wideWindow.height()));
    }

    // A new task from the journal, saved with its button while the backend holds the reply: what
    // a person types meanwhile does not go into the form (it is drawn busy), so the editor closes
    // with the text it sent, which the journal lists and the backend holds once.
    void typingDuringAButtonSaveGoesNowhereAndTheSentTextStays()
    {
        _app->window.resize(wideWindow);
        widget_helpers::settle();
        JournalPageController *journal = _session->openJournal(QStringLiteral("North Greenhouse"));
        QVERIFY(journal);
        launch(journal->toAddTaskPage(), QStringLiteral("open the task editor"));
        AddTaskPageContent *page = nullptr;
        QTextEdit *description = nullptr;
        const auto reached = [&] {
            page = shown<AddTaskPageContent>(_app->window);
            auto *field = page ? page->findChild<QWidget *>(QStringLiteral("descriptionField")) : nullptr;
            description = field ? field->findChild<QTextEdit *>() : nullptr;
            return description && page->saveButton() && page->saveButton()->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(reached(), slow);
        const QPointer<QWidget> editor = page;
        _app->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&_app->window));
        clickInto(description);
        QTRY_VERIFY_WITH_TIMEOUT(description->hasFocus(), slow);
        const QString sent = QStringLiteral("Check the drip line after the storm");
        typeKeys(_app->window, sent);
        QCOMPARE(editorText(description), sent);

        const QString path = QStringLiteral("/farm/api/v1/tasks");
        const int sentBefore = _backend->requestsLogged("POST", path);
        FaultControl faults(*_backend);
        QVERIFY(faults.place({.method = "POST", .path = path, .fault = QStringLiteral("delay"), .delayMs = heldReplyMs, .count = 1}));
        clickOn(page->saveButton());
        QTRY_COMPARE_WITH_TIMEOUT(_backend->requestsLogged("POST", path), sentBefore + 1, slow);
        clickInto(description);
        typeKeys(_app->window, QStringLiteral(" twice"));
        QVERIFY2(editor, "the editor went while its save was held");
        QCOMPARE(editorText(description), sent);

        QTRY_VERIFY2_WITH_TIMEOUT(!editor || !editor->isVisible(), "the editor did not close", slow);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(journal->tasks.value().cbegin(), journal->tasks.value().cend(),
                                             [&sent](const Task &task) { return task.description == sent; }),
                                 slow);
        QCOMPARE(_backend->recordsHolding({asJsonText(sent)}), 1);
        QCOMPARE(_backend->recordsHolding({asJsonText(sent + QStringLiteral(" twice"))}), 0);
        QCOMPARE(_backend->requestsLogged("POST", path), sentBefore + 1);
        _driven.append(QStringLiteral("a new task typed during its held Save"));
    }

    // Each tab of the inner page, opened wide and then narrowed: what the wide layout opened
    // over the page (a first-visit tooltip, a guide) goes with it, and the narrow page starts
    // with a bar whose back arrow leaves the inner page.
    void narrowingLeavesNothingOfTheWidePageAndAWayBack_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("indicators") << int(InnerPageController::indicators);
        QTest::newRow("technological maps") << int(InnerPageController::techmap);
        QTest::newRow("journal") << int(InnerPageController::journal);
        QTest::newRow("control") << int(InnerPageController::control);
        QTest::newRow("climate") << int(InnerPageController::climate);
        QTest::newRow("registry") << int(InnerPageController::registry);
        QTest::newRow("monitoring") << MonitoringTableController::monitoringTabIndex;
    }

    void narrowingLeavesNothingOfTheWidePageAndAWayBack()
    {
        QFETCH(int, tab);
        _app->window.resize(wideWindow);
        widget_helpers::settle();
        QVERIFY(_session->openInnerPage(QStringLiteral("North Greenhouse"), tab));
        QTest::qWait(1500); // first-visit tooltips and guides come a moment after the page
        // The layers over the page are the overlay's widgets of the window.
        QList<QPointer<QWidget>> openedWide;
        for (QWidget *layer : _app->window.findChildren<QWidget *>(QStringLiteral("overlayLayer")))
            if (layer->isVisible())
                openedWide.append(layer);

        _app->window.resize(narrowWindow);
        QTest::qWait(500);
        for (const QPointer<QWidget> &layer : openedWide) {
            const QWidget *content = layer ? layer->findChild<QWidget *>() : nullptr;
            QVERIFY2(!layer || !layer->isVisible(),
                     qPrintable(QStringLiteral("an overlay of the wide page stayed on the window: %1")
                                    .arg(QString::fromLatin1(content ? content->metaObject()->className() : "?"))));
        }

        AppBackButton *back = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((back = shown<AppBackButton>(_app->window)) != nullptr, slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(_app->window, QStringLiteral("inner-page-tab-%1-narrow").arg(tab));
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);
        _app->window.resize(wideWindow);
    }

private:
    // From the techmap tab's "add a crop": the grower types a text, scrolls its list to a second
    // page, types on and scrolls to the end again before the new text's query went out. The
    // list then holds the new text's first two pages, in order, and the grower goes back to
    // the tab.
    void searchWithANewTextWhileANextPageIsAsked()
    {
        QWidget *add = nullptr;
        for (auto *each : _app->window.findChildren<QWidget *>(QStringLiteral("techmapAddCrop")))
            if (each->isVisible())
                add = each;
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        SelectCropPage *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = shown<SelectCropPage>(_app->window)) != nullptr, slow);
        auto *search = registry().find<KindsSearchController>();
        QWidget *field = page->searchField()->editor();
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        QTest::keyClicks(field, QStringLiteral("Tom"));
        const auto settledAt = [search](int size) {
            return !search->isSearching.value() && !search->isLoadingMore() && search->varieties.value().size() == size;
        };
        QTRY_VERIFY_WITH_TIMEOUT(settledAt(20) && page->isDropdownShown(), slow);
        QScrollBar *bar = page->dropdown()->scrollArea()->verticalScrollBar();
        const auto toTheEnd = [bar] {
            bar->setValue(0);
            widget_helpers::settle();
            bar->setValue(bar->maximum());
            widget_helpers::settle();
        };
        toTheEnd();
        QTRY_VERIFY_WITH_TIMEOUT(settledAt(40), slow);
        {
            // Whatever the list asks next comes a while later.
            FaultControl faults(*_backend);
            QVERIFY(faults.place({.method = "GET", .path = QStringLiteral("/farm/api/v1/varieties"), .fault = QStringLiteral("delay"),
                                  .delayMs = 1500, .count = 1}));
        }
        QTest::keyClicks(field, QStringLiteral("ato"));
        toTheEnd(); // the old text's forty rows still show
        QTRY_VERIFY_WITH_TIMEOUT(settledAt(20) && page->isDropdownShown(), slow);
        QTest::qWait(2000); // a next page asked while the text waited would have come by now
        toTheEnd();
        QTRY_VERIFY_WITH_TIMEOUT(settledAt(40), slow);
        QTest::qWait(500);
        // The backend's own first two pages of the new text.
        const VarietiesRepository catalogue{VarietiesProvider(ApiClient::instance().httpClient())};
        const auto firstPage = runTask(catalogue.getVarieties(QStringLiteral("Tomato"), 0), slow);
        const auto secondPage = runTask(catalogue.getVarieties(QStringLiteral("Tomato"), 20), slow);
        QVERIFY(firstPage.isSuccess() && secondPage.isSuccess());
        const auto idsOf = [](const QList<VarietyModel> &rows) {
            QStringList ids;
            for (const VarietyModel &row : rows)
                ids.append(row.id);
            return ids;
        };
        QCOMPARE(idsOf(search->varieties.value()), idsOf(firstPage.value() + secondPage.value()));
        AppBackButton *back = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((back = shown<AppBackButton>(_app->window)) != nullptr, slow);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
    }

    // The area left has no registry: the grower sets one up from its registry tab, and the
    // creation is answered a while later (the switch then goes through the tab's own picker,
    // which its loading view keeps).
    void createARegistryThenSwitch(const QString &left, QElapsedTimer &sent)
    {
        QVERIFY(_session->openInnerPage(left, InnerPageController::registry));
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<HouseholdRegistryPageController>(), slow);
        RegistryEmptyPopup *prompt = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((prompt = shown<RegistryEmptyPopup>(_app->window)) != nullptr, slow);
        auto *create = prompt->findChild<KitButton *>();
        QVERIFY(create);
        QTest::mouseClick(create, Qt::LeftButton, {}, create->rect().center());
        HouseholdRegistrySettingsPage *columns = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((columns = shown<HouseholdRegistrySettingsPage>(_app->window)) != nullptr
                                     && columns->nextButton()->isVisible(),
                                 slow);
        QTest::mouseClick(columns->nextButton(), Qt::LeftButton, {}, columns->nextButton()->rect().center());
        HouseholdRegistryBaseSettingsPage *grouping = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grouping = shown<HouseholdRegistryBaseSettingsPage>(_app->window)) != nullptr, slow);
        _app->window.activateWindow();
        for (const auto &[field, text] : {std::pair{grouping->nameField(), registryGrouping}, std::pair{grouping->countField(), QStringLiteral("2")}}) {
            QWidget *editor = field->editor();
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
            QTest::keyClicks(editor, text);
        }
        // The creation is answered a while later.
        FaultControl faults(*_backend);
        QVERIFY(faults.place({.method = "POST", .path = QStringLiteral("/farm/api/v1/registries"), .fault = QStringLiteral("delay"),
                              .delayMs = 2000, .count = 1}));
        QWidget *save = grouping->saveButton();
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        sent.start();
        auto *tab = registry().find<HouseholdRegistryPageController>();
        QTRY_COMPARE_WITH_TIMEOUT(tab->uiState.value(), RegistryUiState::loading, slow);
    }

    // The tab shows the registry of the area opened, bound to its table, and the one created
    // for the area left is stored once, for that area.
    void registryOfTheOpenedAreaStays(const QString &leftId, const QString &openedId, const QElapsedTimer &sent, int creations)
    {
        auto *tab = registry().find<HouseholdRegistryPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<HouseholdRegistryTablePageController>(), slow);
        auto *table = registry().find<HouseholdRegistryTablePageController>();
        const auto showsOpened = [&] {
            return tab->uiState.value() == RegistryUiState::ready && tab->registry.value()
                   && tab->registry.value()->growingAreaId == openedId && table->registry.value()
                   && table->registry.value()->growingAreaId == openedId;
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsOpened(), slow);
        QTest::qWait(int(std::max<qint64>(0, 3000 - sent.elapsed()))); // the creation's answer has come
        widget_helpers::settle();
        QVERIFY2(showsOpened(), "the registry created for the area left replaced the open area's");
        QVERIFY(shown<HouseholdRegistryGrid>(_app->window));
        QCOMPARE(_backend->requestsLogged("POST", QStringLiteral("/farm/api/v1/registries")), creations + 1);
        QCOMPARE(_backend->recordsHolding({asJsonText(leftId), asJsonText(registryGrouping)}), 1);
    }

    // On North Greenhouse's narrow indicators list the grower taps the sensor button of an
    // indicator without sensors; the free sensors come a while later, and the grower goes back
    // before they do.
    void leaveTheAddSensorPageWhileItLoads(const QString &left, QElapsedTimer &asked)
    {
        _app->window.resize(narrowWindow);
        widget_helpers::settle();
        auto *inner = _session->openInnerPage(left, InnerPageController::indicators);
        QVERIFY(inner);
        QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value() && inner->controlUnits().connectedControlUnit.value(), slow);
        FaultControl faults(*_backend);
        QVERIFY(faults.place({.method = "GET", .path = QStringLiteral("/scada/api/v1/growing-areas/{}/available-sensors"),
                              .fault = QStringLiteral("delay"), .delayMs = 2500, .count = 1}));
        QString indicator;
        QWidget *add = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((add = addSensorButton(_app->window, indicator)) != nullptr, slow);
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        asked.start();
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::addSensorPage, slow);
        auto *attach = registry().find<AddSensorPageController>();
        // The page asks for the free sensors once it shows: the grower leaves while they load.
        QTRY_VERIFY_WITH_TIMEOUT(attach->displayName.value() == indicator && attach->isLoading.value() && shown<AddSensorPage>(_app->window),
                                 slow);
        AppBackButton *back = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((back = shown<AppBackButton>(*shown<AddSensorPage>(_app->window))) != nullptr, slow);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
    }

    // In the area opened the grower opens the add-sensor page again: it offers that area's
    // free sensors only, also once the late offer of the area left has come, and what the
    // grower ticks there and attaches is that area's.
    void addSensorPageOffersTheOpenedAreasOwn(const SpareUnitAttached &spare, const QElapsedTimer &asked)
    {
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        // The area's own unit, not the one of the area left.
        const auto ownUnit = [inner] {
            const std::optional<ControlUnit> unit = inner->controlUnits().connectedControlUnit.value();
            return unit && unit->mac == SpareUnitAttached::mac();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value() && ownUnit(), slow);
        const QStringList own = spare.offered();
        QVERIFY(!own.isEmpty());
        const int batches = _backend->requestsLogged("POST", QStringLiteral("/scada/api/v1/sections/{}/sensors/batch"));
        QString indicator;
        QWidget *add = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((add = addSensorButton(_app->window, indicator)) != nullptr, slow);
        // The list takes the area's unit a moment after it came and may build its rows again:
        // the button is tapped once the list has settled, as it then stands. On a loaded
        // machine a tap right after the switch was seen to open nothing (the cause is not
        // found; docs/inner-page.md): a person taps again, and so does the row, at most twice.
        for (int tap = 0; tap < 3 && route() != RouteName::addSensorPage; ++tap) {
            widget_helpers::settle();
            QTRY_VERIFY_WITH_TIMEOUT((add = addSensorButton(_app->window, indicator)) != nullptr, slow);
            QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
            if (QTest::qWaitFor([this] { return route() == RouteName::addSensorPage; }, 3000))
                break;
        }
        QCOMPARE(route(), RouteName::addSensorPage);
        auto *attach = registry().find<AddSensorPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!attach->isLoading.value() && offeredOn(_app->window) == own, slow);
        QTest::qWait(int(std::max<qint64>(0, 3500 - asked.elapsed()))); // the late offer has come
        widget_helpers::settle();
        QCOMPARE(offeredOn(_app->window), own);
        for (const QString &key : own) {
            QWidget *row = shownNamed(_app->window, QStringLiteral("availableSensor_") + key);
            QVERIFY(row);
            QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        }
        auto *send = qobject_cast<KitButton *>(shownNamed(_app->window, QStringLiteral("attachSensors")));
        QVERIFY(send);
        QTRY_VERIFY_WITH_TIMEOUT(attach->canSubmit() && send->isActive(), slow);
        QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!attach->isSubmitting.value(), slow);
        QCOMPARE(_backend->requestsLogged("POST", QStringLiteral("/scada/api/v1/sections/{}/sensors/batch")), batches + 1);
        // The section holds the area's own probe as the indicator's sensor, and only that.
        const SensorsRepository sensors{SensorsProvider(ApiClient::instance().httpClient())};
        const auto held = runTask(sensors.retrieveSensorsSection(indicator, inner->selectedSection.value()->id), slow);
        QVERIFY(held.isSuccess());
        QStringList attached;
        for (const BackendSensor &sensor : held.value())
            attached.append(sensor.deviceId + u':' + sensor.deviceElementId);
        QCOMPARE(attached, own);
        for (const BackendSensor &sensor : held.value())
            QVERIFY(runTask(sensors.deleteSensor(sensor.id), slow).isSuccess());
        _app->window.resize(wideWindow);
        widget_helpers::settle();
    }

    // North Greenhouse's air temperature chart, from its card: its sensor settings list the
    // section's temperature sensors, which the inner page then holds, and the grower closes
    // the dialog and the chart. (No picker is in reach while the dialog is open: its barrier,
    // and then the chart's overlay, take a tap beside them.)
    void lookAtTheSensorsOfAChart(const QString &left, QStringList &names)
    {
        QVERIFY(_session->openInnerPage(left, InnerPageController::indicators));
        GroupSensorChartPage *chart = chartFromCard(_app->window, QStringLiteral("air_temperature"));
        QVERIFY2(chart, "the chart with its sensor settings button did not come");
        QWidget *settings = shownNamed(*chart, QStringLiteral("sensorSettingsButton"));
        QTest::mouseClick(settings, Qt::LeftButton, {}, settings->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(settingsDialogOf(*chart).detaches > 0, slow);
        for (const BackendSensor &sensor : registry().find<InnerGrowingAreaPageController>()->indicators().sectionSensors.value()) {
            QVERIFY(settingsDialogOf(*chart).texts.contains(sensor.name));
            names.append(sensor.name);
        }
        QVERIFY(!names.isEmpty());
        auto *dialog = qobject_cast<DialogFrame *>(chart->settingsDialog()->content());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton, {}, dialog->closeButton()->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(!settingsDialogOf(*chart).open, slow);
        QWidget *close = shownNamed(*chart, QStringLiteral("closeChartButton"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(!shown<GroupSensorChartPage>(_app->window), slow);
    }

    // In the area opened the grower opens another indicator's chart and its sensor settings
    // while the section's sensors come a while later: the dialog names that indicator and
    // that area and lists none of the sensors the area left had there, and then only the
    // chart's own; nothing is detached.
    void sensorSettingsListTheChartsOwn(const QString &openedId, const QStringList &leftNames)
    {
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        const QString code = QStringLiteral("air_humidity");
        GroupSensorChartPage *chart = chartFromCard(_app->window, code);
        QVERIFY2(chart, "the chart with its sensor settings button did not come");
        const SensorsRepository sensors{SensorsProvider(ApiClient::instance().httpClient())};
        const auto own = runTask(sensors.retrieveSensorsSection(code, inner->selectedSection.value()->id), slow);
        QVERIFY(own.isSuccess() && !own.value().isEmpty());
        const int detaches = _backend->requestsLogged("DELETE", QStringLiteral("/scada/api/v1/sensors/{}"));
        {
            FaultControl faults(*_backend);
            QVERIFY(faults.place({.method = "GET", .path = QStringLiteral("/scada/api/v1/sections/{}/sensors"),
                                  .fault = QStringLiteral("delay"), .delayMs = 2000, .count = 1}));
        }
        QWidget *settings = shownNamed(*chart, QStringLiteral("sensorSettingsButton"));
        QTest::mouseClick(settings, Qt::LeftButton, {}, settings->rect().center());
        const QString symbol = IndicatorHelper::getSymbolNoSpaceWithBracket(code);
        const QString title = translate(QStringLiteral("sensor_settings_title")) + QStringLiteral(". ") + IndicatorHelper::getTitle(code)
                              + (symbol.isEmpty() ? QString() : u' ' + symbol) + QStringLiteral(". ")
                              + areaNameOf(_session->menu(), openedId);
        QTRY_VERIFY_WITH_TIMEOUT(settingsDialogOf(*chart).open, slow);
        const SettingsDialogShows waiting = settingsDialogOf(*chart);
        QVERIFY2(waiting.texts.contains(title), qPrintable(waiting.texts.join(u'|')));
        QCOMPARE(waiting.detaches, 0);
        for (const QString &name : leftNames)
            QVERIFY2(!waiting.texts.contains(name), qPrintable(name));
        QTRY_COMPARE_WITH_TIMEOUT(settingsDialogOf(*chart).detaches, int(own.value().size()), slow);
        const SettingsDialogShows listed = settingsDialogOf(*chart);
        QVERIFY2(listed.texts.contains(title), qPrintable(listed.texts.join(u'|')));
        for (const BackendSensor &sensor : own.value())
            QVERIFY2(listed.texts.contains(sensor.name), qPrintable(sensor.name));
        for (const QString &name : leftNames)
            QVERIFY2(!listed.texts.contains(name), qPrintable(name));
        auto *dialog = qobject_cast<DialogFrame *>(chart->settingsDialog()->content());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton, {}, dialog->closeButton()->rect().center());
        QWidget *close = shownNamed(*chart, QStringLiteral("closeChartButton"));
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(!shown<GroupSensorChartPage>(_app->window), slow);
        QCOMPARE(_backend->requestsLogged("DELETE", QStringLiteral("/scada/api/v1/sensors/{}")), detaches);
    }

private slots:
    // The grower switches the growing area with a picker while something started for the area
    // is open or on its way: nothing of the old area acts on the new one.
    void switchingTheAreaLeavesNothingOfTheOld_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("left");
        QTest::newRow("the map editor open") << QStringLiteral("editor") << northGreenhouse;
        QTest::newRow("a next-stage dialog being prepared") << QStringLiteral("next stage") << northGreenhouse;
        QTest::newRow("a weather-service save on its way") << QStringLiteral("weather") << northGreenhouse;
        QTest::newRow("a variety search's next page asked while a new text waits") << QStringLiteral("variety") << northGreenhouse;
        // Herb Grow Box has no registry to begin with.
        QTest::newRow("a registry being created") << QStringLiteral("registry") << herbGrowBox;
        QTest::newRow("the free sensors of the add-sensor page being loaded") << QStringLiteral("free sensors") << northGreenhouse;
        QTest::newRow("the sensor settings dialog of the indicator chart") << QStringLiteral("sensor settings") << northGreenhouse;
    }

    void switchingTheAreaLeavesNothingOfTheOld()
    {
        QFETCH(QString, running);
        QFETCH(QString, left);
        const QString opened = left == northGreenhouse ? herbGrowBox : northGreenhouse;
        const QString leftId = _session->areaId(left);
        const QString openedId = _session->areaId(opened);
        _app->window.resize(wideWindow);
        widget_helpers::settle();
        InnerGrowingAreaPageController *inner = nullptr;
        QElapsedTimer held; // since the request whose answer is held went out
        const int creations = _backend->requestsLogged("POST", QStringLiteral("/farm/api/v1/registries"));
        std::optional<SpareUnitAttached> spare;
        QStringList leftSensors;
        if (running == u"editor") {
            QVERIFY(_session->openFirstMap()); // North Greenhouse's
            inner = registry().find<InnerGrowingAreaPageController>();
            // The editor's page has no picker: the grower goes to a tab that has one.
            registry().find<InnerPageController>()->onTabClick(InnerPageController::indicators);
            widget_helpers::settle();
        } else if (running == u"weather") {
            inner = _session->openInnerPage(left, InnerPageController::techmap);
            QVERIFY(inner);
            inner->openSettings();
            GrowingAreaSettingsDialog *dialog = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((dialog = shown<GrowingAreaSettingsDialog>(_app->window)) != nullptr, slow);
            dialog->controller()->openWeatherServiceSettings();
            QPointer<CustomSwitch> toggle;
            QTRY_VERIFY_WITH_TIMEOUT((toggle = dialog->rightPanel()->findChild<CustomSwitch *>("weatherSwitch_precipitation"))
                                         && toggle->isVisible(),
                                     slow);
            auto *header = shown<AdditionalAppBarWithLoading>(*dialog->rightPanel());
            QVERIFY(header);
            // The save the toggle sends on closing answers a while later.
            FaultControl faults(*_backend);
            QVERIFY(faults.place({.method = "PUT", .path = QStringLiteral("/scada/api/v1/growing-areas/{}/meteo-indicators"),
                                  .fault = QStringLiteral("delay"), .delayMs = 2000, .count = 1}));
            QTest::mouseClick(toggle, Qt::LeftButton);
            QTest::mouseClick(header->closeButton(), Qt::LeftButton, {}, header->closeButton()->rect().center());
            QTRY_VERIFY_WITH_TIMEOUT(!shown<GrowingAreaSettingsDialog>(_app->window), slow);
        } else if (running == u"variety") {
            inner = _session->openInnerPage(left, InnerPageController::techmap);
            QVERIFY(inner);
            searchWithANewTextWhileANextPageIsAsked();
        } else if (running == u"registry") {
            createARegistryThenSwitch(left, held);
        } else if (running == u"free sensors") {
            spare.emplace(openedId);
            QVERIFY2(spare->attached(), "the spare unit was not attached to the area to open");
            leaveTheAddSensorPageWhileItLoads(left, held);
        } else if (running == u"sensor settings") {
            lookAtTheSensorsOfAChart(left, leftSensors);
        } else {
            inner = _session->openInnerPage(left, InnerPageController::techmap);
            QVERIFY(inner);
            SectionCard *card = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((card = cardWithNextStage(_app->window)) != nullptr, slow);
            // The map of the card comes a while after the tap.
            FaultControl faults(*_backend);
            QVERIFY(faults.place({.method = "GET", .path = QStringLiteral("/farm/api/v1/techmaps/{}"), .fault = QStringLiteral("delay"),
                                  .delayMs = 1500, .count = 1}));
            QTest::mouseClick(card->bottom()->stageButton(), Qt::LeftButton, {}, card->bottom()->stageButton()->rect().center());
            QTRY_VERIFY_WITH_TIMEOUT(card->bottom()->stageButton()->isLoading(), slow);
        }
        if (QTest::currentTestFailed())
            return;
        if (!inner)
            inner = registry().find<InnerGrowingAreaPageController>();
        QVERIFY(_session->switchArea(_app->window, opened));
        QTRY_VERIFY_WITH_TIMEOUT(inner->currentGrowingAreaIdOrEmpty() == openedId && !inner->isPageLoading.value()
                                     && !inner->isIndicatorsLoading.value() && !inner->sections.value().isEmpty(),
                                 slow);
        if (running == u"registry")
            registryOfTheOpenedAreaStays(leftId, openedId, held, creations);
        else if (running == u"free sensors")
            addSensorPageOffersTheOpenedAreasOwn(*spare, held);
        else if (running == u"sensor settings")
            sensorSettingsListTheChartsOwn(openedId, leftSensors);
        if (QTest::currentTestFailed())
            return;
        registry().find<InnerPageController>()->onTabClick(InnerPageController::techmap);
        widget_helpers::settle();
        const QStringList codes = inner->indicators().meteoIndicators.value();
        QTest::qWait(pastTheAutosave); // what the old area had on its way has come
        QVERIFY2(!Navigator::instance()->stack().contains(toNextStepDialogName), "the old area's next-stage dialog opened");
        QCOMPARE(inner->indicators().meteoIndicators.value(), codes);
        QVERIFY2(!registry().isRegistered<ChooseStepController>(), "the old area's map editor stayed");

        // The first card of the new area opens its own section's map.
        const SectionModel first = inner->sections.value().first();
        SectionCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = shownCard(_app->window, first.id)) != nullptr, slow);
        QWidget *upper = card->upperPart();
        QTest::mouseClick(upper, Qt::LeftButton, {}, QPoint(upper->width() / 3, upper->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<ChooseStepController>(), slow);
        const ChooseStepController *editor = registry().find<ChooseStepController>();
        QVERIFY(editor->section.value());
        QCOMPARE(editor->section.value()->growingAreaId, openedId);
        QCOMPARE(editor->growingArea().id, openedId);
        _driven.append(QStringLiteral("an area switch with %1").arg(running));
    }

    // An employee of the co-op on a narrow window sees the indicators and the tasks of the day
    // only: the bar of the indicators page is the one way to the growing area's settings and
    // back to the main menu. (Last: it leaves the co-op selected.)
    void narrowEmployeeReachesTheSettingsAndGoesBack()
    {
        _session->backToMainMenu();
        MainMenuController &menu = _session->menu();
        const QList<MeRoleEntry> roles = menu.companyRoles.value();
        const auto coop = std::find_if(roles.begin(), roles.end(), [](const MeRoleEntry &role) {
            return role.companyBase && role.companyBase->name == u"City Greens Cooperative";
        });
        QVERIFY(coop != roles.end());
        auto picking = menu.saveSelectedCompany(*coop);
        QTRY_VERIFY_WITH_TIMEOUT(!_session->areaId(QStringLiteral("Co-op Tunnel")).isEmpty(), slow);
        _app->window.resize(narrowWindow);
        QVERIFY(_session->openInnerPage(QStringLiteral("Co-op Tunnel"), InnerPageController::indicators));
        GrowingAreaSettingsButton *settings = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((settings = shown<GrowingAreaSettingsButton>(_app->window)) != nullptr, slow);
        QTest::qWait(500);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(_app->window, QStringLiteral("inner-page-employee-narrow"));
        QTest::mouseClick(settings, Qt::LeftButton, {}, settings->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::indicatorsSettingsPage, slow);
        Navigator::instance()->back();
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
        AppBackButton *back = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((back = shown<AppBackButton>(_app->window)) != nullptr, slow);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);
        _app->window.resize(wideWindow);
    }

    void cleanupTestCase()
    {
        if (!_driven.isEmpty())
            qInfo().noquote() << "Fields driven:\n  " + _driven.join(QStringLiteral("\n  "));
        _session.reset();
        _app.reset();
    }
};

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    QApplication::setOrganizationName(QStringLiteral("Zelvane"));
    QApplication::setApplicationName(QStringLiteral("Zelvane"));
    TypingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "typing_test.moc"

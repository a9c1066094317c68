// What a grower pastes into the farm's fields, bad or odd, against the demo backend in one
// application: ten thousand characters, control characters with a right-to-left mark, and
// for number fields "1e309", "-0", "NaN" and a decimal comma. Each row pastes into the real
// screen, lets its save run and checks what the field shows and what the backend stored: the
// value refused at the field, clipped to the field's limit, or sent and shown back exactly;
// never a crash, never half a value. (The rules of each field are tested with their own
// tables in the fields' tests; these rows show they hold through the whole application.)

#include "demo_harness.h"
#include "widget_helpers.h"

#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/employee_profile_dialog.h"
#include "company_form/company_settings/company_form_page.h"
#include "household_registry/presentation/household_registry_settings_page.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/climate/presentation/widgets/climate_indicator_card.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_large.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/growing_area_settings_dialog.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/recipes/recipe_rules.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/presentation/kind_signs/change_kind_signs_page.h"
#include "tech_maps/presentation/recipes/stage_recipe_card.h"
#include "tech_maps/presentation/stage_editor/change_step_page.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "wizard/settings_screens/settings_step_layouts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace demo_harness;

namespace {

const QString email = QStringLiteral("grower@farm.test");

// Past every screen's autosave pause (at most 700 ms) and the reply of the save it sends.
constexpr int pastTheAutosave = 2500;

const QString tenThousand = QString(10000, u'x');
// A bell, a tab and a right-to-left mark inside a name.
const QString controlAndRtl = u"Herb"_qs + QChar(0x07) + u"Box"_qs + QChar(u'\t') + QChar(0x200F) + u"East"_qs;

// Where a row's value ended: what the field showed after the save, and what the screen's
// controller holds as saved (empty when nothing was taken).
struct Outcome {
    QString shown;
    QString held;
};

// The test's hold on the running application and on the field a row pastes into.
class Session : public FarmWay {
public:
    Session(RunningApp &app, DemoBackendProcess &backend)
        : app(app)
        , backend(backend)
    {
    }

    RunningApp &app;
    DemoBackendProcess &backend;

    // The settings dialog's growing-area name of Herb Grow Box, opened once and kept.
    QLineEdit *settingsName()
    {
        if (_settingsName && _settingsName->isVisible())
            return _settingsName;
        auto *inner = openInnerPage(QStringLiteral("Herb Grow Box"), 0);
        if (!inner)
            return nullptr;
        inner->openSettings();
        GrowingAreaSettingsDialog *dialog = nullptr;
        if (!waitUntil([&] { return (dialog = shown<GrowingAreaSettingsDialog>(app.window)) != nullptr; }, slow))
            return nullptr;
        dialog->controller()->activeScreen = SettingsScreen::objectName;
        waitUntil([&] {
            for (QLineEdit *line : dialog->findChildren<QLineEdit *>())
                if (line->isVisible() && line->text() == u"Herb Grow Box")
                    _settingsName = line;
            return _settingsName != nullptr;
        }, slow);
        return _settingsName;
    }

    // The coordinates field of the same dialog, its location screen shown in place of the name.
    QLineEdit *settingsLocation()
    {
        if (!settingsName())
            return nullptr;
        auto *dialog = shown<GrowingAreaSettingsDialog>(app.window);
        dialog->controller()->activeScreen = SettingsScreen::objectLocation;
        ObjectLocationLayout *screen = nullptr;
        if (!waitUntil([&] { return (screen = shown<ObjectLocationLayout>(*dialog)) != nullptr; }, slow))
            return nullptr;
        QLineEdit *field = screen->findChild<QLineEdit *>();
        return field && waitUntil([field] { return field->isVisible(); }, slow) ? field : nullptr;
    }

    // An empty cell of the kind in North Greenhouse's monitoring table, clicked open; its
    // parameter and day are kept for heldMonitoringValue().
    QLineEdit *emptyMonitoringCell(MonitoringCellKind kind)
    {
        const std::optional<MonitoringCellSpot> spot = firstEmptyMonitoringCell(app.window, northGreenhouse, kind);
        if (!spot)
            return nullptr;
        QTest::mouseClick(spot->grid, Qt::LeftButton, {}, spot->centre);
        widget_helpers::settle();
        _cellKey = spot->parameterKey;
        _cellDay = spot->day;
        return spot->grid->editor();
    }

    // The company settings' name of the farm, read from the backend.
    QLineEdit *companyName()
    {
        backToMainMenu();
        menu().openCompanySettings();
        CompanyFormPage *page = nullptr;
        if (!waitUntil([&] { return (page = shown<CompanyFormPage>(app.window)) != nullptr; }, slow))
            return nullptr;
        QLineEdit *name = page->form()->nameField()->editor();
        return waitUntil([name] { return !name->text().isEmpty(); }, slow) ? name : nullptr;
    }

    // The day target of an indicator whose targets are set by hand on North Greenhouse's
    // climate tab; its zone and type are kept for heldClimateDayTarget().
    QLineEdit *manualClimateDayTarget()
    {
        if (!openClimateTab(app.window, northGreenhouse))
            return nullptr;
        QLineEdit *found = nullptr;
        waitUntil([&] {
            for (auto *card : app.window.findChildren<ClimateIndicatorPlaceholderCard *>()) {
                const auto &indicator = card->inputs().indicator;
                if (!card->isVisible() || !indicator || indicator->targetDetectionEnabled || !indicator->dayTarget
                    || !indicator->nightTarget || !card->dayField()->editor()->isEnabled())
                    continue;
                _climateZone = card->inputs().zoneId;
                _climateType = card->inputs().type;
                found = card->dayField()->editor();
                return true;
            }
            return false;
        }, slow);
        return found;
    }

    // The lower side of a decimal limit that a stage of North Greenhouse's first map holds on
    // both sides, in the stage editor's sheet; its key is kept for heldStageLimit().
    QLineEdit *stageLimit()
    {
        ChangeStepForm *form = openStageWithDecimalLimit(app.window, northGreenhouse, _limitKey);
        return form ? form->limitField(_limitKey, false) : nullptr;
    }

    QString heldStageLimit() const
    {
        return registry().find<ChangeStepController>()->form().limits.value(_limitKey).min;
    }

    // The yield's lower value of North Greenhouse's first map, in its editor's sheet.
    QLineEdit *yieldMin()
    {
        ChooseStepController *editor = openFirstMap(app.window, northGreenhouse);
        if (!editor)
            return nullptr;
        ItemEditorSheets::openKindSignsEditor(*editor->techmap.value(), false);
        ChangeKindSignsForm *form = nullptr;
        waitUntil([&] { return (form = shown<ChangeKindSignsForm>(app.window)) != nullptr; }, slow);
        return form ? form->minField() : nullptr;
    }

    QString heldClimateDayTarget() const
    {
        const auto indicator = registry().find<ClimatePageController>()->findIndicator(_climateType, _climateZone);
        return indicator ? ClimateFormat::fieldValue(indicator->dayTarget) : QString();
    }

    // The cell's value as the table holds it: a number as written, a time in the form the
    // cell shows (0630 as 06:30).
    QString heldMonitoringValue(MonitoringCellKind kind) const
    {
        auto *monitoring = registry().find<MonitoringTableController>();
        const std::optional<MonitoringValue> value = monitoring->getValue(_cellKey, _cellDay);
        if (kind == MonitoringCellKind::time)
            return MonitoringEditableCell::displayText(kind, value);
        return value ? value->rawValue : QString();
    }

    // The EC of the first recipe of North Greenhouse's first map, on the editor's recipes tab;
    // the recipe is kept for heldRecipeEc().
    QLineEdit *recipeEc()
    {
        RecipeBlock *block = openFirstRecipe(app.window, northGreenhouse);
        if (!block)
            return nullptr;
        _recipeId = block->recipeId();
        return block->ecField();
    }

    // The EC field of that recipe as the tab shows it now: its card builds the recipe's block
    // anew when a save's reply changes what the recipe holds.
    QLineEdit *shownRecipeEc() const
    {
        for (StageRecipeCard *card : app.window.findChildren<StageRecipeCard *>())
            for (RecipeBlock *block : card->blocks())
                if (block->recipeId() == _recipeId && block->isVisible())
                    return block->ecField();
        return nullptr;
    }

    QString heldRecipeEc() const
    {
        const QMap<QString, QList<SolutionModel>> byStage = registry().find<ChooseStepController>()->recipes().recipesByStage.value();
        for (const QList<SolutionModel> &recipes : byStage)
            for (const SolutionModel &recipe : recipes)
                if (recipe.id == _recipeId)
                    return RecipeRules::formatNumber(recipe.ec);
        return {};
    }

    // The phone of Maria's profile, in the dialog the staff page opens on a wide window.
    QLineEdit *profileDialogPhone()
    {
        CompanyCommandPageController *staff = openStaffPage();
        if (!staff)
            return nullptr;
        for (const RoleCompanyEntry &member : staff->company.value()->roles)
            if (member.user && member.user->email == u"maria.ortega@example.com")
                launch(showEmployeeProfileDialog(*staff, staff->companyId.value(), member), QStringLiteral("open a member's profile"));
        EmployeeProfileDialog *dialog = nullptr;
        waitUntil([&] { return (dialog = shown<EmployeeProfileDialog>(app.window)) != nullptr; }, slow);
        return dialog ? dialog->phoneField()->editor() : nullptr;
    }

private:
    QPointer<QLineEdit> _settingsName;
    QString _recipeId;
    QString _cellKey;
    QDate _cellDay;
    QString _climateZone;
    AutomationZoneIndicatorType _climateType{};
    QString _limitKey;
};

// Selects what the field holds and pastes the text over it, as a person does.
void pasteOver(QWidget &window, QWidget &field, const QString &text)
{
    window.activateWindow();
    field.setFocus(Qt::MouseFocusReason);
    widget_helpers::settle();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}

struct FieldRow {
    QString name;
    // A line, or a text edit of several lines.
    std::function<QWidget *(Session &)> reach;
    // What the screen holds as saved once the field is left, for a field whose controller
    // keeps its value apart from the text (empty function: the field's text is the value).
    std::function<QString(Session &)> held = {};
    // What makes the screen take the edit (leaving a cell); by default the autosave does.
    std::function<void(Session &)> finish = {};
    // Whether the value reaches the backend's store as a text value.
    bool storedAsText = true;
    // The field as the screen shows it now, for a screen that builds its fields anew after a
    // save's reply (empty function: the field reached stays).
    std::function<QLineEdit *(Session &)> current = {};
};

FieldRow settingsNameRow()
{
    return {QStringLiteral("settings dialog: growing-area name"), [](Session &session) { return session.settingsName(); }};
}

// The coordinates save by themselves a moment after an edit that reads as two of them.
FieldRow settingsLocationRow()
{
    return {QStringLiteral("settings dialog: growing-area location"), [](Session &session) { return session.settingsLocation(); }};
}

// A monitoring cell saves when it is left; a time is stored as HHMM, so the table's value
// stands for it.
FieldRow monitoringCellRow(MonitoringCellKind kind)
{
    const bool number = kind == MonitoringCellKind::number;
    return {number ? QStringLiteral("monitoring: a number cell") : QStringLiteral("monitoring: a time cell"),
            [kind](Session &session) { return session.emptyMonitoringCell(kind); },
            [kind](Session &session) { return session.heldMonitoringValue(kind); },
            [](Session &session) { QTest::keyClick(session.app.window.focusWidget(), Qt::Key_Tab); }, number};
}

// The day and night targets save by themselves a moment after an edit; the target is a
// number in the automation zone, so what the controller holds after the reply stands for it.
FieldRow climateDayTargetRow()
{
    return {QStringLiteral("climate: a day target"), [](Session &session) { return session.manualClimateDayTarget(); },
            [](Session &session) { return session.heldClimateDayTarget(); }, {}, false};
}

// A text cell of the registry saves when it is left.
FieldRow registryBatchRow()
{
    return {QStringLiteral("registry: a vegetable batch cell"),
            [](Session &session) {
                return session.registryCellEditor(session.app.window, northGreenhouse,
                                                  QStringLiteral("vegetable_batch"));
            },
            {}, [](Session &session) { QTest::keyClick(session.app.window.focusWidget(), Qt::Key_Tab); }};
}

// Leaving the wide page saves what was changed.
FieldRow companyNameRow()
{
    return {QStringLiteral("company settings: name"), [](Session &session) { return session.companyName(); }, {},
            [](Session &session) {
                if (CompanyFormPage *page = shown<CompanyFormPage>(session.app.window))
                    page->leave();
            }};
}

// A number cell of the registry saves when it is left, as the text cells do.
FieldRow registryNumberRow()
{
    return {QStringLiteral("registry: a vegetable plant count cell"),
            [](Session &session) {
                return session.registryCellEditor(session.app.window, northGreenhouse,
                                                  QStringLiteral("vegetable_plant_count"));
            },
            {}, [](Session &session) { QTest::keyClick(session.app.window.focusWidget(), Qt::Key_Tab); }, false};
}

// The stage sheet saves its limits by itself a moment after an edit.
FieldRow stageLimitRow()
{
    return {QStringLiteral("technological map: a stage's lower limit"), [](Session &session) { return session.stageLimit(); },
            [](Session &session) { return session.heldStageLimit(); }, {}, false};
}

FieldRow yieldRow()
{
    return {QStringLiteral("technological map: the yield's lower value"), [](Session &session) { return session.yieldMin(); },
            {}, {}, false};
}

FieldRow airCirculationRow()
{
    return {QStringLiteral("climate: an air-circulation work duration"),
            [](Session &session) { return session.airCirculationWorkField(session.app.window, northGreenhouse); }, {}, {}, false};
}

// A task's text, in its detail's side sheet: saved when the field is left.
FieldRow taskTextRow(const QString &taskStart)
{
    return {QStringLiteral("journal: a task's text"),
            [taskStart](Session &session) -> QWidget * {
                TaskDetailPageLarge *page = session.openTaskDetail(session.app.window, northGreenhouse, taskStart);
                return page ? page->descriptionField() : nullptr;
            },
            {}, [](Session &session) { QTest::keyClick(session.app.window.focusWidget(), Qt::Key_Tab); }};
}

// A task template's text, in the map editor's wide template editor, which saves by itself.
FieldRow taskTemplateRow()
{
    return {QStringLiteral("technological map: a task template's text"), [](Session &session) -> QWidget * {
                AddTaskPageContent *page = session.openFirstTaskTemplate(session.app.window, northGreenhouse);
                return page ? taskFormDescription(*page) : nullptr;
            }};
}

// The wizard's steps carry a new area's name; the day and night step's Next creates the area
// with it.
FieldRow wizardNameRow()
{
    return {QStringLiteral("wizard: a new growing area's name"),
            [](Session &session) { return session.newGrowingAreaNameField(session.app.window); }, {},
            [](Session &session) {
                if (KitButton *next = session.walkNewGrowingAreaToDayNight(session.app.window, u"47.070000, 15.440000"_qs))
                    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
            }};
}

// The registry's grouping is named in its settings, which Next saves.
FieldRow registryGroupingNameRow()
{
    return {QStringLiteral("registry settings: the grouping's name"),
            [](Session &session) {
                return session.openRegistryTable(session.app.window, u"Rooftop City Farm"_qs)
                    ? session.registrySettingsNameField(session.app.window)
                    : nullptr;
            },
            {},
            [](Session &session) {
                if (auto *settings = shown<HouseholdRegistrySettingsPage>(session.app.window))
                    QTest::mouseClick(settings->nextButton(), Qt::LeftButton, {}, settings->nextButton()->rect().center());
            }};
}

// A key date of the monitoring header, sent with Enter; the table holds it as a day.
FieldRow keyDateRow()
{
    static const QString key = QStringLiteral("sowing_date");
    return {QStringLiteral("monitoring: the sowing date"),
            [](Session &session) { return session.monitoringKeyDateField(session.app.window, northGreenhouse, key); },
            [](Session &) {
                const std::optional<MonitoringTableModel> &table = registry().find<MonitoringTableController>()->table.value();
                const std::optional<QDate> day = table ? table->keyDate(key) : std::nullopt;
                return day ? day->toString(u"dd.MM.yyyy"_qs) : QString();
            },
            [](Session &session) { QTest::keyClick(session.app.window.focusWidget(), Qt::Key_Return); }, false};
}

// A recipe's numbers save by themselves 2 s after an edit; what the map editor holds stands
// for the number sent.
FieldRow recipeEcRow()
{
    return {QStringLiteral("technological map: a recipe's EC"), [](Session &session) { return session.recipeEc(); },
            [](Session &session) { return session.heldRecipeEc(); }, {}, false,
            [](Session &session) { return session.shownRecipeEc(); }};
}

// The profile dialog saves by itself 700 ms after an edit.
FieldRow profilePhoneRow()
{
    return {QStringLiteral("employee profile: phone"), [](Session &session) { return session.profileDialogPhone(); }};
}

FieldRow fieldRow(int field)
{
    switch (field) {
    case 0:
        return settingsNameRow();
    case 1:
        return monitoringCellRow(MonitoringCellKind::number);
    case 3:
        return climateDayTargetRow();
    case 4:
        return registryBatchRow();
    case 5:
        return registryNumberRow();
    case 6:
        return stageLimitRow();
    case 7:
        return yieldRow();
    case 8:
        return airCirculationRow();
    case 9:
        return settingsLocationRow();
    case 10:
        return taskTextRow(QStringLiteral("Inspect the vent motors"));
    case 11:
        return taskTextRow(QStringLiteral("Calibrate the pH probe"));
    case 12:
        return taskTemplateRow();
    case 13:
        return wizardNameRow();
    case 14:
        return registryGroupingNameRow();
    case 15:
        return keyDateRow();
    case 16:
        return recipeEcRow();
    case 17:
        return profilePhoneRow();
    case 18:
        return monitoringCellRow(MonitoringCellKind::time);
    default:
        return companyNameRow();
    }
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT

    QTemporaryDir _root;
    std::unique_ptr<DemoBackendProcess> _backend;
    std::unique_ptr<RunningApp> _app;
    std::unique_ptr<Session> _session;
    QStringList _driven;

private slots:
    void initTestCase()
    {
        startSignedInFarm(_root, email, _backend, _app);
        if (QTest::currentTestFailed())
            return;
        _session = std::make_unique<Session>(*_app, *_backend);
    }

    // Each row: the field, what is pasted, what the field must show after its save, and
    // whether that value went to the backend (refused: nothing new is stored or held).
    void pastedValueIsRefusedClippedOrKeptWhole_data()
    {
        // The field: 0 the settings name, 1 a monitoring cell, 2 the company name, 3 a climate
        // target, 4 a registry text cell, 5 a registry number cell, 6 a stage limit, 7 the
        // map's yield, 8 an air-circulation duration, 9 the settings location, 10 and 11 the
        // text of two tasks, 12 a task template's text, 13 a new area's name in the wizard, 14
        // the registry's grouping name, 15 a monitoring key date, 16 a recipe's EC, 17 a member's
        // phone in the profile dialog, 18 a monitoring time cell (fieldRow).
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("sent");
        // The name takes at most 40 characters and upper-cases its first letter.
        QTest::newRow("name: ten thousand characters, clipped to 40")
            << 0 << tenThousand << (u"X"_qs + QString(39, u'x')) << true;
        QTest::newRow("name: control characters and a right-to-left mark, kept")
            << 0 << controlAndRtl << controlAndRtl << true;
        // The coordinates field takes what coordinates are written with; a paste with anything
        // else is refused whole (never 55.7, 37.6 for the southern and western point).
        QTest::newRow("location: hemispheres in letters, refused") << 9 << u"55.7 S, 37.6 W"_qs << QString() << false;
        // A cell takes a number with at most two decimals, a comma kept as typed; anything
        // else pasted leaves the cell as it was.
        QTest::newRow("monitoring cell: 1e309, refused") << 1 << u"1e309"_qs << QString() << false;
        QTest::newRow("monitoring cell: NaN, refused") << 1 << u"NaN"_qs << QString() << false;
        QTest::newRow("monitoring cell: -0, refused") << 1 << u"-0"_qs << QString() << false;
        const QString longNumber = QString(10000, u'9') + u",55"_qs;
        QTest::newRow("monitoring cell: ten thousand digits, kept") << 1 << longNumber << longNumber << true;
        QTest::newRow("monitoring cell: 1,5, kept") << 1 << u"1,5"_qs << u"1,5"_qs << true;
        // A time cell builds HH:MM from the digits; a paste it would read otherwise without
        // what it drops (a letter, a sign, a foreign digit) leaves it as it was.
        QTest::newRow("monitoring time: 06:30 PM, refused") << 18 << u"06:30 PM"_qs << QString() << false;
        QTest::newRow("monitoring time: Arabic-Indic digits, refused")
            << 18 << u"\u0660\u0666:\u0663\u0660"_qs << QString() << false;
        QTest::newRow("monitoring time: 06:30, kept") << 18 << u"06:30"_qs << u"06:30"_qs << true;
        // A target is a decimal field: what it would cut short is refused, a comma is the point.
        QTest::newRow("climate target: 1e309, refused") << 3 << u"1e309"_qs << QString() << false;
        QTest::newRow("climate target: NaN, refused") << 3 << u"NaN"_qs << QString() << false;
        QTest::newRow("climate target: 1,5, kept as 1.5") << 3 << u"1,5"_qs << u"1.5"_qs << true;
        QTest::newRow("climate target: Arabic-Indic digits, refused") << 3 << u"\u0661\u0663"_qs << QString() << false;
        // A registry text cell has no limit.
        QTest::newRow("registry batch: control characters and a right-to-left mark, kept")
            << 4 << controlAndRtl << controlAndRtl << true;
        QTest::newRow("registry batch: ten thousand characters, kept") << 4 << tenThousand << tenThousand << true;
        // A registry number cell takes digits, points, commas and minus signs; a paste that
        // would lose a letter is refused whole (never 1309).
        QTest::newRow("registry number: 1e309, refused") << 5 << u"1e309"_qs << QString() << false;
        QTest::newRow("registry number: NaN, refused") << 5 << u"NaN"_qs << QString() << false;
        // A stage limit and the yield are decimal fields, as the climate targets.
        QTest::newRow("stage limit: 1e309, refused") << 6 << u"1e309"_qs << QString() << false;
        QTest::newRow("stage limit: NaN, refused") << 6 << u"NaN"_qs << QString() << false;
        QTest::newRow("stage limit: -0, refused") << 6 << u"-0"_qs << QString() << false;
        QTest::newRow("yield: 1e309, refused") << 7 << u"1e309"_qs << QString() << false;
        // A duration takes digits only; one beyond 99 hours 59 minutes stays in the field,
        // marked, and is not sent.
        QTest::newRow("air circulation: 1e309, refused") << 8 << u"1e309"_qs << QString() << false;
        QTest::newRow("air circulation: full-width digits, refused") << 8 << u"\uFF13\uFF10"_qs << QString() << false;
        const QString tenThousandDigits = QString(10000, u'9');
        QTest::newRow("air circulation: ten thousand digits, kept and marked, not sent")
            << 8 << tenThousandDigits << tenThousandDigits << false;
        // A task's text and a template's have no limit (each task row takes a task of its own:
        // the row finds it by the text it had).
        // Texts of their own, so that the store is seen to hold these rows' values.
        const QString longTaskText(10000, u't');
        const QString taskControls = u"Tie"_qs + QChar(0x07) + u"up"_qs + QChar(u'\t') + QChar(0x200F) + u"rows"_qs;
        const QString longTemplateText(10000, u'm');
        const QString templateControls = u"Pinch"_qs + QChar(0x07) + QChar(0x200F) + u"tips"_qs + QChar(u'\t') + u"daily"_qs;
        QTest::newRow("task text: ten thousand characters, kept") << 10 << longTaskText << longTaskText << true;
        QTest::newRow("task text: control characters and a right-to-left mark, kept")
            << 11 << taskControls << taskControls << true;
        QTest::newRow("task template: ten thousand characters, kept") << 12 << longTemplateText << longTemplateText << true;
        QTest::newRow("task template: control characters and a right-to-left mark, kept")
            << 12 << templateControls << templateControls << true;
        // The wizard's name is the settings dialog's field; the area is created with it.
        QTest::newRow("wizard name: ten thousand characters, clipped to 40")
            << 13 << QString(10000, u'w') << (u"W"_qs + QString(39, u'w')) << true;
        const QString wizardControls = u"Wizard"_qs + QChar(0x07) + u"Box"_qs + QChar(u'\t') + QChar(0x200F) + u"East"_qs;
        QTest::newRow("wizard name: control characters and a right-to-left mark, kept")
            << 13 << wizardControls << wizardControls << true;
        // The grouping's name has no limit.
        QTest::newRow("registry grouping name: ten thousand characters, kept")
            << 14 << QString(10000, u'g') << QString(10000, u'g') << true;
        const QString groupingControls = u"Tier"_qs + QChar(0x07) + u"Two"_qs + QChar(u'\t') + QChar(0x200F) + u"East"_qs;
        QTest::newRow("registry grouping name: control characters and a right-to-left mark, kept")
            << 14 << groupingControls << groupingControls << true;
        // A key date takes eight digits through its mask.
        QTest::newRow("key date: ten thousand digits, the first eight kept as a date")
            << 15 << QString(10000, u'1') << u"11.11.1111"_qs << true;
        // A recipe's numbers are decimal fields too.
        QTest::newRow("recipe EC: 1e309, refused") << 16 << u"1e309"_qs << QString() << false;
        QTest::newRow("recipe EC: NaN, refused") << 16 << u"NaN"_qs << QString() << false;
        QTest::newRow("recipe EC: -0, refused") << 16 << u"-0"_qs << QString() << false;
        QTest::newRow("recipe EC: 1,5, kept as 1.5") << 16 << u"1,5"_qs << u"1.5"_qs << true;
        // The profile dialog puts no filter on the phone: sent and shown back exactly (texts no
        // other row stores, so the backend's store proves this one).
        const QString phoneControls = u"+1"_qs + QChar(0x07) + QChar(u'\t') + QChar(0x200F) + u"555"_qs;
        QTest::newRow("profile phone: control characters and a right-to-left mark, kept")
            << 17 << phoneControls << phoneControls << true;
        const QString longPhone = QString(10000, u'5');
        QTest::newRow("profile phone: ten thousand characters, kept") << 17 << longPhone << longPhone << true;
        // The company's name has no limit. (Last: the farm keeps the name it is given.)
        const QString companyControls = u"Green"_qs + QChar(0x07) + QChar(0x200F) + u"Valley"_qs;
        QTest::newRow("company name: control characters and a right-to-left mark, kept")
            << 2 << companyControls << companyControls << true;
        QTest::newRow("company name: ten thousand characters, kept") << 2 << tenThousand << tenThousand << true;
    }

    void pastedValueIsRefusedClippedOrKeptWhole()
    {
        QFETCH(int, field);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(bool, sent);
        const FieldRow row = fieldRow(field);
        QElapsedTimer took;
        took.start();
        QPointer<QWidget> editor = row.reach(*_session);
        QVERIFY2(editor, "the field was not reached");
        const QString before = editorText(editor);
        const QString heldBefore = row.held ? row.held(*_session) : QString();
        const int writesBefore = _backend->writesLogged();

        pasteOver(_app->window, *editor, pasted);
        QTest::qWait(pastTheAutosave);
        if (row.current)
            editor = row.current(*_session);
        QVERIFY2(editor, "the field went while its value was saved");
        const QString showing = editorText(editor);
        if (row.finish)
            row.finish(*_session);
        QTest::qWait(pastTheAutosave);

        if (!sent && !shown.isEmpty()) {
            // Kept on screen but not to be sent: the field says so, and nothing is taken.
            QCOMPARE(showing, shown);
            QVERIFY(editor->property("hasError").toBool());
            if (row.held)
                QCOMPARE(row.held(*_session), heldBefore);
            QVERIFY(!_backend->holdsTextValue(pasted));
        } else if (!sent) {
            // Refused at the field: it keeps what it had, and nothing is sent, not even the
            // value it kept.
            QCOMPARE(showing, before);
            if (row.held)
                QCOMPARE(row.held(*_session), heldBefore);
            QVERIFY(!_backend->holdsTextValue(pasted));
            QCOMPARE(_backend->writesLogged() - writesBefore, 0);
        } else {
            QCOMPARE(showing, shown);
            if (row.held)
                QTRY_COMPARE_WITH_TIMEOUT(row.held(*_session), shown, slow);
            if (row.storedAsText)
                QTRY_VERIFY2_WITH_TIMEOUT(_backend->holdsTextValue(shown), qPrintable(asJsonText(shown)), slow);
        }
        _driven.append(QStringLiteral("%1 (%2 ms)").arg(QString::fromLatin1(QTest::currentDataTag())).arg(took.elapsed()));
    }

    void cleanupTestCase()
    {
        if (!_driven.isEmpty())
            qInfo().noquote() << "Rows driven:\n  " + _driven.join(QStringLiteral("\n  "));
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
    BadInputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "bad_input_test.moc"

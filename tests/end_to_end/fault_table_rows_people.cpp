// The fault table's rows of a map's recipes and of the farm's staff: a recipe's EC in the map
// editor, a member's profile (the page on a narrow window, the dialog on a wide one) and a
// member's role. Each reaches its screen as a person does and says how that screen shows a
// failed save and how it is tried again.

#include "fault_table.h"
#include "widget_helpers.h"

#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_command_settings/change_employee_role_dialog.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/employee_profile_autosave.h"
#include "company_form/company_command_settings/employee_profile_dialog.h"
#include "company_form/company_command_settings/employee_profile_mobile_page.h"
#include "company_form/company_command_settings/employee_profile_mobile_page_controller.h"
#include "company_form/company_command_settings/role_cards.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "tech_maps/presentation/recipes/stage_recipe_card.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace demo_harness;

namespace fault_table {

namespace {
// Its own namespace: the table's files are compiled in one batch.
namespace people {

const QString profilePath = QStringLiteral("/auth/api/v1/companies/{}/staff/{}/profile");
// Sam's messenger link, which no row changes: it finds Sam's membership in the backend.
const QString samsLink = QStringLiteral("https://wa.me/15550102");

// The member of the staff page with the e-mail address.
std::optional<RoleCompanyEntry> memberOf(const CompanyCommandPageController &staff, const QString &email)
{
    for (const RoleCompanyEntry &entry : staff.company.value()->roles)
        if (entry.user && entry.user->email == email)
            return entry;
    return std::nullopt;
}

// The profile of the member as the staff list opens it: the dialog on a wide window, the page
// on a narrow one.
template<typename View>
View *openProfile(Session &session, const QString &email)
{
    CompanyCommandPageController *staff = session.openStaffPage();
    const std::optional<RoleCompanyEntry> member = staff ? memberOf(*staff, email) : std::nullopt;
    if (!member)
        return nullptr;
    launch(showEmployeeProfileDialog(*staff, staff->companyId.value(), *member), QStringLiteral("open a member's profile"));
    View *view = nullptr;
    waitUntil([&] { return (view = shown<View>(session.app.window)) != nullptr; }, slow);
    widget_helpers::settle();
    return view;
}

// The block the recipes tab shows for the recipe, wherever its card put it.
RecipeBlock *recipeBlock(QWidget &window, const QString &recipeId)
{
    RecipeBlock *found = nullptr;
    for (StageRecipeCard *card : window.findChildren<StageRecipeCard *>())
        for (RecipeBlock *block : card->blocks())
            if (block->recipeId() == recipeId && (!found || block->isVisible()))
                found = block;
    return found;
}

// A recipe's EC field as the row edits it: the card builds its blocks anew when what it shows
// changes, so what the screen shows is the EC of the block of the recipe's id.
Screen recipeScreen(Session &session, RecipeBlock *block)
{
    StageRecipeCard *card = nullptr;
    for (QWidget *up = block->parentWidget(); up && !card; up = up->parentWidget())
        card = qobject_cast<StageRecipeCard *>(up);
    Screen screen{card ? static_cast<QWidget *>(card) : block, block->ecField(), nullptr, nullptr};
    // The ids the recipe had, newest last: the card shows the old one until it builds the
    // block of the new one.
    auto ids = std::make_shared<QStringList>(QStringList{block->recipeId()});
    QObject::connect(&registry().find<ChooseStepController>()->recipes(), &RecipeStore::recipeIdChanged, &session.app.window,
                     [ids](const QString &, const QString &oldId, const QString &newId) {
                         if (ids->last() == oldId)
                             ids->append(newId);
                     });
    screen.shows = [window = QPointer<QWidget>(&session.app.window), ids] {
        for (auto id = ids->crbegin(); window && id != ids->crend(); ++id)
            if (RecipeBlock *shown = recipeBlock(*window, *id))
                return shown->ecField()->text();
        return QString();
    };
    return screen;
}

// The EC values of a run: never a trailing zero, which the field would not show back.
QString recipeEc(int run, int row)
{
    return QStringLiteral("%1.%2").arg(row).arg((run + 11) * 10 + 3);
}

// A recipe's EC as the backend's record holds it.
QString recipeEcText(const QString &value)
{
    return QStringLiteral("\"ec\":") + value + u',';
}

bool holdsRecipeEc(const DemoBackendProcess &backend, const QString &value)
{
    return backend.holds(recipeEcText(value));
}

// A recipe's saves: 2 s after the last edit; a failure shows the overlay and the recipe keeps
// the edit, which the next edit sends.
SaveRow recipeSaveRow(const QString &name, const QByteArray &method, const QString &path,
                      std::function<Screen(Session &)> reach, int row)
{
    SaveRow saves{name, method, path, false, std::move(reach), [row](int run) { return recipeEc(run, row); }, holdsRecipeEc};
    saves.showsFailure = showsFailureOverlay;
    saves.retry = [](Session &session, Screen &screen, const QString &value) {
        if (screen.field)
            editAgain(session.app, *screen.field, value);
    };
    return saves;
}

// A recipe's life around its held save: the map editor left for the main menu (1) within the
// 2 s pause, (2) after an EC typed again while the first one's save is held. No other reply of
// a recipe comes while its field is typed: the recipes are read when the map editor opens.
Lifecycle recipeLifecycle()
{
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce, LifeCase::typedAgainInFlight};
    life.close = closeToMainMenu;
    return life;
}

// The stage whose recipe the creation row makes, and that recipe: the last stage listed with a
// recipe other than the first recipe's.
std::optional<std::pair<QString, QString>> createdRecipeStage(const RecipeStore &store, const QString &firstRecipeId)
{
    std::optional<std::pair<QString, QString>> found;
    const QMap<QString, QList<SolutionModel>> byStage = store.recipesByStage.value();
    for (auto stage = byStage.begin(); stage != byStage.end(); ++stage)
        if (!stage->isEmpty() && stage->first().id != firstRecipeId)
            found = std::pair(stage.key(), stage->first().id);
    return found;
}

// A seeded recipe (the first stage's): its update.
SaveRow recipeRow()
{
    SaveRow row = recipeSaveRow(QStringLiteral("recipe saved, map editor"), "PUT", QStringLiteral("/farm/api/v1/solutions/{}"),
                         [](Session &session) -> Screen {
                             RecipeBlock *block = session.openFirstRecipe(session.app.window, northGreenhouse);
                             return block ? recipeScreen(session, block) : Screen{};
                         },
                         1);
    row.lifecycle = recipeLifecycle();
    return row;
}

// A recipe the backend does not know yet: the last stage's recipe deleted, the stage has a new
// one in its place, which its first save creates; a failed create is created by the next save.
// A reply held past the time-out comes for a recipe the backend made: the store finds it among
// the stage's recipes and takes it as saved, with no overlay, and the next edit updates it. The
// backend holds the recipe once.
SaveRow recipeCreatedRow()
{
    SaveRow row = recipeSaveRow(QStringLiteral("recipe created, map editor"), "POST", QStringLiteral("/farm/api/v1/solutions"),
                         [](Session &session) -> Screen {
                             RecipeBlock *first = session.openFirstRecipe(session.app.window, northGreenhouse);
                             if (!first)
                                 return {};
                             RecipeStore &store = registry().find<ChooseStepController>()->recipes();
                             const std::optional<std::pair<QString, QString>> made = createdRecipeStage(store, first->recipeId());
                             if (!made)
                                 return {};
                             const QString stageId = made->first;
                             const QString recipeId = made->second;
                             if (store.isSynced(stageId, recipeId))
                                 launch(store.deleteRecipe(stageId, recipeId), QStringLiteral("delete a recipe"));
                             RecipeBlock *block = nullptr;
                             waitUntil([&] {
                                 const QList<SolutionModel> recipes = store.recipesForStage(stageId);
                                 if (recipes.size() != 1 || store.isSynced(stageId, recipes.first().id))
                                     return false;
                                 block = recipeBlock(session.app.window, recipes.first().id);
                                 return block && block->ecField()->isVisible();
                             }, slow);
                             widget_helpers::settle();
                             if (!block)
                                 return {};
                             Screen screen = recipeScreen(session, block);
                             screen.failed = [stageId, scope = screen.scope](const FaultKind &fault) {
                                 if (fault.delayMs == 0)
                                     return failureOverlaysShown() > 0 && scope && scope->isVisible();
                                 const RecipeStore &recipes = registry().find<ChooseStepController>()->recipes();
                                 const QList<SolutionModel> shown = recipes.recipesForStage(stageId);
                                 return failureOverlaysShown() == 0 && shown.size() == 1 && recipes.isSynced(stageId, shown.first().id);
                             };
                             return screen;
                         },
                         2);
    row.showsFailure = showsOwnFailure;
    row.findsWhatWasMade = true;
    row.stored = [](const DemoBackendProcess &backend, const QString &value) {
        return backend.recordsHolding({recipeEcText(value)}) == 1;
    };
    // As a seeded recipe's; its requests are the one create (an edit after it is an update),
    // and the editor opened again shows the stage's recipe as made, deleting nothing.
    Lifecycle life = recipeLifecycle();
    life.requests = [](LifeCase) { return 1; };
    life.reopen = [](Session &session, const QString &) -> Screen {
        RecipeBlock *first = session.openFirstRecipe(session.app.window, northGreenhouse);
        if (!first)
            return {};
        const std::optional<std::pair<QString, QString>> made =
            createdRecipeStage(registry().find<ChooseStepController>()->recipes(), first->recipeId());
        RecipeBlock *block = nullptr;
        if (made)
            waitUntil([&] { return (block = recipeBlock(session.app.window, made->second)) && block->ecField()->isVisible(); }, slow);
        return block ? recipeScreen(session, block) : Screen{};
    };
    row.lifecycle = life;
    return row;
}

// The staff list read again: the member's record comes again while the profile is edited.
std::function<bool()> staffReadAgain(Session &, Screen &)
{
    return awaited(registry().find<CompanyCommandPageController>()->fetchCompany());
}

// A view that goes by itself once its save has stored the values: waited for, up to a while.
template<typename View>
void waitUntilGone(Session &session)
{
    QVERIFY2(waitUntil([&] { return !shown<View>(session.app.window); }, slow), "the view stayed open after its save");
}

// The page saves when neither field has the focus any more; a failure shows the overlay and
// the next focus loss sends the same values.
SaveRow profilePageRow()
{
    SaveRow row{QStringLiteral("member profile page, narrow"), "PUT", profilePath, false,
                [](Session &session) -> Screen {
                    auto *page = openProfile<EmployeeProfileMobilePage>(session, QStringLiteral("sam.lee@example.com"));
                    if (!page)
                        return {};
                    Screen screen{page, page->phoneField()->editor(), nullptr, nullptr};
                    // Typed, then a tap beside the fields.
                    screen.enter = [&app = session.app, page = QPointer(page)](const QString &value) {
                        if (!page)
                            return;
                        typeInto(app, *page->phoneField()->editor(), value);
                        click(page);
                    };
                    screen.typeOnly = [&app = session.app, page = QPointer(page)](const QString &value) {
                        if (page)
                            typeInto(app, *page->phoneField()->editor(), value);
                    };
                    return screen;
                },
                // The phone field takes digits after one leading "+".
                [](int run) { return QStringLiteral("+155502%1").arg(run + 11); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holdsTextValue(value); }};
    row.showsFailure = showsFailureOverlay;
    row.window = narrowWindow;
    // The next focus loss: into the field and out again.
    row.retry = [](Session &session, Screen &screen, const QString &) {
        session.app.window.activateWindow();
        (void)QTest::qWaitForWindowActive(&session.app.window);
        click(screen.field);
        click(screen.scope);
    };
    // The focus loss sends the phone; the page is left (its back, which waits for the save)
    // (1) at once, (2) after a phone typed again while the first one's reply is held, (3) after
    // the staff list was read again while the phone was typed, and the phone's focus loss.
    Lifecycle life;
    life.commit = [](Session &, Screen &screen) { click(screen.scope); };
    life.close = [](Session &session, Screen &) {
        if (registry().isRegistered<EmployeeProfileMobilePageController>())
            registry().find<EmployeeProfileMobilePageController>()->leave();
        waitUntilGone<EmployeeProfileMobilePage>(session);
    };
    life.otherReply = staffReadAgain;
    row.lifecycle = life;
    return row;
}

// The dialog saves 700 ms after the last edit, and at once when it is left: it stays until the
// save stored the values. A failure shows "not_saved" in its header; leaving again asks first,
// and after Stay the next leave sends the values again and closes the dialog.
SaveRow profileDialogRow()
{
    SaveRow row{QStringLiteral("member profile dialog, left on a wide window"), "PUT", profilePath, false,
                [](Session &session) -> Screen {
                    auto *dialog = openProfile<EmployeeProfileDialog>(session, QStringLiteral("maria.ortega@example.com"));
                    if (!dialog)
                        return {};
                    Screen screen{dialog, dialog->phoneField()->editor(), nullptr, nullptr};
                    screen.changing.append(dialog->saveState());
                    // Typed, and the dialog left at once (its autosave still waiting).
                    screen.enter = [&app = session.app, dialog = QPointer(dialog)](const QString &value) {
                        if (!dialog)
                            return;
                        typeInto(app, *dialog->phoneField()->editor(), value);
                        click(dialog->closeButton());
                    };
                    screen.typeOnly = [&app = session.app, dialog = QPointer(dialog)](const QString &value) {
                        if (dialog)
                            typeInto(app, *dialog->phoneField()->editor(), value);
                    };
                    screen.failed = [dialog = QPointer(dialog)](const FaultKind &) {
                        return dialog && dialog->isVisible() && dialog->autosave().hasSaveError.value()
                            && dialog->retryButton()->isVisible();
                    };
                    return screen;
                },
                [](int run) { return QStringLiteral("+155503%1").arg(run + 11); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holdsTextValue(value); }};
    row.showsFailure = showsOwnFailure;
    row.retry = [](Session &session, Screen &screen, const QString &) {
        auto *dialog = qobject_cast<EmployeeProfileDialog *>(screen.scope.data());
        if (!dialog)
            return;
        click(dialog->closeButton());
        ClosePageDataDidNotSave *ask = nullptr;
        if (!waitUntil([&] { return (ask = shown<ClosePageDataDidNotSave>(session.app.window)) != nullptr; }, slow))
            return;
        click(ask->cancelButton()); // Stay
        if (!waitUntil([&] { return !shown<ClosePageDataDidNotSave>(session.app.window); }, slow) || !dialog)
            return;
        click(dialog->closeButton());
        const QPointer<QWidget> guarded(dialog);
        QVERIFY2(waitUntil([&] { return !guarded || !guarded->isVisible(); }, slow), "the profile dialog stayed open");
    };
    // The row's edit leaves the dialog at once (within the 700 ms pause), which stays until the
    // save stored the phone and then closes: (1) as it is, (2) a phone typed again and the
    // dialog left again while the first one's reply is held, (3) the staff list read again while
    // the phone is typed, then the dialog left. The close is leaving (again) and that wait.
    Lifecycle life;
    life.close = [](Session &session, Screen &screen) {
        if (auto *dialog = qobject_cast<EmployeeProfileDialog *>(screen.scope.data()); dialog && dialog->isVisible())
            click(dialog->closeButton());
        waitUntilGone<EmployeeProfileDialog>(session);
    };
    life.otherReply = staffReadAgain;
    row.lifecycle = life;
    return row;
}

// The role dialog sends the chosen role with its button; a failure shows the overlay and the
// dialog stays with the choice, which the button sends again.
SaveRow roleRow()
{
    SaveRow row{QStringLiteral("member role, role dialog"), "PUT", QStringLiteral("/auth/api/v1/companies/{}/staff/{}"), false,
                [](Session &session) -> Screen {
                    CompanyCommandPageController *staff = session.openStaffPage();
                    const QString email = QStringLiteral("sam.lee@example.com");
                    const std::optional<RoleCompanyEntry> member = staff ? memberOf(*staff, email) : std::nullopt;
                    if (!member)
                        return {};
                    launch(showChangeEmployeeRoleDialog(*staff, staff->companyId.value(), *member),
                           QStringLiteral("open a member's role dialog"));
                    ChangeEmployeeRoleDialog *dialog = nullptr;
                    if (!waitUntil([&] { return (dialog = shown<ChangeEmployeeRoleDialog>(session.app.window)) != nullptr; }, slow))
                        return {};
                    widget_helpers::settle();
                    Screen screen{dialog, nullptr, nullptr, dialog->submitButton()};
                    // The choice on the dialog; once it closed, the role the staff list shows.
                    screen.shows = [dialog = QPointer(dialog), staff = QPointer(staff), email] {
                        if (dialog)
                            return dialog->selectedRole();
                        const std::optional<RoleCompanyEntry> shownMember = staff ? memberOf(*staff, email) : std::nullopt;
                        return shownMember ? shownMember->type : QString();
                    };
                    screen.enter = [dialog = QPointer(dialog)](const QString &role) {
                        if (!dialog)
                            return;
                        click(dialog->roleCards()->cardOf(role));
                        click(dialog->submitButton());
                    };
                    return screen;
                },
                // Another role than the run before (Sam starts as an employee).
                [](int run) { return run % 2 == 0 ? QStringLiteral("expert") : QStringLiteral("admin"); },
                [](const DemoBackendProcess &backend, const QString &role) {
                    return backend.holdsTogether({samsLink, QStringLiteral("\"type\":\"%1\"").arg(role)});
                },
                true};
    row.showsFailure = showsFailureOverlay;
    // The button again; once stored, the dialog closes (also under the failure overlay of the
    // first try, which may still be shown).
    row.retry = [](Session &, Screen &screen, const QString &) {
        QPointer<QWidget> dialog = screen.scope;
        click(screen.saveButton);
        QVERIFY2(waitUntil([&] { return !dialog || !dialog->isVisible(); }, slow), "the role dialog stayed open");
    };
    // The button sends the role; while it runs the roles, the cross and taps outside are
    // locked, and the dialog closes itself once stored: (1) is that close, after a reply held.
    // Nothing is typed, and no other role can be chosen meanwhile. The dialog opened again to
    // read the stored role has nothing to send: it is closed with its cross, as a person would.
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce};
    life.close = [](Session &session, Screen &screen) {
        if (auto *dialog = qobject_cast<ChangeEmployeeRoleDialog *>(screen.scope.data());
            dialog && dialog->isVisible() && !dialog->hasChanged())
            click(dialog->closeButton());
        const bool gone = waitUntil([&] { return !shown<ChangeEmployeeRoleDialog>(session.app.window); }, slow);
        const ChangeEmployeeRoleDialog *open = gone ? nullptr : shown<ChangeEmployeeRoleDialog>(session.app.window);
        QVERIFY2(gone, qPrintable(QStringLiteral("the role dialog stayed open (role %1, %2, %3 role requests)")
                                      .arg(open ? open->selectedRole() : QString(),
                                           open && open->isSubmitting() ? QStringLiteral("submitting") : QStringLiteral("not submitting"))
                                      .arg(session.backend.requestsLogged("PUT", QStringLiteral("/auth/api/v1/companies/{}/staff/{}")))));
    };
    row.lifecycle = life;
    return row;
}

} // namespace people
} // namespace

QList<SaveRow> peopleRows()
{
    using namespace people;
    return {recipeRow(), recipeCreatedRow(), profilePageRow(), profileDialogRow(), roleRow()};
}

} // namespace fault_table

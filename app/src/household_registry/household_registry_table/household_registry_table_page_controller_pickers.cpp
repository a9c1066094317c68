/*
 * Carries out what the table's pickers decide. An edit follows one order: check the row index,
 * settle the recalculation the bind still owes that row, write the cell, then refresh and mark the
 * row for saving. Opening and closing a picker sets its open flag, and the section picker also
 * decides in which row the copy hint appears. Staff are shown at once from the company already
 * held and matched again after a fetch. The guide runs apart from this: a handler and a loaded
 * page arm a timer, and the timer's task checks everything again before showing.
 */
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"

#include "household_registry/household_registry_table/registry_staff.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"
#include "household_registry/household_registry_table/registry_values.h"

#include "common/domain/farm_resources_log.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/session/preferences.h"
#include "platform/async/launch.h"

#include <QJsonArray>

// The table's pickers (the sections and the staff of a row, the copy of a row's sections to
// the rows without any) and the guide that points at the culture cell once.

// --- sections ---

QStringList HouseholdRegistryTablePageController::rowSectionIds(int row) const
{
    // An index out of range and a cell that is not an array both give an empty list, so callers
    // can treat them as a row without sections.
    if (row < 0 || row >= _rows.size())
        return {};
    const QJsonValue value = _rows.at(row)->value(RegistryKeys::sectionIds);
    return value.isArray() ? RegistryValues::toIdList(value) : QStringList();
}

// True when a filled-in row other than `skip` has no sections, whether its cell is missing, not an
// array or an empty array. Blank rows are passed over, since the copy would not write to them
// either.
bool HouseholdRegistryTablePageController::hasEmptyCultureSubobjects(int skip) const
{
    for (int i = 0; i < _rows.size(); ++i) {
        if (i == skip || isRowEmpty(i))
            continue;
        const QJsonValue value = _rows.at(i)->value(RegistryKeys::sectionIds);
        if (!value.isArray() || value.toArray().isEmpty())
            return true;
    }
    return false;
}

// Returns the ids to tick, in the area's order rather than the row's, leaving out ids the area
// does not have: a row holding c, x, a in an area of a, b, c gives a, c.
QStringList HouseholdRegistryTablePageController::openSectionPicker(int row)
{
    cultureDuplicateHintRow = std::nullopt;
    const QStringList held = rowSectionIds(row);
    QStringList initial;
    for (const RegistryTableHooks::Section &section : RegistryTableHooks::areaSections())
        if (held.contains(section.id))
            initial.append(section.id);
    isSectionPickerOpen = true;
    return initial;
}

// Replaces the row's whole list, so an empty `ids` clears the cell to an empty array, which the
// other methods read as no sections.
void HouseholdRegistryTablePageController::setRowSections(int row, const QStringList &ids)
{
    if (row < 0 || row >= _rows.size() || isRowEmpty(row))
        return;
    // Settled before the cell changes; left owed, the bind's recalculation would run later over
    // the edited row.
    _pendingRecalculation.row(row);
    const SharedRegistryRow &target = _rows.at(row);
    QJsonArray list;
    for (const QString &id : ids)
        if (!id.isEmpty())
            list.append(id);
    target->insert(RegistryKeys::sectionIds, list);
    _rules.recalculate(target);
    refresh();
    markDirtyAndScheduleSave(target);
}

// Reads the row as it stands at this moment, so a selection has to be written through
// setRowSections first to count. The hint is set when this row has sections to give and another
// filled-in row has none; otherwise an earlier hint is cleared.
void HouseholdRegistryTablePageController::closeSectionPicker(int row)
{
    isSectionPickerOpen = false;
    if (!rowSectionIds(row).isEmpty() && !isRowEmpty(row) && hasEmptyCultureSubobjects(row))
        cultureDuplicateHintRow = row;
    else
        cultureDuplicateHintRow = std::nullopt;
}

void HouseholdRegistryTablePageController::dismissDuplicateHint()
{
    cultureDuplicateHintRow = std::nullopt;
}

// Writes the source's sections into filled-in rows that have none and leaves existing choices
// alone. With rows [a], blank, none, [b] and source 0, just the third row changes, to [a].
void HouseholdRegistryTablePageController::duplicateSectionsToEmptySubobjects(int source)
{
    if (source < 0 || source >= _rows.size() || isRowEmpty(source))
        return;
    const QJsonValue sections = _rows.at(source)->value(RegistryKeys::sectionIds);
    if (!sections.isArray() || sections.toArray().isEmpty())
        return;
    bool filled = false;
    for (int i = 0; i < _rows.size(); ++i) {
        if (i == source || isRowEmpty(i))
            continue;
        const SharedRegistryRow &target = _rows.at(i);
        const QJsonValue held = target->value(RegistryKeys::sectionIds);
        if (held.isArray() && !held.toArray().isEmpty())
            continue;
        _pendingRecalculation.row(i);
        target->insert(RegistryKeys::sectionIds, sections);
        _rules.recalculate(target);
        // Marked for saving row by row, while the refresh waits until after the loop and runs once
        // for all the filled rows.
        markDirtyAndScheduleSave(target);
        filled = true;
    }
    cultureDuplicateHintRow = std::nullopt;
    if (filled) {
        refresh();
        showAnimatedContainer(true);
    }
}

// --- staff ---

void HouseholdRegistryTablePageController::openEmployeesPicker(int row)
{
    if (row < 0 || row >= _rows.size() || isRowEmpty(row))
        return;
    cultureDuplicateHintRow = std::nullopt;
    isStaffPickerOpen = true;
    const SharedRegistryRow target = _rows.at(row);
    // A first match against the company already held, so the dialog has something to show before
    // the fetch ends.
    pickerStaff = RegistryStaff::employeesFromStaffCell(target->value(RegistryKeys::staff), company.value());
    // A new number for each opening: a fetch begun for an earlier opening finds that its number no
    // longer matches and leaves the newer picker's selection alone.
    const int generation = ++_staffPickerGeneration;
    // Held weakly, so the pending fetch does not keep a removed row alive.
    const std::weak_ptr<RegistryRow> weak = target;
    const auto alive = aliveGuard();
    // A row holding bare ids is matched once the staff are in, unless the user picked first.
    auto refill = [](HouseholdRegistryTablePageController *self, decltype(alive) guard, std::weak_ptr<RegistryRow> cell,
                     int wanted) -> QCoro::Task<> {
        co_await self->fetchCompany();
        // The guard has to come first: after the wait the controller may be gone, and the other
        // two checks read its members.
        if (!guard() || wanted != self->_staffPickerGeneration || !self->isStaffPickerOpen.value())
            co_return;
        const SharedRegistryRow rowNow = cell.lock();
        if (!rowNow || !self->pickerStaff.value().isEmpty())
            co_return;
        QList<Me> users = RegistryStaff::employeesFromStaffCell(rowNow->value(RegistryKeys::staff), self->company.value());
        if (!users.isEmpty())
            self->pickerStaff = users;
    };
    // The lambda captures nothing and takes what it needs as arguments, because a coroutine's
    // frame keeps its parameters while captures would die with the lambda object when this method
    // returns.
    launch(refill(this, alive, weak, generation), QStringLiteral("registryStaffPicker"));
}

// Takes the selection from `pickerStaff`, not from the dialog. The picker is closed even when the
// row is out of range or blank and nothing is written.
void HouseholdRegistryTablePageController::confirmStaffPicker(int row)
{
    if (row >= 0 && row < _rows.size() && !isRowEmpty(row)) {
        _pendingRecalculation.row(row);
        const SharedRegistryRow &target = _rows.at(row);
        target->insert(RegistryKeys::staff, RegistryStaff::cellValueOf(pickerStaff.value()));
        refresh();
        markDirtyAndScheduleSave(target);
    }
    closeStaffPicker();
}

void HouseholdRegistryTablePageController::closeStaffPicker()
{
    isStaffPickerOpen = false;
}

QCoro::Task<> HouseholdRegistryTablePageController::fetchCompany()
{
    const auto alive = aliveGuard();
    const std::optional<CompanyShortBase> selected = RegistryTableHooks::company();
    // Leaves before the loading flag is raised, so there is nothing to lower.
    if (!selected || selected->id.isEmpty())
        co_return;
    isCompanyLoading = true;
    const QString companyId = selected->id;
    auto result = co_await _companies.getCompanyStaff(companyId);
    // The controller may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!alive())
        co_return;
    isCompanyLoading = false;
    // A failed fetch keeps the company held so far, and the picker goes on with it.
    if (result.isFailure())
        co_return;
    CompanyBase base;
    base.id = selected->id;
    base.name = selected->name;
    base.logoUrl = selected->logoUrl;
    // The email is carried over from the company held before, or left empty when there is none.
    base.email = company.value() ? company.value()->email : QString();
    base.isPrivateGardener = false;
    for (const CompanyStaffItem &item : result.value())
        base.roles.append(item.toRoleCompanyEntry());
    // Assigned once, after the roles are complete, so whatever is bound to it does not see a
    // half-built staff list.
    company = base;
}

// --- culture guide ---

void HouseholdRegistryTablePageController::armCultureGuide()
{
    // This starts the wait and nothing more; showCultureGuideOnce repeats the checks because the
    // page or the handler can change during the delay.
    if (_cultureGuideShown || isClosed())
        return;
    _cultureGuideTimer = Clock::instance().startSingleShot(cultureGuideDelay, [this] {
        launch(showCultureGuideOnce(), QStringLiteral("registryCultureGuide"));
    });
}

void HouseholdRegistryTablePageController::setCultureGuideHandler(std::function<bool()> handler)
{
    onShowCultureGuide = std::move(handler);
    offerCultureGuide();
}

// Needs both the handler and a loaded page, so it can be called when either of them arrives, in
// whichever order.
void HouseholdRegistryTablePageController::offerCultureGuide()
{
    if (onShowCultureGuide && !isPageLoading.value())
        armCultureGuide();
}

QCoro::Task<> HouseholdRegistryTablePageController::showCultureGuideOnce()
{
    // Without a grid to show it, the guide waits for one rather than being spent unseen.
    if (_cultureGuideShown || isPageLoading.value() || !onShowCultureGuide)
        co_return;
    try {
        if (Preferences::getBool(cultureGuidePreference).value_or(false)) {
            _cultureGuideShown = true;
            co_return;
        }
    } catch (const std::exception &error) {
        // Without a readable store the guide is not forced on every start.
        qCWarning(lcRegistry) << "culture guide preference unavailable:" << error.what();
        // The shown flag stays false here, so arming the guide again later makes another attempt.
        co_return;
    }
    qCDebug(lcRegistry) << "culture guide due";
    // Spent only once the user sees it: a registry loaded behind another tab keeps it.
    if (!onShowCultureGuide())
        co_return;
    // Set before the preference is written, so a failed write still keeps the guide from coming
    // back in this controller.
    _cultureGuideShown = true;
    try {
        Preferences::setBool(cultureGuidePreference, true);
    } catch (const std::exception &error) {
        qCWarning(lcRegistry) << "culture guide preference not saved:" << error.what();
    }
}

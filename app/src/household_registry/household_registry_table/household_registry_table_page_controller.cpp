#include "household_registry/household_registry_table/household_registry_table_page_controller.h"

#include "household_registry/household_registry_table/registry_staff.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"
#include "household_registry/household_registry_table/registry_values.h"

#include "common/data/api_client.h"
#include "common/database/data_repository.h"
#include "common/domain/farm_resources_log.h"
#include "common/models/json_read.h"
#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_request_bodies.h"
#include "common/session/preferences.h"
#include "common/response_dialogs/result_overlays.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Row saves whose reply has not come yet, those sent at close included.
int registryRowSavesInFlight = 0;

struct RowSaveInFlight {
    RowSaveInFlight() { ++registryRowSavesInFlight; }
    ~RowSaveInFlight() { --registryRowSavesInFlight; }
    RowSaveInFlight(const RowSaveInFlight &) = delete;
    RowSaveInFlight &operator=(const RowSaveInFlight &) = delete;
};

RegistryRepository defaultRepository()
{
    return RegistryRepository(RegistryProvider(ApiClient::instance().httpClient()));
}

CompaniesRepository defaultCompanies()
{
    return CompaniesRepository(CompaniesProvider(ApiClient::instance().httpClient()));
}

// The row's number on the backend, when it has one.
std::optional<int> rowNumberOf(const RegistryRow &row)
{
    const QJsonValue index = row.value(RegistryKeys::index);
    if (index.isDouble() && index.toDouble() == std::floor(index.toDouble()))
        return int(index.toDouble());
    bool ok = false;
    const int number = JsonRead::textForm(index).toInt(&ok);
    return ok && !index.isNull() && !index.isUndefined() ? std::optional<int>(number) : std::nullopt;
}

// A save that must reach the backend although its controller is closing.
QCoro::Task<> sendDetached(RegistryRepository repository, QString registryId, int number, UpdateRegistryRowModel model)
{
    const RowSaveInFlight counted;
    const auto result = co_await repository.updateRow(std::move(registryId), number, std::move(model));
    if (result.isFailure())
        qCWarning(lcRegistry) << "a row edit sent at close was refused; row" << number;
}

} // namespace

HouseholdRegistryTablePageController::HouseholdRegistryTablePageController(std::optional<RegistryRepository> repository,
                                                                           std::optional<CompaniesRepository> companies)
    : _repository(repository ? std::move(*repository) : defaultRepository())
    , _companies(companies ? std::move(*companies) : defaultCompanies())
{
    _pageLoadingNotifier = isPageLoading.addNotifier([this] {
        if (!isPageLoading.value())
            armCultureGuide();
    });
}

HouseholdRegistryTablePageController::~HouseholdRegistryTablePageController() = default;

int HouseholdRegistryTablePageController::rowSavesInFlight()
{
    return registryRowSavesInFlight;
}

std::optional<QString> HouseholdRegistryTablePageController::registryId() const
{
    const std::optional<RegistryModel> &model = registry.value();
    return model ? std::optional<QString>(model->id) : std::nullopt;
}

QCoro::Task<> HouseholdRegistryTablePageController::loadGrowingArea(QString growingAreaId)
{
    const auto alive = aliveGuard();
    _loadedGrowingAreaId = growingAreaId;
    isPageLoading = true;
    auto result = co_await _repository.retrieveRegistry(growingAreaId);
    if (!alive() || _loadedGrowingAreaId != growingAreaId)
        co_return; // closed, or another area was asked for meanwhile
    if (result.isFailure() || !result.value()) {
        isPageLoading = false;
        co_return;
    }
    RegistryModel model = *result.value();
    QStringList allColumns;
    co_await bindRegistry(std::move(model), std::move(allColumns));
}

QString HouseholdRegistryTablePageController::currentGrowingAreaId() const
{
    return RegistryTableHooks::growingAreaId();
}

void HouseholdRegistryTablePageController::refresh()
{
    rowsRevision = rowsRevision.value() + 1;
}

int HouseholdRegistryTablePageController::indexOf(const SharedRegistryRow &row) const
{
    return int(_rows.indexOf(row));
}

QCoro::Task<> HouseholdRegistryTablePageController::bindRegistry(RegistryModel model, QStringList selectedCustomKeys)
{
    const auto alive = aliveGuard();
    const std::optional<QString> previousId = registryId();
    QList<SharedRegistryRow> previousRows = _rows;
    if (previousId && *previousId != model.id) {
        // Edits of the registry being left go to that registry, by the numbers they had.
        flushDirtyRows();
    }
    const bool sameRegistry = previousId && *previousId == model.id;
    const int generation = ++_bindGeneration;

    QStringList schemaKeys;
    for (const RegistryFieldModel &field : model.table.schema.fields)
        schemaKeys.append(field.name);
    const QDate today = Clock::instance().now().toLocalTime().date();
    _rules = RegistryTableRules(schemaKeys, today);
    registry = model;
    columns = buildColumns(selectedCustomKeys);

    QList<SharedRegistryRow> rows = model.table.data;
    const int total = RegistryValues::paddedRowCount(int(rows.size()));
    while (rows.size() < total)
        rows.append(std::make_shared<RegistryRow>());

    // A reload of the same registry keeps the user's unsaved edits: the row at the same
    // position takes them over and is saved again (its number is the fresh one).
    std::map<SharedRegistryRow, RowSave> carried;
    if (sameRegistry) {
        for (auto &[oldRow, state] : _saves) {
            if (!state.dirty)
                continue;
            const int position = int(previousRows.indexOf(oldRow));
            if (position < 0 || position >= rows.size() || !rows.at(position)->contains(RegistryKeys::index))
                continue;
            const SharedRegistryRow &fresh = rows.at(position);
            for (auto it = oldRow->constBegin(); it != oldRow->constEnd(); ++it)
                if (it.key() != RegistryKeys::index && it.key() != QLatin1String("sector_id"))
                    fresh->insert(it.key(), it.value());
            carried[fresh].dirty = true;
        }
    }
    _rows = rows;
    _recalcTimers.clear();
    _saves = std::move(carried);
    for (const SharedRegistryRow &row : _rows)
        if (row->contains(RegistryKeys::index) && !row->value(RegistryKeys::index).isNull())
            _rules.recalculate(row);
    for (auto &[row, state] : _saves)
        armSave(row, rowSaveDelay);

    co_await applySavedColumnWidths();
    if (!alive() || generation != _bindGeneration)
        co_return;
    refresh();
}

QList<TableColumnInfo> HouseholdRegistryTablePageController::buildColumns(const QStringList &selectedCustomKeys) const
{
    QList<TableColumnInfo> list;
    for (const QString &key : _rules.orderedColumnKeys(selectedCustomKeys)) {
        TableColumnInfo column;
        column.key = key;
        if (key == RegistryKeys::sectorName) {
            column.title = translate(QStringLiteral("registry_section_grouping"));
            column.width = 70;
            column.iconHeader = true;
        } else if (key == QLatin1String("section_ids")) {
            column.title = translate(QStringLiteral("culture"));
        } else if (key == QLatin1String("staff")) {
            column.title = translate(QStringLiteral("employees"));
        } else if (const std::optional<RegistryColumn> known = RegistryColumnX::tryFromApi(key)) {
            column.title = translate(RegistryColumnX::trKey(*known));
        } else {
            column.title = RegistryValues::uiLabelFromKey(key);
        }
        list.append(column);
    }
    return list;
}

QCoro::Task<> HouseholdRegistryTablePageController::applySavedColumnWidths()
{
    const auto alive = aliveGuard();
    isPageLoading = true;
    const QString areaId = currentGrowingAreaId();
    QMap<QString, double> stored;
    try {
        stored = co_await DataRepository::getColumnWidths(areaId);
    } catch (const std::exception &error) {
        // The table shows at its default widths rather than waiting for a read that failed.
        qCWarning(lcRegistry) << "stored column widths unreadable:" << error.what();
    }
    if (!alive())
        co_return;
    QList<TableColumnInfo> list = columns.value();
    for (TableColumnInfo &column : list) {
        const auto it = stored.constFind(column.key);
        if (it == stored.constEnd())
            continue;
        column.width = column.key == RegistryKeys::sectorName ? std::clamp(*it, 0.0, 70.0) : *it;
    }
    columns = list;
    isPageLoading = false;
}

void HouseholdRegistryTablePageController::saveNewWidth(const QString &key, double width)
{
    const QString areaId = currentGrowingAreaId();
    _widthTimers[key] = Clock::instance().startSingleShot(widthSaveDelay, [areaId, key, width] {
        launch(DataRepository::saveColumnWidth(areaId, key, width), QStringLiteral("saveColumnWidth"));
    });
}

// --- cells ---

QString HouseholdRegistryTablePageController::cellText(int row, const QString &key) const
{
    if (row < 0 || row >= _rows.size())
        return {};
    return _rules.cellText(_rows.at(row), key);
}

QString HouseholdRegistryTablePageController::cellEditText(int row, const QString &key) const
{
    if (row < 0 || row >= _rows.size())
        return {};
    return _rules.cellEditText(_rows.at(row), key);
}

QString HouseholdRegistryTablePageController::footerText(const QString &key) const
{
    return _rules.footerText(_rows, key);
}

bool HouseholdRegistryTablePageController::isRowEmpty(int row) const
{
    if (row < 0 || row >= _rows.size())
        return true;
    const QJsonValue index = _rows.at(row)->value(RegistryKeys::index);
    return index.isNull() || index.isUndefined();
}

int HouseholdRegistryTablePageController::firstEmptyRowIndex() const
{
    for (int i = 0; i < _rows.size(); ++i)
        if (isRowEmpty(i))
            return i;
    return -1;
}

bool HouseholdRegistryTablePageController::canFocusCell(int row, int column) const
{
    const QList<TableColumnInfo> &list = columns.value();
    if (column < 0 || column >= list.size() || isRowEmpty(row))
        return false;
    const QString &key = list.at(column).key;
    if (!_rules.acceptsEdit(key) || !canEditCell(row, key) || key == RegistryKeys::sectionIds)
        return false;
    if (key == RegistryKeys::sectorName)
        return true;
    const RegistryFieldMeta *meta = RegistryTableRules::metaFor(key);
    if (!meta)
        return true;
    switch (meta->kind) {
    case RegistryValueKind::number:
    case RegistryValueKind::percent:
    case RegistryValueKind::date:
    case RegistryValueKind::text:
    case RegistryValueKind::location:
        return true;
    case RegistryValueKind::list:
    case RegistryValueKind::relationTechmap:
        return false;
    }
    return false;
}

bool HouseholdRegistryTablePageController::isCultureEmptyRow(int row) const
{
    if (row < 0 || row >= _rows.size())
        return false;
    const QJsonValue value = _rows.at(row)->value(RegistryKeys::sectionIds);
    return !value.isArray() || value.toArray().isEmpty();
}

bool HouseholdRegistryTablePageController::canEditCell(int row, const QString &key) const
{
    return !isCultureEmptyRow(row) || key == RegistryKeys::sectorName || key == RegistryKeys::sectionIds;
}

void HouseholdRegistryTablePageController::setCellValue(const QString &key, const QString &text, int row)
{
    if (row < 0 || row >= _rows.size() || !_rules.acceptsEdit(key))
        return;
    const SharedRegistryRow &target = _rows.at(row);
    if (!_rules.applyInput(target, key, text))
        return;
    refresh();
    scheduleRecalc(target);
    markDirtyAndScheduleSave(target);
}

void HouseholdRegistryTablePageController::scheduleRecalc(const SharedRegistryRow &row)
{
    const std::weak_ptr<RegistryRow> weak = row;
    _recalcTimers[row] = Clock::instance().startSingleShot(recalcDelay, [this, weak] {
        const SharedRegistryRow target = weak.lock();
        if (!target || indexOf(target) < 0)
            return;
        _rules.recalculate(target);
        refresh();
    });
}

// --- saving ---

QList<int> HouseholdRegistryTablePageController::dirtyRows() const
{
    QList<int> indices;
    for (const auto &[row, state] : _saves)
        if (state.dirty)
            if (const int i = indexOf(row); i >= 0)
                indices.append(i);
    std::sort(indices.begin(), indices.end());
    return indices;
}

void HouseholdRegistryTablePageController::markDirtyAndScheduleSave(const SharedRegistryRow &row)
{
    const int i = indexOf(row);
    if (i < 0 || isRowEmpty(i))
        return;
    _saves[row].dirty = true;
    armSave(row, rowSaveDelay);
}

void HouseholdRegistryTablePageController::armSave(const SharedRegistryRow &row, std::chrono::milliseconds delay)
{
    const std::weak_ptr<RegistryRow> weak = row;
    _saves[row].timer = Clock::instance().startSingleShot(delay, [this, weak] {
        const SharedRegistryRow target = weak.lock();
        if (!target || !_saves.count(target))
            return;
        _recalcTimers.erase(target);
        _rules.recalculate(target);
        launch(saveRow(target), QStringLiteral("saveRegistryRow"));
    });
}

QCoro::Task<> HouseholdRegistryTablePageController::saveRow(SharedRegistryRow row)
{
    const auto alive = aliveGuard();
    auto found = _saves.find(row);
    if (found == _saves.end() || !found->second.dirty)
        co_return;
    // One request per row at a time: an edit made meanwhile is sent when the reply is in.
    if (found->second.inFlight || _rowNumbersStale)
        co_return;
    const std::optional<QString> id = registryId();
    const std::optional<int> number = rowNumberOf(*row);
    if (!id || !number || indexOf(row) < 0) {
        _saves.erase(found);
        co_return;
    }
    found->second.dirty = false;
    found->second.inFlight = true;
    refresh();
    UpdateRegistryRowModel model{_rules.saveBody(row)};
    const QString registryIdText = *id;
    std::optional<RowSaveInFlight> counted;
    counted.emplace();
    auto result = co_await _repository.updateRow(registryIdText, *number, std::move(model));
    counted.reset();
    if (!alive())
        co_return;
    found = _saves.find(row);
    if (found == _saves.end())
        co_return; // the table was rebound meanwhile
    RowSave &state = found->second;
    state.inFlight = false;
    if (result.isFailure()) {
        state.dirty = true;
        ++state.failures;
        const auto delay = std::min(maxResendDelay, firstResendDelay * (1 << std::min(state.failures - 1, 5)));
        armSave(row, delay);
        showAnimatedContainer(false);
        refresh();
        co_return;
    }
    state.failures = 0;
    // Edited during the request: send now unless its own debounce is still running.
    if (state.dirty && !(state.timer && state.timer->isActive()))
        launch(saveRow(row), QStringLiteral("saveRegistryRow"));
    refresh();
}

void HouseholdRegistryTablePageController::flushDirtyRows()
{
    const std::optional<QString> id = registryId();
    if (!id)
        return;
    for (auto &[row, state] : _saves) {
        state.timer.reset();
        if (!state.dirty)
            continue;
        const std::optional<int> number = rowNumberOf(*row);
        if (!number || _rowNumbersStale) {
            qCWarning(lcRegistry) << "an edited row could not be sent: its row number is not known";
            continue;
        }
        _rules.recalculate(row);
        state.dirty = false;
        UpdateRegistryRowModel model{_rules.saveBody(row)};
        launch(sendDetached(_repository, *id, *number, std::move(model)), QStringLiteral("flushRegistryRow"));
    }
}

void HouseholdRegistryTablePageController::onClose()
{
    _cultureGuideTimer.reset();
    _widthTimers.clear();
    _recalcTimers.clear();
    flushDirtyRows();
    _saves.clear();
}

// --- rows ---

QCoro::Task<> HouseholdRegistryTablePageController::addMultipleRows(int count)
{
    const auto alive = aliveGuard();
    const std::optional<QString> id = registryId();
    if (!id || isAddingRows.value())
        co_return;
    count = std::clamp(count, 0, 1000);
    if (count == 0)
        co_return;
    isAddingRows = true;
    AddRowsModel model{count};
    const QString registryIdText = *id;
    auto result = co_await _repository.addRows(std::move(model), registryIdText);
    if (!alive())
        co_return;
    isAddingRows = false;
    if (result.isFailure()) {
        showAnimatedContainer(false);
        co_return;
    }
    RegistryModel updated = result.value();
    QStringList allColumns;
    co_await bindRegistry(std::move(updated), std::move(allColumns));
}

QCoro::Task<> HouseholdRegistryTablePageController::deleteRow(int row)
{
    const auto alive = aliveGuard();
    const std::optional<QString> id = registryId();
    if (!id || row < 0 || row >= _rows.size() || isDeletingRow.value())
        co_return;
    const SharedRegistryRow target = _rows.at(row);
    if (isRowEmpty(row)) {
        _saves.erase(target);
        _rows[row] = std::make_shared<RegistryRow>();
        refresh();
        co_return;
    }
    const std::optional<int> number = rowNumberOf(*target);
    if (!number || _rowNumbersStale)
        co_return;
    isDeletingRow = true;
    const bool wasDirty = _saves.count(target) && _saves[target].dirty;
    _saves.erase(target);
    DeleteRowsModel model{{*number}};
    const QString registryIdText = *id;
    auto result = co_await _repository.deleteRows(std::move(model), registryIdText);
    if (!alive())
        co_return;
    isDeletingRow = false;
    if (result.isFailure()) {
        if (wasDirty && indexOf(target) >= 0)
            _saves[target].dirty = true;
        showAnimatedContainer(false);
        co_return;
    }
    const int position = indexOf(target);
    if (position >= 0) {
        _rows.removeAt(position);
        int dataRows = 0;
        for (int i = 0; i < _rows.size(); ++i)
            dataRows += isRowEmpty(i) ? 0 : 1;
        const int total = RegistryValues::paddedRowCountAfterRemove(dataRows);
        while (_rows.size() < total)
            _rows.append(std::make_shared<RegistryRow>());
    }
    _rowNumbersStale = true;
    refresh();
    showAnimatedContainer(true);
    co_await reloadAfterDeletion();
}

QCoro::Task<> HouseholdRegistryTablePageController::reloadAfterDeletion()
{
    const auto alive = aliveGuard();
    std::chrono::milliseconds delay = firstResendDelay;
    while (true) {
        const QString areaId = currentGrowingAreaId();
        auto result = co_await _repository.retrieveRegistry(areaId);
        if (!alive())
            co_return;
        if (result.isSuccess() && result.value()) {
            _rowNumbersStale = false;
            RegistryModel fresh = *result.value();
            QStringList allColumns;
            co_await bindRegistry(std::move(fresh), std::move(allColumns));
            co_return;
        }
        // The rows keep their old numbers until the reload succeeds; saving by them could
        // overwrite another row, so edits wait and the reload is tried again.
        co_await Clock::instance().sleep(delay);
        if (!alive())
            co_return;
        delay = std::min(maxResendDelay, delay * 2);
    }
}

std::optional<int> HouseholdRegistryTablePageController::takeAddRowsCount()
{
    bool ok = false;
    const qint64 typed = addRowsCountController.text().trimmed().toLongLong(&ok);
    if (!ok || typed <= 0)
        return std::nullopt;
    const int count = int(std::min<qint64>(typed, 1000));
    if (count != typed)
        addRowsCountController.setText(QString::number(count));
    return count;
}

// --- sections ---

QStringList HouseholdRegistryTablePageController::rowSectionIds(int row) const
{
    if (row < 0 || row >= _rows.size())
        return {};
    const QJsonValue value = _rows.at(row)->value(RegistryKeys::sectionIds);
    return value.isArray() ? RegistryValues::toIdList(value) : QStringList();
}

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

void HouseholdRegistryTablePageController::setRowSections(int row, const QStringList &ids)
{
    if (row < 0 || row >= _rows.size() || isRowEmpty(row))
        return;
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
        target->insert(RegistryKeys::sectionIds, sections);
        _rules.recalculate(target);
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
    pickerStaff = RegistryStaff::employeesFromStaffCell(target->value(RegistryKeys::staff), company.value());
    const int generation = ++_staffPickerGeneration;
    const std::weak_ptr<RegistryRow> weak = target;
    const auto alive = aliveGuard();
    // A row holding bare ids is matched once the staff are in, unless the user picked first.
    auto refill = [](HouseholdRegistryTablePageController *self, decltype(alive) guard, std::weak_ptr<RegistryRow> cell,
                     int wanted) -> QCoro::Task<> {
        co_await self->fetchCompany();
        if (!guard() || wanted != self->_staffPickerGeneration || !self->isStaffPickerOpen.value())
            co_return;
        const SharedRegistryRow rowNow = cell.lock();
        if (!rowNow || !self->pickerStaff.value().isEmpty())
            co_return;
        QList<Me> users = RegistryStaff::employeesFromStaffCell(rowNow->value(RegistryKeys::staff), self->company.value());
        if (!users.isEmpty())
            self->pickerStaff = users;
    };
    launch(refill(this, alive, weak, generation), QStringLiteral("registryStaffPicker"));
}

void HouseholdRegistryTablePageController::confirmStaffPicker(int row)
{
    if (row >= 0 && row < _rows.size() && !isRowEmpty(row)) {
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
    if (!selected || selected->id.isEmpty())
        co_return;
    isCompanyLoading = true;
    const QString companyId = selected->id;
    auto result = co_await _companies.getCompanyStaff(companyId);
    if (!alive())
        co_return;
    isCompanyLoading = false;
    if (result.isFailure())
        co_return;
    CompanyBase base;
    base.id = selected->id;
    base.name = selected->name;
    base.logoUrl = selected->logoUrl;
    base.email = company.value() ? company.value()->email : QString();
    base.isPrivateGardener = false;
    for (const CompanyStaffItem &item : result.value())
        base.roles.append(item.toRoleCompanyEntry());
    company = base;
}

// --- culture guide ---

void HouseholdRegistryTablePageController::armCultureGuide()
{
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
        co_return;
    }
    qCDebug(lcRegistry) << "culture guide due";
    // Spent only once the user sees it: a registry loaded behind another tab keeps it.
    if (!onShowCultureGuide())
        co_return;
    _cultureGuideShown = true;
    try {
        Preferences::setBool(cultureGuidePreference, true);
    } catch (const std::exception &error) {
        qCWarning(lcRegistry) << "culture guide preference not saved:" << error.what();
    }
}

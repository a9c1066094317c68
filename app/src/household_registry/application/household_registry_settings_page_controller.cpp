/*
 * Runs the settings page for both creating and editing a registry. Opening it syncs the fields
 * from the newest registry and takes a snapshot, against which a save is later checked for lost
 * rows or columns. In creation the chosen columns just go on to the grouping step. In editing a
 * chain of requests updates the columns, the grouping's name and the rows, and each reply is
 * published to the tab. The tab may close or change its area during a wait, so guards and an area
 * comparison come before the results are shown.
 */
#include "household_registry/application/household_registry_settings_page_controller.h"

#include "household_registry/application/ordered_key_set.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"

#include "common/data/api_client.h"
#include "common/domain/farm_resources_log.h"
#include "common/models/json_read.h"
#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_consts/registry_schema.h"
#include "common/models/registry/registry_request_bodies.h"
#include "common/response_dialogs/result_overlays.h"
#include "platform/controllers/controller_registry.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

using RegistryTabSupport::parsedCount;
using RegistryTabSupport::registered;

namespace {

using Self = HouseholdRegistrySettingsPageController;

// This column is hidden on the page yet added to each save, so the user can neither see nor drop
// it.
const QString staffKey = QStringLiteral("staff");

// Columns that are neither offered on the page nor sent with a save, even when the registry's
// schema contains them.
const QSet<QString> &neverSendColumns()
{
    static const QSet<QString> keys{QStringLiteral("index"),       QStringLiteral("sector_id"),
                                    QStringLiteral("sensor"),      QStringLiteral("tasks"),
                                    QStringLiteral("section_ids"), QStringLiteral("sector_name")};
    return keys;
}

// std::get throws if the reference holds another alternative, so the fields passed here have to be
// supported ones.
QString apiNameOf(const RegistryFieldRef &ref)
{
    return RegistryColumnX::apiName(std::get<SupportedFieldRef>(ref).column).trimmed();
}

// Gathered once from the types on the page and then reused. A schema column of a type missing from
// that table would not be found here and would be treated as the user's own.
const QSet<QString> &knownSchemaKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> all;
        for (const Self::TypeEntry &entry : Self::displayTypes())
            for (const RegistrySectionSchema &section : RegistrySchema::forType(entry.type))
                for (const RegistryFieldRef &ref : section.fields)
                    if (const QString name = apiNameOf(ref); !name.isEmpty())
                        all.insert(name);
        return all;
    }();
    return keys;
}

// The backend prefix is tried first; the legacy one counts only when that gives no type.
std::optional<RegistryObjectType> typeOfKey(const QString &key)
{
    if (auto type = registryTypeFromBackendPrefix(key))
        return type;
    return registryTypeFromLegacyPrefix(key);
}

int displayPositionOf(RegistryObjectType type)
{
    const auto &types = Self::displayTypes();
    for (int i = 0; i < int(types.size()); ++i)
        if (types[i].type == type)
            return i;
    return -1;
}

void settingsLog(const QString &line)
{
    FarmLog::debug(lcRegistry, line);
}

} // namespace

// The positions in this table serve as type numbers in the drafts, the custom keys and the active
// type, so reordering it changes what those numbers mean. Position 1, for example, is mushrooms.
// Each entry's prefix also starts the keys of new custom columns.
const std::array<Self::TypeEntry, 8> &HouseholdRegistrySettingsPageController::displayTypes()
{
    static const std::array<TypeEntry, 8> types{{
        {RegistryObjectType::verticalFarms, "vertical_farm_", "registry_type_vertical_farms"},
        {RegistryObjectType::mushrooms, "mushroom_", "registry_type_mushrooms"},
        {RegistryObjectType::vegetables, "vegetable_", "registry_type_vegetables"},
        {RegistryObjectType::seedlingsNurseries, "seedling_", "registry_type_seedlings"},
        {RegistryObjectType::orchardsVineyards, "orchard_", "registry_type_orchards"},
        {RegistryObjectType::flowers, "flower_", "registry_type_flowers"},
        {RegistryObjectType::berries, "berry_", "registry_type_berries"},
        {RegistryObjectType::containerNurseries, "container_nursery_", "registry_type_container_nurseries"},
    }};
    return types;
}

HouseholdRegistrySettingsPageController::HouseholdRegistrySettingsPageController(
    std::optional<RegistryRepository> repository)
    : _repository(repository ? std::move(*repository)
                             : RegistryRepository(RegistryProvider(ApiClient::instance().httpClient())))
{
}

void HouseholdRegistrySettingsPageController::onInit()
{
    syncUiFromCurrentMode();
}

// The controller lives as long as the inner page, which may switch to another area: the
// settings always name the area shown now.
QString HouseholdRegistrySettingsPageController::growingAreaName() const
{
    const auto &name = RegistryTabHooks::installed().currentGrowingAreaName;
    return name ? name() : QString();
}

// The mode belongs to the tab; without a tab the page acts as in creation.
RegistrySettingsMode HouseholdRegistrySettingsPageController::mode() const
{
    const HouseholdRegistryPageController *tab = registered<HouseholdRegistryPageController>();
    return tab ? tab->settingsMode.value() : RegistrySettingsMode::create;
}

// A blank key counts as shown, so a schema field without an API name is not filtered out; only the
// staff column and the excluded ones are.
bool HouseholdRegistrySettingsPageController::shouldShowFieldInUi(const QString &key)
{
    const QString trimmed = key.trimmed();
    return trimmed.isEmpty() || (trimmed != staffKey && !neverSendColumns().contains(trimmed));
}

// Filters fields, not sections: a section whose fields are all hidden is still returned, with an
// empty list.
QList<RegistrySectionSchema> HouseholdRegistrySettingsPageController::sectionsForType(RegistryObjectType type)
{
    QList<RegistrySectionSchema> sections;
    for (const RegistrySectionSchema &section : RegistrySchema::forType(type)) {
        RegistrySectionSchema shown{section.key, {}};
        for (const RegistryFieldRef &ref : section.fields)
            if (shouldShowFieldInUi(apiNameOf(ref)))
                shown.fields.append(ref);
        sections.append(shown);
    }
    return sections;
}

bool HouseholdRegistrySettingsPageController::isSelected(const QString &key) const
{
    const QString trimmed = key.trimmed();
    return !trimmed.isEmpty() && selectedKeys.value().contains(trimmed);
}

// Edits a copy and assigns it once, so observers of the property see the finished list. The key is
// trimmed as in isSelected, so both work on the same form.
void HouseholdRegistrySettingsPageController::toggleField(const QString &key, bool chosen)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        return;
    QStringList keys = selectedKeys.value();
    if (chosen)
        OrderedKeySet::insert(keys, trimmed);
    else
        keys.removeAll(trimmed);
    selectedKeys = keys;
}

// A type without custom keys, or an unknown position, gives an empty list, because the hash
// returns a default value.
QStringList HouseholdRegistrySettingsPageController::customKeysForType(int typePosition) const
{
    QStringList keys;
    for (const QString &key : customKeysByType.value().value(typePosition))
        if (shouldShowFieldInUi(key))
            keys.append(key);
    return keys;
}

// A missing or blank label falls back to the key without its type prefix, so a custom column has a
// readable name even if no label was stored.
QString HouseholdRegistrySettingsPageController::customLabelForKey(const QString &key) const
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QString label = customLabels.value().value(trimmed);
    return label.trimmed().isEmpty() ? stripKnownTypePrefix(trimmed) : label;
}

// Trims the ends and turns each inner run of white space into one space, so labels that differ
// only in spacing lead to the same key.
QString HouseholdRegistrySettingsPageController::normalizeUserKey(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.trimmed().replace(blanks, QStringLiteral(" "));
}

QString HouseholdRegistrySettingsPageController::stripKnownTypePrefix(const QString &key)
{
    const QString trimmed = key.trimmed();
    const std::optional<RegistryObjectType> type = typeOfKey(trimmed);
    if (trimmed.isEmpty() || !type)
        return trimmed;
    // The position is used as an index without a check, so each type that a prefix can yield has
    // to be listed in displayTypes().
    const int position = displayPositionOf(*type);
    const QString prefix = QString::fromLatin1(displayTypes()[size_t(position)].keyPrefix);
    // The type may have been found by either prefix, so the current one is tried first and then
    // the legacy one. If neither starts the key, it is returned whole.
    if (trimmed.startsWith(prefix))
        return trimmed.mid(prefix.size());
    const QString legacy = RegistryObjectTypeBackendX::legacyPrefix(*type);
    return trimmed.startsWith(legacy) ? trimmed.mid(legacy.size()) : trimmed;
}

// A type has at most one open draft; a second start, or a position outside the table, changes
// nothing.
void HouseholdRegistrySettingsPageController::startAddCustomParamForType(int typePosition)
{
    if (typePosition < 0 || typePosition >= int(displayTypes().size()) || hasDraft(typePosition))
        return;
    QList<int> drafts = draftTypes.value();
    drafts.append(typePosition);
    draftTypes = drafts;
}

void HouseholdRegistrySettingsPageController::commitCustomParamDraftForType(int typePosition, const QString &text,
                                                                           bool checked)
{
    // An open draft also proves that the position is valid, since only startAddCustomParamForType
    // adds one here, after checking the range. The table access below relies on that.
    if (!hasDraft(typePosition))
        return;
    QList<int> drafts = draftTypes.value();
    // The draft closes before the text is examined, so confirming a blank one simply discards it.
    drafts.removeAll(typePosition);
    draftTypes = drafts;

    const QString label = normalizeUserKey(text);
    if (label.isEmpty())
        return;
    // For position 1 and the text Soil pH, the key becomes mushroom_Soil pH and the label stays
    // Soil pH.
    const QString key = QString::fromLatin1(displayTypes()[size_t(typePosition)].keyPrefix) + label;
    if (neverSendColumns().contains(key))
        return;
    QHash<int, QStringList> custom = customKeysByType.value();
    // A key that is already selected or listed under some type is not added a second time. Its
    // label is still refreshed below, and a checked draft still selects it.
    const bool exists = selectedKeys.value().contains(key)
                        || std::any_of(custom.cbegin(), custom.cend(),
                                       [&key](const QStringList &keys) { return keys.contains(key); });
    if (!exists) {
        custom[typePosition].append(key);
        customKeysByType = custom;
    }
    QHash<QString, QString> labels = customLabels.value();
    labels.insert(key, label);
    customLabels = labels;
    if (checked)
        toggleField(key, true);
}

// Finds the registry's columns that belong to no known schema and offers them as custom ones.
// Without this, a column the user added earlier would have no entry on the page.
void HouseholdRegistrySettingsPageController::hydrateCustomKeysFromRegistry(const RegistryModel &registry)
{
    QStringList customKeys;
    for (const RegistryFieldModel &field : registry.table.schema.fields) {
        const QString name = field.name.trimmed();
        if (!name.isEmpty() && !knownSchemaKeys().contains(name) && !neverSendColumns().contains(name)
            && name != staffKey)
            OrderedKeySet::insert(customKeys, name);
    }
    if (customKeys.isEmpty())
        return;
    QHash<QString, QString> labels = customLabels.value();
    QHash<int, QStringList> custom = customKeysByType.value();
    for (const QString &key : customKeys) {
        // A label already stored is kept, because it may be the text the user typed.
        if (!labels.contains(key))
            labels.insert(key, stripKnownTypePrefix(key));
        const std::optional<RegistryObjectType> type = typeOfKey(key);
        // A key whose prefix names a type is listed under that type only; one without a known type
        // is listed under each of them, so it can be found anywhere.
        for (int position = 0; position < int(displayTypes().size()); ++position)
            if (!type || displayTypes()[size_t(position)].type == *type)
                OrderedKeySet::insert(custom[position], key);
    }
    customLabels = labels;
    customKeysByType = custom;
}

// The table's registry is preferred because it holds the latest cells; the tab's is used when the
// table has none. An empty result means there is nothing to edit.
std::optional<RegistryModel> HouseholdRegistrySettingsPageController::latestRegistryForEdit() const
{
    const HouseholdRegistryPageController *tab = registered<HouseholdRegistryPageController>();
    if (!tab)
        return std::nullopt;
    // The tab's registry shares its rows with the table's, whose computed cells are finished first.
    if (HouseholdRegistryTablePageController *table = registered<HouseholdRegistryTablePageController>()) {
        table->finishRecalculation();
        if (table->registry.value())
            return table->registry.value();
    }
    return tab->registry.value();
}

// Counts the rows of the tab's registry, and falls back to the last readable number when none is
// bound.
int HouseholdRegistrySettingsPageController::currentRowCount() const
{
    const HouseholdRegistryPageController *tab = registered<HouseholdRegistryPageController>();
    if (tab && tab->registry.value())
        return int(tab->registry.value()->table.data.size());
    return sectorCount.value();
}

// A registry that is already larger than the usual limit may keep its size. With 1200 rows the
// limit is 1200, so saving does not cut it to 1000; with 300 rows it stays 1000.
int HouseholdRegistrySettingsPageController::maxAllowedCount() const
{
    return isEditFromTable() ? std::max(maxCount, currentRowCount()) : maxCount;
}

void HouseholdRegistrySettingsPageController::setSectorTypeText(const QString &text)
{
    sectorTypeText = text;
}

void HouseholdRegistrySettingsPageController::setSectorCountText(const QString &text)
{
    const std::optional<int> typed = parsedCount(text);
    // Unreadable text stays in the field while the number keeps its last value, so the user can
    // empty the field and type again.
    if (!typed) {
        sectorCountText = text;
        return;
    }
    const int clamped = std::clamp(*typed, 0, maxAllowedCount());
    sectorCount = clamped;
    // The typed text is kept when it is within range and replaced only when the number was
    // clamped. With a limit of 1000, 1500 becomes 1000 in both the number and the field.
    sectorCountText = clamped == *typed ? text : QString::number(clamped);
}

int HouseholdRegistrySettingsPageController::desiredSectorCount() const
{
    // An emptied or unreadable count keeps the rows as they are; only a typed number, 0
    // included, changes them.
    const std::optional<int> typed = parsedCount(sectorCountText.value());
    return std::clamp(typed.value_or(isEditFromTable() ? currentRowCount() : sectorCount.value()), 0,
                      maxAllowedCount());
}

// Dangerous means that data would go: fewer rows than in the snapshot, or a column of the snapshot
// no longer chosen. From 10 rows with columns A and B, going to 8 rows or dropping B counts; going
// to 12 rows and adding C does not. Without a snapshot there is nothing to compare, so the answer
// is no.
bool HouseholdRegistrySettingsPageController::hasAnyDangerousChanges() const
{
    if (!isEditFromTable() || !_isSnapshotReady)
        return false;
    const int desired = desiredSectorCount();
    const bool rowsDecreased = desired < _initialRowsCount;
    QStringList removed;
    for (const QString &key : _initialSelectedKeys)
        if (!selectedKeys.value().contains(key))
            removed.append(key);
    settingsLog(QStringLiteral("[REGISTRY] check: initialRows=%1 desired=%2 rowsDecreased=%3")
            .arg(_initialRowsCount)
            .arg(desired)
            .arg(rowsDecreased ? u"true" : u"false"));
    settingsLog(QStringLiteral("[REGISTRY] check: initialKeys=%1 currentKeys=%2 removed=%3")
            .arg(_initialSelectedKeys.size())
            .arg(selectedKeys.value().size())
            .arg(removed.join(u", ")));
    return rowsDecreased || !removed.isEmpty();
}

// Takes the row count through desiredSectorCount(), the same way the later check does, so an
// untouched page compares equal. It has to run after the fields are filled.
void HouseholdRegistrySettingsPageController::captureInitialSnapshot()
{
    _initialSelectedKeys = selectedKeys.value();
    _initialRowsCount = desiredSectorCount();
    _isSnapshotReady = true;
    settingsLog(QStringLiteral("[REGISTRY] SNAPSHOT initialRows=%1 initialKeys=%2")
            .arg(_initialRowsCount)
            .arg(_initialSelectedKeys.size()));
}

void HouseholdRegistrySettingsPageController::syncUiFromCurrentMode()
{
    HouseholdRegistryPageController *tab = registered<HouseholdRegistryPageController>();
    if (!tab)
        return;
    // Read in creation too, although only editing uses it.
    const std::optional<RegistryModel> latest = latestRegistryForEdit();
    if (mode() == RegistrySettingsMode::create || !latest) {
        // Invalidates the snapshot of an earlier edit, so its columns and rows are not compared
        // with a new registry. The chosen columns are left as they are.
        _isSnapshotReady = false;
        _initialSelectedKeys.clear();
        _initialRowsCount = std::clamp(sectorCount.value(), 0, maxCount);
        sectorCountText = QString::number(sectorCount.value());
        return;
    }
    // The table's version goes back to the tab first, because the row count and the save both read
    // the registry from there.
    tab->registry = *latest;
    sectorType = latest->sectorType.trimmed();
    sectorTypeText = sectorType.value();
    const int rows = int(latest->table.data.size());
    sectorCount = rows;
    sectorCountText = QString::number(rows);
    settingsLog(QStringLiteral("_initialRowsCount %1").arg(rows));
    hydrateCustomKeysFromRegistry(*latest);

    QStringList schemaKeys;
    for (const RegistryFieldModel &field : latest->table.schema.fields)
        schemaKeys.append(field.name);
    // An empty selection in the tab means no restriction, so the columns of the whole schema then
    // count as chosen. Both lists pass the same filter, which removes the excluded columns.
    const QStringList fromTab = keysToSend(tab->selectedColumns.value());
    selectedKeys = fromTab.isEmpty() ? keysToSend(schemaKeys) : fromTab;
    // Comes last, once the count and the columns are final; an earlier snapshot would report
    // differences the user did not make.
    captureInitialSnapshot();
}

void HouseholdRegistrySettingsPageController::backToTableIfFromTable()
{
    if (HouseholdRegistryPageController *tab = registered<HouseholdRegistryPageController>(); tab && isEditFromTable())
        tab->backToTable();
}

// The staff column passes this filter if it is present; callers that need it add it themselves.
QStringList HouseholdRegistrySettingsPageController::keysToSend(const QStringList &selected)
{
    QStringList keys;
    for (const QString &key : selected) {
        const QString trimmed = key.trimmed();
        if (!trimmed.isEmpty() && !neverSendColumns().contains(trimmed))
            OrderedKeySet::insert(keys, trimmed);
    }
    return keys;
}

// The staff column is named explicitly, so it goes with the registry columns whether or not a
// schema lists it. Keys that no schema knows become user columns, and the order within each list
// is kept.
std::pair<QStringList, QStringList> HouseholdRegistrySettingsPageController::splitColumns(const QStringList &keys)
{
    QStringList registryColumns;
    QStringList userColumns;
    for (const QString &key : keys) {
        if (key == staffKey || knownSchemaKeys().contains(key))
            OrderedKeySet::insert(registryColumns, key);
        else
            OrderedKeySet::insert(userColumns, key);
    }
    return {registryColumns, userColumns};
}

// Picks the rows with the highest index values. With indices 1 to 5 and a target of 3, the sorted
// list is 5, 4, 3, 2, 1 and the first 5 - 3 = 2 entries, 5 and 4, are returned.
QList<int> HouseholdRegistrySettingsPageController::indicesToDeleteToReachCount(const RegistryModel &registry,
                                                                               int target)
{
    target = std::max(0, target);
    const QList<SharedRegistryRow> &rows = registry.table.data;
    if (target >= rows.size())
        return {};
    QList<int> indices;
    for (const SharedRegistryRow &row : rows) {
        const QJsonValue value = row->value(QStringLiteral("index"));
        // A row without an index cannot be named in the request, so it is passed over, and the
        // result may be shorter than the difference.
        if (value.isUndefined() || value.isNull())
            continue;
        // JSON numbers arrive as doubles: a whole one is taken directly, anything else goes
        // through its text form below.
        if (value.isDouble() && value.toDouble() == std::floor(value.toDouble())) {
            indices.append(int(value.toDouble()));
            continue;
        }
        if (const std::optional<int> parsed = parsedCount(JsonRead::textForm(value)))
            indices.append(*parsed);
    }
    std::sort(indices.begin(), indices.end(), std::greater<>());
    return indices.mid(0, std::min<qsizetype>(indices.size(), rows.size() - target));
}

// The edges are fractions of the visible height, with 0 at the top and 1 at the bottom. Items
// outside that span are dropped first, then the topmost one is the candidate unless an item lies
// near the top.
std::optional<int> HouseholdRegistrySettingsPageController::activeTypeFromEdges(QList<ItemEdges> edges)
{
    edges.erase(std::remove_if(edges.begin(), edges.end(),
                               [](const ItemEdges &item) { return !(item.trailing > 0 && item.leading < 1); }),
                edges.end());
    if (edges.isEmpty())
        return std::nullopt;
    std::sort(edges.begin(), edges.end(), [](const ItemEdges &a, const ItemEdges &b) { return a.leading < b.leading; });
    int candidate = edges.first().index;
    std::optional<int> nearTop;
    // Among items that start above the first quarter, the lowest index wins. If item 2 starts at
    // -0.4 and ends at 0.2, and item 3 starts at 0.2, both qualify and 2 is chosen. If nothing
    // starts above 0.25, the topmost visible item stays the candidate.
    for (const ItemEdges &item : edges)
        if (item.leading < 0.25)
            nearTop = nearTop ? std::min(*nearTop, item.index) : item.index;
    if (nearTop)
        candidate = *nearTop;
    // The caller's items may carry indices that are not types, and those give no answer.
    if (candidate < 0 || candidate >= int(displayTypes().size()))
        return std::nullopt;
    return candidate;
}

// When no type qualifies, the last active one stays, so the marker does not vanish during
// scrolling.
void HouseholdRegistrySettingsPageController::syncActiveTypeFromEdges(const QList<ItemEdges> &edges)
{
    if (const std::optional<int> active = activeTypeFromEdges(edges); active && *active != activeTypeIndex.value())
        activeTypeIndex = *active;
}

QCoro::Task<> HouseholdRegistrySettingsPageController::onNext()
{
    if (isSaving.value())
        co_return;
    settingsLog(QStringLiteral("[REGISTRY] onNext mode=%1 isEditFromTable=%2 snapshotReady=%3")
            .arg(isEditFromTable() ? u"RegistrySettingsMode.editFromTable" : u"RegistrySettingsMode.create")
            .arg(isEditFromTable() ? u"true" : u"false")
            .arg(_isSnapshotReady ? u"true" : u"false"));
    // A save that would lose data stops here and only asks for the dialog. The save then continues
    // through confirmSaveAfterDialog(), which does not check again because the user has answered.
    if (isEditFromTable() && hasAnyDangerousChanges()) {
        emit saveChangesDialogRequested();
        co_return;
    }
    co_await performSave();
}

QCoro::Task<> HouseholdRegistrySettingsPageController::confirmSaveAfterDialog()
{
    if (!isSaving.value())
        co_await performSave();
}

QCoro::Task<> HouseholdRegistrySettingsPageController::performSave()
{
    settingsLog(QStringLiteral("onNext"));
    HouseholdRegistryPageController *tabController = registered<HouseholdRegistryPageController>();
    // Checked here as well as in the callers, since the saving flag is what keeps two chains of
    // requests from overlapping.
    if (isSaving.value() || !tabController)
        co_return;
    const QStringList toSend = keysToSend(selectedKeys.value());
    const QStringList withStaff = OrderedKeySet::unite(toSend, {staffKey});
    // Creation sends nothing yet: the tab keeps the split columns for the grouping step, which
    // makes the request.
    if (!isEditFromTable()) {
        auto [registryColumns, userColumns] = splitColumns(withStaff);
        settingsLog(u"onNext split "_qs + registryColumns.join(u", ") + u" | "_qs + userColumns.join(u", "));
        tabController->openBaseSettingsForCreate(registryColumns, userColumns);
        co_return;
    }
    if (HouseholdRegistryTablePageController *table = registered<HouseholdRegistryTablePageController>())
        table->finishRecalculation(); // its rows are the tab's
    const std::optional<RegistryModel> start = tabController->registry.value();
    // The edit requests address the registry by its id, so without one there is nothing to send.
    if (!start || start->id.isEmpty()) {
        tabController->uiState = RegistryUiState::error;
        co_return;
    }

    const auto alive = aliveGuard();
    const auto tabAlive = tabController->aliveGuard();
    const QPointer<HouseholdRegistryPageController> tab = tabController;
    // The input is collected before the first wait, because the fields may change or this
    // controller may go while requests run. A blank name falls back to the registry's present one.
    // The struct lives in this coroutine's frame, so the reference given to sendEditSteps() holds
    // until it finishes.
    EditSave save{
        .previous = *start,
        .previousColumns = tab->selectedColumns.value(),
        .current = *start,
        .keysToSend = toSend,
        .newSectorType =
            (sectorTypeText.value().trimmed().isEmpty() ? sectorType.value() : sectorTypeText.value()).trimmed(),
        .targetRows = desiredSectorCount(),
    };
    isSaving = true;
    tab->uiState = RegistryUiState::loading;
    const std::optional<QString> failure = co_await sendEditSteps(*tab, save);
    if (!tabAlive()) {
        // No tab shows the settings' failure any more: the overlay says it. A tab opened since on
        // the registry's area takes what was saved (its own read may have come before the save
        // ended), unless its settings are open.
        if (failure) {
            showAnimatedContainer(false);
        } else if (HouseholdRegistryPageController *now = registered<HouseholdRegistryPageController>();
                   now && showsRegistryArea(save.current) && now->uiState.value() != RegistryUiState::settings) {
            RegistryModel saved = save.current;
            co_await now->applyExternalRegistryUpdate(std::move(saved));
        }
        co_return;
    }
    // The inner page moved to another area meanwhile: the tab shows that area's registry
    // and nothing of this save may replace it.
    if (!showsRegistryArea(save.current)) {
        // Only the flag is released, so the page can save again for the area it shows now.
        if (alive())
            isSaving = false;
        co_return;
    }
    if (failure) {
        co_await handleEditSaveFailure(*failure, save.previous, save.previousColumns, save.current.growingAreaId);
    } else {
        // The table's keys include the staff column, while the tab's selection was stored without
        // it, as the page does not offer it.
        if (HouseholdRegistryTablePageController *table = registered<HouseholdRegistryTablePageController>()) {
            RegistryModel bound = save.current;
            QStringList keys = withStaff;
            co_await table->bindRegistry(std::move(bound), std::move(keys));
        }
        // Binding is one more wait, so the tab is checked again before it is used.
        if (tabAlive())
            tab->backToTable();
    }
    if (alive())
        isSaving = false;
}

bool HouseholdRegistrySettingsPageController::showsRegistryArea(const RegistryModel &registry)
{
    return RegistryTableHooks::growingAreaId() == registry.growingAreaId;
}

// Runs the requests one after the other and returns the message of the first that fails, or
// nothing on success. After each published reply save.current holds the newest registry, which the
// caller uses however the chain ends.
QCoro::Task<std::optional<QString>> HouseholdRegistrySettingsPageController::sendEditSteps(HouseholdRegistryPageController &tabController,
                                                                                          EditSave &save)
{
    const auto alive = aliveGuard();
    const auto tabAlive = tabController.aliveGuard();
    const QPointer<HouseholdRegistryPageController> tab = &tabController;
    // Copied into the frame because the chain goes on after this controller is gone, and the
    // member would go with it.
    const RegistryRepository repository = _repository;
    const QString registryId = save.previous.id;
    const QString areaId = save.previous.growingAreaId;
    // Each step's registry is the tab's, while the tab still shows this registry's area.
    const auto publish = [&](const RegistryModel &registry) {
        save.current = registry;
        // The result is recorded even if the tab is gone; only showing it depends on the tab and
        // its area.
        if (tabAlive() && showsRegistryArea(registry))
            tab->registry = registry;
    };
    // A failed step ends the sequence with its message. A tab closed meanwhile (the inner page
    // left while a reply was on its way) ends nothing: the rest of what the grower saved is
    // sent all the same, and only showing it is left out.
    const auto failed = [&](const auto &result) -> std::optional<QString> {
        if (result.isFailure())
            return result.failure().message();
        return std::nullopt;
    };

    // Columns, always.
    auto [registryColumns, userColumns] = splitColumns(OrderedKeySet::unite(save.keysToSend, {staffKey}));
    UpdateColumnsModel columnsBody{.registryColumns = registryColumns, .userColumns = userColumns};
    const auto columns = co_await repository.updateColumns(std::move(columnsBody), QString(registryId));
    if (const auto message = failed(columns))
        co_return message;
    publish(columns.value());
    // Set only after the columns were accepted, so the tab does not show a selection the backend
    // refused.
    if (tabAlive() && showsRegistryArea(save.current))
        tab->selectedColumns = save.keysToSend;

    // The grouping's name, when it changed.
    if (!save.newSectorType.isEmpty() && save.newSectorType != save.previous.sectorType.trimmed()) {
        UpdateSectorTypeModel typeBody{.sectorType = save.newSectorType};
        const auto renamed = co_await repository.updateSectorType(std::move(typeBody), QString(registryId));
        if (const auto message = failed(renamed))
            co_return message;
        publish(renamed.value());
    }

    // The rows, up or down to the target.
    const int rows = int(save.current.table.data.size());
    // Sets the fields to the target even if the count text was empty or unreadable, provided this
    // controller still exists.
    if (alive()) {
        sectorCount = save.targetRows;
        sectorCountText = QString::number(save.targetRows);
    }
    // The difference is taken from the newest reply, not from the registry before the save. From
    // 10 rows, a target of 12 adds 2, and a target of 7 asks for the three highest indices to be
    // deleted.
    if (save.targetRows > rows) {
        AddRowsModel addBody{.count = save.targetRows - rows};
        const auto added = co_await repository.addRows(std::move(addBody), QString(registryId));
        if (const auto message = failed(added))
            co_return message;
        publish(added.value());
    } else if (save.targetRows < rows) {
        const QList<int> indices = indicesToDeleteToReachCount(save.current, save.targetRows);
        // Happens when no row has a usable index; the chain then ends without a delete request.
        if (indices.isEmpty())
            co_return std::nullopt;
        DeleteRowsModel deleteBody{.indices = indices};
        const auto deleted = co_await repository.deleteRows(std::move(deleteBody), QString(registryId));
        if (const auto message = failed(deleted))
            co_return message;
        // Read again by the registry's own area, not by the one the page shows now, for the tab
        // that shows it.
        if (!tabAlive())
            co_return std::nullopt;
        const auto reloaded = co_await repository.retrieveRegistry(QString(areaId));
        if (const auto message = failed(reloaded))
            co_return message;
        // The area may hold another registry by now, or none, so only the one with the same id is
        // published.
        if (reloaded.value() && reloaded.value()->id == registryId)
            publish(*reloaded.value());
    }
    co_return std::nullopt;
}

// The arguments are taken by value, so they stay valid in this frame through both waits.
QCoro::Task<> HouseholdRegistrySettingsPageController::handleEditSaveFailure(QString message, RegistryModel previous,
                                                                            QStringList previousColumns,
                                                                            QString areaId)
{
    // Looked up again here, and from then on watched by a guard of its own.
    HouseholdRegistryPageController *tabController = registered<HouseholdRegistryPageController>();
    if (!tabController)
        co_return;
    const auto tabAlive = tabController->aliveGuard();
    const QPointer<HouseholdRegistryPageController> tab = tabController;
    tab->errorText = message;
    // The requests that went through are not undone, so the registry as the backend now
    // holds it is shown; the one before the save only when that cannot be read either.
    const RegistryRepository repository = _repository;
    const auto reloaded = co_await repository.retrieveRegistry(std::move(areaId));
    if (!tabAlive())
        co_return;
    RegistryModel shown = previous;
    QStringList columns = previousColumns;
    if (reloaded.isSuccess() && reloaded.value()) {
        shown = *reloaded.value();
        // A freshly read registry may have other columns than before the save, so the old
        // selection is dropped and its whole schema is shown. The old selection is kept only
        // together with the old registry.
        columns.clear();
    }
    tab->registry = shown;
    tab->selectedColumns = columns;
    if (HouseholdRegistryTablePageController *table = registered<HouseholdRegistryTablePageController>()) {
        // An empty list has to stay empty, since it means every column; adding the staff column to
        // it would restrict the table to that one.
        QStringList keys = columns.isEmpty() ? QStringList() : OrderedKeySet::unite(columns, {staffKey});
        co_await table->bindRegistry(std::move(shown), std::move(keys));
        if (!tabAlive())
            co_return;
    }
    showAnimatedContainer(false);
    // Goes back to the table and not to the error view, because there is still a registry to show;
    // the overlay reports the failure.
    tab->backToTable();
}

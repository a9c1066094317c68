/*
 * Runs the settings of the table: the choice of parameters and key dates, the drafts for custom
 * ones, and the save that creates a table or updates the shown one. The choices, draft flags and
 * page state are the controller's properties, changed here through `_owner`. Each toggle rebuilds
 * a selection from the available keys, so a custom key has to be in the controller's custom list
 * before it can be selected. A save takes a snapshot, waits for the server and changes the page
 * only if the snapshot still matches.
 */
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_configuration.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "platform/translations/translations.h"

#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// Keys are compared after trimming, blank ones are dropped and the first place wins: "b", " a",
// "b" gives b, a.
QStringList uniqueKeysPreservingOrder(const QStringList &keys)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &key : keys) {
        const QString trimmed = key.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        seen.insert(trimmed);
        result.append(trimmed);
    }
    return result;
}

// The available keys (in their order) that the selection holds after the key was added or
// removed: a selection always follows the available order.
QStringList toggledSelection(const QStringList &selection, const QString &key, bool selected, const QStringList &available)
{
    QSet<QString> set(selection.begin(), selection.end());
    if (selected)
        set.insert(key);
    else
        set.remove(key);
    QStringList result;
    // With a, b, c available and c selected, adding a gives a, c. A selected key that is no longer
    // available drops out here.
    for (const QString &candidate : available) {
        if (set.contains(candidate))
            result.append(candidate);
    }
    return result;
}

} // namespace

MonitoringConfiguration::MonitoringConfiguration(MonitoringTableController &owner, std::optional<RetryOptions> retryOptions)
    : _owner(owner)
    , _createUseCase(retryOptions)
    , _updateParametersUseCase(retryOptions)
    , _customParameterDraftText(std::make_unique<TextEditingController>())
    , _customKeyDateDraftText(std::make_unique<TextEditingController>())
{
}

// Defined here because deleting the draft controllers needs the complete TextEditingController
// type.
MonitoringConfiguration::~MonitoringConfiguration() = default;

QStringList MonitoringConfiguration::availableParameters() const
{
    QStringList keys = MonitoringDefinitions::allParameterKeys();
    keys << monitoring_keys::stageTimeline << monitoring_keys::weatherForecast << monitoring_keys::bbchCode;
    // The custom keys and those of the shown table follow the catalogue, so a key the catalogue
    // does not know can still be selected. This order is also the one toggled selections take.
    keys += _owner.customParameterKeys.value();
    if (_owner.table.value())
        keys += _owner.table.value()->parameters;
    return uniqueKeysPreservingOrder(keys);
}

QStringList MonitoringConfiguration::availableKeyDates() const
{
    QStringList keys = MonitoringDefinitions::allKeyDateKeys();
    // Should the catalogue already hold one of these, the unique pass below keeps only its first
    // place.
    keys << QStringLiteral("sowing_date") << QStringLiteral("transplant_date") << QStringLiteral("first_harvest_date");
    keys += _owner.customKeyDateKeys.value();
    if (_owner.table.value())
        keys += _owner.table.value()->keyDateKeys;
    return uniqueKeysPreservingOrder(keys);
}

QList<MonitoringSettingsSection> MonitoringConfiguration::settingsSections() const
{
    QList<MonitoringSettingsSection> sections;
    for (MonitoringDefinitionCategory category : MonitoringDefinitions::displayOrder()) {
        // This section lists the custom dates together with the known ones; custom parameters get
        // a section of their own at the end.
        if (category == MonitoringDefinitionCategory::keyDates) {
            sections.append({QStringLiteral("keyDates"), translate(MonitoringDefinitions::categoryTitleKey(category)),
                             availableKeyDates(), true});
            continue;
        }
        QStringList keys;
        for (const auto &definition : MonitoringDefinitions::parametersForCategory(category))
            keys.append(definition.key);
        sections.append({MonitoringDefinitions::categoryName(category),
                         translate(MonitoringDefinitions::categoryTitleKey(category)), keys, false});
    }
    sections.append({QStringLiteral("custom_parameters"), translate(MonitoringDefinitions::customParametersTitleKey),
                     uniqueKeysPreservingOrder(_owner.customParameterKeys.value()), false});
    return sections;
}

void MonitoringConfiguration::toggleParameterSelection(const QString &key, bool selected)
{
    _owner.selectedParameterKeys = toggledSelection(_owner.selectedParameterKeys.value(), key, selected, availableParameters());
}

void MonitoringConfiguration::toggleKeyDateSelection(const QString &key, bool selected)
{
    _owner.selectedKeyDateKeys = toggledSelection(_owner.selectedKeyDateKeys.value(), key, selected, availableKeyDates());
}

// The signal goes out from the event loop, after the calling method has returned. The owner as
// context drops the call if it is destroyed first, and isClosed covers an owner that is closed but
// still exists.
void MonitoringConfiguration::requestFocusLater(bool parameter)
{
    MonitoringTableController *owner = &_owner;
    QTimer::singleShot(0, owner, [owner, parameter] {
        if (owner->isClosed())
            return;
        if (parameter)
            emit owner->customParameterFocusRequested();
        else
            emit owner->customKeyDateFocusRequested();
    });
}

void MonitoringConfiguration::startCustomDraft(bool parameter)
{
    QProperty<bool> &open = parameter ? _owner.isCustomParameterDraftOpen : _owner.isCustomKeyDateDraftOpen;
    // Asking again while the draft is open keeps the typed text and only requests the focus; a
    // newly opened draft starts empty and selected.
    if (!open.value()) {
        open = true;
        (parameter ? _owner.customParameterDraftSelected : _owner.customKeyDateDraftSelected) = true;
        (parameter ? *_customParameterDraftText : *_customKeyDateDraftText).setText(QString());
    }
    requestFocusLater(parameter);
}

bool MonitoringConfiguration::hasLabelConflict(const QString &text, const QStringList &available) const
{
    const QString normalized = MonitoringDefinitions::normalizeLabel(text);
    if (normalized.isEmpty())
        return false;
    // Labels are compared rather than keys, so a custom name that reads like an existing entry is
    // refused even though its key would differ.
    return std::any_of(available.begin(), available.end(), [&](const QString &key) {
        return MonitoringDefinitions::normalizeLabel(MonitoringTableController::resolveMonitoringLabel(key)) == normalized;
    });
}

void MonitoringConfiguration::commitCustomDraft(bool parameter)
{
    TextEditingController &draft = parameter ? *_customParameterDraftText : *_customKeyDateDraftText;
    const QString text = draft.text().trimmed();
    // Confirming an empty or blank draft counts as giving it up.
    if (text.isEmpty()) {
        cancelCustomDraft(parameter);
        return;
    }
    if (hasLabelConflict(text, parameter ? availableParameters() : availableKeyDates())) {
        // The draft stays open with its text, so that the name can be corrected.
        _owner.showError((parameter ? u"Параметр \""_qs : u"Дата \""_qs) + text + u"\" уже существует"_qs);
        requestFocusLater(parameter);
        return;
    }
    const QString stripped = MonitoringDefinitions::stripPrefix(text);
    // A text that is nothing but a prefix leaves no name to build a key from: no key is added and
    // the draft just closes.
    if (!stripped.isEmpty()) {
        const QString key =
            (parameter ? MonitoringDefinitions::customParameterPrefix : monitoring_keys::keyDatePrefix) + stripped;
        QProperty<QStringList> &customKeys = parameter ? _owner.customParameterKeys : _owner.customKeyDateKeys;
        const bool inCatalogue =
            parameter ? MonitoringDefinitions::parameterByKey(key) != nullptr : MonitoringDefinitions::keyDateByKey(key) != nullptr;
        QStringList custom = customKeys.value();
        // A key that is already custom or in the catalogue is not listed twice, but its selection
        // still follows the draft's tick below.
        if (!custom.contains(key) && !inCatalogue) {
            custom.append(key);
            customKeys = uniqueKeysPreservingOrder(custom);
        }
        // This has to come after the custom list is updated: toggling keeps available keys only,
        // and a new key becomes available through that list.
        if (parameter)
            toggleParameterSelection(key, _owner.customParameterDraftSelected.value());
        else
            toggleKeyDateSelection(key, _owner.customKeyDateDraftSelected.value());
    }
    cancelCustomDraft(parameter);
}

// The open flag falls first, so a focus loss set off by the closing finds no open draft and does
// not commit the text again.
void MonitoringConfiguration::cancelCustomDraft(bool parameter)
{
    (parameter ? _owner.isCustomParameterDraftOpen : _owner.isCustomKeyDateDraftOpen) = false;
    (parameter ? _owner.customParameterDraftSelected : _owner.customKeyDateDraftSelected) = true;
    (parameter ? *_customParameterDraftText : *_customKeyDateDraftText).setText(QString());
}

void MonitoringConfiguration::customDraftFocusLost(bool parameter)
{
    if ((parameter ? _owner.isCustomParameterDraftOpen : _owner.isCustomKeyDateDraftOpen).value())
        commitCustomDraft(parameter);
}

void MonitoringConfiguration::syncActiveSettingsCategory(const QList<MonitoringSettingsItemPosition> &positions)
{
    QList<MonitoringSettingsItemPosition> visible;
    for (const auto &position : positions) {
        // Edges are measured in fractions of the visible area, 0 being its start and 1 its end. An
        // item that merely touches either edge is not visible.
        if (position.trailingEdge > 0 && position.leadingEdge < 1)
            visible.append(position);
    }
    // With nothing visible the active category stays as it is.
    if (visible.isEmpty())
        return;
    const MonitoringSettingsItemPosition *candidate = &visible.first();
    for (const auto &position : visible) {
        if (position.leadingEdge < candidate->leadingEdge)
            candidate = &position;
    }
    int index = candidate->index;
    int nearTop = -1;
    // Among items starting in the first quarter, or before it, the lowest index wins. Items 1 and
    // 2 starting at -0.4 and 0.1 give 1; if items 2 and 3 start at 0.3 and 0.7, none is near the
    // top and the candidate, 2, is used.
    for (const auto &position : visible) {
        if (position.leadingEdge < 0.25 && (nearTop < 0 || position.index < nearTop))
            nearTop = position.index;
    }
    if (nearTop >= 0)
        index = nearTop;
    // Positions may come from a layout with other sections, so an index outside the present list
    // is ignored.
    if (index >= 0 && index < settingsSections().size() && index != _owner.activeSettingsCategoryIndex.value())
        _owner.activeSettingsCategoryIndex = index;
}

void MonitoringConfiguration::showTable(const MonitoringTableModel &table)
{
    _owner.isCustomParameterDraftOpen = false;
    QStringList customParameters;
    for (const QString &key : table.parameters) {
        // A key without a catalogue definition counts as custom, which is how custom names come
        // back from a loaded table.
        if (!MonitoringDefinitions::parameterByKey(key))
            customParameters.append(key);
    }
    QStringList customKeyDates;
    for (const QString &key : table.keyDateKeys) {
        if (!MonitoringDefinitions::allKeyDateKeys().contains(key))
            customKeyDates.append(key);
    }
    _owner.customParameterKeys = customParameters;
    _owner.customKeyDateKeys = customKeyDates;
    // The table's lists replace the selection as a whole, including choices that were not saved.
    _owner.selectedParameterKeys = table.parameters;
    _owner.selectedKeyDateKeys = table.keyDateKeys;
}

void MonitoringConfiguration::reset(bool keepSelections)
{
    _owner.isCustomParameterDraftOpen = false;
    // Keeping the selections still rebuilds the custom lists from them: a custom key that is not
    // selected disappears, a selected one stays available.
    if (keepSelections) {
        QStringList parameters;
        for (const QString &key : _owner.selectedParameterKeys.value()) {
            if (!MonitoringDefinitions::parameterByKey(key))
                parameters.append(key);
        }
        QStringList keyDates;
        for (const QString &key : _owner.selectedKeyDateKeys.value()) {
            if (!MonitoringDefinitions::keyDateByKey(key))
                keyDates.append(key);
        }
        _owner.customParameterKeys = parameters;
        _owner.customKeyDateKeys = keyDates;
        return;
    }
    _owner.customParameterKeys = QStringList();
    _owner.customKeyDateKeys = QStringList();
    _owner.selectedParameterKeys = QStringList();
    _owner.selectedKeyDateKeys = QStringList();
}

void MonitoringConfiguration::clearSelections()
{
    reset(false);
    cancelCustomDraft(true);
    cancelCustomDraft(false);
}

void MonitoringConfiguration::openCreateSettings()
{
    // Clearing comes before opening, so the settings of a new table start with nothing selected
    // and no draft open.
    clearSelections();
    openSettingsDialog();
}

void MonitoringConfiguration::openSettingsDialog()
{
    _owner.activeSettingsCategoryIndex = 0;
    _owner.page = MonitoringPage::mainTable;
    _owner.uiState = MonitoringUiState::settings;
}

void MonitoringConfiguration::backFromSettings()
{
    // The drafts are closed before the page changes, so that fields losing focus with it commit
    // nothing.
    cancelCustomDraft(true);
    cancelCustomDraft(false);
    // The state is worked out from the shown table rather than remembered, so it fits a table that
    // changed while the settings were open.
    _owner.uiState = _owner.table.value() ? MonitoringTableController::resolveUiStateForTable(*_owner.table.value())
                                          : MonitoringUiState::empty;
}

bool MonitoringConfiguration::canSubmitSettings() const
{
    // One key of either kind is enough.
    return !_owner.selectedParameterKeys.value().isEmpty() || !_owner.selectedKeyDateKeys.value().isEmpty();
}

QCoro::Task<> MonitoringConfiguration::saveSettingsFromPage()
{
    // The saving flag keeps a second press from sending the same configuration twice while the
    // first request is under way.
    if (!canSubmitSettings() || _owner.isSavingConfiguration.value())
        co_return;
    QStringList keyDates = _owner.selectedKeyDateKeys.value();
    QStringList parameters = _owner.selectedParameterKeys.value();
    co_await updateMonitoringConfiguration(std::move(keyDates), std::move(parameters));
}

// The key lists are taken by value, so they live in the coroutine for as long as the request needs
// them.
QCoro::Task<> MonitoringConfiguration::updateMonitoringConfiguration(QStringList keyDateKeys, QStringList parameterKeys)
{
    MonitoringTableController &owner = _owner;
    const auto alive = owner.aliveGuard();
    const auto section = owner.selectedSection();
    // Leaving here is harmless to the page, as neither the saving flag nor the loading state has
    // been set yet.
    if (!section)
        co_return;
    const MonitoringRange range = owner.currentRange();
    // The state and table are remembered now because uiState turns to loading below, and a refusal
    // has to find its way back from there.
    const MonitoringUiState stateBefore = owner.uiState.value();
    const std::optional<MonitoringTableModel> before = owner.table.value();
    const MonitoringTableController::Snapshot asked = owner.snapshot();
    owner.isSavingConfiguration = true;
    owner.uiState = MonitoringUiState::loading;
    const bool creating = !before;
    std::optional<Result<MonitoringTableModel, MonitoringTableFailure>> result;
    if (creating) {
        const auto sector = owner.selectedSector.value();
        // A table can be created without a sector; the request then carries none.
        const std::optional<QString> sectorId = sector ? std::optional<QString>(sector->id) : std::nullopt;
        auto sending = _createUseCase.call(section->id, parameterKeys, keyDateKeys, sectorId);
        result = co_await std::move(sending);
    } else {
        auto sending = _updateParametersUseCase.call(before->id, parameterKeys, keyDateKeys, range);
        result = co_await std::move(sending);
    }
    if (!alive())
        co_return;
    // The flag falls before the snapshot check, since the early return there would otherwise leave
    // saving blocked.
    owner.isSavingConfiguration = false;
    // Another week, sector or section took the tab meanwhile: its load owns what is shown,
    // and a refusal is only reported, so that the grower does not take it for stored.
    if (owner.snapshot() != asked) {
        if (!result->isSuccess())
            owner.showError(result->failure().message());
        co_return;
    }
    if (result->isSuccess()) {
        const MonitoringTableModel saved = result->value();
        if (creating) {
            // Nothing of the owner is used after this wait, so it needs no alive check.
            co_await owner.showCreatedTable(saved);
            co_return;
        }
        owner.applyMonitoringTable(saved);
        auto weather = owner.syncWeatherForecastForTable(saved);
        // The forecast is a second wait, during which the owner may go away, hence the second
        // check. The final state is set only after it.
        co_await std::move(weather);
        if (!alive())
            co_return;
        owner.uiState = MonitoringTableController::resolveUiStateForTable(saved);
        // The message is shown from the event loop, after this step has finished, and is dropped
        // if the owner is destroyed before that.
        QTimer::singleShot(0, &owner, [] { showAnimatedContainerWithText(translate(QStringLiteral("changes_saved_2"))); });
        co_return;
    }
    owner.loadFailure = result->failure();
    // A refused save made from the settings page returns there, with the selections untouched for
    // another try. Otherwise the page goes back to the empty state or to the table that was shown
    // before.
    if (stateBefore == MonitoringUiState::settings)
        owner.uiState = MonitoringUiState::settings;
    else if (!before)
        owner.uiState = MonitoringUiState::empty;
    else
        owner.uiState = MonitoringTableController::resolveUiStateForTable(*before);
    owner.showError(result->failure().message());
}

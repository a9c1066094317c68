/*
 * Shows one registry row as editable fields and saves the changes back. Static rules find the row
 * for a section or sector, turn the schema into fields and turn the fields back into JSON. The
 * widget's sync picks the registry to show from the hooks in RegistryTabAccess, then either
 * applies it or shows a loading, set-up or error state. It runs at construction, on registry
 * changes and on retry. Saving needs the registry id and row number that applyRegistry stored, and
 * the saved registry passes through applyRegistry again.
 */
#include "inner_page/monitoring_table/dialogs/register_data_tab.h"

#include "common/domain/registry/update_registry_row_use_case.h"
#include "common/models/json_read.h"
#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_consts/registry_field_meta.h"
#include "common/pop_ups/tabs_dialogs/two_tabs_custom_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/number_text.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/flow_layout.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Keys that get no field on the tab. Leaving them out affects the display only: findRegistryRow
// still reads the index, sector and section ids from the row.
const QStringList skippedKeys{u"index"_qs, u"sector_id"_qs, u"sector_name"_qs, u"section_ids"_qs,
                              u"staff"_qs, u"sensor"_qs,    u"tasks"_qs};

// Accepts the number 7 as well as the text " 7 ". Text such as "7a" gives none, and the row is
// then passed over.
std::optional<int> rowIndexOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toInt();
    if (value.isString()) {
        bool ok = false;
        const int index = value.toString().trimmed().toInt(&ok);
        if (ok)
            return index;
    }
    return std::nullopt;
}

std::optional<QDate> parseDateValue(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression dotted(u"^\\d{2}\\.\\d{2}\\.\\d{4}$"_qs);
    // Text in the dotted form is settled here: 31.02.2024 matches the pattern but is no real day,
    // so it gives none without trying the ISO forms.
    if (dotted.match(text).hasMatch()) {
        const QDate day = QDate::fromString(text, u"dd.MM.yyyy"_qs);
        return day.isValid() ? std::optional(day) : std::nullopt;
    }
    // A full timestamp is accepted too, and only its date is kept.
    if (const auto time = DateTime::tryParseIso(text))
        return time->date();
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? std::optional(day) : std::nullopt;
}

const RegistryTabAccess &registryTab()
{
    return RegistryTabAccess::installed();
}

// Gives null while the page's controller has not been created, so the callers test the result.
InnerGrowingAreaPageController *areaPageController()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isCreated<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>()
                                                                 : nullptr;
}

} // namespace

// --- pure rules ---

std::optional<RegisterDataTab::RowMatch> RegisterDataTab::findRegistryRow(const RegistryModel &registry,
                                                                          const QString &sectorId,
                                                                          const QString &sectionId)
{
    // An empty sector after trimming switches the whole search to matching by section.
    const QString wantedSector = sectorId.trimmed();
    for (const SharedRegistryRow &shared : registry.table.data) {
        if (!shared)
            continue;
        const QJsonObject &row = *shared;
        const std::optional<int> index = rowIndexOf(row.value(u"index"));
        // A row without a readable number could not be addressed when saving, so it is no match.
        if (!index)
            continue;
        if (!wantedSector.isEmpty()) {
            const QJsonValue sector = row.value(u"sector_id");
            // A missing or null sector becomes an empty text, which cannot equal the wanted one.
            const QString rowSector = sector.isUndefined() || sector.isNull() ? QString()
                                                                              : JsonRead::textForm(sector).trimmed();
            if (rowSector == wantedSector)
                return RowMatch{*index, row};
            // Once a sector is wanted, a row that only shares the section is not taken instead.
            continue;
        }
        // Ids are compared as text, so a numeric 12 in the row matches the section id "12".
        QStringList sectionIds;
        for (const QJsonValue &id : row.value(u"section_ids").toArray()) {
            const QString text = JsonRead::textForm(id).trimmed();
            if (!text.isEmpty())
                sectionIds.append(text);
        }
        if (sectionIds.contains(sectionId))
            return RowMatch{*index, row};
    }
    return std::nullopt;
}

QString RegisterDataTab::stripTypePrefixForUi(const QString &key)
{
    // At most one prefix is removed: "vertical_farm_tray_count" becomes "tray count", and a key
    // with none of them only has its underscores replaced.
    static const QStringList prefixes{u"mushroom_"_qs,  u"berry_"_qs,         u"flower_"_qs,
                                      u"vegetable_"_qs, u"seedling_"_qs,      u"vertical_farm_"_qs,
                                      u"orchard_"_qs,   u"container_nursery_"_qs};
    QString text = key;
    for (const QString &prefix : prefixes) {
        if (text.startsWith(prefix)) {
            text = text.mid(prefix.size());
            break;
        }
    }
    return text.replace(u'_', u' ').trimmed();
}

QList<RegistryEditableField> RegisterDataTab::buildFields(const RegistryModel &registry, const QJsonObject &row)
{
    QList<RegistryEditableField> fields;
    // The schema decides which fields appear and in what order; the row supplies only their
    // values.
    for (const RegistryFieldModel &schemaField : registry.table.schema.fields) {
        const QString key = schemaField.name;
        if (skippedKeys.contains(key))
            continue;
        // A column unknown to the program still gets a field: editable, of kind text, titled by
        // its key without the type prefix.
        const std::optional<RegistryColumn> column = RegistryColumnX::tryFromApi(key.trimmed());
        const RegistryFieldMeta *meta = column ? &registryFieldMeta(*column) : nullptr;
        // Values of these kinds do not fit a single line of text, so they get no field.
        if (meta && (meta->kind == RegistryValueKind::list || meta->kind == RegistryValueKind::relationTechmap))
            continue;
        RegistryEditableField field{.key = key,
                                    .title = column ? translate(RegistryColumnX::trKey(*column))
                                                    : stripTypePrefixForUi(key),
                                    .isEditable = meta ? meta->editable : true,
                                    .kind = meta ? meta->kind : RegistryValueKind::text,
                                    .text = {}};
        const QJsonValue value = row.value(key);
        if (value.isUndefined() || value.isNull()) {
            field.text.clear();
        } else if (field.kind == RegistryValueKind::date) {
            const std::optional<QDate> day = parseDateValue(value);
            // A date that cannot be read is shown as it stands, so the user sees the stored value
            // and not an empty box.
            field.text = day ? day->toString(u"dd.MM.yyyy"_qs) : JsonRead::textForm(value);
        } else if (value.isDouble()) {
            const double number = value.toDouble();
            // Whole numbers lose the decimal part, so 12.0 shows as "12". Others use the C locale
            // with up to 15 digits, so 0.25 shows as "0.25" whatever the system's language.
            field.text = number == std::floor(number) ? QString::number(qint64(number))
                                                      : QLocale::c().toString(number, 'g', 15);
        } else {
            field.text = JsonRead::textForm(value);
        }
        fields.append(field);
    }
    return fields;
}

std::optional<double> RegisterDataTab::parseNumeric(const QString &text)
{
    // White space is dropped inside the number as well as around it.
    return NumberText::parseDecimal(QString(text).remove(QRegularExpression(u"\\s"_qs)));
}

// Turns what the user typed into the form sent to the service: "05.03.2024" becomes "2024-03-05".
// Unreadable or empty text gives none.
std::optional<QString> RegisterDataTab::normalizeDateInput(const QString &text)
{
    const std::optional<QDate> day = parseDateValue(QJsonValue(text));
    if (!day)
        return std::nullopt;
    return day->toString(u"yyyy-MM-dd"_qs);
}

// Returns the finished row, or the key of the first field whose text cannot be read. A caller must
// check which of the two it holds.
std::variant<QJsonObject, QString> RegisterDataTab::buildRow(const QList<RegistryEditableField> &fields)
{
    QJsonObject row;
    for (const RegistryEditableField &field : fields) {
        // Read-only fields are left out of the row altogether, so they are not sent back.
        if (!field.isEditable)
            continue;
        const QString text = field.text.trimmed();
        if (text.isEmpty()) {
            // An emptied field is sent as an explicit null; leaving the key out would not show
            // that the value was cleared.
            row.insert(field.key, QJsonValue::Null);
            continue;
        }
        switch (field.kind) {
        case RegistryValueKind::number:
        case RegistryValueKind::percent:
            // One unreadable number gives up the whole row, so no partly built row is returned.
            if (const std::optional<double> number = parseNumeric(text))
                row.insert(field.key, *number);
            else
                return field.key;
            break;
        case RegistryValueKind::date:
            if (const std::optional<QString> day = normalizeDateInput(text))
                row.insert(field.key, *day);
            else
                return field.key;
            break;
        // Kinds without a rule of their own are sent as trimmed text.
        default:
            row.insert(field.key, text);
            break;
        }
    }
    return row;
}

// "Basil" with the name "Row 1" gives "Basil Row 1". When both texts are equal the word appears
// once, and when one is empty the other stands alone.
QString RegisterDataTab::cultureAndRowLabel(const SectionModel &section)
{
    const QString variety = section.variety.title.trimmed();
    const QString name = section.name.value_or(QString()).trimmed();
    if (variety.isEmpty())
        return name;
    if (!name.isEmpty() && name != variety)
        return variety + u' ' + name;
    return variety;
}

// --- the tab ---

namespace {

// Titles for the loading grid until real fields have been shown; loadingTitles translates them on
// use.
const QStringList defaultLoadingTitleKeys{u"registry_production_area_m2"_qs,      u"registry_utilized_area_m2"_qs,
                                          u"registry_planting_density_per_m2"_qs, u"registry_plant_count"_qs,
                                          u"registry_germination_rate_percent"_qs, u"registry_planned_output_count"_qs};

// One of the meta texts above the body: black 14 light, at most two lines and 249 wide.
ClampedText *metaText(const QString &text, QWidget *parent)
{
    auto *label = new ClampedText(text, KitText::style(KitColors::black, 14, 300), 2, Qt::AlignLeft, parent);
    label->setMaximumWidth(249);
    return label;
}

// The layout must stay a QGridLayout, because showFields and showLoadingGrid cast it back without
// a check.
QWidget *twoColumnGrid(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

// Shared by the loading boxes and the real editors, so the look does not jump when the data
// arrives.
const QString fieldStyleSheet =
    u"QLineEdit{background:#FDFDFD;border:1px solid #DCDCDC;border-radius:10px;padding:0 12px;}"
    "QLineEdit:focus{border-color:#6865FF;}QLineEdit:disabled{background:#F1F1F1;}"_qs;

} // namespace

RegisterDataTab::RegisterDataTab(Params params, QWidget *parent)
    : QWidget(parent)
    , _params(std::move(params))
{
    setObjectName(u"registerDataTab"_qs);
    // At most 550; a narrow window's card is narrower, and the tab follows it.
    setMaximumWidth(550);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(_params.title, KitText::style(KitColors::black, 20, 400), this));

    // The stage and the culture, then the area, the sector and the stage's days.
    _meta = new QWidget(this);
    _meta->setObjectName(u"registerDataInfo"_qs);
    auto *metaColumn = new QVBoxLayout(_meta);
    metaColumn->setContentsMargins(0, 0, 0, 0);
    metaColumn->setSpacing(8);
    auto *first = new FlowLayout(12, 4);
    first->addWidget(metaText(_params.stageLabel, _meta));
    // Created empty, like the area and sector labels; updateMeta fills all three.
    _cultureLabel = metaText(QString(), _meta);
    _cultureLabel->setObjectName(u"registerDataCulture"_qs);
    first->addWidget(_cultureLabel);
    metaColumn->addLayout(first);
    auto *second = new FlowLayout(12, 4);
    _areaLabel = metaText(QString(), _meta);
    second->addWidget(_areaLabel);
    _sectorLabel = metaText(QString(), _meta);
    second->addWidget(_sectorLabel);
    auto *duration = new QWidget(_meta);
    auto *durationRow = new QHBoxLayout(duration);
    durationRow->setContentsMargins(0, 0, 0, 0);
    durationRow->setSpacing(4);
    durationRow->addWidget(new StyledLabel(translate(u"stage_duration"_qs), KitText::style(KitColors::black, 14, 300), duration));
    durationRow->addWidget(new StyledLabel(_params.durationLabel, KitText::style(KitColors::purple, 14, 300), duration));
    second->addWidget(duration);
    metaColumn->addLayout(second);
    column->addWidget(_meta);

    // The body: one of the loading grid, the set-up invitation, the error and the fields.
    auto *body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    // All four body parts are built once and stay in the layout; show() decides which is visible.
    _loadingGrid = twoColumnGrid(body);
    bodyColumn->addWidget(_loadingGrid);

    _setup = new QWidget(body);
    auto *setupColumn = new QVBoxLayout(_setup);
    setupColumn->setContentsMargins(0, 0, 0, 0);
    setupColumn->setSpacing(12);
    auto *setupText = new StyledLabel(translate(u"register_data_setup_description"_qs),
                                      KitText::style(KitColors::black, 14, 300), _setup);
    setupText->setWordWrap(true);
    setupColumn->addWidget(setupText);
    auto *setupButton = new WhiteButton({.onPressed = [this] { openRegistrySetup(); },
                                         .label = translate(u"register_data_setup_button"_qs) + u"  →"_qs},
                                        _setup);
    setupButton->setObjectName(u"registerDataSetup"_qs);
    setupColumn->addWidget(setupButton, 0, Qt::AlignLeft);
    bodyColumn->addWidget(_setup);

    _error = new QWidget(body);
    auto *errorColumn = new QVBoxLayout(_error);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    _errorLabel = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300), _error);
    _errorLabel->setWordWrap(true);
    errorColumn->addWidget(_errorLabel);
    // Retry only reads the registry hooks again through sync; it sends no request itself.
    errorColumn->addWidget(new WhiteButton({.onPressed = [this] { sync(); }, .label = translate(u"retry"_qs)}, _error), 0,
                           Qt::AlignLeft);
    bodyColumn->addWidget(_error);

    _fieldsGrid = twoColumnGrid(body);
    bodyColumn->addWidget(_fieldsGrid);
    bodyColumn->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    scroll->setMaximumHeight(400);
    column->addWidget(scroll, 1);

    _buttons = new QWidget(this);
    auto *buttons = new QHBoxLayout(_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    _cancel = new WhiteButton({.onPressed = [] { TwoTabsCustomDialog::closeDialog(); },
                               .label = translate(u"cancel_choose_step_dialog"_qs)},
                              _buttons);
    _cancel->setObjectName(u"registerDataCancel"_qs);
    buttons->addWidget(_cancel, 1);
    // The button's callback is an ordinary function, so the save coroutine is started through
    // launch with a name.
    _save = new PurpleButton({.onPressed = [this] { launch(this->save(), u"registry row save"_qs); },
                              .label = translate(u"save"_qs)},
                             _buttons);
    _save->setObjectName(u"registerDataSave"_qs);
    buttons->addWidget(_save, 1);
    column->addWidget(_buttons);

    // The hook may be unset, and the tab then follows no registry changes. What it returns is kept
    // in a member together with the notifiers below.
    if (registryTab().watch)
        _registryWatchers = registryTab().watch([this] { sync(); });
    // A rename of the section, its sector or the area shows while the tab is open.
    if (InnerGrowingAreaPageController *inner = areaPageController()) {
        _registryWatchers.push_back(inner->sections.addNotifier([this] { updateMeta(); }));
        _registryWatchers.push_back(inner->currentGrowingAreaModel.addNotifier([this] { updateMeta(); }));
    }
    // Comes last because it ends in show(), which touches the grids, the labels and both buttons
    // created above.
    sync();
}

void RegisterDataTab::sync()
{
    updateMeta();
    InnerGrowingAreaPageController *inner = areaPageController();
    const QString areaId = inner && inner->currentGrowingAreaModel.value() ? inner->currentGrowingAreaModel.value()->id
                                                                           : QString();
    // Without the area's id it cannot be told whether a registry belongs here, so nothing is
    // applied.
    if (areaId.isEmpty()) {
        show(State::error, translate(QStringLiteral("registry_growing_area_unknown")));
        return;
    }
    const RegistryTabAccess &access = registryTab();
    // The table's registry first: it holds the rows added or deleted on the registry tab, and
    // its numbers are the ones a row is saved by.
    if (const std::optional<RegistryModel> table = access.tableRegistry ? access.tableRegistry() : std::nullopt;
        table && table->growingAreaId == areaId) {
        // The row number is what a save addresses, so the table's registry is used only while its
        // numbers are current. When they are being read or are stale, the tab waits or shows an
        // error and does not fall back to the other registry.
        switch (access.tableRowNumbers ? access.tableRowNumbers() : RegistryTabAccess::RowNumbers::current) {
        case RegistryTabAccess::RowNumbers::reading:
            show(State::loading);
            return;
        case RegistryTabAccess::RowNumbers::stale:
            show(State::error, translate(u"refresh_page_for_retry"_qs));
            return;
        case RegistryTabAccess::RowNumbers::current:
            applyRegistry(*table);
            return;
        }
    }
    const std::optional<RegistryModel> registry = access.registry ? access.registry() : std::nullopt;
    // A registry left from another growing area is ignored, and the phase below then decides what
    // is shown.
    if (registry && registry->growingAreaId == areaId) {
        applyRegistry(*registry);
        return;
    }
    // Without a phase hook the tab offers the set-up.
    const RegistryTabAccess::Phase phase = access.phase ? access.phase() : RegistryTabAccess::Phase::setup;
    switch (phase) {
    case RegistryTabAccess::Phase::setup:
        show(State::setup);
        break;
    case RegistryTabAccess::Phase::error: {
        const QString text = access.errorText ? access.errorText().trimmed() : QString();
        // A blank error text is replaced by the general request to refresh, so the error state has
        // words to show.
        show(State::error, text.isEmpty() ? translate(u"refresh_page_for_retry"_qs) : text);
        break;
    }
    default:
        show(State::loading);
        break;
    }
}

void RegisterDataTab::updateMeta()
{
    // The section, its sector and the area as their owners hold them now.
    SectionModel section = _params.section;
    std::optional<SectionSectorModel> heldSector = _params.sector;
    InnerGrowingAreaPageController *inner = areaPageController();
    if (inner) {
        for (const SectionModel &held : inner->sections.value()) {
            if (held.id != section.id)
                continue;
            // The held section replaces the one given at opening, which remains the fallback when
            // the controller is absent or no longer has it.
            section = held;
            if (heldSector)
                for (const SectionSectorModel &sector : held.sectors)
                    if (sector.id == heldSector->id)
                        heldSector = sector;
        }
    }
    // Only labels change here, so a rename does not disturb text typed into the fields.
    _cultureLabel->setText(cultureAndRowLabel(section));
    const QString area = inner && inner->currentGrowingAreaModel.value()
        ? inner->currentGrowingAreaModel.value()->name.value_or(QString()).trimmed()
        : QString();
    _areaLabel->setText(area.isEmpty() ? u"—"_qs : area);
    const QString sector = heldSector ? heldSector->name.trimmed() : QString();
    _sectorLabel->setText(sector);
    // An empty label would still take up a gap in the flow layout, so it is hidden.
    _sectorLabel->setVisible(!sector.isEmpty());
}

void RegisterDataTab::applyRegistry(const RegistryModel &registry)
{
    // The id and the row number below must come from the same registry, since save() sends them as
    // a pair.
    _registryId = registry.id;
    const QString sectorId = _params.sector ? _params.sector->id : QString();
    const std::optional<RowMatch> match = findRegistryRow(registry, sectorId, _params.section.id);
    if (!match) {
        // Dropping the old number keeps canSave false, so a save cannot reach a row found earlier.
        _rowIndex.reset();
        showFields({});
        show(State::setup);
        return;
    }
    _rowIndex = match->index;
    // The fields come before show(), which reads them to choose between the grid and the set-up
    // invitation.
    showFields(buildFields(registry, match->row));
    show(State::ready);
}

void RegisterDataTab::showFields(const QList<RegistryEditableField> &fields)
{
    // The old editors are set aside by key, and each field that remains takes its own back. This
    // keeps the typed text, the focus and the cursor across a registry update.
    QHash<QString, FieldEditor> kept;
    kept.swap(_editors);
    _fields.clear();
    auto *grid = static_cast<QGridLayout *>(_fieldsGrid->layout());
    while (QLayoutItem *item = grid->takeAt(0))
        delete item; // the cells stay: they are placed again below
    for (const RegistryEditableField &field : fields) {
        // Taking removes the entry, so what is left in kept after the loop are the fields that
        // vanished. A new key yields an editor with a null edit.
        FieldEditor editor = kept.take(field.key);
        if (!editor.edit) {
            editor.cell = new QWidget(_fieldsGrid);
            auto *column = new QVBoxLayout(editor.cell);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            editor.title = new StyledLabel(QString(), KitText::style(KitColors::black, 14, 300), editor.cell);
            editor.title->setWordWrap(true);
            column->addWidget(editor.title);
            editor.edit = new QLineEdit(editor.cell);
            editor.edit->setObjectName(u"registerField-"_qs + field.key);
            editor.edit->setFixedHeight(44);
            editor.edit->setPlaceholderText(u"—"_qs);
            editor.edit->setStyleSheet(fieldStyleSheet);
            editor.edit->setText(field.text);
            editor.registryText = field.text;
            // Copied for the lambda, which outlives the loop's field.
            const QString key = field.key;
            // Connected after the first setText, and looked up by key because _fields is rebuilt
            // on each call and a reference into it would not last.
            connect(editor.edit, &QLineEdit::textChanged, this, [this, key](const QString &text) {
                for (RegistryEditableField &shown : _fields)
                    if (shown.key == key)
                        shown.text = text;
            });
            column->addWidget(editor.edit);
        } else if (field.text != editor.registryText) {
            // The registry's value changed: it replaces the text unless the field is being
            // typed in. A value that stayed keeps what the user typed over it.
            editor.registryText = field.text;
            // This setText fires textChanged while the field is not yet back in _fields, so the
            // handler finds nothing; the text is read from the editor a few lines below.
            if (!editor.edit->hasFocus())
                editor.edit->setText(field.text);
        }
        editor.title->setText(field.title);
        editor.edit->setEnabled(field.isEditable);
        RegistryEditableField shown = field;
        // The editor's text wins over the registry's, so a kept edit is what save() will send.
        shown.text = editor.edit->text();
        const int at = int(_fields.size());
        // Fills the grid row by row: the sixth field, at 5, goes to row 2, column 1.
        grid->addWidget(editor.cell, at / 2, at % 2);
        _fields.append(shown);
        _editors.insert(field.key, editor);
    }
    for (const FieldEditor &gone : std::as_const(kept)) {
        // Hidden at once, because deleteLater leaves the cell alive until control returns to the
        // event loop.
        gone.cell->hide();
        gone.cell->deleteLater();
    }
    QStringList titles;
    for (const RegistryEditableField &field : _fields)
        if (!field.title.trimmed().isEmpty())
            titles.append(field.title);
    // An empty set does not wipe the remembered titles, so a later loading grid still shows those
    // of the last real fields.
    if (!titles.isEmpty())
        _loadingTitles = titles;
}

QStringList RegisterDataTab::loadingTitles() const
{
    if (!_loadingTitles.isEmpty())
        return _loadingTitles;
    QStringList titles;
    for (const QString &key : defaultLoadingTitleKeys)
        titles.append(translate(key));
    return titles;
}

void RegisterDataTab::showLoadingGrid()
{
    // Rebuilt from nothing each time, since the titles may have changed since the last loading.
    KitLayout::clear(_loadingGrid->layout());
    auto *grid = static_cast<QGridLayout *>(_loadingGrid->layout());
    const QStringList titles = loadingTitles();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto *cell = new QWidget(_loadingGrid);
        auto *column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        if (!titles[i].trimmed().isEmpty()) {
            auto *label = new StyledLabel(titles[i], KitText::style(KitColors::black, 14, 300), cell);
            label->setWordWrap(true);
            column->addWidget(label);
        }
        auto *box = new QLineEdit(cell);
        box->setFixedHeight(44);
        box->setPlaceholderText(u"—"_qs);
        // The boxes are placeholders and take no input.
        box->setEnabled(false);
        box->setStyleSheet(fieldStyleSheet);
        column->addWidget(box);
        grid->addWidget(cell, int(i / 2), int(i % 2));
    }
}

void RegisterDataTab::show(State state, const QString &error)
{
    // Has to be read before _state is overwritten. The count covers the first call, when the grid
    // is still empty and must be filled even if the state already says loading.
    const bool wasLoading = _state == State::loading && _loadingGrid->layout()->count() > 0;
    _state = state;
    _errorText = error;
    // These states drop the editors and whatever was typed in them. Loading leaves them in place,
    // so edits survive a reload that ends in the same fields.
    if (state == State::setup || state == State::error)
        showFields({});
    if (state == State::loading && !wasLoading)
        showLoadingGrid();
    // A row that yields no fields counts as not set up, so the invitation appears in place of an
    // empty grid.
    const bool setup = state == State::setup || (state == State::ready && _fields.isEmpty());
    _loadingGrid->setVisible(state == State::loading);
    _setup->setVisible(setup);
    _error->setVisible(state == State::error);
    _errorLabel->setText(error);
    _fieldsGrid->setVisible(state == State::ready && !_fields.isEmpty());
    _meta->setVisible(metaShown());
    _buttons->setVisible(!setup);
    // Runs after the state and the fields are settled, because canSave reads both.
    updateButtons();
}

// The complement of the set-up condition in show(), so both have to change together.
bool RegisterDataTab::metaShown() const
{
    return !(_state == State::setup || (_state == State::ready && _fields.isEmpty()));
}

void RegisterDataTab::updateButtons()
{
    // Both buttons show the loading look during a save, and cancel is inactive until the reply
    // arrives.
    _cancel->setActive(!_isSaving);
    _cancel->setLoading(_isSaving);
    _save->setActive(canSave());
    _save->setLoading(_isSaving);
}

QLineEdit *RegisterDataTab::fieldEditor(const QString &key) const
{
    // A key without a shown field gives null, through the default value of the hash.
    return _editors.value(key).edit;
}

bool RegisterDataTab::canSave() const
{
    // Needs both halves of the row's address, at least one field, and no save already running.
    return _state == State::ready && !_isSaving && _registryId && _rowIndex && !_fields.isEmpty();
}

QCoro::Task<> RegisterDataTab::save()
{
    if (!_registryId || !_rowIndex || !canSave())
        co_return;
    // Built from _fields, which the editors keep up to date, so typing after this point does not
    // alter what is sent.
    const std::variant<QJsonObject, QString> built = buildRow(_fields);
    if (std::holds_alternative<QString>(built)) {
        // A number or a day that cannot be read is refused before anything is sent.
        showAnimatedContainer(false);
        co_return;
    }
    // Set before the first wait, so a second press finds canSave false and leaves.
    _isSaving = true;
    updateButtons();
    // The tab can be destroyed while the coroutine waits. After each wait this pointer is tested
    // before a member is touched.
    QPointer<RegisterDataTab> self(this);
    const UpdateRegistryRowUseCase useCase;
    QString registryId = *_registryId;
    UpdateRegistryRowModel model{.row = std::get<QJsonObject>(built)};
    auto saving = useCase.call(std::move(registryId), *_rowIndex, std::move(model));
    const auto saved = co_await std::move(saving);
    if (!self)
        co_return;
    _isSaving = false;
    updateButtons();
    // The fields are left as they are after a failure, so the user can try again without typing
    // anew.
    if (!saved.isSuccess()) {
        showAnimatedContainer(false);
        co_return;
    }
    // The registry's owner takes over the saved version first, if it has set this hook, and the
    // tab waits for it to finish.
    if (registryTab().applySavedRegistry) {
        auto applying = registryTab().applySavedRegistry(saved.value());
        co_await std::move(applying);
        if (!self)
            co_return;
    }
    // The reply becomes the new base: the row is looked up again, so a changed row number is
    // picked up before the next save.
    applyRegistry(saved.value());
    showAnimatedContainer(true);
}

void RegisterDataTab::openRegistrySetup()
{
    // What follows uses only the global registries and no member of the tab, which the closing
    // dialog may take with it.
    TwoTabsCustomDialog::closeDialog();
    if (registryTab().openCreateSettings)
        registryTab().openCreateSettings();
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Switches the page only when its controller exists; otherwise the dialog just closes.
    if (registry.isCreated<InnerPageController>())
        registry.find<InnerPageController>()->onTabClick(6);
}

// One shared object, returned as a modifiable reference so that the registry's side can fill in
// its hooks. They start out unset, which is why the tab tests each one before calling it.
RegistryTabAccess &RegistryTabAccess::installed()
{
    static RegistryTabAccess access;
    return access;
}

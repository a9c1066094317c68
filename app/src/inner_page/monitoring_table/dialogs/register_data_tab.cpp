#include "inner_page/monitoring_table/dialogs/register_data_tab.h"

#include "common/domain/registry/update_registry_row_use_case.h"
#include "common/models/json_read.h"
#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_consts/registry_field_meta.h"
#include "common/pop_ups/tabs_dialogs/two_tabs_custom_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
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

const QStringList skippedKeys{u"index"_qs, u"sector_id"_qs, u"sector_name"_qs, u"section_ids"_qs,
                              u"staff"_qs, u"sensor"_qs,    u"tasks"_qs};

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
    if (dotted.match(text).hasMatch()) {
        const QDate day = QDate::fromString(text, u"dd.MM.yyyy"_qs);
        return day.isValid() ? std::optional(day) : std::nullopt;
    }
    if (const auto time = DateTime::tryParseIso(text))
        return time->date();
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? std::optional(day) : std::nullopt;
}

const RegistryTabAccess &registryTab()
{
    return RegistryTabAccess::installed();
}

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
    const QString wantedSector = sectorId.trimmed();
    for (const SharedRegistryRow &shared : registry.table.data) {
        if (!shared)
            continue;
        const QJsonObject &row = *shared;
        const std::optional<int> index = rowIndexOf(row.value(u"index"));
        if (!index)
            continue;
        if (!wantedSector.isEmpty()) {
            const QJsonValue sector = row.value(u"sector_id");
            const QString rowSector = sector.isUndefined() || sector.isNull() ? QString()
                                                                              : JsonRead::textForm(sector).trimmed();
            if (rowSector == wantedSector)
                return RowMatch{*index, row};
            continue;
        }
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
    for (const RegistryFieldModel &schemaField : registry.table.schema.fields) {
        const QString key = schemaField.name;
        if (skippedKeys.contains(key))
            continue;
        const std::optional<RegistryColumn> column = RegistryColumnX::tryFromApi(key.trimmed());
        const RegistryFieldMeta *meta = column ? &registryFieldMeta(*column) : nullptr;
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
            field.text = day ? day->toString(u"dd.MM.yyyy"_qs) : JsonRead::textForm(value);
        } else if (value.isDouble()) {
            const double number = value.toDouble();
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
    QString normalised = text;
    normalised.remove(QRegularExpression(u"\\s"_qs));
    normalised.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(normalised, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QString> RegisterDataTab::normalizeDateInput(const QString &text)
{
    const std::optional<QDate> day = parseDateValue(QJsonValue(text));
    if (!day)
        return std::nullopt;
    return day->toString(u"yyyy-MM-dd"_qs);
}

std::variant<QJsonObject, QString> RegisterDataTab::buildRow(const QList<RegistryEditableField> &fields)
{
    QJsonObject row;
    for (const RegistryEditableField &field : fields) {
        if (!field.isEditable)
            continue;
        const QString text = field.text.trimmed();
        if (text.isEmpty()) {
            row.insert(field.key, QJsonValue::Null);
            continue;
        }
        switch (field.kind) {
        case RegistryValueKind::number:
        case RegistryValueKind::percent:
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
        default:
            row.insert(field.key, text);
            break;
        }
    }
    return row;
}

// --- the tab ---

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
    const QString section = _params.section.displayName();
    const QString area = areaPageController() && areaPageController()->currentGrowingAreaModel.value()
        ? areaPageController()->currentGrowingAreaModel.value()->name.value_or(QString()).trimmed()
        : QString();
    QString second = (area.isEmpty() ? u"—"_qs : area);
    if (_params.sector && !_params.sector->name.trimmed().isEmpty())
        second += u", "_qs + _params.sector->name.trimmed();
    second += u", "_qs + translate(u"stage_duration"_qs) + u' ' + _params.durationLabel;
    auto *info = new StyledLabel(_params.stageLabel + u", "_qs + section + u'\n' + second,
                                 KitText::style(KitColors::secondaryText, 12, 300), this);
    info->setObjectName(u"registerDataInfo"_qs);
    info->setWordWrap(true);
    column->addWidget(info);
    _body = new QWidget(this);
    _bodyLayout = new QVBoxLayout(_body);
    _bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_body);
    scroll->setMaximumHeight(400);
    column->addWidget(scroll, 1);
    _buttons = new QWidget(this);
    auto *buttons = new QHBoxLayout(_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    buttons->addWidget(new WhiteButton({.onPressed = [] { TwoTabsCustomDialog::closeDialog(); },
                                        .label = translate(u"cancel_choose_step_dialog"_qs)},
                                       _buttons),
                       1);
    auto *save = new PurpleButton({.onPressed = [this] { launch(this->save(), u"registry row save"_qs); },
                                   .label = translate(u"save"_qs)},
                                  _buttons);
    save->setObjectName(u"registerDataSave"_qs);
    buttons->addWidget(save, 1);
    column->addWidget(_buttons);

    if (registryTab().watch)
        _registryWatchers = registryTab().watch([this] { sync(); });
    sync();
}

void RegisterDataTab::sync()
{
    InnerGrowingAreaPageController *inner = areaPageController();
    const QString areaId = inner && inner->currentGrowingAreaModel.value() ? inner->currentGrowingAreaModel.value()->id
                                                                           : QString();
    if (areaId.isEmpty()) {
        show(State::error, u"Не удалось определить объект выращивания."_qs);
        return;
    }
    const std::optional<RegistryModel> registry = registryTab().registry ? registryTab().registry() : std::nullopt;
    if (registry && registry->growingAreaId == areaId) {
        applyRegistry(*registry);
        return;
    }
    const RegistryTabAccess::Phase phase =
        registryTab().phase ? registryTab().phase() : RegistryTabAccess::Phase::setup;
    switch (phase) {
    case RegistryTabAccess::Phase::setup:
        show(State::setup);
        break;
    case RegistryTabAccess::Phase::error: {
        const QString text = registryTab().errorText ? registryTab().errorText().trimmed() : QString();
        show(State::error, text.isEmpty() ? translate(u"refresh_page_for_retry"_qs) : text);
        break;
    }
    default:
        show(State::loading);
        break;
    }
}

void RegisterDataTab::applyRegistry(const RegistryModel &registry)
{
    _registryId = registry.id;
    const QString sectorId = _params.sector ? _params.sector->id : QString();
    const std::optional<RowMatch> match = findRegistryRow(registry, sectorId, _params.section.id);
    if (!match) {
        _rowIndex.reset();
        _fields.clear();
        show(State::setup);
        return;
    }
    _rowIndex = match->index;
    _fields = buildFields(registry, match->row);
    show(State::ready);
}

void RegisterDataTab::show(State state, const QString &error)
{
    _state = state;
    _errorText = error;
    if (state != State::ready)
        _fields = state == State::loading ? _fields : QList<RegistryEditableField>{};
    rebuildBody();
}

QLineEdit *RegisterDataTab::fieldEditor(const QString &key) const
{
    for (qsizetype i = 0; i < _fields.size() && i < _editors.size(); ++i) {
        if (_fields[i].key == key)
            return _editors[i];
    }
    return nullptr;
}

bool RegisterDataTab::canSave() const
{
    return _state == State::ready && !_isSaving && _registryId && _rowIndex && !_fields.isEmpty();
}

void RegisterDataTab::rebuildBody()
{
    while (QLayoutItem *item = _bodyLayout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    _editors.clear();
    auto *content = new QWidget(_body);
    _bodyLayout->addWidget(content);
    _bodyLayout->addStretch(1);
    const bool setup = _state == State::setup || (_state == State::ready && _fields.isEmpty());
    _buttons->setVisible(!setup);
    if (setup) {
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        auto *text = new StyledLabel(translate(u"register_data_setup_description"_qs),
                                     KitText::style(KitColors::black, 14, 300), content);
        text->setWordWrap(true);
        column->addWidget(text);
        auto *button = new WhiteButton({.onPressed = [this] { openRegistrySetup(); },
                                        .label = translate(u"register_data_setup_button"_qs) + u"  →"_qs},
                                       content);
        button->setObjectName(u"registerDataSetup"_qs);
        column->addWidget(button, 0, Qt::AlignLeft);
        return;
    }
    if (_state == State::error) {
        auto *column = new QVBoxLayout(content);
        column->addWidget(new StyledLabel(_errorText, KitText::style(KitColors::secondaryText, 14, 300), content));
        column->addWidget(new WhiteButton({.onPressed = [this] { sync(); }, .label = translate(u"retry"_qs)}, content),
                          0, Qt::AlignLeft);
        return;
    }
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    QStringList titles;
    if (_state == State::loading) {
        for (const char *key : {"registry_production_area_m2", "registry_utilized_area_m2",
                                "registry_planting_density_per_m2", "registry_plant_count",
                                "registry_germination_rate_percent", "registry_planned_output_count"})
            titles.append(translate(QString::fromLatin1(key)));
    }
    const qsizetype count = _state == State::loading ? titles.size() : _fields.size();
    for (qsizetype i = 0; i < count; ++i) {
        auto *cell = new QWidget(content);
        auto *column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        const QString title = _state == State::loading ? titles[i] : _fields[i].title;
        auto *label = new StyledLabel(title, KitText::style(KitColors::black, 14, 300), cell);
        label->setWordWrap(true);
        column->addWidget(label);
        auto *edit = new QLineEdit(cell);
        edit->setFixedHeight(44);
        edit->setPlaceholderText(u"—"_qs);
        if (_state == State::loading) {
            edit->setEnabled(false);
        } else {
            edit->setObjectName(u"registerField-"_qs + _fields[i].key);
            edit->setText(_fields[i].text);
            edit->setEnabled(_fields[i].isEditable);
            const qsizetype at = i;
            connect(edit, &QLineEdit::textChanged, this, [this, at](const QString &text) {
                if (at < _fields.size())
                    _fields[at].text = text;
            });
            _editors.append(edit);
        }
        edit->setStyleSheet(u"QLineEdit{background:#FDFDFD;border:1px solid #DCDCDC;border-radius:10px;padding:0 12px;}"
                            "QLineEdit:focus{border-color:#6865FF;}QLineEdit:disabled{background:#F1F1F1;}"_qs);
        column->addWidget(edit);
        grid->addWidget(cell, int(i / 2), int(i % 2));
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

QCoro::Task<> RegisterDataTab::save()
{
    if (!_registryId || !_rowIndex || !canSave())
        co_return;
    const std::variant<QJsonObject, QString> built = buildRow(_fields);
    if (std::holds_alternative<QString>(built)) {
        // A number or a day that cannot be read is refused before anything is sent.
        showAnimatedContainer(false);
        co_return;
    }
    _isSaving = true;
    QPointer<RegisterDataTab> self(this);
    const UpdateRegistryRowUseCase useCase;
    QString registryId = *_registryId;
    UpdateRegistryRowModel model{.row = std::get<QJsonObject>(built)};
    auto saving = useCase.call(std::move(registryId), *_rowIndex, std::move(model));
    const auto saved = co_await std::move(saving);
    if (!self)
        co_return;
    _isSaving = false;
    if (!saved.isSuccess()) {
        showAnimatedContainer(false);
        co_return;
    }
    if (registryTab().applySavedRegistry) {
        auto applying = registryTab().applySavedRegistry(saved.value());
        co_await std::move(applying);
        if (!self)
            co_return;
    }
    applyRegistry(saved.value());
    showAnimatedContainer(true);
}

void RegisterDataTab::openRegistrySetup()
{
    TwoTabsCustomDialog::closeDialog();
    if (registryTab().openCreateSettings)
        registryTab().openCreateSettings();
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isCreated<InnerPageController>())
        registry.find<InnerPageController>()->onTabClick(6);
}

RegistryTabAccess &RegistryTabAccess::installed()
{
    static RegistryTabAccess access;
    return access;
}

#include "household_registry/household_registry_table/household_registry_grid.h"

#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"
#include "household_registry/household_registry_table/registry_values.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QJsonArray>
#include <QVBoxLayout>

HouseholdRegistryGrid::HouseholdRegistryGrid(HouseholdRegistryTablePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _table(new ResizableEditableTable(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_table);

    // The controller goes with the inner page's route; the grid may outlive it by a moment.
    const auto keyOf = [this](int column) {
        if (!_controller)
            return QString();
        const QList<TableColumnInfo> &columns = _controller->columns.value();
        return column >= 0 && column < columns.size() ? columns.at(column).key : QString();
    };
    ResizableEditableTable::Source source;
    source.text = [this](int row, int column) { return _controller ? displayText(row, column) : QString(); };
    source.editText = [this, keyOf](int row, int column) {
        return _controller ? _controller->cellEditText(row, keyOf(column)) : QString();
    };
    source.footer = [this, keyOf](int column) { return _controller ? _controller->footerText(keyOf(column)) : QString(); };
    source.canFocus = [this](int row, int column) { return _controller && _controller->canFocusCell(row, column); };
    source.rowHasData = [this](int row) { return _controller && !_controller->isRowEmpty(row); };
    source.isComputed = [this, keyOf](int column) {
        const QString key = keyOf(column);
        return _controller && (RegistryTableRules::isAutoField(key) || key == _controller->rules().occupancyKey());
    };
    source.editorKind = [this, keyOf](int column) {
        const QString key = keyOf(column);
        if (_controller && _controller->rules().isDateField(key))
            return ResizableEditableTable::EditorKind::date;
        if (_controller && _controller->rules().isNumericField(key))
            return ResizableEditableTable::EditorKind::number;
        return ResizableEditableTable::EditorKind::text;
    };
    _table->setSource(std::move(source));

    // Numbers and texts are stored as typed; a date only once it is complete and left.
    connect(_table, &ResizableEditableTable::cellEdited, this, [this, keyOf](int row, int column, const QString &text) {
        if (_controller && !_controller->rules().isDateField(keyOf(column)))
            _controller->setCellValue(keyOf(column), text, row);
    });
    connect(_table, &ResizableEditableTable::cellCommitted, this, [this, keyOf](int row, int column, const QString &text) {
        if (_controller && _controller->rules().isDateField(keyOf(column)))
            _controller->setCellValue(keyOf(column), text, row);
    });
    connect(_table, &ResizableEditableTable::columnResized, this, [this, keyOf](int column, double width) {
        if (_controller)
            _controller->saveNewWidth(keyOf(column), width);
    });
    connect(_table, &ResizableEditableTable::deleteRowRequested, this, &HouseholdRegistryGrid::confirmDeletion);

    _columnsNotifier = controller.columns.addNotifier([this] { rebuildColumns(); });
    _rowsNotifier = controller.rowsRevision.addNotifier([this] {
        if (!_controller)
            return;
        _table->setRowCount(int(_controller->rows().size()));
        _table->refreshCells();
    });
    rebuildColumns();
}

HouseholdRegistryGrid::~HouseholdRegistryGrid() = default;

void HouseholdRegistryGrid::rebuildColumns()
{
    if (!_controller)
        return;
    QList<ResizableEditableTable::Column> columns;
    for (const TableColumnInfo &info : _controller->columns.value()) {
        ResizableEditableTable::Column column;
        column.title = info.title;
        column.width = info.width;
        column.iconHeader = info.iconHeader;
        if (const RegistryFieldMeta *meta = RegistryTableRules::metaFor(info.key))
            column.hint = meta->hintKey.isEmpty() ? QString() : translate(meta->hintKey);
        columns.append(column);
    }
    _table->setColumns(columns);
    _table->setRowCount(int(_controller->rows().size()));
    _table->refreshCells();
}

QString HouseholdRegistryGrid::cultureLabel(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    const QString label = names.size() == 1 ? names.first() : names.first() + QStringLiteral(" +") + QString::number(names.size() - 1);
    return RegistryValues::middleEllipsis(label);
}

QString HouseholdRegistryGrid::displayText(int row, int column) const
{
    const QList<TableColumnInfo> &columns = _controller->columns.value();
    if (column < 0 || column >= columns.size() || row < 0 || row >= _controller->rows().size())
        return {};
    const QString &key = columns.at(column).key;
    const SharedRegistryRow &cells = _controller->rows().at(row);
    if (key == RegistryKeys::sectionIds) {
        // Sections in the area's order, those the row holds.
        const QStringList ids = RegistryValues::toIdList(cells->value(key));
        QStringList names;
        for (const RegistryTableHooks::Section &section : RegistryTableHooks::areaSections())
            if (ids.contains(section.id))
                names.append(section.name);
        return cultureLabel(names);
    }
    if (key == RegistryKeys::staff) {
        const qsizetype count = RegistryValues::toIdList(cells->value(key)).size();
        return count == 0 ? QString() : translate(QStringLiteral("employees")) + QStringLiteral(": ") + QString::number(count);
    }
    return _controller->cellText(row, key);
}

void HouseholdRegistryGrid::confirmDeletion(int row)
{
    if (!_controller || _controller->isRowEmpty(row))
        return;
    const QString name = _controller->rows().at(row)->value(QStringLiteral("sector_name")).toVariant().toString().trimmed();
    const QString shownName = name.isEmpty() ? QString::number(row + 1) : name;
    QPointer<HouseholdRegistryTablePageController> controller = _controller;
    TwoButtonDialogParams params{
        .onCancel = [] { DialogFrame::closeTopmostRoute(); },
        .onConfirm =
            [controller, row] {
                DialogFrame::closeTopmostRoute();
                if (controller)
                    launch(controller->deleteRow(row), QStringLiteral("deleteRegistryRow"));
            },
        .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
        .confirmLabel = translate(QStringLiteral("delete")),
        .title = translate(QStringLiteral("delete_subobject_title")),
        .description = translate(QStringLiteral("delete_subobject_description"), {{QStringLiteral("subobjectName"), shownName}}),
    };
    showKitDialog([params] { return new RedButtonCustomDialog(params); });
}

/*
 * Builds the tanks panel of a recipe in a wide and a narrow layout: editable tables of components
 * and amounts, the stock volume and dilution inputs, and the buttons that add, edit or delete.
 * SolutionTanksBlock creates one TankTable per tank and keeps them in tank order. What the user
 * types or taps goes to the RecipeStore under the stage, recipe, tank and item ids, and values
 * come back through setRecipe, which hands each tank to its table by position. That path updates
 * existing fields and adds or removes no widgets, so a different set of tanks or rows needs a new
 * block. Callbacks hold the store weakly and do nothing once it is gone.
 */
#include "tech_maps/presentation/recipes/tank_views.h"

#include "common/utils/line_edit_formatting.h"
#include "common/utils/screen_padding.h"
#include "common/utils/text_input_formatter.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/clamped_text.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/recipes/recipe_rules.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "tech_maps/presentation/recipes/solution_table.h"
#include "tech_maps/presentation/recipes/tank_detailed_page.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Stage "s1" and recipe "r1" give "s1::r1". The object names of the panel's input fields start
// with it, which keeps them distinct when several recipes are on screen.
QString recipePrefix(const QString &stageId, const QString &recipeId)
{
    return stageId + QStringLiteral("::") + recipeId;
}

// The placeholder takes the object name of the widget being styled. Selecting by id keeps the
// border and background on the box itself; without it every child would inherit the frame.
const QString boxStyle = QStringLiteral("#%1 { border: 1px solid #DCDCDC; border-radius: 12px; background: #FDFDFD; }");

// The lines between the cells of a tank table, as style-sheet borders.
QString cellBorders(bool right, bool bottom, bool top = false)
{
    const QString line = QStringLiteral("1px solid #DCDCDC");
    // "border: none" has to come first, since the later declarations override it side by side.
    // With right set and bottom not, the result is "border: none; border-right: 1px solid
    // #DCDCDC;".
    return QStringLiteral("border: none;") + (right ? QStringLiteral(" border-right: ") + line + u';' : QString())
         + (bottom ? QStringLiteral(" border-bottom: ") + line + u';' : QString())
         + (top ? QStringLiteral(" border-top: ") + line + u';' : QString());
}

QString cellStyle(bool right, bool bottom)
{
    return QStringLiteral("QLineEdit { background: transparent; %1 padding: 0 12px; font-size: 14px; color: black; }"
                          "QLineEdit:focus { background: #F4F4FD; }")
        .arg(cellBorders(right, bottom));
}

// A 34 px box of the table with its own borders around one line of text.
QWidget *textCell(const QString &name, const QString &text, const TextStyle &style, Qt::Alignment alignment,
                  int horizontalPadding, const QString &borders)
{
    auto *cell = new QWidget;
    cell->setObjectName(name);
    cell->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector confines the borders to the cell, so the text widget inside does not draw
    // them a second time.
    cell->setStyleSheet(QStringLiteral("#%1 { background: transparent; %2 }").arg(name, borders));
    cell->setFixedHeight(TankTable::rowHeight);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    layout->addWidget(new ClampedText(text, style, 1, alignment), 1, Qt::AlignVCenter);
    return cell;
}

QLabel *plusIcon(int size)
{
    auto *icon = new QLabel;
    icon->setPixmap(KitIcon{TechmapViewKit::addIcon(), TechmapViewKit::grey}.pixmap(QSize(size, size)));
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

} // namespace

// --- hover delete ---

TankRowMinus::TankRowMinus(std::function<void()> onTap, std::function<void()> onLeave, QWidget *parent)
    : QWidget(parent)
    , _onTap(std::move(onTap))
    , _onLeave(std::move(onLeave))
{
    setObjectName(QStringLiteral("deleteTankRow"));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
}

void TankRowMinus::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, Qt::black);
    painter.drawEllipse(QRectF(rect()));
    // The bar of the minus, 6 by 1 px, is centred by halving what is left over. Dividing by 2.0
    // keeps the half pixel: with a side of 16 it would span 5 to 11 across and 7.5 to 8.5 down.
    painter.fillRect(QRectF((side - 6) / 2.0, (side - 1) / 2.0, 6, 1), QColor(0xFFFDFDFDu));
}

void TankRowMinus::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release and only while the pointer is still on the mark, so pressing and then
    // dragging off cancels the deletion.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !_onTap)
        return;
    const auto action = _onTap; // the row, and this mark with it, goes with the rebuild it starts
    action();
}

void TankRowMinus::leaveEvent(QEvent *event)
{
    // When the pointer went from the cell to the mark, the cell had its own leave event then. This
    // call is how the cell learns that the pointer has now left the mark too.
    if (_onLeave)
        _onLeave();
    QWidget::leaveEvent(event);
}

HoverDeleteNameCell::HoverDeleteNameCell(QWidget *field, std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent)
    , _onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("hoverDeleteNameCell"));
    setAttribute(Qt::WA_Hover, true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
}

HoverDeleteNameCell::~HoverDeleteNameCell()
{
    // The mark is a child of some widget around the cell, not of the cell, so Qt would not delete
    // it together with the cell. If its host was destroyed first the pointer is already null and
    // the delete does nothing.
    delete _minus.data();
}

void HoverDeleteNameCell::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    showMinus();
    QWidget::enterEvent(event);
}

void HoverDeleteNameCell::leaveEvent(QEvent *event)
{
    _hovered = false;
    // Hiding is put off and not done here, because the pointer may be on its way to the mark,
    // which must stay to be clicked.
    checkHoverLater();
    QWidget::leaveEvent(event);
}

void HoverDeleteNameCell::hideEvent(QHideEvent *event)
{
    // Being parented elsewhere, the mark would stay on screen when the cell is hidden, so it is
    // hidden along with it, and the hover flag is reset in case no leave event follows.
    _hovered = false;
    if (_minus)
        _minus->hide();
    QWidget::hideEvent(event);
}

void HoverDeleteNameCell::showMinus()
{
    // In the cell's coordinates, half of the mark lies left of the cell's edge and it is centred
    // in the row's height. A side of 16 in a row of 34 would give x = -8 and y = 9.
    const QRect inCell(QPoint(-TankRowMinus::side / 2, (TankTable::rowHeight - TankRowMinus::side) / 2),
                       QSize(TankRowMinus::side, TankRowMinus::side));
    // The mark straddles the table's left border, outside the cell: it goes on the nearest
    // widget around the cell that has room for it, so that nothing cuts it off.
    QWidget *host = window();
    // An ancestor that starts at the cell's own left edge sees the mark at a negative x and fails
    // the test; the first with enough space to the left is taken. If none has it, the window stays
    // the host. The search is repeated on each entry, so it follows changes of layout.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (up->rect().contains(QRect(mapTo(up, inCell.topLeft()), inCell.size()))) {
            host = up;
            break;
        }
    }
    // Created on the first hover and then reused. A mark that was destroyed along with its host
    // leaves the pointer null and is made anew here.
    if (!_minus) {
        QPointer<HoverDeleteNameCell> self(this);
        _minus = new TankRowMinus(_onDelete, [self] {
            if (self)
                self->checkHoverLater();
        });
    }
    // Reparenting comes before the move, because the position is relative to the host, and before
    // show(), because setParent hides a widget.
    if (_minus->parentWidget() != host)
        _minus->setParent(host);
    _minus->move(mapTo(host, inCell.topLeft()));
    _minus->show();
    // The host has other children that may overlap the mark; without this they could cover it.
    _minus->raise();
}

void HoverDeleteNameCell::checkHoverLater()
{
    // The pointer moving from the cell onto the mark leaves the one before it enters the
    // other: look once both have heard of it.
    QPointer<HoverDeleteNameCell> self(this);
    // A zero timer fires after the events already queued have been handled. With the cell as its
    // context, it is dropped if the cell is destroyed before then.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->_minus)
            return;
        // The two halves are tracked separately because the mark is not a child of the cell: the
        // flag covers the cell, underMouse() the mark. The mark hides when neither has the
        // pointer.
        if (!self->_hovered && !self->_minus->underMouse())
            self->_minus->hide();
    });
}

bool HoverDeleteNameCell::showsMinus() const
{
    return _minus && _minus->isVisible();
}

// --- TankTable ---

QString TankTable::nameKey(const QString &prefix, const QString &tankId, const QString &itemId)
{
    // For prefix "s1::r1", tank "t1" and item "i1" this is "s1::r1::tank.t1.item.i1.name". It is
    // built from ids and not from row numbers, so a field's key stays the same when a row above it
    // goes.
    return prefix + QStringLiteral("::tank.") + tankId + QStringLiteral(".item.") + itemId + QStringLiteral(".name");
}

QString TankTable::amountKey(const QString &prefix, const QString &tankId, const QString &itemId)
{
    return prefix + QStringLiteral("::tank.") + tankId + QStringLiteral(".item.") + itemId + QStringLiteral(".amount");
}

TankTable::TankTable(RecipeStore &store, const QString &stageId, const QString &recipeId, const SolutionTankModel &tank,
                     bool wide, QWidget *parent)
    : QWidget(parent)
    , _wide(wide)
{
    setObjectName(QStringLiteral("tankTable"));
    // A QWidget subclass does not paint the border and background of its style sheet without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(boxStyle.arg(objectName()));
    const QString prefix = recipePrefix(stageId, recipeId);
    // The connections and callbacks below check this pointer before each call, so the table may
    // outlive the store.
    QPointer<RecipeStore> owner(&store);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 1, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    const TextStyle headerStyle = TechmapViewKit::textStyle(Qt::black, 14);
    header->addWidget(textCell(QStringLiteral("tankComponentHeader"), translate(QStringLiteral("tank_component_header")),
                               headerStyle, Qt::AlignCenter, 8, cellBorders(true, true)),
                      1);
    header->addWidget(textCell(QStringLiteral("tankAmountHeader"), translate(QStringLiteral("tank_amount_header")),
                               headerStyle, Qt::AlignCenter, 8, cellBorders(false, true)),
                      1);
    column->addLayout(header);

    for (qsizetype i = 0; i < tank.items.size(); ++i) {
        const SolutionTankItem &item = tank.items.at(i);
        const QString itemId = item.id;
        const QString tankId = tank.id;
        // The last row's line is the footer's top border (wide) or the table's own border.
        const bool bottomLine = i + 1 < tank.items.size();
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("tankRow"));
        row->setFixedHeight(rowHeight);
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        auto *name = new QLineEdit;
        name->setObjectName(nameKey(prefix, tankId, itemId));
        name->setStyleSheet(cellStyle(true, bottomLine));
        name->setFixedHeight(rowHeight);
        name->setText(item.componentName);
        auto *amount = new RecipeNumberField;
        amount->setObjectName(amountKey(prefix, tankId, itemId));
        amount->setStyleSheet(cellStyle(false, bottomLine));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setFixedHeight(rowHeight);
        amount->setText(item.amountKg ? RecipeRules::formatNumber(*item.amountKg) : QString());
        // textEdited is sent for the user's edits and not for setText, so a name written by
        // setTank does not travel back to the store.
        connect(name, &QLineEdit::textEdited, this, [owner, stageId, recipeId, tankId, itemId](const QString &text) {
            if (owner)
                owner->updateTankItemName(stageId, recipeId, tankId, itemId, text);
        });
        // textChanged is also sent for text set by code. The focus test lets through changes made
        // while the cell is being edited and keeps an update of an unfocused cell from being
        // reported back as an edit.
        connect(amount, &QLineEdit::textChanged, this, [owner, stageId, recipeId, tankId, itemId, amount](const QString &text) {
            if (owner && amount->hasFocus())
                owner->updateTankItemAmount(stageId, recipeId, tankId, itemId, text);
        });
        // Deleting a row by hover exists in the wide table only. In the narrow one the name field
        // goes straight into the row, and the edit button under the table leads to a page with
        // delete buttons.
        if (wide) {
            cells->addWidget(new HoverDeleteNameCell(name, [owner, stageId, recipeId, tankId, itemId] {
                if (owner)
                    owner->deleteTankItem(stageId, recipeId, tankId, itemId);
            }),
                             1);
        } else {
            cells->addWidget(name, 1);
        }
        cells->addWidget(amount, 1);
        // The filter provides keyboard movement between cells, so in a narrow table eventFilter
        // sees none of the cells' keys.
        if (wide) {
            name->installEventFilter(this);
            amount->installEventFilter(this);
        }
        // Appended once per item in the tank's order, so the index is the row number that setTank,
        // cell and eventFilter work with.
        _fields.append({name, amount});
        _itemIds.append(itemId);
        column->addWidget(row);
    }

    if (wide) {
        QWidget *footer = textCell(QStringLiteral("addTankRow"), translate(QStringLiteral("add_row")),
                                   TechmapViewKit::textStyle(TechmapViewKit::grey, 10), Qt::AlignLeft | Qt::AlignVCenter,
                                   12, cellBorders(false, false, true));
        footer->setCursor(Qt::PointingHandCursor);
        footer->installEventFilter(this);
        const QString tankId = tank.id;
        // The footer is a plain widget with no click signal, so its action is stored here and
        // started by eventFilter.
        _footerAction = [owner, stageId, recipeId, tankId] {
            if (owner)
                owner->addTankItem(stageId, recipeId, tankId);
        };
        _footer = footer;
        column->addWidget(footer);
    }
}

void TankTable::setTank(const SolutionTankModel &tank)
{
    // Rows are matched by position, not by id, and the loop stops at the shorter list. The caller
    // must therefore pass a tank with the same items in the same order; a tank with other rows
    // needs a new table.
    for (int i = 0; i < tank.items.size() && i < _fields.size(); ++i) {
        syncFieldText(_fields[i].first, tank.items[i].componentName);
        const QString amount = tank.items[i].amountKg ? RecipeRules::formatNumber(*tank.items[i].amountKg) : QString();
        // An amount typed as "1." reads as 1: the field keeps what is being typed.
        if (RecipeRules::parseNumber(_fields[i].second->text()) != tank.items[i].amountKg)
            syncFieldText(_fields[i].second, amount);
    }
}

QLineEdit *TankTable::cell(int row, int column) const
{
    // A row out of range gives null, and so does a column other than 0 (name) or 1 (amount).
    if (row < 0 || row >= _fields.size())
        return nullptr;
    return column == 0 ? _fields[row].first : column == 1 ? _fields[row].second : nullptr;
}

bool TankTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _footer) {
        if (event->type() == QEvent::MouseButtonRelease && _footerAction) {
            // The action may lead to a rebuild that destroys this table and the stored function
            // with it. The local copy stays alive for the call, and nothing of the table is
            // touched afterwards.
            const auto action = _footerAction;
            action();
            return true;
        }
        return false;
    }
    // Comes before the test for key presses, so it gets to see every event of a cell, whatever its
    // type.
    if (claimMovementKey(event))
        return true;
    // A held key's repeats go to the field as they are: only a fresh press moves between cells.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->isAutoRepeat())
        return false;
    // Row -1 means that the watched object is not a cell; the event is then passed on untouched.
    CellGrid::Cell at{-1, -1};
    for (int r = 0; r < _fields.size(); ++r) {
        if (_fields[r].first == watched)
            at = {r, 0};
        else if (_fields[r].second == watched)
            at = {r, 1};
    }
    if (at.row < 0)
        return false;
    const auto editable = [](int, int) { return true; };
    return CellGrid::moveByKey(static_cast<QKeyEvent *>(event), static_cast<QWidget *>(watched), int(_fields.size()), 2,
                               editable, at, [this](CellGrid::Cell target) {
                                   // The tab reason makes a line edit select all its text on
                                   // gaining focus, so typing after a move replaces the value.
                                   cell(target.row, target.column)->setFocus(Qt::TabFocusReason);
                               });
}

// --- add buttons ---

AddTankCardLarge::AddTankCardLarge(int lastTankRows, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("addTankCardLarge"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(boxStyle.arg(objectName()));
    // Matches the height of the last tank's wide table: its rows plus one for the header and one
    // for the footer. Three items give five row heights. A negative count is treated as none,
    // which leaves two.
    setFixedSize(71, (qMax(0, lastTankRows) + 2) * TankTable::rowHeight);
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(9, 10, 9, 10);
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(plusIcon(18));
    QLabel *text = TechmapViewKit::label(translate(QStringLiteral("add_tank")), TechmapViewKit::textStyle(TechmapViewKit::grey, 10), true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
}

void AddTankCardLarge::mouseReleaseEvent(QMouseEvent *event)
{
    if (_onTap && rect().contains(event->position().toPoint()))
        _onTap();
}

AddTankBottomButton::AddTankBottomButton(bool wide, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("addTankBottomButton"));
    setAttribute(Qt::WA_StyledBackground, true);
    // The selector spells out the object name set above, so renaming one without the other loses
    // the frame.
    setStyleSheet(QStringLiteral("#addTankBottomButton { border: 1px solid %1; border-radius: 12px; background: #FDFDFD; }")
                      .arg(wide ? QStringLiteral("#DCDCDC") : QStringLiteral("#828282")));
    setFixedHeight(wide ? 170 : 80);
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(plusIcon(18));
    QLabel *text = TechmapViewKit::label(translate(QStringLiteral("add_tank")), TechmapViewKit::textStyle(TechmapViewKit::grey, 14));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
}

void AddTankBottomButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (_onTap && rect().contains(event->position().toPoint()))
        _onTap();
}

QWidget *makeEditTankButton(const StageModel &stage, const QString &recipeId, const SolutionTankModel &tank)
{
    // The callback holds its own copies of the stage and the tank, taken when the button is made,
    // so it does not depend on the caller's references staying valid.
    auto *button = new BackgroundContainerButton(34, KitIcon{TechmapViewKit::changeIcon(), Qt::black},
                                                 [stage, recipeId, tank] { openTankDetailedPage(stage, recipeId, tank); });
    button->setObjectName(QStringLiteral("editTankButton"));
    return button;
}

// --- the panel ---

namespace {

QLineEdit *paramField(const QString &name, const QString &hintKey)
{
    auto *field = new QLineEdit;
    // The name is the field's full key, including the recipe prefix, by which it can be told from
    // the same field of another recipe.
    field->setObjectName(name);
    field->setFixedSize(110, 34);
    field->setPlaceholderText(translate(hintKey));
    field->setAlignment(Qt::AlignCenter);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DCDCDC; border-radius: 8px; background: #FDFDFD; font-size: 14px; }"
                                        "QLineEdit:focus { border-color: #828282; }"));
    return field;
}

QWidget *tankBlockLarge(RecipeStore &store, const QString &stageId, const QString &recipeId, const SolutionTankModel &tank,
                        QList<TankTable *> &tables)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("tankBlock"));
    block->setFixedWidth(250);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *name = TechmapViewKit::label(tank.name, TechmapViewKit::textStyle(TechmapViewKit::grey, 14));
    name->setObjectName(QStringLiteral("tankName"));
    name->setFixedHeight(18);
    column->addWidget(name);
    auto *table = new TankTable(store, stageId, recipeId, tank, true);
    // The caller's list grows in the order in which the blocks are built.
    // SolutionTanksBlock::setRecipe relies on that order to pair tables with tanks.
    tables.append(table);
    column->addWidget(table);
    column->addStretch(1);
    return block;
}

QWidget *tankBlockMobile(RecipeStore &store, const StageModel &stage, const QString &recipeId, const SolutionTankModel &tank,
                         QList<TankTable *> &tables)
{
    QPointer<RecipeStore> owner(&store);
    const QString stageId = stage.id;
    const QString tankId = tank.id;
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("tankBlock"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 14);
    column->setSpacing(6);
    QLabel *name = TechmapViewKit::label(tank.name, TechmapViewKit::textStyle(TechmapViewKit::grey, 14));
    name->setObjectName(QStringLiteral("tankName"));
    column->addWidget(name);
    auto *tableRow = new QHBoxLayout;
    tableRow->setSpacing(10);
    // A narrow table has no footer for adding rows, so the button in the line of actions below
    // calls addTankItem instead.
    auto *table = new TankTable(store, stageId, recipeId, tank, false);
    tables.append(table);
    tableRow->addWidget(table, 1, Qt::AlignTop);
    auto *addTank = new BackgroundContainerButton(34, KitIcon{TechmapViewKit::addIcon(), TechmapViewKit::grey}, [owner, stageId, recipeId] {
        if (owner)
            owner->addTank(stageId, recipeId);
    });
    addTank->setObjectName(QStringLiteral("addTankSmall"));
    tableRow->addWidget(addTank, 0, Qt::AlignTop);
    column->addLayout(tableRow);
    TechmapViewKit::gap(column, 2);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    auto *addRow = new BackgroundContainerButton(34, KitIcon{TechmapViewKit::addIcon(), TechmapViewKit::accent},
                                                 [owner, stageId, recipeId, tankId] {
                                                     if (owner)
                                                         owner->addTankItem(stageId, recipeId, tankId);
                                                 });
    addRow->setObjectName(QStringLiteral("addTankRowSmall"));
    actions->addWidget(addRow);
    actions->addWidget(makeEditTankButton(stage, recipeId, tank));
    actions->addStretch(1);
    column->addLayout(actions);
    return block;
}

} // namespace

SolutionTanksBlock::SolutionTanksBlock(RecipeStore &store, const StageModel &stage, const SolutionModel &recipe, bool wide,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("solutionTanksBlock"));
    QPointer<RecipeStore> owner(&store);
    const QString stageId = stage.id;
    const QString recipeId = recipe.id;
    const QString prefix = recipePrefix(stageId, recipeId);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto addTank = [owner, stageId, recipeId] {
        if (owner)
            owner->addTank(stageId, recipeId);
    };
    // Returning here leaves the two inputs unset and the list of tables empty, which is why
    // setRecipe checks for them. The first tank added therefore needs a new block, not an update.
    if (recipe.tanks.isEmpty()) {
        column->addWidget(new AddTankBottomButton(wide, addTank));
        return;
    }

    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    const TextStyle lineStyle = TechmapViewKit::textStyle(Qt::black, 14);
    // A narrow window has no room for the whole sentence on one line: the dilution goes to a
    // line of its own and the words wrap, so the block never grows wider than the window.
    line->addWidget(TechmapViewKit::label(translate(QStringLiteral("tanks_distribution_prefix")), lineStyle, !wide));
    _litres = paramField(prefix + QStringLiteral("::tanks.stockLiters"), QStringLiteral("tanks_volume_hint"));
    LineEditFormatting::attach(_litres, LineEditFormatting::decimalFormatters());
    // As with the amounts in the tables, the focus test separates typing from the text that
    // setRecipe writes, which must not go back to the store.
    connect(_litres, &QLineEdit::textChanged, this, [this, owner, stageId, recipeId](const QString &text) {
        if (owner && _litres->hasFocus())
            owner->updateStockLiters(stageId, recipeId, text);
    });
    line->addWidget(_litres);
    line->addWidget(TechmapViewKit::label(translate(QStringLiteral("tanks_distribution_suffix")), lineStyle, !wide));
    // In the wide layout this stays the same line as the volume, so it is added to the column
    // once, below. In the narrow one the first line is closed and added here, and a second takes
    // its place.
    QHBoxLayout *dilutionLine = line;
    if (!wide) {
        line->addStretch(1);
        column->addLayout(line);
        dilutionLine = new QHBoxLayout;
        dilutionLine->setSpacing(8);
    }
    dilutionLine->addWidget(TechmapViewKit::label(translate(QStringLiteral("dilution_label")), lineStyle));
    _dilution = paramField(prefix + QStringLiteral("::tanks.dilution"), QStringLiteral("tanks_dilution_hint"));
    // Digits and ":"; formatted before the controller reads the field.
    LineEditFormatting::attach(_dilution, {std::make_shared<CharacterFilterFormatter>(RecipeRules::isDilutionCharacter)});
    // Reads the field and not the signal's argument, since the formatter attached above may have
    // changed the text after the signal was sent.
    connect(_dilution, &QLineEdit::textEdited, this, [this, owner, stageId, recipeId] {
        if (owner)
            owner->updateDilution(stageId, recipeId, _dilution->text());
    });
    dilutionLine->addWidget(_dilution);
    dilutionLine->addStretch(1);
    column->addLayout(dilutionLine);

    if (wide) {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        for (const SolutionTankModel &tank : recipe.tanks)
            row->addWidget(tankBlockLarge(store, stageId, recipeId, tank, _tables), 0, Qt::AlignTop);
        auto *cardColumn = new QVBoxLayout;
        // The top margin equals the name's height of 18 plus the spacing of 6 in tankBlockLarge,
        // so the card starts level with the tables and not with the names above them.
        cardColumn->setContentsMargins(0, 24, 0, 0);
        // last() needs a non-empty list, which the early return for a recipe without tanks
        // guarantees.
        cardColumn->addWidget(new AddTankCardLarge(int(recipe.tanks.last().items.size()), addTank));
        cardColumn->addStretch(1);
        row->addLayout(cardColumn);
        row->addStretch(1);
        _row = new QScrollArea;
        _row->setObjectName(QStringLiteral("tanksRow"));
        _row->setWidget(content);
        // The content keeps its natural width, so a row of many tanks runs past the viewport and
        // can be scrolled instead of being squeezed into it.
        _row->setWidgetResizable(false);
        _row->setFrameShape(QFrame::NoFrame);
        _row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        _row->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        _row->viewport()->setAutoFillBackground(false);
        // QScrollArea::setWidget turns this on for its widget, so it has to be switched off after
        // that call or the background would not be transparent.
        content->setAutoFillBackground(false);
        content->setObjectName(QStringLiteral("tanksRowContent"));
        content->setStyleSheet(QStringLiteral("#tanksRowContent { background: transparent; }"));
        // As the scroll area does not resize its content, the content is brought to its full size
        // here, once all blocks are in. The fixed height that follows leaves nothing to scroll
        // vertically.
        content->adjustSize();
        _row->setFixedHeight(content->sizeHint().height());
        _row->viewport()->installEventFilter(this);
        column->addWidget(_row);
    } else {
        for (const SolutionTankModel &tank : recipe.tanks)
            column->addWidget(tankBlockMobile(store, stage, recipeId, tank, _tables));
    }
    // Fills the volume and dilution inputs, which have been empty up to here. No field has the
    // focus yet, so this first text is not reported to the store as an edit.
    setRecipe(recipe);
}

void SolutionTanksBlock::setRecipe(const SolutionModel &recipe)
{
    // A text that gives no number counts as 0, so an empty input stays empty, with its hint
    // showing, while the volume is 0. A text that already reads as the recipe's volume is not
    // rewritten either, so "10." survives a volume of 10.
    if (_litres && RecipeRules::parseNumber(_litres->text()).value_or(0.0) != recipe.volume)
        syncFieldText(_litres, RecipeRules::formatNumber(recipe.volume));
    if (_dilution)
        syncFieldText(_dilution, recipe.dilution);
    // Pairs tables and tanks by position up to the shorter list; a tank without a table is not
    // shown by this call.
    for (int i = 0; i < _tables.size() && i < recipe.tanks.size(); ++i)
        _tables[i]->setTank(recipe.tanks[i]);
}

bool SolutionTanksBlock::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll area exists in the wide layout with tanks only. Its viewport is watched because
    // that is where a scroll area receives its wheel events, and the helper's result decides
    // whether the event stops here.
    if (_row && watched == _row->viewport())
        return scrollSideways(_row, event);
    return false;
}

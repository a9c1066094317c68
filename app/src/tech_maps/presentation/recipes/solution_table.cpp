/*
 * Draws one table of element values and makes its input cells behave like a small spreadsheet. The
 * constructor asks _isEditable about each cell, creates a number field or a label and stores it in
 * _cells; after that the event filter on the fields drives the table. Key presses go to
 * CellGrid::moveByKey, which picks the next input cell and has it focused, and the FocusOut this
 * causes commits the cell left behind. New values come back through setRecipe, which leaves a
 * field alone while it is being typed into.
 */
#include "tech_maps/presentation/recipes/solution_table.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/line_edit_formatting.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/recipes/recipe_rules.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <string_view>

namespace CellGrid {

// The search starts one step beyond `from`, so it never returns the starting cell, and a first
// step outside the grid gives nullopt without asking `editable`.
std::optional<Cell> nextInColumn(int rows, const Editable &editable, Cell from, bool up)
{
    for (int row = from.row + (up ? -1 : 1); row >= 0 && row < rows; row += up ? -1 : 1) {
        if (editable(row, from.column))
            return Cell{row, from.column};
    }
    return std::nullopt;
}

std::optional<Cell> nextInRow(int columns, const Editable &editable, Cell from, bool left)
{
    for (int column = from.column + (left ? -1 : 1); column >= 0 && column < columns; column += left ? -1 : 1) {
        if (editable(from.row, column))
            return Cell{from.row, column};
    }
    return std::nullopt;
}

// Take four rows, with rows 1 and 3 open in column 0 and only row 1 in column 1. Forward, (1,0)
// leads to (3,0) and then to (1,1). Backwards from (1,1) nothing is open above, so column 0 is
// scanned from row 3 upward and gives (3,0). There is no wrap-around past the first or last
// column.
std::optional<Cell> nextTabTarget(int rows, int columns, const Editable &editable, Cell from, bool backwards)
{
    if (const auto below = nextInColumn(rows, editable, from, backwards))
        return below;
    for (int column = from.column + (backwards ? -1 : 1); column >= 0 && column < columns; column += backwards ? -1 : 1) {
        for (int i = 0; i < rows; ++i) {
            const int row = backwards ? rows - 1 - i : i;
            if (editable(row, column))
                return Cell{row, column};
        }
    }
    return std::nullopt;
}

bool moveByKey(QKeyEvent *key, QWidget *field, int rows, int columns, const Editable &editable, Cell from,
               const std::function<void(Cell)> &focus)
{
    std::optional<Cell> target;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Qt reports Shift+Tab as Key_Backtab, while Shift+Enter keeps its key and shows only in
        // the modifiers, so both are tested.
        const bool backwards = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
        target = nextTabTarget(rows, columns, editable, from, backwards);
        // With no cell left the key is still consumed, so Tab does not carry the focus out of the
        // grid. For Enter, clearing the focus raises the FocusOut on which SolutionTable commits
        // the value.
        if (!target) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                field->clearFocus();
            return true;
        }
        break;
    }
    case Qt::Key_Down:
    case Qt::Key_Up:
        target = nextInColumn(rows, editable, from, key->key() == Qt::Key_Up);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        target = nextInRow(columns, editable, from, key->key() == Qt::Key_Left);
        break;
    default:
        return false;
    }
    // An arrow without a target goes back to the field, where Left and Right move the caret. With
    // a target they change cells even from the middle of the text.
    if (!target)
        return false;
    focus(*target);
    return true;
}

} // namespace CellGrid

RecipeNumberField::RecipeNumberField(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFrame(false);
    setStyleSheet(QStringLiteral("QLineEdit { background: #FDFDFD; border: none; padding: 0 6px; font-size: 14px; }"
                                 "QLineEdit:focus { background: #F4F4FD; }"));
    LineEditFormatting::attach(this, LineEditFormatting::decimalFormatters());
}

// Equal text is skipped because QLineEdit::setText moves the cursor to the end and clears the undo
// history. A null field is ignored.
void syncFieldText(QLineEdit *field, const QString &text)
{
    if (field && !isBeingTypedIn(field) && field->text() != text)
        field->setText(text);
}

namespace {

QString elementLabel(const QString &key)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("hco3"), QStringLiteral("HCO₃")}, {QStringLiteral("no3"), QStringLiteral("NO₃")},
        {QStringLiteral("nh4"), QStringLiteral("NH₄")},   {QStringLiteral("cl2"), QStringLiteral("Cl₂")},
    };
    if (labels.contains(key))
        return labels.value(key);
    QString label = key;
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

const QString tableFrameStyle =
    QStringLiteral("#solutionTableFrame { border: 1px solid #DCDCDC; border-radius: 12px; background: #FDFDFD; }");

QLabel *cellLabel(const QString &text, int width, Qt::Alignment alignment, const QColor &color = Qt::black)
{
    QLabel *label = TechmapViewKit::label(text, TechmapViewKit::textStyle(color, 14));
    label->setFixedSize(width, SolutionTable::rowHeight);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// The cell width is taken from the window width once, here, and does not follow later resizes. The
// commits are held as this table's own copy, so stopCommits on one table does not silence another
// built from the same callbacks.
SolutionTable::SolutionTable(const QString &titleKey, const QStringList &keys, int wideCell, int mediumCell,
                             const QString &fieldPrefix, bool waterEditable, Commits commits, QWidget *parent)
    : QWidget(parent)
    , _keys(keys)
    , _waterEditable(waterEditable)
    , _commits(std::move(commits))
    , _cellWidth(cellWidthFor(int(CustomSizeSelection::getWidth()), wideCell, mediumCell))
{
    setObjectName(QStringLiteral("solutionTable_") + titleKey);
    const bool narrow = !CustomSizeSelection::isMoreThen550();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel *title = TechmapViewKit::label(translate(titleKey), TechmapViewKit::textStyle(TechmapViewKit::grey, 14));
    if (narrow) {
        const int padding = int(ScreenPadding::getScreenPadding());
        title->setContentsMargins(padding, 0, padding, 0);
    }
    column->addWidget(title);

    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("solutionTableFrame"));
    frame->setAttribute(Qt::WA_StyledBackground, true);
    frame->setStyleSheet(tableFrameStyle);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);

    auto *labels = new QWidget;
    labels->setFixedWidth(labelColumnWidth);
    auto *labelColumn = new QVBoxLayout(labels);
    labelColumn->setContentsMargins(12, 0, 0, 0);
    labelColumn->setSpacing(0);
    // The string_view makes the test for the heading row compare characters; two plain char
    // pointers would compare addresses. Each label is 109 - 12 = 97 px wide, which fills the fixed
    // column together with its left margin.
    for (const char *key : {"mg_per_l", "solution_row", "water_analysis_row", "total_row"})
        labelColumn->addWidget(cellLabel(translate(QString::fromLatin1(key)), labelColumnWidth - 12, Qt::AlignLeft,
                                         key == std::string_view("mg_per_l") ? TechmapViewKit::grey : QColor(Qt::black)));
    row->addWidget(labels);

    auto *values = new QWidget;
    auto *grid = new QGridLayout(values);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    _cells = {QList<QWidget *>(), QList<QWidget *>(), QList<QWidget *>()};
    const char *rowNames[] = {"solution", "water", "total"};
    for (int c = 0; c < keys.size(); ++c) {
        grid->addWidget(cellLabel(elementLabel(keys[c]), _cellWidth, Qt::AlignRight, TechmapViewKit::grey), 0, c);
        // Grid row 0 is the header, so value row r sits in grid row r but in _cells[r - 1] and
        // rowNames[r - 1].
        for (int r = 1; r <= 3; ++r) {
            QWidget *cellWidget = nullptr;
            if (_isEditable(r, c)) {
                auto *field = new RecipeNumberField;
                field->setObjectName(fieldKey(fieldPrefix, QString::fromLatin1(rowNames[r - 1]), keys[c]));
                field->setFixedSize(_cellWidth, rowHeight);
                field->installEventFilter(this);
                cellWidget = field;
            } else {
                cellWidget = cellLabel(QString(), _cellWidth, Qt::AlignRight);
                // Matches the 6 px side padding in the number field's style sheet, so read-only
                // values line up with editable ones.
                cellWidget->setContentsMargins(0, 0, 6, 0);
            }
            grid->addWidget(cellWidget, r, c);
            _cells[r - 1].append(cellWidget);
        }
    }
    const int trailing = narrow ? int(ScreenPadding::getScreenPadding())
                                : (CustomSizeSelection::isMoreThen1200() ? 0 : 20);
    // The column after the last element holds no widget. Its minimum width adds room on the right,
    // so the last values can scroll clear of the edge.
    grid->setColumnMinimumWidth(int(keys.size()), trailing);

    _area = new QScrollArea;
    _area->setObjectName(QStringLiteral("solutionValueArea"));
    _area->setWidget(values);
    // The value widget keeps its own width instead of being squeezed into the viewport, and that
    // surplus is what scrolls. The horizontal bar is hidden below but still holds the position
    // that scrollSideways changes.
    _area->setWidgetResizable(false);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _area->setFixedHeight(4 * rowHeight);
    _area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _area->viewport()->setAutoFillBackground(false);
    _area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    values->setAutoFillBackground(false);
    _area->viewport()->installEventFilter(this);
    row->addWidget(_area, 1);
    if (narrow) {
        // Narrow: the table starts at the screen padding and runs on to the window's edge,
        // where its values scroll out of view.
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(int(ScreenPadding::getScreenPadding()), 0, 0, 0);
        inset->addWidget(frame);
        column->addLayout(inset);
    } else {
        column->addWidget(frame);
    }
}

// For the macro table (62 and 52) this gives 61 at 550 px, 52 at 551 and at 1200, and 62 at 1201.
int SolutionTable::cellWidthFor(int windowWidth, int wideCell, int mediumCell)
{
    if (windowWidth <= 550)
        return 61;
    return windowWidth > 1200 ? wideCell : mediumCell;
}

// Prefix "s1::r1", row "water" and element "ca" give "s1::r1::water.comp:ca". StageRecipeCard
// splits the name on "::" to exchange ids, so the stage and recipe ids must stay the first two
// parts.
QString SolutionTable::fieldKey(const QString &prefix, const QString &row, const QString &element)
{
    return prefix + QStringLiteral("::") + row + QStringLiteral(".comp:") + element;
}

// Decides both which cells are built as fields and where the focus may move. _keys and
// _waterEditable stay as constructed, so the answer keeps matching the widget in place. For a
// column out of range value() yields an empty string, which makes row 3 false.
bool SolutionTable::_isEditable(int row, int column) const
{
    if (row == 1)
        return true;
    if (row == 2)
        return _waterEditable;
    return row == 3 && _keys.value(column) == QLatin1String("hco3");
}

QLineEdit *SolutionTable::cell(int row, int column) const
{
    if (row < 1 || row > 3 || column < 0 || column >= _keys.size())
        return nullptr;
    return qobject_cast<QLineEdit *>(_cells[row - 1][column]);
}

void SolutionTable::setRecipe(const SolutionModel &recipe)
{
    // The maps are in the order of the rows in _cells. An element absent from its map is shown as
    // 0.
    const SolutionElementMap *maps[] = {&recipe.components, &recipe.waterAnalysis, &recipe.totalComponents};
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < _keys.size(); ++c) {
            const QString text = RecipeRules::formatNumber(maps[r - 1]->value(_keys[c]).value_or(0.0));
            if (auto *field = qobject_cast<QLineEdit *>(_cells[r - 1][c]))
                syncFieldText(field, text);
            else if (auto *label = qobject_cast<QLabel *>(_cells[r - 1][c]))
                label->setText(text);
        }
    }
}

std::optional<CellGrid::Cell> SolutionTable::_cellOf(QObject *watched) const
{
    for (int r = 0; r < 3; ++r) {
        const qsizetype c = _cells[r].indexOf(static_cast<QWidget *>(watched));
        if (c >= 0)
            return CellGrid::Cell{r + 1, int(c)};
    }
    return std::nullopt;
}

// The text goes out as the field holds it, without parsing. A row whose callback is empty, as all
// are after stopCommits, commits nothing. The HCO₃ total needs no key, being the one input in row
// 3.
void SolutionTable::_commit(int row, int column)
{
    const QLineEdit *field = cell(row, column);
    if (!field)
        return;
    const QString key = _keys[column];
    if (row == 1 && _commits.solution)
        _commits.solution(key, field->text());
    else if (row == 2 && _commits.water)
        _commits.water(key, field->text());
    else if (row == 3 && _commits.hco3Total)
        _commits.hco3Total(field->text());
}

bool scrollSideways(QScrollArea *area, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    // A wheel notch of 120 angle units counts as 40 px, while a device that reports pixels is
    // taken at its word. The larger axis wins, the vertical one on a tie. Turning down gives a
    // negative y, so subtracting the step takes the bar from 0 to 40.
    const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 3 : wheel->pixelDelta();
    const int step = qAbs(delta.y()) >= qAbs(delta.x()) ? delta.y() : delta.x();
    QScrollBar *bar = area->horizontalScrollBar();
    const int target = qBound(bar->minimum(), bar->value() - step, bar->maximum());
    if (target == bar->value()) {
        wheel->ignore();
        return false;
    }
    bar->setValue(target);
    wheel->accept();
    return true;
}

bool claimMovementKey(QEvent *event)
{
    // A shortcut of the page (Enter confirms) would otherwise take the key from the cell.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    // Accepting a ShortcutOverride makes Qt deliver the key to the field as an ordinary KeyPress,
    // which eventFilter then turns into a move.
    event->accept();
    return true;
}

bool SolutionTable::eventFilter(QObject *watched, QEvent *event)
{
    // The fields receive this filter in the constructor before _area is created, hence the null
    // test.
    if (_area && watched == _area->viewport())
        return scrollSideways(_area, event);
    // Returning false lets the QLineEdit go on with its own focus handling after the commit.
    if (event->type() == QEvent::FocusOut) {
        if (const auto at = _cellOf(watched))
            _commit(at->row, at->column);
        return false;
    }
    if (claimMovementKey(event))
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto at = _cellOf(watched);
    if (!at)
        return false;
    const auto editable = [this](int row, int column) { return row >= 1 && _isEditable(row, column); };
    const int rows = 4; // the header row 0 takes no input
    return CellGrid::moveByKey(static_cast<QKeyEvent *>(event), static_cast<QWidget *>(watched), rows, int(_keys.size()),
                               editable, *at, [this](CellGrid::Cell target) {
                                   // Not null here: moveByKey hands over only cells for which
                                   // _isEditable holds, and those were built as fields. Focusing
                                   // it takes the focus from the current field, so the old cell
                                   // commits before the new one is scrolled into view.
                                   QLineEdit *next = cell(target.row, target.column);
                                   next->setFocus(Qt::TabFocusReason);
                                   if (_area)
                                       _area->ensureWidgetVisible(next, 0, 0);
                               });
}

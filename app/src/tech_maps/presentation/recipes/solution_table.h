#pragma once

#include "common/models/solution_model.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QScrollArea;

// Spreadsheet movement over a grid of cells of which some take input. Tab and Enter go down
// the column, then on to the next column's first input cell (Shift: up, then the previous
// column's last); the arrows go to the next input cell in their direction.
namespace CellGrid {

struct Cell {
    int row = 0;
    int column = 0;
    friend bool operator==(const Cell &, const Cell &) = default;
};
using Editable = std::function<bool(int row, int column)>;

std::optional<Cell> nextTabTarget(int rows, int columns, const Editable &editable, Cell from, bool backwards);
// Up or down the same column.
std::optional<Cell> nextInColumn(int rows, const Editable &editable, Cell from, bool up);
// Left or right along the same row.
std::optional<Cell> nextInRow(int columns, const Editable &editable, Cell from, bool left);
// A key pressed in the cell `from` (`field`): Tab and Enter move as above, the arrows in their
// direction; `focus` is handed the cell to move to. True when the key was taken: a move, or
// Tab or Enter with nowhere to go (Enter then leaves the field).
bool moveByKey(QKeyEvent *key, QWidget *field, int rows, int columns, const Editable &editable, Cell from,
               const std::function<void(Cell)> &focus);

} // namespace CellGrid

// A number cell, a decimal field (LineEditFormatting::decimalFormatters). Its fill turns
// lavender while it has the focus.
class RecipeNumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit RecipeNumberField(QWidget *parent = nullptr);
};

// Writes the text into the field unless the field is being typed into.
void syncFieldText(QLineEdit *field, const QString &text);

// One element table of a recipe (the macro or the micro elements): a fixed label column
// beside a value area that scrolls sideways when the columns do not fit. Row 1 holds the
// solution values, row 2 the water analysis (input only when the water can be edited), row
// 3 the totals, of which only the HCO₃ total takes input. A cell commits when it loses the
// focus, changed or not.
class SolutionTable : public QWidget {
    Q_OBJECT
public:
    struct Commits {
        std::function<void(const QString &key, const QString &text)> solution;
        std::function<void(const QString &key, const QString &text)> water;
        std::function<void(const QString &text)> hco3Total;
    };
    static constexpr int labelColumnWidth = 109;
    static constexpr int rowHeight = 34;

    // `fieldPrefix` names the cells (stageId::recipeId), so focus and text survive rebuilds.
    SolutionTable(const QString &titleKey, const QStringList &keys, int wideCell, int mediumCell, const QString &fieldPrefix,
                  bool waterEditable, Commits commits, QWidget *parent = nullptr);
    // The cells' focus leaving as they go is no edit.
    ~SolutionTable() override { stopCommits(); }

    // 61 up to 550 px, the wide width above 1200 px, the medium one between.
    static int cellWidthFor(int windowWidth, int wideCell, int mediumCell);
    static QString fieldKey(const QString &prefix, const QString &row, const QString &element);

    void setRecipe(const SolutionModel &recipe);
    // Row 1–3, null for a cell without input.
    QLineEdit *cell(int row, int column) const;
    QScrollArea *valueArea() const { return _area; }
    int cellWidth() const { return _cellWidth; }
    // A table about to go commits nothing more (its focus moving away is no edit).
    void stopCommits() { _commits = {}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _isEditable(int row, int column) const;
    std::optional<CellGrid::Cell> _cellOf(QObject *watched) const;
    void _commit(int row, int column);

    QStringList _keys;
    bool _waterEditable;
    Commits _commits;
    int _cellWidth;
    QScrollArea *_area = nullptr;
    QList<QList<QWidget *>> _cells; // [row 1..3 - 1][column]
};

// Turns a vertical wheel over a sideways-scrolling area into a sideways scroll; the event is
// left to the page when the area cannot move that way.
bool scrollSideways(QScrollArea *area, QEvent *event);
// Keeps Enter and Tab for a cell's own movement when the page has a shortcut for them.
bool claimMovementKey(QEvent *event);

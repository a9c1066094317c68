#pragma once

#include <functional>
#include <optional>

// Where the keyboard moves the focused cell of the registry table. Cells that cannot take
// focus (computed, list and picker cells, empty rows) are skipped.
namespace TableNavigation {

struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell &) const = default;
};

enum class Move { next, previous, down, up, left, right };

using CanFocus = std::function<bool(int row, int column)>;

// Tab and Enter go down a column and on to the top of the next one (Shift back); Down goes
// below, else to the first cell of a later column; Up, Left and Right stay in their column
// or row. Absent when there is nowhere to go: the move ends at the edge, never wraps.
std::optional<Cell> target(Cell from, Move move, int rows, int columns, const CanFocus &canFocus);

} // namespace TableNavigation

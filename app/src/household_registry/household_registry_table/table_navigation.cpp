/*
 * Searches from the given cell in the direction of the move and returns the first cell that can
 * take focus, or nothing. It keeps no state and leaves the actual focusing to the caller.
 */
#include "household_registry/household_registry_table/table_navigation.h"

namespace TableNavigation {

std::optional<Cell> target(Cell from, Move move, int rows, int columns, const CanFocus &canFocus)
{
    // The bounds are checked first, so `canFocus` is never asked about a cell outside the table.
    const auto focusable = [&](int r, int c) { return r >= 0 && r < rows && c >= 0 && c < columns && canFocus(r, c); };
    switch (move) {
    case Move::next:
    case Move::previous: {
        // With 10 rows, row 9 of column 1 is position 19; one step on is 20, which is row 0 of
        // column 2. With no rows the loop ends before it divides by `rows`.
        const int step = move == Move::next ? 1 : -1;
        // Column-major order: position = column * rows + row.
        for (long long p = (long long)from.column * rows + from.row + step; p >= 0 && p < (long long)rows * columns;
             p += step) {
            const int c = int(p / rows);
            const int r = int(p % rows);
            if (focusable(r, c))
                return Cell{r, c};
        }
        return std::nullopt;
    }
    case Move::down:
        for (int r = from.row + 1; r < rows; ++r)
            if (focusable(r, from.column))
                return Cell{r, from.column};
        // Later columns are searched from their top row, not from the row left behind.
        for (int c = from.column + 1; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                if (focusable(r, c))
                    return Cell{r, c};
        return std::nullopt;
    case Move::up:
        for (int r = from.row - 1; r >= 0; --r)
            if (focusable(r, from.column))
                return Cell{r, from.column};
        return std::nullopt;
    case Move::left:
    case Move::right: {
        const int step = move == Move::right ? 1 : -1;
        for (int c = from.column + step; c >= 0 && c < columns; c += step)
            if (focusable(from.row, c))
                return Cell{from.row, c};
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace TableNavigation

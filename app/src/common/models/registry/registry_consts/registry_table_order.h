#pragma once

#include <cstddef>

// True when the constant table holds one row per enumeration value, row i for the value with
// index i, so that a lookup by value is an index. Checked with static_assert by each table.
template <typename Row, std::size_t N, typename Enum>
constexpr bool rowsFollowDeclarationOrder(const Row (&rows)[N], Enum Row::*key, Enum lastValue)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].*key) != i)
            return false;
    }
    return N == static_cast<std::size_t>(lastValue) + 1;
}

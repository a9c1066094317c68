#pragma once

#include <QString>

#include <functional>
#include <optional>

// The arithmetic of the computed registry columns: alternatives separated by "||", each a
// plain expression over numbers and column names with + - * /, unary minus and
// parentheses. Stateless; the caller supplies the values of the names.
class RegistryFormulaEngine {
public:
    using Resolver = std::function<std::optional<double>(const QString &name)>;

    RegistryFormulaEngine() = delete;

    // The value of the first alternative that yields a finite number; absent when none does.
    // An alternative fails on a character outside the language, unbalanced parentheses, a
    // missing or leftover operand, a name without a value or a division by zero.
    // Alternatives that read from another module ("module:", "from_techmap") are skipped.
    static std::optional<double> eval(const QString &formula, const Resolver &resolver);
};

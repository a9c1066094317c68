#pragma once

#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

// The arithmetic of the computed registry columns: alternatives separated by "||", each a
// plain expression over numbers and column names with + - * /, unary minus and
// parentheses. Stateless; the caller supplies the values of the names.
//
// A formula is read once into a `Program` and then evaluated for each row: the program
// names its variables by index, so that a caller can resolve each name once per schema
// and look up only values per row.
class RegistryFormulaEngine {
public:
    using Resolver = std::function<std::optional<double>(const QString &name)>;

    // One step of an alternative in reverse Polish order.
    struct Step {
        enum class Op : unsigned char { number, name, negate, add, subtract, multiply, divide };
        Op op;
        double number = 0; // op number: the constant
        int name = 0;      // op name: the index into Program::names
    };
    // The alternatives that can yield a value, in order; those that fail whatever the
    // values (a malformed text, another module's reading) are left out.
    struct Program {
        QStringList names; // each variable once, in order of first use
        std::vector<std::vector<Step>> alternatives;
    };

    RegistryFormulaEngine() = delete;

    // The value of the first alternative that yields a finite number; absent when none does.
    // An alternative fails on a character outside the language, unbalanced parentheses, a
    // missing or leftover operand, a name without a value or a division by zero.
    // Alternatives that read from another module ("module:", "from_techmap") are skipped.
    static std::optional<double> eval(const QString &formula, const Resolver &resolver);

    static Program compile(const QString &formula);
    // The program's value as `eval` gives it; `valueOf(i)` is the value of names[i].
    template <typename ValueOf>
    static std::optional<double> evaluate(const Program &program, ValueOf &&valueOf);
};

template <typename ValueOf>
std::optional<double> RegistryFormulaEngine::evaluate(const Program &program, ValueOf &&valueOf)
{
    QVarLengthArray<double, 16> stack;
    for (const std::vector<Step> &steps : program.alternatives) {
        stack.clear();
        bool failed = false;
        for (const Step &step : steps) {
            switch (step.op) {
            case Step::Op::number:
                stack.append(step.number);
                continue;
            case Step::Op::name:
                if (const std::optional<double> value = valueOf(step.name)) {
                    stack.append(*value);
                    continue;
                }
                failed = true;
                break;
            case Step::Op::negate:
                stack.back() = -stack.back();
                continue;
            default:
                break;
            }
            if (failed)
                break;
            // The compiled alternative never runs short of operands.
            const double b = stack.back();
            stack.removeLast();
            double &a = stack.back();
            if (step.op == Step::Op::add) {
                a += b;
            } else if (step.op == Step::Op::subtract) {
                a -= b;
            } else if (step.op == Step::Op::multiply) {
                a *= b;
            } else if (b == 0.0) {
                failed = true;
                break;
            } else {
                a /= b;
            }
        }
        if (!failed && std::isfinite(stack.back()))
            return stack.back();
    }
    return std::nullopt;
}

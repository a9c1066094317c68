/*
 * Turns a formula's text into steps that can be run once per row. The text is split at "||", and
 * each part goes through tokenize, toRpn and toSteps; a part that fails in one of them is dropped
 * without affecting the others. The alternatives share one list of names, and their steps refer to
 * it by index. Missing values and divisions by zero are not known yet at this stage, so they are
 * left to evaluate, which then moves on to the next alternative.
 */
#include "household_registry/household_registry_table/registry_formula_engine.h"

#include <QList>
#include <QStringList>

#include <cmath>

namespace {

// Marks a minus sign as unary once toRpn has recognised it. It cannot clash with a token from the
// text, since tokenize ends an identifier before "-".
const QString unaryMinus = QStringLiteral("u-");

bool isIdentifierStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The part's tokens; empty when a character belongs to no token class.
QStringList tokenize(const QString &part)
{
    QStringList tokens;
    qsizetype i = 0;
    while (i < part.size()) {
        const QChar c = part.at(i);
        if (QString(c).trimmed().isEmpty() || c == QChar(0x00A0)) {
            ++i;
        } else if (QStringLiteral("()+-*/").contains(c)) {
            tokens.append(QString(c));
            ++i;
        } else if (isIdentifierStart(c)) {
            const qsizetype start = i;
            while (i < part.size() && isIdentifierPart(part.at(i)))
                ++i;
            tokens.append(part.mid(start, i - start));
        } else if (isAsciiDigit(c) || c == u'.') {
            const qsizetype start = i;
            // Takes the whole run of digits and points without judging it: "1.2.3" becomes one
            // token, which isNumberToken refuses later.
            while (i < part.size() && (isAsciiDigit(part.at(i)) || part.at(i) == u'.'))
                ++i;
            tokens.append(part.mid(start, i - start));
        } else {
            // An unknown character gives up the whole part, not just that character; compile
            // treats the empty list as nothing to compile.
            return {};
        }
    }
    return tokens;
}

bool isOperator(const QString &token)
{
    return token == u"+" || token == u"-" || token == u"*" || token == u"/" || token == unaryMinus;
}

// Unary minus binds tightest, so "-2 * 3" comes out as 2 u- 3 *, the negation before the product.
int precedence(const QString &op)
{
    if (op == unaryMinus)
        return 3;
    if (op == u"*" || op == u"/")
        return 2;
    return 1;
}

// Digits with at most one point, at least one digit ("5." and ".5" count).
bool isNumberToken(const QString &token)
{
    int points = 0;
    int digits = 0;
    for (const QChar c : token) {
        if (c == u'.')
            ++points;
        else if (isAsciiDigit(c))
            ++digits;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

bool isIdentifierToken(const QString &token)
{
    if (token.isEmpty() || !isIdentifierStart(token.front()))
        return false;
    for (const QChar c : token)
        if (!isIdentifierPart(c))
            return false;
    return true;
}

// Orders the tokens by the shunting-yard method: operands go straight to the output, while
// operators wait on the stack until one that binds no tighter, a closing parenthesis or the end
// releases them. "2 * -3" becomes 2 3 u- *. Operands are not counted here; toSteps does that.
std::optional<QStringList> toRpn(const QStringList &tokens)
{
    QStringList output;
    QStringList stack;
    QString previous;
    for (const QString &token : tokens) {
        if (isNumberToken(token) || isIdentifierToken(token)) {
            output.append(token);
        } else if (token == u"(") {
            stack.append(token);
        } else if (token == u")") {
            while (!stack.isEmpty() && stack.last() != u"(")
                output.append(stack.takeLast());
            // The stack ran out before an opening parenthesis was found, so this closing one has
            // no partner.
            if (stack.isEmpty())
                return std::nullopt;
            stack.removeLast();
        } else if (isOperator(token)) {
            QString op = token;
            // A minus is unary where an operand is due: at the start, after "(" or after another
            // operator.
            if (op == u"-" && (previous.isEmpty() || previous == u"(" || isOperator(previous)))
                op = unaryMinus;
            // Two signs in a row are outside the language: "--3" is malformed, and "2 + --3"
            // is not read as (-2) + (-3) ("-(-3)" is the way to write it).
            if (op == unaryMinus && previous == unaryMinus)
                return std::nullopt;
            // Every operator associates to the left.
            while (!stack.isEmpty() && isOperator(stack.last()) && precedence(stack.last()) >= precedence(op))
                output.append(stack.takeLast());
            stack.append(op);
            // Remembers the marker instead of the plain "-", which the check for two signs in a
            // row relies on.
            previous = op;
            continue;
        } else {
            return std::nullopt;
        }
        previous = token;
    }
    while (!stack.isEmpty()) {
        const QString top = stack.takeLast();
        // A parenthesis still on the stack was never closed.
        if (top == u"(")
            return std::nullopt;
        output.append(top);
    }
    return output;
}

// The alternative's steps, or none when it fails whatever the values of its names: a token
// no step stands for, or an operator short of operands, or operands left over.
std::optional<std::vector<RegistryFormulaEngine::Step>> toSteps(const QStringList &rpn, QStringList &names)
{
    using Step = RegistryFormulaEngine::Step;
    std::vector<Step> steps;
    steps.reserve(size_t(rpn.size()));
    // The number of values evaluate would have on its stack at this point. For 2 a u- * it goes 1,
    // 2, 2, 1. Since an operator is refused when it is short of values, evaluate can pop without
    // checking.
    int depth = 0;
    for (const QString &token : rpn) {
        if (isNumberToken(token)) {
            steps.push_back({Step::Op::number, token.toDouble(), 0});
            ++depth;
        } else if (isIdentifierToken(token)) {
            // The list is shared by the formula's alternatives, so a name used again, even in a
            // later alternative, gets the index it already has.
            qsizetype index = names.indexOf(token);
            if (index < 0) {
                index = names.size();
                names.append(token);
            }
            steps.push_back({Step::Op::name, 0, int(index)});
            ++depth;
        } else if (token == unaryMinus) {
            if (depth < 1)
                return std::nullopt;
            steps.push_back({Step::Op::negate});
        } else if (isOperator(token)) {
            if (depth < 2)
                return std::nullopt;
            // Two operands go and one result comes back.
            --depth;
            steps.push_back({token == u"+"   ? Step::Op::add
                             : token == u"-" ? Step::Op::subtract
                             : token == u"*" ? Step::Op::multiply
                                             : Step::Op::divide});
        } else {
            return std::nullopt;
        }
    }
    // Exactly one value has to remain: "2 3" leaves two and "()" leaves none, and both are
    // refused.
    if (depth != 1)
        return std::nullopt;
    return steps;
}

} // namespace

// Keeps the alternatives in the order written, because evaluate takes the first one that works.
// For "a / b || 0" both are kept, and 0 is the result when b is zero or has no value.
RegistryFormulaEngine::Program RegistryFormulaEngine::compile(const QString &formula)
{
    Program program;
    for (const QString &rawPart : formula.split(QStringLiteral("||"))) {
        const QString part = rawPart.trimmed();
        if (part.isEmpty() || part.contains(QStringLiteral("module:")) || part.contains(QStringLiteral("from_techmap")))
            continue;
        const QStringList tokens = tokenize(part);
        if (tokens.isEmpty())
            continue;
        const std::optional<QStringList> rpn = toRpn(tokens);
        if (!rpn)
            continue;
        if (std::optional<std::vector<Step>> steps = toSteps(*rpn, program.names))
            program.alternatives.push_back(std::move(*steps));
    }
    return program;
}

// Compiles the text on every call. The resolver is asked for a name when a step reaches it, so
// names in alternatives after the successful one are not looked up.
std::optional<double> RegistryFormulaEngine::eval(const QString &formula, const Resolver &resolver)
{
    const Program program = compile(formula);
    return evaluate(program, [&](int name) { return resolver(program.names.at(name)); });
}

/*
 * Walks a text code point by code point and rewrites what could disturb its surroundings. Both
 * entry points share the tests for control characters and direction marks but differ in the
 * outcome: forLog writes them as visible escapes up to a limit, while isolated removes or blanks
 * them and wraps the rest in a pair of isolate marks.
 */
#include "platform/text/outside_text.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char32_t firstStrongIsolate = 0x2068;
constexpr char32_t popDirectionalIsolate = 0x2069;

bool isBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Characters a log line shows as escapes: anything that is not plain visible text.
bool needsEscape(char32_t c)
{
    if (isControl(c) || isBidiControl(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

QString escaped(char32_t c)
{
    switch (c) {
    case U'\n':
        return QStringLiteral("\\n");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    if (c < 0x100)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u{%1}").arg(uint(c), 4, 16, QLatin1Char('0'));
}

// The code point at i and how many UTF-16 units it takes; a lone surrogate stands alone.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    const QChar first = text[i];
    if (first.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text[i + 1]), 2};
    return {first.unicode(), 1};
}

} // namespace

QString OutsideText::forLog(QStringView text, qsizetype maxLength)
{
    QString line;
    line.reserve(std::min(text.size(), maxLength) + 16);
    qsizetype i = 0;
    // The limit counts UTF-16 units and is tested before each code point, so a pair that starts at
    // the last unit is still written whole: with maxLength 3 and a pair at 2, i ends at 4.
    while (i < text.size() && i < maxLength) {
        const auto [c, width] = codePointAt(text, i);
        if (needsEscape(c))
            line += escaped(c);
        else
            line += text.mid(i, width);
        i += width;
    }
    if (i < text.size())
        line += QStringLiteral("…(%1 more)").arg(text.size() - i);
    return line;
}

QString OutsideText::isolated(QStringView text)
{
    QString inner;
    inner.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, width] = codePointAt(text, i);
        i += width;
        // Dropped, so that an isolate end inside the text cannot close the one added below.
        if (isBidiControl(c))
            continue;
        const auto category = QChar::category(c);
        if (isControl(c) || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            inner += QLatin1Char(' ');
        else if (category != QChar::Other_Surrogate)
            inner += QString::fromUcs4(&c, 1);
    }
    const char32_t open = firstStrongIsolate;
    const char32_t close = popDirectionalIsolate;
    // simplified() trims the ends and joins the runs of blanks made above, so a carriage return
    // and line feed between two words leave one blank.
    return QString::fromUcs4(&open, 1) + inner.simplified() + QString::fromUcs4(&close, 1);
}

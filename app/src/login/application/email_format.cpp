/*
 * Tests a text against one address pattern, compiled on first use.
 */
#include "login/application/email_format.h"

#include <QRegularExpression>

bool EmailFormat::matches(const QString &text)
{
    // Unlike $, the closing \z also refuses a trailing line break.
    static const QRegularExpression pattern(
        QStringLiteral(R"(\A[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9._-]+\.[a-zA-Z]{2,}\z)"));
    return pattern.match(text).hasMatch();
}

bool EmailFormat::isValid(const QString &text)
{
    return text.size() >= 2 && matches(text);
}

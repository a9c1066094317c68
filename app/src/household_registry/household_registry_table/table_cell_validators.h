#pragma once

#include "common/utils/text_input_formatter.h"

#include <QString>
#include <QValidator>

class QLineEdit;

// What the registry table's line editor lets through, by the kind of its column.

// Typed dates are kept as DD.MM.YYYY with the points put in while typing.
class DateMaskValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};

// Keeps only the characters `allowed` accepts: what is typed or pasted loses every other
// character, so "12,3 " into digits and points is "123". An edit that would drop a letter or a
// sign from a cell holding only allowed characters is refused instead (a pasted "1e309" is
// never 1309); the text it judges against is the one the editor last showed.
class CharacterFilterValidator final : public QValidator {
public:
    CharacterFilterValidator(CharacterFilterFormatter::Allowed allowed, QLineEdit *editor);
    State validate(QString &input, int &position) const override;

    // Digits, commas, points and minus signs.
    static bool isNumberCharacter(QChar c);
    // Digits and points only.
    static bool isDigitOrPoint(QChar c);

private:
    CharacterFilterFormatter _filter;
    QString _shown;
};

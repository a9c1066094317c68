#pragma once

#include "common/utils/text_input_formatter.h"

#include <QList>
#include <QObject>

#include <memory>

class QLineEdit;

// Runs input formatters on every edit the user makes in a QLineEdit: each formatter sees
// the value before the edit and the value after it (text and selection) and the field
// then shows what the last one returned. Programmatic setText() calls pass unfiltered.
class LineEditFormatting : public QObject {
    Q_OBJECT
public:
    using Formatters = QList<std::shared_ptr<const TextInputFormatter>>;

    // The filter lives as long as the field.
    static LineEditFormatting *attach(QLineEdit *field, Formatters formatters);

    // The formatters of decimal fields: comma to point, then the leading decimal part.
    static Formatters decimalFormatters();

private:
    LineEditFormatting(QLineEdit *field, Formatters formatters);
    TextEditingValue currentValue() const;
    void rememberValue();
    void onTextEdited(const QString &text);

    QLineEdit *_field;
    Formatters _formatters;
    TextEditingValue _lastValue;
};

#pragma once

#include "common/styles/text_style.h"

#include <QLineEdit>
#include <QMargins>

#include <functional>
#include <optional>

class TextEditingController;

struct UnderlineTextFieldOptions {
    TextEditingController *controller = nullptr; // absent: the field keeps its own text
    QString hintText = {};
    std::function<void(const QString &)> onSubmitted = {};
    bool showUnderline = true;
    QMargins contentPadding = {};
    std::optional<TextStyle> textStyle = std::nullopt; // absent: the fields' own style
    std::optional<TextStyle> hintStyle = std::nullopt; // absent: grey in the text's size
};

// A one-line input with a hint and, when asked for, an underline that is light grey and
// turns black while the field has the focus. Enter submits the text.
class UnderlineTextField : public QLineEdit {
    Q_OBJECT
public:
    static inline const QColor idleUnderline = QColor(0xFFDCDCDC);

    explicit UnderlineTextField(UnderlineTextFieldOptions options = {}, QWidget *parent = nullptr);

    bool showsUnderline() const { return _showUnderline; }
    QColor underlineColor() const { return hasFocus() ? QColor(Qt::black) : idleUnderline; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool _showUnderline;
};

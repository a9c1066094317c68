#pragma once

#include "common/styles/text_style.h"
#include "common/utils/line_edit_formatting.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text_fields/field_editors.h"

#include <QWidget>

#include <functional>
#include <optional>

class FieldFrame;
class QLineEdit;
class StyledLabel;
class TextEditingController;

struct InputFieldOptions {
    std::optional<QString> title = std::nullopt;
    // Input stops at this many characters; no counter is shown.
    std::optional<int> maxLength = std::nullopt;
    // The text, owned by the caller; it outlives the field.
    TextEditingController *controller = nullptr;
    bool autofocus = false;
    bool isReadOnly = false;
    // Only together with isReadOnly: the greyed locked look.
    bool isLocked = false;
    KeyboardType keyboardType = KeyboardType::text;
    // The error text of a value, or nothing when it is valid; asked by validate().
    std::function<std::optional<QString>(const QString &)> validator = {};
    std::function<void(const QString &)> onChanged = {};
    std::function<void(const QString &)> onSubmitted = {};
    qreal horizontalPadding = 0;
    qreal verticalContentPadding = 12;
    qreal height = 44;
    qreal titleGap = 8;
    LineEditFormatting::Formatters inputFormatters = {};
    QWidget *suffix = nullptr;
    std::optional<QString> hint = std::nullopt;
    std::optional<QColor> fillColor = std::nullopt;
    QColor inactiveBorderColor = KitColors::secondaryText;
    QColor activeBorderColor = KitColors::black;
    QColor errorColor = KitColors::errorRed;
    TextStyle textStyle = fieldTextStyle();
    bool hasError = false;
    std::function<void()> onLockedTap = {};
};

// The one-line field of every form: an optional title above a framed editor of fixed
// height. The text lives in the caller's controller; edits reach the caller through
// onChanged and onSubmitted only (changes made through the controller call neither).
class InputField : public QWidget {
    Q_OBJECT
public:
    explicit InputField(InputFieldOptions options, QWidget *parent = nullptr);

    QLineEdit *editor() const { return _editor; }
    FieldFrame *frame() const { return _frame; }

    // The caller's flags, given again whenever its state changes.
    void setHasError(bool hasError);
    void setReadOnly(bool isReadOnly, bool isLocked = false);
    // The title above the frame; a field built without one keeps none, so setTitle is
    // for a new text of it (a language switch).
    QString title() const { return _options.title.value_or(QString()); }
    void setTitle(const QString &title);

    // What the enclosing form asks: runs the validator on the text (empty when there is
    // none), shows its error under the field and returns whether the text is valid.
    bool validate();
    std::optional<QString> errorText() const { return _errorText; }

    bool isLockedLook() const { return _options.isReadOnly && _options.isLocked; }

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _applyReadOnly();
    bool _showsError() const;

    InputFieldOptions _options;
    QLineEdit *_editor;
    FieldFrame *_frame;
    StyledLabel *_title = nullptr;
    StyledLabel *_error;
    std::optional<QString> _errorText;
    bool _autofocused = false;
};

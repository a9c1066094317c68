#pragma once

#include "common/styles/text_style.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text_fields/field_editors.h"

#include <QWidget>

#include <functional>

class FieldFrame;
class GrowingTextEdit;
class QVariantAnimation;
class TextEditingController;

struct ExpandingInputFieldNoControllerOptions {
    int minLines = 3;
    TextEditingController *controller = nullptr;
    qreal minHeight = 68;
    QString hint = {};
    // Callers pass 0xFF828282 on wide layouts and black on narrow ones.
    QColor activeBorderColor = KitColors::secondaryText;
    TextStyle textStyle = fieldTextStyle();
};

// A framed multi-line description field: at least minHeight and at most 160 high, growing
// with its text and scrolling inside beyond that. It reports nothing; callers read or
// listen to the controller.
class ExpandingInputFieldNoController : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxHeight = 160;

    explicit ExpandingInputFieldNoController(ExpandingInputFieldNoControllerOptions options, QWidget *parent = nullptr);

    GrowingTextEdit *editor() const { return _editor; }
    FieldFrame *frame() const { return _frame; }

private:
    void _updateHeight();

    ExpandingInputFieldNoControllerOptions _options;
    GrowingTextEdit *_editor;
    FieldFrame *_frame;
};

struct ExpandingInputFieldNoBorderOptions {
    TextEditingController *controller = nullptr;
    QString hint = {};
    // Called with the new focus state whenever the field gains or loses the focus.
    std::function<void(bool)> onFocusChanged = {};
    // The box is at least 68 high while focused and at most 160, the change animated.
    bool expandOnFocus = false;
};

// A transparent multi-line field whose thin frame darkens while focused.
class ExpandingInputFieldNoBorder : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxHeight = 160;
    static constexpr int focusedMinHeight = 68;

    explicit ExpandingInputFieldNoBorder(ExpandingInputFieldNoBorderOptions options, QWidget *parent = nullptr);

    GrowingTextEdit *editor() const { return _editor; }
    FieldFrame *frame() const { return _frame; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _handleFocusChange(bool focused);
    void _updateHeight();

    ExpandingInputFieldNoBorderOptions _options;
    GrowingTextEdit *_editor;
    FieldFrame *_frame;
    QVariantAnimation *_minimum;
};

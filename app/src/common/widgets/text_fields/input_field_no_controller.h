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
class TextEditingController;

struct InputFieldNoControllerOptions {
    TextEditingController *controller = nullptr;
    // The field can take the focus, but its text can be neither edited nor selected.
    bool isReadOnly = false;
    KeyboardType keyboardType = KeyboardType::text;
    std::function<void(const QString &)> onChanged = {};
    qreal horizontalPadding = 0;
    LineEditFormatting::Formatters inputFormatters = {};
    QString hint = {};
    QColor inactiveBorderColor = KitColors::border;
    QColor activeBorderColor = KitColors::black;
    TextStyle textStyle = fieldTextStyle();
};

// The lighter field of the dialogs: 15 px above a framed editor 44 high, no title, no
// validation and no length limit.
class InputFieldNoController : public QWidget {
    Q_OBJECT
public:
    explicit InputFieldNoController(InputFieldNoControllerOptions options, QWidget *parent = nullptr);

    QLineEdit *editor() const { return _editor; }
    FieldFrame *frame() const { return _frame; }

private:
    InputFieldNoControllerOptions _options;
    QLineEdit *_editor;
    FieldFrame *_frame;
};

#pragma once

#include "common/utils/line_edit_formatting.h"

#include <QProperty>
#include <QWidget>

#include <functional>
#include <optional>

class FieldFrame;
class QLineEdit;
class StyledLabel;
class TextEditingController;

struct LimitedInputFieldOptions {
    std::optional<QString> title = std::nullopt;
    QString hint = {};
    LineEditFormatting::Formatters inputFormatters = {};
    std::function<void(const QString &)> onChanged = {};
    TextEditingController *controller = nullptr;
    qreal additionalHeight = 8;
    // With a limit the field shows "length/limit" under it while focused.
    std::optional<int> maxLength = std::nullopt;
};

// The name field of the creation wizards: a live counter of length against the limit
// while focused. overLimitChanged(true) each time the focused field reaches the limit
// after having been below it (or unfocused), overLimitChanged(false) when it leaves it;
// every field reports both to the installed limit report (the analytics event), so no
// page that holds one can forget it.
class LimitedInputField : public QWidget {
    Q_OBJECT
public:
    using LimitReport = std::function<void(bool overLimit)>;

    explicit LimitedInputField(LimitedInputFieldOptions options, QWidget *parent = nullptr);

    // Installed once at start; an empty function reports nothing.
    static void installLimitReport(LimitReport report);

    QLineEdit *editor() const { return _editor; }
    FieldFrame *frame() const { return _frame; }
    // Null without a limit.
    StyledLabel *counter() const { return _counter; }
    bool isOverLimit() const { return _isOverLimit.value(); }

signals:
    void overLimitChanged(bool overLimit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _updateCounter();

    LimitedInputFieldOptions _options;
    QLineEdit *_editor;
    FieldFrame *_frame;
    StyledLabel *_counter = nullptr;
    QProperty<bool> _isOverLimit{false};
};

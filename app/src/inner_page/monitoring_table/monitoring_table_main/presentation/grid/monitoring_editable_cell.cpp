#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_editable_cell.h"

#include "common/utils/line_edit_formatting.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_photo_image.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

MonitoringEditableCell::Direction directionOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return MonitoringEditableCell::Direction::left;
    case Qt::Key_Right:
        return MonitoringEditableCell::Direction::right;
    case Qt::Key_Up:
        return MonitoringEditableCell::Direction::up;
    default:
        return MonitoringEditableCell::Direction::down;
    }
}

} // namespace

QString monitoringCellHint(MonitoringCellKind kind)
{
    if (kind == MonitoringCellKind::time)
        return QStringLiteral("00:00");
    if (kind == MonitoringCellKind::timeRange)
        return QStringLiteral("00:00-00:00");
    return {};
}

MonitoringEditableCell::MonitoringEditableCell(MonitoringCellKind kind, const QString &committedText, QWidget *parent)
    : QLineEdit(parent)
    , _kind(kind)
    , _committedText(committedText)
{
    setObjectName(QString::fromLatin1(editorName));
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setPlaceholderText(monitoringCellHint(kind));
    setStyleSheet(QStringLiteral("QLineEdit { background: #F4F4FD; border: none; padding: 0; }"));
    // The stored text goes in before the formatters, which judge typing, not stored values.
    setText(committedText);
    LineEditFormatting::Formatters formatters;
    if (kind == MonitoringCellKind::number)
        formatters.append(std::make_shared<MonitoringNumericInputFormatter>(false));
    else if (kind == MonitoringCellKind::time)
        formatters.append(std::make_shared<MonitoringTimeInputFormatter>(MonitoringTimeInputKind::time));
    else if (kind == MonitoringCellKind::timeRange)
        formatters.append(std::make_shared<MonitoringTimeInputFormatter>(MonitoringTimeInputKind::timeRange));
    if (!formatters.isEmpty())
        LineEditFormatting::attach(this, formatters);
}

void MonitoringEditableCell::setCommittedText(const QString &text)
{
    if (text == _committedText)
        return;
    _committedText = text;
    if (!hasFocus())
        setText(text);
}

void MonitoringEditableCell::focusFromKeyboard()
{
    setFocus(Qt::TabFocusReason);
    holdCaretAtEnd();
}

void MonitoringEditableCell::focusFromPointer(const QPoint &point)
{
    setFocus(Qt::MouseFocusReason);
    setCursorPosition(cursorPositionAt(point));
}

void MonitoringEditableCell::holdCaretAtEnd()
{
    // Selecting the text on focus and a scroll that moves the cell can both put the caret
    // elsewhere; it goes back to the end now and on the next turns, unless a newer focus
    // came meanwhile.
    const int generation = ++_caretGeneration;
    const auto toEnd = [this, generation] {
        if (generation == _caretGeneration && hasFocus()) {
            deselect();
            setCursorPosition(int(text().size()));
        }
    };
    toEnd();
    QTimer::singleShot(0, this, toEnd);
    QTimer::singleShot(32, this, toEnd);
}

std::optional<QString> MonitoringEditableCell::submitText(MonitoringCellKind kind, const QString &text)
{
    const QString trimmed = text.trimmed();
    switch (kind) {
    case MonitoringCellKind::number:
        if (!MonitoringNumericInputFormatter(false).isSubmitReady(trimmed))
            return std::nullopt;
        return trimmed.isEmpty() ? QString() : formatMonitoringValueText(trimmed);
    case MonitoringCellKind::time:
    case MonitoringCellKind::timeRange: {
        if (trimmed.isEmpty())
            return QString();
        const MonitoringTimeInputFormatter &formatter = kind == MonitoringCellKind::time
            ? MonitoringTimeInputFormatter::time()
            : MonitoringTimeInputFormatter::timeRange();
        if (!formatter.isSubmitReady(trimmed))
            return std::nullopt;
        return formatter.normalizeSubmittedValue(trimmed);
    }
    default:
        // A text cell holds what a parameter without values yet is typed as: a number in it
        // is stored with one decimal like in a number cell, any other text as typed.
        return formatMonitoringValueText(trimmed);
    }
}

QString MonitoringEditableCell::displayText(MonitoringCellKind kind, const std::optional<MonitoringValue> &value)
{
    if (!value)
        return {};
    QString raw = value->rawValue.trimmed();
    if (raw.isEmpty() && value->numericValue)
        raw = formatMonitoringNumber(*value->numericValue);
    if (kind == MonitoringCellKind::time)
        return formatMonitoringTimeText(raw, MonitoringTimeInputKind::time);
    if (kind == MonitoringCellKind::timeRange)
        return formatMonitoringTimeText(raw, MonitoringTimeInputKind::timeRange);
    return formatMonitoringValueText(raw);
}

QString MonitoringEditableCell::editorText(MonitoringCellKind kind, const std::optional<MonitoringValue> &value)
{
    if (!value)
        return {};
    QString raw = value->rawValue.trimmed();
    if (raw.isEmpty() && value->numericValue)
        raw = QString::number(*value->numericValue);
    // Times are typed in their colon form; numbers and texts as stored, so that the editor
    // never offers a rounded copy that leaving the cell would save.
    if (kind == MonitoringCellKind::time || kind == MonitoringCellKind::timeRange)
        return displayText(kind, value);
    return raw;
}

bool MonitoringEditableCell::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress
        || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isArrow(key->key())) {
            // Every arrow leaves the cell, repeats included, whatever the modifiers (Shift,
            // the keypad's); none moves the caret or selects.
            if (event->type() == QEvent::KeyPress)
                emit navigate(directionOf(key->key()));
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            clearFocus();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void MonitoringEditableCell::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    commit();
}

void MonitoringEditableCell::commit()
{
    if (_committing)
        return;
    _committing = true;
    // A cell whose text the user did not change sends nothing: the stored value stays as
    // it is, however it is shown.
    const std::optional<QString> submitted =
        text().trimmed() == _committedText ? std::nullopt : submitText(_kind, text());
    if (submitted)
        emit committed(*submitted);
    else
        setText(_committedText);
    _committing = false;
}

void MonitoringEditableCell::mousePressEvent(QMouseEvent *event)
{
    _hadFocusAtPress = hasFocus();
    QLineEdit::mousePressEvent(event);
}

void MonitoringEditableCell::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (_hadFocusAtPress && text().trimmed() == _committedText) {
        _hadFocusAtPress = false;
        emit tappedWhileFocused();
    }
}

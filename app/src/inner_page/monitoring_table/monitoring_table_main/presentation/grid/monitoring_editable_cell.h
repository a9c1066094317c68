#pragma once

#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"

#include <QLineEdit>
#include <QWidget>

#include <optional>

// The placeholder of an empty cell of a kind that is typed in a form ("00:00"), else "".
QString monitoringCellHint(MonitoringCellKind kind);

// The line editor over the one cell being edited. It commits when it loses the focus and
// its text was changed (a text that is not ready is replaced by the last value received
// from the table), turns
// every arrow key into a move to the next cell (key-up included, so the caret never moves
// with arrows), and leaves the cell on a second click when nothing was changed.
class MonitoringEditableCell : public QLineEdit {
    Q_OBJECT
public:
    enum class Direction { up, down, left, right };
    // Every cell's editor carries this name: the one open now is found by it.
    static constexpr const char *editorName = "monitoringCellEditor";

    MonitoringEditableCell(MonitoringCellKind kind, const QString &committedText, QWidget *parent = nullptr);

    MonitoringCellKind kind() const { return _kind; }
    QString committedText() const { return _committedText; }
    // A newer value from the table: shown at once unless the user is typing; it is what a
    // refused text goes back to in any case.
    void setCommittedText(const QString &text);
    // Focus from the keyboard: the caret goes to the end and stays there while the cell
    // settles in (it may have just been scrolled into view).
    void focusFromKeyboard();
    void focusFromPointer(const QPoint &point);

    // The text sent to the table when a cell of this kind is left, none when it is refused.
    static std::optional<QString> submitText(MonitoringCellKind kind, const QString &text);
    // What a cell of this kind shows for a stored value.
    static QString displayText(MonitoringCellKind kind, const std::optional<MonitoringValue> &value);
    // What the editor of a cell of this kind starts from: the stored value in the form it
    // is typed in.
    static QString editorText(MonitoringCellKind kind, const std::optional<MonitoringValue> &value);

signals:
    void navigate(MonitoringEditableCell::Direction direction);
    void committed(const QString &text);
    void tappedWhileFocused();

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void commit();
    void holdCaretAtEnd();

    MonitoringCellKind _kind;
    QString _committedText;
    bool _hadFocusAtPress = false;
    bool _committing = false;
    int _caretGeneration = 0;
};

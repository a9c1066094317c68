#pragma once

#include <QWidget>

#include <functional>

class CupertinoSelectionFieldIcon;
class StyledLabel;

// A read-only field that opens a picker: the value in black, or the hint in grey while the
// value is blank, on one line; an arrow at its end that turns while the picker is open,
// when the border also takes the active colour. A tap runs the opener with the field itself
// (the drop-down's anchor).
class PickerField : public QWidget {
    Q_OBJECT
public:
    PickerField(QString hint, int height, std::function<void(QWidget *field)> onTap, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const { return _value; }
    // What the field shows now: the value, or the hint for a blank one.
    QString shownText() const;
    bool showsHint() const { return _value.trimmed().isEmpty(); }
    void setOpen(bool open);
    bool isOpen() const { return _open; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _refresh();

    QString _hint;
    QString _value;
    bool _open = false;
    std::function<void(QWidget *)> _onTap;
    StyledLabel *_label;
    CupertinoSelectionFieldIcon *_icon;
};

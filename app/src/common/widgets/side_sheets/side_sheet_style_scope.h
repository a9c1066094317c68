#pragma once

#include <QColor>
#include <QWidget>

// Marks everything inside a side sheet, so that the input fields there draw their frames
// in the sheet's greys instead of the colours their callers gave them. The fields ask at
// paint time, so a field moved into or out of a sheet follows without being rebuilt.
class SideSheetStyleScope : public QWidget {
    Q_OBJECT
public:
    explicit SideSheetStyleScope(QWidget *child, bool enabled = true, QWidget *parent = nullptr);

    bool enabled() const { return _enabled; }

    // Whether an enabled scope lies above the widget.
    static bool isEnabled(const QWidget *context);

private:
    bool _enabled;
};

// The frame colour of a focused field: 0xFF828282 inside an enabled scope, else `color`.
QColor sideSheetActiveBorderColor(const QWidget *context, const QColor &color);
// The frame colour of an unfocused field: 0xFFDCDCDC inside an enabled scope, else `color`.
QColor sideSheetInactiveBorderColor(const QWidget *context, const QColor &color);

#pragma once

#include <QLineEdit>

// A one-line field as wide as its text (or "0" when empty) plus 22 px, within the given
// bounds, 34 px high. Equal bounds give a fixed width. A focus that selects the whole text
// leaves the caret at its end instead, after the frame, so typing appends.
class AutoWidthTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit AutoWidthTextField(int minWidth, int maxWidth, QWidget *parent = nullptr);

    // The width the text asks for, within the bounds.
    int wantedWidth() const;

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void fitWidth();

    int _minWidth;
    int _maxWidth;
};

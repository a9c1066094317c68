#pragma once

#include <QScrollArea>

class QHBoxLayout;

// The wide presentation of the page frames: a vertical scroll view whose content is at
// least as tall as the frame, holding a column centred vertically (a short card sits in
// the middle of the window, a tall one scrolls): a header box, a 12 px gap and the row
// of the card.
class WideFrameColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit WideFrameColumn(QWidget *parent = nullptr);

    QWidget *headerBox() const { return _header; }
    QHBoxLayout *headerLayout() const { return _headerLayout; }
    QWidget *row() const { return _row; }
    QHBoxLayout *rowLayout() const { return _rowLayout; }
    // The widest the header box may be.
    void setHeaderMaxWidth(int width);
    // Whether the row spans the whole width (else it is centred at its own width).
    void setRowFullWidth(bool fullWidth);

    // A fixed-size empty box: the gaps and spacers of the row.
    static QWidget *spacer(int width, int height = 0);

private:
    QWidget *_header;
    QHBoxLayout *_headerLayout;
    QWidget *_row;
    QHBoxLayout *_rowLayout;
};

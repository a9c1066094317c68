#pragma once

#include "common/styles/text_style.h"

#include <QTextEdit>

class TextEditingController;

// The stylesheet of the kit's always-shown vertical scroll bar: 6 px thick, radius 8,
// a grey thumb on a light track with a border.
QString kitScrollBarStyle();

// A multi-line plain-text editor bound to the caller's controller that tells its box how
// tall its text is, so the box can grow with it and scroll beyond its maximum.
class GrowingTextEdit : public QTextEdit {
    Q_OBJECT
public:
    GrowingTextEdit(TextEditingController *controller, const TextStyle &style, int minLines, QWidget *parent = nullptr);

    // The height of the text, at least `minLines` lines, without any padding.
    int contentHeight() const;

signals:
    void contentHeightChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int _minLines;
};

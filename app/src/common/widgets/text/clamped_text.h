#pragma once

#include "common/styles/text_style.h"
#include "common/utils/per_width_memo.h"

#include <QStringList>
#include <QWidget>

// Wrapped text of at most a number of lines, the last one cut with an ellipsis when the
// text needs more.
class ClampedText : public QWidget {
    Q_OBJECT
public:
    struct Lines {
        QStringList lines;
        bool exceeded = false; // the text did not fit in the lines
    };
    // Breaks the text at `width` into at most `maxLines` lines (explicit line breaks kept);
    // the last kept line ends in "…" when text was left over.
    static Lines layout(const QString &text, const TextStyle &style, qreal width, int maxLines);

    ClampedText(const QString &text, const TextStyle &style, int maxLines, Qt::Alignment alignment = Qt::AlignLeft,
                QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return _text; }
    void setMaxLines(int maxLines);
    int maxLines() const { return _maxLines; }
    // The lines shown at the current width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesAt(int width) const;

    QString _text;
    TextStyle _style;
    int _maxLines;
    Qt::Alignment _alignment;
    // The lines at each width asked for, and as painted there (each elided to the width),
    // until the text changes.
    mutable PerWidthMemo<QStringList> _lines;
    mutable PerWidthMemo<QStringList> _paintedLines;
};

#pragma once

#include "common/styles/text_style.h"
#include "common/utils/per_width_memo.h"

#include <QWidget>

#include <functional>
#include <optional>

// A one-line text shortened in the middle, so that its beginning and end stay readable.
class MiddleEllipsisText : public QWidget {
    Q_OBJECT
public:
    using Fits = std::function<bool(const QString &)>;

    MiddleEllipsisText(const QString &text, const TextStyle &style, Qt::Alignment textAlign = Qt::AlignLeft,
                       QWidget *parent = nullptr);

    void setText(const QString &text);
    void setTextStyle(const TextStyle &style);
    // What is shown at the current width.
    QString shownText() const;
    // What is shown at an offered width; absent (or not above 0) means unbounded: the whole
    // trimmed text, which a narrower box then cuts at its end.
    static QString shownTextFor(const QString &text, const TextStyle &style, std::optional<qreal> offeredWidth);
    // Whether the text is shown with an end ellipsis instead (empty, or unbounded width).
    static bool usesEndEllipsis(const QString &text, std::optional<qreal> offeredWidth);

    // The middle-truncation: the text when it fits, else the longest head + "..." + tail
    // that fits, taking characters alternately from the end of the head and the start of
    // the tail (the head first on a tie); "..." when nothing fits.
    static QString _truncateMiddle(const QString &text, const Fits &fits);
    // One line at most `width` wide.
    static bool _fits(const QString &text, const TextStyle &style, qreal width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    TextStyle _style;
    Qt::Alignment _align;
    // What is shown at each width painted, until the text or its style changes: finding the
    // cut measures the text once per character taken off.
    mutable PerWidthMemo<QString> _shown;
};

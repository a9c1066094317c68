#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>

// A plain text laid out for its font, which answers the rectangles QFontMetrics::boundingRect
// gives for it in boxes of any width. boundingRect shapes the whole text anew for every answer;
// this lays it out once on one line and answers from that every box the line fits in with room
// to spare, laying the text out again only where it wraps.
class TextBounds {
public:
    TextBounds(const QString &text, const QFont &font);

    // Whether the answers equal boundingRect's for this text and these flags: no line breaks,
    // tabs, mnemonics or length variants, left to right, no justification.
    static bool serves(const QString &text, int flags);
    // QFontMetrics(font).boundingRect(QRect(0, 0, width, height), flags, text), for a text and
    // flags it serves.
    QRect boundingRect(int width, int height, int flags) const;

private:
    struct Lines {
        qreal width = 0;
        qreal height = 0;
    };
    Lines layOut(qreal lineWidth) const;
    const Lines &oneLine() const;

    QFont _font;
    std::unique_ptr<QTextLayout> _layout;
    mutable std::optional<Lines> _oneLine;
    // Line widths from this up hold the text on one line.
    mutable qreal _oneLineFrom = 0;
};

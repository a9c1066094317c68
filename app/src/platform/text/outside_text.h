#pragma once

#include <QString>
#include <QStringView>

// Text that came from outside the application (a link, a reply, a peer's list) as it may go
// into a log line or into a sentence on screen without changing either: a company name of a
// link must not start a forged log line, send a terminal escape or turn a sentence around.
class OutsideText {
public:
    OutsideText() = delete;

    // For a log line. Every character that could break the line, drive a terminal or turn the
    // direction of the text is written as a visible escape: line breaks and tabs as "\n",
    // "\r", "\t", other control characters as "\x1b", line and paragraph separators,
    // bidirectional and other invisible format characters as "\u{202e}". A text longer than
    // maxLength characters is cut there and says how much was left out.
    static QString forLog(QStringView text, qsizetype maxLength = logLength);

    // For a sentence on screen: control characters and line breaks become blanks, the
    // bidirectional controls are removed, and the rest is set apart as an isolate of its own
    // direction, so neither the text nor the sentence around it can reorder the other.
    static QString isolated(QStringView text);

    // How much of a short text (a name, a link) a log line keeps.
    static constexpr qsizetype logLength = 300;
    // How much of a reply body a log line keeps.
    static constexpr qsizetype bodyLogLength = 20000;
};

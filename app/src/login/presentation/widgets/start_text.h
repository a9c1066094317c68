#pragma once

#include <QLabel>

#include <utility>

// One centred paragraph of translated spans, plain (black) or highlighted (purple); line
// breaks and repeated blanks of the texts stay as written.
class HighlightedText : public QLabel {
    Q_OBJECT
public:
    using Span = std::pair<QString, bool>; // text, highlighted
    HighlightedText(const QList<Span> &spans, double fontSize, QWidget *parent = nullptr);

    static QString html(const QList<Span> &spans);
};

// The slogan of the login page.
class StartText : public HighlightedText {
    Q_OBJECT
public:
    explicit StartText(QWidget *parent = nullptr);
    static QList<Span> spans();
};

// A grey rule, "or", a grey rule.
class OrPanel : public QWidget {
    Q_OBJECT
public:
    explicit OrPanel(QWidget *parent = nullptr);
};

#pragma once

#include <QLabel>

#include <memory>
#include <utility>

class Effect;

// One centred paragraph of translated spans, plain (black) or highlighted (purple); line
// breaks and repeated blanks of the texts stay as written.
class HighlightedText : public QLabel {
    Q_OBJECT
public:
    using Span = std::pair<QString, bool>; // text, highlighted
    HighlightedText(const QList<Span> &spans, double fontSize, QWidget *parent = nullptr);

    static QString html(const QList<Span> &spans);
};

// The slogan of the login page, in the current interface language.
class StartText : public HighlightedText {
    Q_OBJECT
public:
    explicit StartText(QWidget *parent = nullptr);
    ~StartText() override;
    static QList<Span> spans();

private:
    std::unique_ptr<Effect> _effect; // last
};

// A grey rule, "or", a grey rule; the word follows the interface language.
class OrPanel : public QWidget {
    Q_OBJECT
public:
    explicit OrPanel(QWidget *parent = nullptr);
    ~OrPanel() override;

private:
    std::unique_ptr<Effect> _effect; // last
};

#pragma once

#include "common/styles/text_style.h"

#include <QLabel>
#include <QList>

#include <functional>

// A piece of a paragraph: a text in its style, optionally underlined and tappable.
struct InlineTextSpan {
    QString text;
    TextStyle style;
    bool underline = false;
    std::function<void()> onTap = {};
};

// A wrapping paragraph made of spans; a tap on a tappable span runs its action.
class SpanParagraph : public QLabel {
    Q_OBJECT
public:
    explicit SpanParagraph(QList<InlineTextSpan> spans, QWidget *parent = nullptr);

    const QList<InlineTextSpan> &spans() const { return _spans; }
    // Runs the action of the span at `index`, as a tap on it does.
    void activate(int index);

    static QString html(const QList<InlineTextSpan> &spans);

private:
    QList<InlineTextSpan> _spans;
};

/*
 * Breaks text into lines with QTextLayout, one explicit paragraph at a time, and stops at the line
 * limit with an ellipsis. Height, size hint and painting all draw on the same broken lines, kept
 * per width in two memos: the raw lines, and those lines elided once more for painting. The memos
 * are asked by width alone, so whatever changes the text or the limit must clear both and ask the
 * layout for a new height.
 */
#include "common/widgets/text/clamped_text.h"

#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

ClampedText::Lines ClampedText::layout(const QString &text, const TextStyle &style, qreal width, int maxLines)
{
    Lines result;
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size() && !result.exceeded; ++p) {
        const QString &paragraph = paragraphs[p];
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QPair<int, int>> lines; // start and length
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append({line.textStart(), line.textLength()});
        }
        layout.endLayout();
        // An empty paragraph still takes a line, so "a\n\nb" needs three.
        if (lines.isEmpty())
            lines.append({0, 0});
        for (qsizetype l = 0; l < lines.size(); ++l) {
            const bool last = result.lines.size() == maxLines - 1;
            // With a limit of 2, "a\nb\nc" reaches its last line at "b" while a paragraph is still
            // left, so that line becomes "b…" and both loops end.
            const bool more = l + 1 < lines.size() || p + 1 < paragraphs.size();
            if (last && more) {
                // The last line takes the rest of its paragraph, cut with an ellipsis.
                const QString rest = paragraph.mid(lines[l].first).trimmed();
                // When the rest fits, eliding leaves it unchanged although later paragraphs are
                // dropped; the ellipsis is then added by hand and the result fitted again.
                QString cut = metrics.elidedText(rest, Qt::ElideRight, width);
                if (!cut.endsWith(QChar(0x2026)))
                    cut = metrics.elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
                result.lines << cut;
                result.exceeded = true;
                break;
            }
            // Trimming drops the space at which the line was wrapped, which would otherwise count
            // when the line is aligned.
            result.lines << paragraph.mid(lines[l].first, lines[l].second).trimmed();
        }
    }
    return result;
}

ClampedText::ClampedText(const QString &text, const TextStyle &style, int maxLines, Qt::Alignment alignment,
                         QWidget *parent)
    : QWidget(parent)
    , _text(text)
    , _style(style)
    , _maxLines(maxLines)
    , _alignment(alignment)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setText(const QString &text)
{
    _text = text;
    _lines.clear();
    _paintedLines.clear();
    updateGeometry();
    update();
}

void ClampedText::setMaxLines(int maxLines)
{
    if (maxLines == _maxLines)
        return;
    _maxLines = maxLines;
    _lines.clear();
    _paintedLines.clear();
    updateGeometry();
    update();
}

QStringList ClampedText::shownLines() const
{
    return linesAt(width());
}

QStringList ClampedText::linesAt(int width) const
{
    return _lines.at(width, [this](int asked) { return layout(_text, _style, asked, _maxLines).lines; });
}

int ClampedText::heightForWidth(int width) const
{
    // Rounding up keeps the last line whole: three lines of 19.5 px ask for 59. Empty text still
    // counts as one line.
    return qCeil(linesAt(width).size() * KitText::lineHeight(_style));
}

QSize ClampedText::sizeHint() const
{
    qreal widest = 0;
    for (const QString &paragraph : _text.split(QLatin1Char('\n')))
        widest = std::max(widest, KitText::width(_style, paragraph));
    // The extra pixel gives the widest paragraph some slack against being wrapped at its own hint.
    const int w = qCeil(widest) + 1;
    return {w, heightForWidth(w)};
}

QSize ClampedText::minimumSizeHint() const
{
    return {0, qCeil(KitText::lineHeight(_style))};
}

void ClampedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal line = KitText::lineHeight(_style);
    const QStringList lines = _paintedLines.at(width(), [this](int asked) {
        QStringList painted;
        for (const QString &shown : linesAt(asked))
            painted << KitText::elidedLine(_style, shown, asked);
        return painted;
    });
    // The step is the same line height that heightForWidth() counts with; only the horizontal part
    // of the alignment is used.
    for (qsizetype i = 0; i < lines.size(); ++i)
        KitText::drawFittingLine(painter, QRectF(0, i * line, width(), line), _style, lines[i],
                                 (_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

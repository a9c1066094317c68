#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_text.h"

#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QTextLayout>
#include <QTextOption>

#include <memory>
#include <optional>

namespace monitoring_grid_text {
namespace {

// What a line is laid out for: the text before eliding, the style's font, the box's size, the
// flags, and what the painter's font is resolved against.
struct LineKey
{
    QString text;
    double fontSize;
    int weight;
    std::optional<double> wordSpacing;
    double width;
    double height;
    int flags;
    int dpi;
    Qt::LayoutDirection direction;
    friend bool operator==(const LineKey &, const LineKey &) = default;
    friend size_t qHash(const LineKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.text, key.fontSize, key.weight, key.width, key.height, key.flags, key.dpi,
                          int(key.direction));
    }
};

struct Line
{
    // The text as drawText gets it: elided to the box.
    QString shown;
    // Null: drawn by drawText (a form the kept line does not cover), or nothing to draw.
    std::shared_ptr<QTextLayout> layout;
    // Where drawText puts the text's bounds in a box at the origin, and the line in it.
    QRectF bounds;
    double lineLeft = 0;
};

// Whether drawText would lay the text out as one line of a plain layout, placed by the
// offsets worked out below: a painter that only translates and does not mirror alignments
// (left to right, or the direction of the text itself, as a painter on an image has it), a
// font without decorations, the alignments the grid uses.
bool keepable(const QPainter &painter, int flags)
{
    const QFont &font = painter.font();
    const int horizontal = flags & Qt::AlignHorizontal_Mask;
    return painter.transform().type() <= QTransform::TxTranslate && painter.layoutDirection() != Qt::RightToLeft
        && !font.underline() && !font.overline() && !font.strikeOut()
        && (horizontal == Qt::AlignLeft || horizontal == Qt::AlignHCenter);
}

Line layOut(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text, int flags)
{
    Line line;
    line.shown = KitText::metrics(style).elidedText(text, Qt::ElideRight, box.width());
    if (line.shown.isEmpty() || !keepable(painter, flags))
        return line;
    // drawText's own changes to a one-line text: breaks and tabs become spaces.
    QString laid = line.shown;
    for (QChar &c : laid) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
        else if (c == QChar(ushort(0x9c)))
            return line; // a text with length variants
    }
    auto layout = std::make_shared<QTextLayout>(laid, painter.font());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine first = layout->createLine();
    first.setLineWidth(0x01000000);
    first.setPosition(QPointF(0, 0));
    const bool oneLine = first.isValid() && first.textLength() == laid.size() && !layout->createLine().isValid();
    layout->endLayout();
    if (!oneLine)
        return line;
    line.bounds = painter.boundingRect(QRectF(0, 0, box.width(), box.height()), flags, line.shown);
    if ((flags & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter)
        line.lineLeft = (box.width() - first.horizontalAdvance()) / 2;
    line.layout = std::move(layout);
    return line;
}

const Line &lineFor(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text, int flags)
{
    static QHash<LineKey, Line> lines;
    const QPaintDevice *device = painter.device();
    const LineKey key{text,         style.fontSize, style.weight, style.wordSpacing,         box.width(),
                      box.height(), flags,          device ? device->logicalDpiY() : 0, painter.layoutDirection()};
    if (const auto it = lines.constFind(key); it != lines.cend())
        return *it;
    if (lines.size() >= 2048)
        lines.clear();
    return *lines.insert(key, layOut(painter, box, style, text, flags));
}

} // namespace

bool drawsKeptLine(const QPainter &painter, Qt::Alignment alignment)
{
    return keepable(painter, int(alignment | Qt::TextSingleLine));
}

void drawLine(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text, Qt::Alignment alignment)
{
    painter.save();
    painter.setFont(style.font());
    painter.setPen(style.color);
    const int flags = int(alignment | Qt::TextSingleLine);
    const Line &line = lineFor(painter, box, style, text, flags);
    // The kept line is drawn only by a painter of the kind it was laid out for.
    if (!line.layout || !keepable(painter, flags)) {
        painter.drawText(box, flags, line.shown);
    } else {
        // The same sums as drawText's, so the same pixels.
        const QRectF bounds(box.x() + line.bounds.x(), box.y() + line.bounds.y(), line.bounds.width(),
                            line.bounds.height());
        const bool clip = !box.contains(bounds);
        if (clip) {
            painter.save();
            painter.setClipRect(box, Qt::IntersectClip);
        }
        line.layout->lineAt(0).draw(&painter, QPointF(box.x() + line.lineLeft, box.y() + line.bounds.y()));
        if (clip)
            painter.restore();
    }
    painter.restore();
}

} // namespace monitoring_grid_text

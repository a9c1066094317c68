#include "notification/presentation/widgets/message_body.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>

namespace {

constexpr auto features = QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub
                                                           | QTextDocument::MarkdownNoHTML);

struct Picture {
    int position;
    int length;
    QString text;
};

} // namespace

MessageBodyDocument::MessageBodyDocument(QObject *parent)
    : QTextDocument(parent)
{
    setDocumentMargin(0);
    setDefaultFont(KitText::style(KitColors::black, 14, 300).font());
}

void MessageBodyDocument::setMessage(const QString &markdown)
{
    setMarkdown(markdown, features);
    _replacePicturesAndStyleLinks();
}

// Pictures become their description (or their address) as plain text, so the message
// shows what it refers to without fetching it.
void MessageBodyDocument::_replacePicturesAndStyleLinks()
{
    QList<Picture> pictures;
    QTextCursor styling(this);
    for (QTextBlock block = begin(); block != end(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                QString text = image.property(QTextFormat::ImageAltText).toString();
                if (text.isEmpty())
                    text = image.name();
                pictures.append({fragment.position(), fragment.length(), text});
                continue;
            }
            format.setForeground(format.isAnchor() ? KitColors::purple : KitColors::black);
            format.setFontUnderline(format.isAnchor());
            styling.setPosition(fragment.position());
            styling.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            styling.setCharFormat(format);
        }
    }
    // From the end, so earlier positions stay valid.
    for (auto picture = pictures.crbegin(); picture != pictures.crend(); ++picture) {
        QTextCursor cursor(this);
        cursor.setPosition(picture->position);
        cursor.setPosition(picture->position + picture->length, QTextCursor::KeepAnchor);
        QTextCharFormat plain;
        plain.setForeground(KitColors::black);
        cursor.insertText(picture->text, plain);
    }
}

QVariant MessageBodyDocument::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type);
    Q_UNUSED(name);
    ++_resourceRequests;
    return {};
}

MessageBody::MessageBody(const QString &markdown, std::function<void(const QString &href)> onLinkTap,
                         QWidget *parent, int width)
    : QTextBrowser(parent)
    , _document(new MessageBodyDocument(this))
{
    // Read before the document has a layout: a layout would ask for the pictures' data
    // before they are replaced.
    _document->setMessage(markdown);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Nothing fills the viewport, so the item's box shows through (a style sheet saying so
    // would cost every message a style of its own).
    viewport()->setAutoFillBackground(false);
    // Given last, at the width it will have: each setting above that moves the viewport would
    // lay the text out again. A document without a page is not laid out when taken on; the
    // browser gives it its page, and lays it out, right after.
    if (width > 0)
        resize(width, height());
    _document->setPageSize(QSizeF(0, 0));
    setDocument(_document);
    connect(_document, &QTextDocument::contentsChanged, this, [this] { _heightsByWidth.clear(); });
    connect(this, &QTextBrowser::anchorClicked, this, [onLinkTap = std::move(onLinkTap)](const QUrl &link) {
        if (onLinkTap)
            onLinkTap(link.toString(QUrl::FullyEncoded));
    });
}

int MessageBody::estimatedHeight(const QString &markdown, int width)
{
    // Shaping the text is what laying it out costs; a block's lines are counted from its
    // length in average characters instead, its margins taken as the layout takes them (the
    // larger of two that meet).
    MessageBodyDocument document;
    document.setMessage(markdown);
    const QFontMetricsF metrics(document.defaultFont());
    const qreal average = metrics.averageCharWidth();
    const qreal wordEnd = 3 * average;
    const qreal lineHeight = std::ceil(metrics.height()); // the layout places lines on whole pixels
    qreal height = 0;
    qreal marginBelow = 0;
    bool first = true;
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        qreal indent = format.leftMargin() + format.indent() * document.indentWidth();
        if (const QTextList *list = block.textList())
            indent += list->format().indent() * document.indentWidth();
        // A line breaks between words, so about half a word is left over at the end of each.
        const qreal room = qMax(average, width - indent - format.rightMargin() - wordEnd);
        const qreal lines = qMax<qreal>(1, std::ceil(block.length() * average / room));
        height += (first ? format.topMargin() : qMax(marginBelow, format.topMargin())) + lines * lineHeight;
        marginBelow = format.bottomMargin();
        first = false;
    }
    return qMax(1, qCeil(height + marginBelow));
}

int MessageBody::heightForWidth(int width) const
{
    // The text laid out at the width it is shown at answers at once; another width is measured
    // on a copy, so what is shown keeps its layout.
    return _heightsByWidth.at(width, [this](int asked) {
        if (_document->textWidth() == asked)
            return qCeil(_document->size().height());
        std::unique_ptr<QTextDocument> measure(_document->clone());
        measure->setTextWidth(asked);
        return qCeil(measure->size().height());
    });
}

QSize MessageBody::sizeHint() const
{
    const int width = qMax(this->width(), 200);
    return {width, heightForWidth(width)};
}

QSize MessageBody::minimumSizeHint() const
{
    return {0, heightForWidth(qMax(width(), 200))};
}

QVariant MessageBody::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type);
    Q_UNUSED(name);
    return {};
}

void MessageBody::resizeEvent(QResizeEvent *event)
{
    // A first resize has no old size, and the browser would lay the text out again for it even
    // when it stands at this width already (it was given its width before it was shown).
    if (!event->oldSize().isValid() && _document->textWidth() == viewport()->width()) {
        QResizeEvent sameWidth(event->size(), event->size());
        QTextBrowser::resizeEvent(&sameWidth);
    } else {
        QTextBrowser::resizeEvent(event);
    }
    // The browser has laid the text out at its new width already; setting the same width
    // again would lay it all out once more.
    if (_document->textWidth() != viewport()->width())
        _document->setTextWidth(viewport()->width());
    _fitHeight();
}

void MessageBody::setMessage(const QString &markdown)
{
    _document->setMessage(markdown);
    _fitHeight();
}

void MessageBody::_fitHeight()
{
    const int height = qCeil(_document->size().height());
    if (height != this->height())
        setFixedHeight(height);
}

#include "notification/presentation/widgets/message_body.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QAbstractTextDocumentLayout>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>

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
                         QWidget *parent)
    : QTextBrowser(parent)
    , _document(new MessageBodyDocument(this))
{
    // Read before the document has a layout: a layout would ask for the pictures' data
    // before they are replaced.
    _document->setMessage(markdown);
    setDocument(_document);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    connect(_document, &QTextDocument::contentsChanged, this, [this] { _heightsByWidth.clear(); });
    connect(this, &QTextBrowser::anchorClicked, this, [onLinkTap = std::move(onLinkTap)](const QUrl &link) {
        if (onLinkTap)
            onLinkTap(link.toString(QUrl::FullyEncoded));
    });
}

int MessageBody::heightForWidth(int width) const
{
    return _heightsByWidth.at(width, [this](int asked) {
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
    QTextBrowser::resizeEvent(event);
    _document->setTextWidth(viewport()->width());
    const int height = qCeil(_document->size().height());
    if (height != this->height())
        setFixedHeight(height);
}

#pragma once

#include "common/utils/per_width_memo.h"

#include <QTextBrowser>
#include <QTextDocument>

#include <functional>

// The text of a notification as the backend wrote it, in Markdown. Raw HTML stays visible
// as text, a picture shows as its description, and nothing is ever loaded from anywhere.
class MessageBodyDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit MessageBodyDocument(QObject *parent = nullptr);

    void setMessage(const QString &markdown);
    // How often the layout asked for a resource (always answered with nothing).
    int resourceRequests() const { return _resourceRequests; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void _replacePicturesAndStyleLinks();

    int _resourceRequests = 0;
};

// The body of one notification: selectable text, paragraphs in black, links in purple and
// underlined. A link goes only to onLinkTap with its target as written; nothing opens it.
class MessageBody : public QTextBrowser {
    Q_OBJECT
public:
    // `width` is the width it will be shown at, when known: its text is laid out at it at once
    // instead of at a default width first.
    MessageBody(const QString &markdown, std::function<void(const QString &href)> onLinkTap,
                QWidget *parent = nullptr, int width = -1);

    MessageBodyDocument *messageDocument() const { return _document; }
    // Shows another text, as tall as it is.
    void setMessage(const QString &markdown);
    // The text's height at a width, guessed from its blocks' lengths without laying it out.
    static int estimatedHeight(const QString &markdown, int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _fitHeight();

    MessageBodyDocument *_document;
    // The text's height at each width asked for, until the text changes.
    mutable PerWidthMemo<int> _heightsByWidth;
};

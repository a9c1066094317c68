/*
 * Checks a text that came from outside and passes it to the one installed receiver, or holds it
 * until there is one. deliver() asks refusalOf() first, so a refused text neither reaches the
 * receiver nor replaces a link that is waiting. setReceiver() hands a waiting link over as soon as
 * a receiver is there.
 */
#include "platform/links/link_delivery.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcIncomingLinks, "zelvane.links.incoming")

namespace {

QString sourceName(LinkDelivery::Source source)
{
    return source == LinkDelivery::Source::commandLine ? QStringLiteral("the command line")
                                                       : QStringLiteral("another start");
}

} // namespace

LinkDelivery &LinkDelivery::instance()
{
    static LinkDelivery delivery;
    return delivery;
}

std::optional<QString> LinkDelivery::linkArgument(const QStringList &arguments)
{
    // The search starts after the program name; the min keeps its start inside an empty list. For
    // "Zelvane", "-v", "x" it passes over "-v" and finds "x".
    const auto found = std::find_if(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(),
                                    [](const QString &argument) { return !argument.startsWith(u'-'); });
    if (found == arguments.end())
        return std::nullopt;
    return *found;
}

std::optional<QString> LinkDelivery::refusalOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("empty");
    if (text.size() > maxLength)
        return QStringLiteral("longer than %1 characters").arg(maxLength);
    // Bytes that were not UTF-8 arrive as replacement characters.
    const bool binary = std::any_of(text.begin(), text.end(), [](QChar c) {
        // Line breaks are control characters too, so a link that passes fits the one-line form
        // SingleInstance sends.
        return c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control || c.isNonCharacter();
    });
    if (binary)
        return QStringLiteral("not text");
    return std::nullopt;
}

bool LinkDelivery::deliver(const QString &text, Source source)
{
    if (const std::optional<QString> refusal = refusalOf(text)) {
        qCWarning(lcIncomingLinks).noquote() << "[Links] refused a link from" << sourceName(source) + u':' << *refusal;
        return false;
    }
    qCInfo(lcIncomingLinks).noquote() << "[Links] a link arrived from" << sourceName(source);
    if (_receiver)
        _receiver(text);
    else
        _waiting = text;
    return true;
}

void LinkDelivery::setReceiver(std::function<void(const QString &)> receiver)
{
    _receiver = std::move(receiver);
    // The exchange empties _waiting before the call, so the link is handed over once.
    if (_receiver && _waiting)
        _receiver(*std::exchange(_waiting, std::nullopt));
}

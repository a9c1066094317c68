#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcIncomingLinks)

// Links that reach the program from outside: the one on its command line
// (`Zelvane <link>`, as the desktop entry starts it) and those that later starts hand over
// (SingleInstance). Each is checked as text before anyone sees it; what a link means is
// for its receiver, which the application installs at start. A link that arrives before
// then waits for it (the latest one). A refused link is logged with the reason, never with
// its text: it may carry an invitation id.
class LinkDelivery {
public:
    enum class Source { commandLine, anotherStart };

    // Longer than any link the application hands out; an argument beyond it is not a link.
    static constexpr qsizetype maxLength = 2048;

    static LinkDelivery &instance();

    // The link argument of a command line (program name first): the first argument that is
    // not an option, or none.
    static std::optional<QString> linkArgument(const QStringList &arguments);
    // Why a text cannot be a link (empty, too long, control characters or bytes that were
    // not text), or none when it can.
    static std::optional<QString> refusalOf(const QString &text);

    // Hands the link to the receiver, or keeps it until one is installed. False, with a log
    // line, when the text is refused.
    bool deliver(const QString &text, Source source);
    // Installs the receiver (or removes it with an empty function); a link kept meanwhile
    // goes to it at once.
    void setReceiver(std::function<void(const QString &)> receiver);

private:
    LinkDelivery() = default;

    std::function<void(const QString &)> _receiver;
    std::optional<QString> _waiting;
};

#pragma once

#include <QLoggingCategory>
#include <QUrl>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcLinks)

// Which addresses the application hands to the platform. Links typed by other users or
// sent by the backend could name any scheme (a local file, a script, a custom handler), so
// only web pages, phone numbers and the two support messengers are opened, after parsing:
//   http and https with a host; tel with a number; tg and whatsapp.
// Anything else is refused and logged (by scheme only, never the address).
class LinkPolicy {
public:
    LinkPolicy() = delete;

    // The parsed address when it may be opened.
    static std::optional<QUrl> openable(const QString &text);
    static bool isAllowed(const QUrl &url);
};

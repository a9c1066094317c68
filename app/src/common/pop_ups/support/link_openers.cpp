/*
 * Opens outside addresses and the support chooser. The browser and contact openers go through
 * LinkOpener::open, which raises on failure, while the WhatsAppLink openers only show a dialog
 * whose cards open the links later. The coroutines never suspend: their work is done by the time
 * the task is returned.
 */
#include "common/pop_ups/support/link_openers.h"

#include "build_settings.h"
#include "common/data/url.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/messenger_show_dialog.h"
#include "common/utils/links/link_policy.h"
#include "common/utils/links/url_launcher.h"

LinkLaunchError::LinkLaunchError(const QString &link)
    : std::runtime_error(QStringLiteral("Could not launch %1").arg(link).toStdString())
{
}

void LinkOpener::open(const QString &link)
{
    const auto url = LinkPolicy::openable(link);
    if (!url)
        throw LinkLaunchError(link);
    UrlLauncher &launcher = UrlLauncher::instance();
    // A false from canLaunch skips launch; either refusal ends in the same error.
    if (!launcher.canLaunch(*url) || !launcher.launch(*url, LaunchMode::platformDefault))
        throw LinkLaunchError(link);
}

bool LinkOpener::tryOpen(const QString &link)
{
    try {
        open(link);
        return true;
    } catch (const LinkLaunchError &) {
        return false;
    }
}

QCoro::Task<> OpenContactLink::open(QString link)
{
    // A LinkLaunchError raised here is stored in the task and reaches whoever awaits it, not the
    // caller of open.
    LinkOpener::open(link);
    co_return;
}

QCoro::Task<> PersonalDataLink::openBrowser()
{
    LinkOpener::open(QString::fromUtf8(build::privacyPolicyUrl));
    co_return;
}

QCoro::Task<> BuyControlUnitLink::openBrowser()
{
    LinkOpener::open(QString::fromUtf8(build::shopUrl));
    co_return;
}

QString WhatsAppLink::supportBotLink()
{
    return QString::fromUtf8(build::supportTelegramUrl);
}

void WhatsAppLink::_showMessengerDialog(const QString &chatLink)
{
    try {
        // The link is captured by value, so the builder does not depend on the caller's string.
        showKitDialog([chatLink] { return new MessengerShowDialog(chatLink, supportBotLink()); });
    } catch (const std::exception &) {
        // The exception stops here, so the public openers' tasks still complete normally.
        qCWarning(lcLinks) << "WhatsApp is not installed.";
    }
}

QCoro::Task<> WhatsAppLink::openWhatsAppHelp()
{
    _showMessengerDialog(Url::whatsAppUrlHelp());
    co_return;
}

QCoro::Task<> WhatsAppLink::openWhatsApp()
{
    _showMessengerDialog(Url::whatsAppUrlHelp());
    co_return;
}

QCoro::Task<> WhatsAppLink::openWhatsAppCodeHelping()
{
    _showMessengerDialog(Url::whatsAppUrlCodeHelping());
    co_return;
}

QCoro::Task<> WhatsAppLink::openWhatsAppHolder()
{
    _showMessengerDialog(Url::whatsAppUrlHolder());
    co_return;
}

/*
 * Builds the addresses of the guide videos for the language in use. The public address functions
 * pass a bare name to one helper, which joins the build's base address, that name and a language
 * suffix. The locale is looked up anew on each call, so nothing here has to be refreshed when the
 * language changes.
 */
#include "common/widgets/guide_sheets/guide_video_player_url_const.h"

#include "build_settings.h"
#include "platform/translations/translations.h"

namespace {

QString videoUrl(const QString &name)
{
    QString base = QString::fromUtf8(build::guideVideoUrl);
    // The pattern below brings its own slash, so a base ending in "/" or "//" would otherwise give
    // a doubled one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString language = GuideVideoPlayerUrlConst::isRussian(GuideVideoPlayerUrlConst::interfaceLocale())
                                 ? QStringLiteral("ru")
                                 : QStringLiteral("en");
    return QStringLiteral("%1/%2_%3.mp4").arg(base, name, language);
}

} // namespace

QLocale GuideVideoPlayerUrlConst::interfaceLocale()
{
    const Translations &store = Translations::instance();
    // The default locale is the device's unless the application set another.
    return store.hasLocale() ? store.locale() : QLocale();
}

bool GuideVideoPlayerUrlConst::isRussian(const QLocale &locale)
{
    // QLocale already maps retired language codes onto the current ones.
    return QLocale::languageToCode(locale.language()).toLower() == QLatin1String("ru");
}

QString GuideVideoPlayerUrlConst::controlUnitConnectionVideoUrl()
{
    return videoUrl(QStringLiteral("control_unit_connection"));
}

QString GuideVideoPlayerUrlConst::deviceConnectionVideoUrl()
{
    return videoUrl(QStringLiteral("device_connection"));
}

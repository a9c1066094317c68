/*
 * Holds the fixed list of video guides, remembers which were viewed and decides what address the
 * player may open. Viewed ids live in the preferences: loadViewedGuideOrder() reads them,
 * markGuideAsViewed() rewrites them, and sortedGuides() turns them into the display order.
 * Separately, resolveEmbedUrl() filters a configured address and dialogFrameSize() fits the video
 * into a window.
 */
#include "main_menu/models/main_menu_video_guide.h"

#include "build_settings.h"
#include "common/session/preferences.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace {

// Derives the translation keys from the id: "start" gives "main_menu_guide_start_title" and
// "main_menu_guide_start_description". The label only names the icon file.
MainMenuVideoGuide guide(const char *id, const char *label, const char *videoUrl)
{
    const QString name = QString::fromLatin1(id);
    return {name, u":/assets/icons/main_menu/"_qs + QString::fromLatin1(label) + u".svg"_qs,
            u"main_menu_guide_"_qs + name + u"_title"_qs, u"main_menu_guide_"_qs + name + u"_description"_qs,
            QString::fromUtf8(videoUrl)};
}

const QRegularExpression &iframeSrcRegExp()
{
    static const QRegularExpression pattern(QStringLiteral(R"(src\s*=\s*["']([^"']+)["'])"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

const QList<MainMenuVideoGuide> &MainMenuVideoGuides::catalogue()
{
    // These ids are also what the preferences store, so renaming one makes its guide count as not
    // viewed.
    static const QList<MainMenuVideoGuide> guides{
        guide("start", "rocket-takeoff", build::guideStartUrl),
        guide("techmaps", "diagram-3", build::guideTechmapsUrl),
        guide("indicators", "speedometer2", build::guideIndicatorsUrl),
        guide("automatization", "cpu", build::guideAutomatizationUrl),
        guide("task_tracker", "list-check", build::guideTaskTrackerUrl),
        guide("registry", "journal-text", build::guideRegistryUrl),
    };
    return guides;
}

bool MainMenuVideoGuides::isCatalogueId(const QString &id)
{
    const auto &guides = catalogue();
    return std::any_of(guides.begin(), guides.end(), [&](const MainMenuVideoGuide &g) { return g.id == id; });
}

QStringList MainMenuVideoGuides::loadViewedGuideOrder()
{
    QStringList viewed;
    for (const QString &id : Preferences::getStringList(viewedKey).value_or(QStringList{})) {
        // Ids that are no longer in the catalogue are skipped; the stored list itself is not
        // rewritten here.
        if (isCatalogueId(id))
            viewed << id;
    }
    if (!viewed.isEmpty())
        return viewed;
    // Also reached when the stored list held only unknown ids.
    const std::optional<QString> last = Preferences::getString(lastViewedKey);
    if (!last || !isCatalogueId(*last))
        return {};
    Preferences::setStringList(viewedKey, {*last});
    return {*last};
}

QStringList MainMenuVideoGuides::markGuideAsViewed(const QStringList &viewed, const QString &id)
{
    QStringList order = viewed;
    // Removing before appending keeps the id single: [start, registry] with start opened again
    // becomes [registry, start].
    order.removeAll(id);
    order << id;
    Preferences::setStringList(viewedKey, order);
    Preferences::setString(lastViewedKey, id);
    return order;
}

QList<MainMenuVideoGuide> MainMenuVideoGuides::sortedGuides(const QStringList &viewed)
{
    // With [registry, start] viewed, the result is techmaps, indicators, automatization,
    // task_tracker, registry, start.
    QList<MainMenuVideoGuide> sorted;
    for (const MainMenuVideoGuide &g : catalogue()) {
        if (!viewed.contains(g.id))
            sorted << g;
    }
    for (const QString &id : viewed) {
        for (const MainMenuVideoGuide &g : catalogue()) {
            if (g.id == id)
                sorted << g;
        }
    }
    return sorted;
}

QUrl MainMenuVideoGuides::allowedOrigin()
{
    return QUrl(QString::fromUtf8(build::guideVideoUrl));
}

std::optional<QUrl> MainMenuVideoGuides::resolveEmbedUrl(const QString &text)
{
    return resolveEmbedUrl(text, allowedOrigin());
}

std::optional<QUrl> MainMenuVideoGuides::resolveEmbedUrl(const QString &text, const QUrl &allowedOrigin)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch src = iframeSrcRegExp().match(trimmed);
    const QString address = src.hasMatch() ? src.captured(1).trimmed() : trimmed;
    // Strict mode makes a malformed address invalid instead of repairing it.
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    // The host must be equal, so a subdomain does not pass. A missing port is read as 443, which
    // makes it equal to an explicit 443.
    const bool onGuideHost = url.scheme() == u"https" && !url.host().isEmpty()
        && url.host().compare(allowedOrigin.host(), Qt::CaseInsensitive) == 0
        && url.port(443) == allowedOrigin.port(443) && url.userInfo().isEmpty();
    if (!onGuideHost)
        return std::nullopt;
    QUrlQuery query(url);
    for (const QString &key : {u"autoplay"_qs, u"playsinline"_qs, u"muted"_qs}) {
        // Removing first replaces a value such as autoplay=0 instead of adding a second one; other
        // parameters stay.
        query.removeAllQueryItems(key);
        query.addQueryItem(key, QStringLiteral("1"));
    }
    url.setQuery(query);
    return url;
}

QSizeF MainMenuVideoGuides::dialogFrameSize(QSizeF window, double popUpPadding)
{
    const double w = window.width();
    const double h = window.height();
    const double sidePadding = w > 550 ? 2 * popUpPadding : 0;
    // For a 1200 x 800 window with padding 20 the width is min(1112, 973.3) = 973.3 and the height
    // min(716, 710) = 710. The video is then 925.3 x 520.5, and the frame returned 973.3 x 568.5.
    const double frameWidth = std::min(w - 48 - sidePadding, w * 0.8111111111111111);
    const double frameHeight = std::min(h - 84, 710.0);
    double videoWidth = std::max(frameWidth - 48, 0.0);
    const double availableHeight = std::max(frameHeight - 48, 0.0);
    double videoHeight = videoWidth / (16.0 / 9.0);
    // In a low window the height leads: 1200 x 400 leaves 268 for the video, so its width becomes
    // 476.4.
    if (videoHeight > availableHeight) {
        videoHeight = availableHeight;
        videoWidth = videoHeight * 16.0 / 9.0;
    }
    return {videoWidth + 48, videoHeight + 48};
}

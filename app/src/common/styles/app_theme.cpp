#include "common/styles/app_theme.h"

#include "common/styles/text_style.h"

#include <QFontDatabase>
#include <QResource>

namespace {

AppThemeData baseTheme()
{
    AppThemeData theme;
    theme.primary = QColor(0xFF6865FFu);
    theme.onPrimary = Qt::white;
    theme.secondary = QColor(0xFF03DAC6u);
    theme.onSecondary = Qt::black;
    theme.error = QColor(0xFFB00020u);
    theme.onError = Qt::white;
    theme.surface = QColor(0xFFFDFDFDu);
    theme.onSurface = Qt::black;
    theme.surfaceTint = Qt::transparent;
    theme.background = Qt::white;
    theme.onBackground = Qt::black;
    theme.cursor = Qt::black;
    theme.selection = QColor(0xFFDCDCFDu);
    theme.selectionHandle = QColor(0xFF6865FFu);
    theme.inkColor = Qt::transparent;
    return theme;
}

// The font file's bytes where the library holds them. Registered by file name, a font is
// read into memory twice (once when it is added, once more when its face is first loaded);
// registered from data it is shared, and raw data over the uncompressed resource copies
// nothing, so only the pages the text actually reads become resident.
QByteArray appFontBytes(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
}

} // namespace

QPalette AppThemeData::palette() const
{
    QPalette palette;
    palette.setColor(QPalette::Window, pageBackground);
    palette.setColor(QPalette::WindowText, onSurface);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::AlternateBase, background);
    palette.setColor(QPalette::Text, onSurface);
    palette.setColor(QPalette::PlaceholderText, QColor(0xFF828282u));
    palette.setColor(QPalette::Button, surface);
    palette.setColor(QPalette::ButtonText, onSurface);
    palette.setColor(QPalette::BrightText, onError);
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, onSurface);
    palette.setColor(QPalette::Link, primary);
    palette.setColor(QPalette::ToolTipBase, surface);
    palette.setColor(QPalette::ToolTipText, onSurface);
    return palette;
}

AppThemeData AppTheme::_buildThemeMobile()
{
    AppThemeData theme = baseTheme();
    theme.pageBackground = QColor(0xFFFDFDFDu);
    return theme;
}

AppThemeData AppTheme::_buildThemeWeb()
{
    AppThemeData theme = baseTheme();
    theme.pageBackground = Qt::white;
    return theme;
}

bool AppFonts::load()
{
    static const bool loaded = [] {
        bool ok = true;
        QString family;
        for (const char *file : {":/assets/fonts/Inter-Regular.otf", ":/assets/fonts/Inter-Light.otf"}) {
            const int id = QFontDatabase::addApplicationFontFromData(appFontBytes(QLatin1String(file)));
            ok = ok && id >= 0;
            if (id >= 0 && family.isEmpty())
                family = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        // The styles keep their family name; the shipped free font stands in for it.
        if (!family.isEmpty())
            QFont::insertSubstitution(TextStyle::fontFamily, family);
        return ok;
    }();
    return loaded;
}

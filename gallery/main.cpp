// The UI kit's gallery: zelvane_gallery [--scene NAME] [--png FOLDER]
// With --png it writes NAME-1280x800.png and NAME-500x800.png of every scene (or of the one
// named) and quits; otherwise it shows the scene (the first one by default) in a window.
#include "gallery_scenes.h"

#include "common/animations/animated_checkmark_v2.h"
#include "common/styles/app_theme.h"
#include "common/utils/custom_size_selection.h"
#include "localisation/language.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

namespace {

void settle()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A window with its own navigator showing one scene.
struct Stage {
    QWidget host;
    ControllerRegistry registry;
    std::unique_ptr<Navigator> navigator;

    Stage(const GalleryScene &scene, QSize size)
    {
        host.resize(size);
        host.setWindowTitle(QStringLiteral("UI kit: ") + scene.name);
        CustomSizeSelection::setNavigatorContext(&host);
        navigator = std::make_unique<Navigator>(&host, registry);
        navigator->toPage({.name = "/", .page = scene.page, .transition = RouteTransition::None});
        host.show();
        settle();
        if (scene.open)
            scene.open();
        settle();
        // Pictures show the finished marks.
        for (auto *mark : host.findChildren<AnimatedCheckmarkV2 *>())
            mark->finish();
        // ... and the end of every entrance (the loops keep their first frame).
        for (auto *animation : host.findChildren<QVariantAnimation *>())
            if (animation->state() == QAbstractAnimation::Running && animation->loopCount() > 0)
                animation->setCurrentTime(animation->totalDuration());
        settle();
    }

    ~Stage() { CustomSizeSelection::setNavigatorContext(nullptr); }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    AppFonts::load();
    // The kit's own texts in English, as the application shows them.
    Language().installInto(Translations::instance());
    Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"png", "Write the pictures into <folder> and quit.", "folder"});
    parser.addOption({"scene", "Only the scene <name>.", "name"});
    parser.addOption({"list", "List the scenes."});
    parser.process(app);

    // Time stands still: timed overlays stay open for the picture.
    ManualClock clock;
    Clock::setInstance(&clock);

    const QList<GalleryScene> scenes = galleryScenes();
    QTextStream out(stdout);
    if (parser.isSet("list")) {
        for (const auto &scene : scenes)
            out << scene.name << '\n';
        return 0;
    }
    const QString only = parser.value("scene");
    if (parser.isSet("png")) {
        QDir folder(parser.value("png"));
        folder.mkpath(".");
        for (const auto &scene : scenes) {
            if (!only.isEmpty() && scene.name != only)
                continue;
            for (const QSize size : {QSize(1280, 800), QSize(500, 800)}) {
                Stage stage(scene, size);
                const QString file =
                    folder.filePath(QStringLiteral("%1-%2x%3.png").arg(scene.name).arg(size.width()).arg(size.height()));
                if (!stage.host.grab().save(file))
                    return 1;
                out << file << '\n';
            }
        }
        return 0;
    }
    const GalleryScene *chosen = &scenes.first();
    for (const auto &scene : scenes)
        if (scene.name == only)
            chosen = &scene;
    Clock::setInstance(nullptr);
    Stage stage(*chosen, QSize(1280, 800));
    return app.exec();
}

/*
 * Answers the "pickImages" call by letting the user choose image files in a dialog. configure()
 * registers handle(), which reads the limit, presents the panel and replies from the panel's
 * completion. That completion may run after handle() has returned, when the dialog is a sheet, or
 * before present() returns, when it is modal to the application. So whatever it needs is held by
 * the closure itself.
 */
#include "image_open_panel_channel.h"

#include <QFileDialog>
#include <QFileInfo>

// Built on first use and kept for the whole run, so the returned reference stays valid.
const QStringList &ImageOpenPanel::allowedExtensions()
{
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("heic"),
                                        QStringLiteral("heif"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                        QStringLiteral("bmp")};
    return extensions;
}

void FileDialogImageOpenPanel::present(QWidget *window, const Options &options, Completion completion)
{
    // A new dialog per call; it deletes itself when it closes.
    auto *dialog = new QFileDialog(options.sheet ? window : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(options.multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Read-only: no folder can be created from the dialog. Links resolve to their targets.
    dialog->setOption(QFileDialog::ReadOnly, true);
    QStringList patterns;
    for (const auto &extension : ImageOpenPanel::allowedExtensions())
        patterns << QStringLiteral("*.") + extension;
    // QFileDialog expects the patterns in brackets, separated by spaces: "Images (*.png *.jpg ...
    // *.bmp)".
    dialog->setNameFilter(QObject::tr("Images (%1)").arg(patterns.join(u' ')));

    // The completion sits in a shared holder so that the lambda below can empty it.
    auto done = std::make_shared<Completion>(std::move(completion));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        if (!*done)
            return;
        // Empties the holder before calling, so a repeated or nested signal finds nothing and the
        // completion runs only once.
        auto finish = std::exchange(*done, nullptr);
        if (result != QDialog::Accepted) {
            finish(std::nullopt);
            return;
        }
        QStringList paths;
        for (const auto &path : dialog->selectedFiles())
            paths << QFileInfo(path).canonicalFilePath();
        finish(paths);
    });
    // open() returns at once and the answer comes later; exec() blocks in its own event loop until
    // the dialog closes.
    if (options.sheet) {
        dialog->setWindowModality(Qt::WindowModal);
        dialog->open();
    } else {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
    }
}

ImageOpenPanelChannel::ImageOpenPanelChannel(QWidget *window, std::unique_ptr<ImageOpenPanel> panel)
    : _window(window)
    , _panel(std::move(panel))
{
}

// The handler captures this object, so the channel must live as long as the messenger can call it.
void ImageOpenPanelChannel::configure(BinaryMessenger &messenger)
{
    messenger.setHandler(QString::fromLatin1(channelName),
                         [this](const MethodCall &call, MethodReply reply) { handle(call, std::move(reply)); });
}

// A limit of 5 gives 5; a missing entry, a string or the double 5.0 gives 1. Zero and negative
// integers pass through, and handle() raises them to 1.
int ImageOpenPanelChannel::readLimit(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return 1;
    const auto map = arguments.toMap();
    const auto limit = map.value(QStringLiteral("limit"));
    switch (limit.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return limit.toInt();
    default:
        return 1;
    }
}

void ImageOpenPanelChannel::handle(const MethodCall &call, MethodReply reply)
{
    if (call.method != QLatin1String(pickImagesMethod)) {
        reply(MethodResult::notImplemented());
        return;
    }
    // The guarded pointer is null once the window has been destroyed.
    if (!_window) {
        // The caller treats an empty list as "nothing chosen" and finishes.
        reply(MethodResult::success(QStringList{}));
        return;
    }
    const int limit = readLimit(call.arguments);
    // With limit 3 the user may select several files, and of five chosen the first three are
    // returned. With limit 0 the dialog takes a single file and one is kept.
    const int keep = std::max(limit, 1);
    ImageOpenPanel::Options options{.multipleSelection = limit >= 2,
                                    .sheet = _window->isVisible() && !_window->isMinimized()};
    auto panel = _panel; // keeps the panel alive until it has answered
    panel->present(_window, options, [reply = std::move(reply), keep, panel](std::optional<QStringList> chosen) {
        QStringList paths = chosen.value_or(QStringList{});
        if (paths.size() > keep)
            paths = paths.mid(0, keep);
        reply(MethodResult::success(paths));
    });
}

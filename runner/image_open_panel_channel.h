#pragma once

#include "platform/host/method_channel.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// The dialog that lets the user choose image files. Replaced in tests.
class ImageOpenPanel {
public:
    struct Options {
        bool multipleSelection = false;
        bool sheet = false; // attached to the visible window, else application-modal
    };
    // Called once when the panel closes; absent when the user cancelled.
    using Completion = std::function<void(std::optional<QStringList> chosenPaths)>;

    virtual ~ImageOpenPanel() = default;
    virtual void present(QWidget *window, const Options &options, Completion completion) = 0;

    static const QStringList &allowedExtensions();
};

class FileDialogImageOpenPanel final : public ImageOpenPanel {
public:
    void present(QWidget *window, const Options &options, Completion completion) override;
};

// Serves "pickImages" on "zelvane/macos_file_picker": a list of at most max(limit, 1)
// chosen image paths, empty when cancelled; never an error.
class ImageOpenPanelChannel {
public:
    static constexpr auto channelName = "zelvane/macos_file_picker";
    static constexpr auto pickImagesMethod = "pickImages";

    ImageOpenPanelChannel(QWidget *window, std::unique_ptr<ImageOpenPanel> panel);

    void configure(BinaryMessenger &messenger);

    // The "limit" entry of the call's argument; 1 for anything that is not an integer there.
    static int readLimit(const QVariant &arguments);

private:
    void handle(const MethodCall &call, MethodReply reply);

    QPointer<QWidget> _window;
    std::shared_ptr<ImageOpenPanel> _panel;
};

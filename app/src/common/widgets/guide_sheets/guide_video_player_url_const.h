#pragma once

#include <QLocale>
#include <QString>

// The guide videos' addresses for the interface language: Russian, else English. They lie
// under the build's guide-video address.
class GuideVideoPlayerUrlConst {
public:
    GuideVideoPlayerUrlConst() = delete;

    static QString controlUnitConnectionVideoUrl();
    static QString deviceConnectionVideoUrl();

    // The interface locale when one is set, else the device's.
    static QLocale interfaceLocale();
    static bool isRussian(const QLocale &locale);
};

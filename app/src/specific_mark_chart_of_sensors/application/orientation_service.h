#pragma once

#include <QStringList>

// Preferred screen orientations. A desktop window has none to set, so this only records and
// logs what the screens ask for; the turned mobile layout is drawn by the page itself.
class OrientationService {
public:
    OrientationService() = delete;

    static void setPreferredOrientations(const QStringList &orientations);
    static QStringList preferredOrientations();
};

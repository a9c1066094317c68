#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// One picture of the gallery: a page of controls, and optionally what opens over it.
struct GalleryScene {
    QString name;
    std::function<QWidget *()> page;
    std::function<void()> open = {};
};

QList<GalleryScene> galleryScenes();
// Input fields, drop-down menus, the picker and the sheets.
QList<GalleryScene> uiKitMenuScenes();
// Page frames, app bars, containers, loaders and the scrollbar.
QList<GalleryScene> uiKitFrameScenes();
// Avatars and logos, sensor issues, the guide video player and the guide sheets.
QList<GalleryScene> uiKitMediaScenes();

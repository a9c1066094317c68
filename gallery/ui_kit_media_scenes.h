#pragma once

#include "gallery_scenes.h"

// Avatars and logos, sensor issues, the guide video player and the guide sheets.
QList<GalleryScene> uiKitMediaScenes();

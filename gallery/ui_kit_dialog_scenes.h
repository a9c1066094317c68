#pragma once

#include "gallery_scenes.h"

// The list, tab and support-link scenes; `backdrop` is the page shown behind dialogs.
QList<GalleryScene> listAndTabDialogScenes(std::function<QWidget *()> backdrop);

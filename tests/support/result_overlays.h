#pragma once

class QWidget;

// How many success or failure overlays (result boxes) the window shows now.
int visibleResultOverlays(const QWidget &window);

#pragma once

class QScrollArea;
class QWidget;

// A frameless vertical scroll area over `content` that paints nothing itself, so the card
// or page behind it shows through.
QScrollArea *transparentScrollArea(QWidget *content);

// A frameless row over `content` that scrolls sideways on its own, without bars or a fill of
// its own, while the page around it scrolls vertically; it asks for no width, so the page
// never grows past its window for it. Its height is the caller's to fix.
QScrollArea *sidewaysScrollArea(QWidget *content);

#pragma once

class QScrollArea;
class QWidget;

// A frameless vertical scroll area over `content` that paints nothing itself, so the card
// or page behind it shows through.
QScrollArea *transparentScrollArea(QWidget *content);

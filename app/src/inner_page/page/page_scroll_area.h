#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

// A vertical scroll area without frame whose content is a column on the page's near-white
// (not the grey of a plain window); `column` receives the content's layout.
QScrollArea *pageScrollArea(QWidget *parent, QVBoxLayout **column);

#pragma once

class QScrollArea;
class QWidget;

// The scroll view of the profile and feed pages: vertical only, without a frame, the
// content as wide as the view.
QScrollArea *verticalScrollArea(QWidget *content, QWidget *parent);
// The same view as the only child of `host`, filling it.
QScrollArea *fillWithVerticalScrollArea(QWidget *host, QWidget *content);

#pragma once

#include "common/styles/text_style.h"

#include <QString>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class StyledLabel;

// The layout pieces the sensor pages share.
namespace SensorPageParts {

inline constexpr int sidePadding = 20;

// A label of a text from the backend: never read as markup.
StyledLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent, bool wrap = true);
// The page's own column, the app bar on the page's ground at its top.
QVBoxLayout *appBarColumn(QWidget *page);
// The page's scrolling column, 8 above and 24 below its content.
QScrollArea *scrollingBody(QWidget *page, QVBoxLayout **column);
// The widget in a row within the side padding.
QHBoxLayout *padded(QWidget *widget);

} // namespace SensorPageParts

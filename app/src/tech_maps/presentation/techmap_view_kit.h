#pragma once

#include "common/styles/text_style.h"

#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

// Small building blocks the editor's views share.
namespace TechmapViewKit {

inline const QColor accent{0xFF6865FFu};
inline const QColor grey{0xFF828282u};
inline const QColor lightGrey{0xFFDCDCDCu};

TextStyle textStyle(const QColor &color, double size, int weight = 300, std::optional<double> lineHeight = std::nullopt);
// A label in the style, wrapping when asked.
QLabel *label(const QString &text, const TextStyle &style, bool wrap = false, QWidget *parent = nullptr);
// A fixed gap in a box layout.
void gap(QBoxLayout *layout, int pixels);
// The change (pencil) icon of the edit buttons.
QString changeIcon();
// Deletes every item and widget of the layout.
void clear(QBoxLayout *layout);

} // namespace TechmapViewKit

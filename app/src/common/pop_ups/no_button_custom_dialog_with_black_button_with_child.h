#pragma once

#include "common/pop_ups/dialog_frame.h"

#include <QMarginsF>

#include <optional>

class QScrollArea;

// A frame exactly `width` wide, centred, as tall as its content: the close cross (closing
// the topmost route), a gap of 12 and a bordered card whose content scrolls inside it when
// taller than the window.
class NoButtonCustomDialogWithBlackButtonWithChild : public DialogFrame {
    Q_OBJECT
public:
    NoButtonCustomDialogWithBlackButtonWithChild(QWidget *child, double width, std::optional<double> radius = std::nullopt,
                                                 std::optional<QMarginsF> padding = std::nullopt,
                                                 QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return _scroll; }
    QMarginsF padding() const { return _padding; }

private:
    QScrollArea *_scroll;
    QMarginsF _padding;
};

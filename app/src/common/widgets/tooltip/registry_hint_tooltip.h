#pragma once

#include "common/styles/text_style.h"
#include "common/widgets/tooltip/registry_styled_tooltip.h"
#include "common/widgets/tooltip/tooltip_bubble.h"

#include <QRect>
#include <QString>

// The hover hint of the registry screens and of the cards that borrow its look: the trimmed
// message in the kit's tooltip box with a small light text, shown at once while the pointer
// rests on the child, below it. Line breaks of the message are kept; nothing else breaks it.
class RegistryHintTooltip : public RegistryStyledTooltip {
    Q_OBJECT
public:
    RegistryHintTooltip(QWidget *child, const QString &message, QWidget *parent = nullptr);

    // The child alone when the trimmed message is blank, else the child under a hint.
    static QWidget *wrap(QWidget *child, const QString &message);
    static TextStyle textStyle();
};

// The same hint for views that paint their parts instead of holding a widget per part: the
// owner says which box of `view` the pointer rests on and with what message, and the hint
// follows; a blank message hides it.
class PaintedHint {
public:
    void show(const QWidget &view, const QRect &anchor, const QString &message);
    // The same hint beside the pointer (at `pointer` in `view`), kept inside the window, for
    // parts the pointer moves along rather than rests on.
    void showAtPointer(const QWidget &view, QPoint pointer, const QString &message);
    void hide();
    bool isShown() const { return _shown.isShown(); }
    QString message() const { return _message; }

private:
    ShownTooltip _shown;
    QString _message;
    QRect _anchor;
};

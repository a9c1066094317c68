/*
 * Shows a caller's picker in a bottom sheet under a select button. The content is described by a
 * builder handed to the navigator's overlay, and the button reaches the resulting entry through a
 * shared holder. Both the button and any other way of closing end in the entry's closed signal,
 * which reports the dismissal.
 */
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"

#include "platform/translations/translations.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int panelHeight = 216;

// The picker's panel: the page background under a grey top line, 6 px of space above
// the picker.
class PickerPanel : public QWidget {
public:
    // The layout takes the picker over, so it lives and dies with the panel.
    explicit PickerPanel(QWidget *picker)
    {
        setFixedHeight(panelHeight);
        auto *layout = new QVBoxLayout(this);
        // The top margin is the 1 px line plus the 6 px of space, which leaves the picker 216 - 7
        // = 209 px of height.
        layout->setContentsMargins(0, 7, 0, 0);
        layout->addWidget(picker);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), KitColors::page);
        painter.fillRect(QRect(0, 0, width(), 1), KitColors::border);
    }
    // Accepting the press stops it here, so a press on the panel's bare parts does not travel on
    // to the widgets behind it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

OverlayEntry *showCustomCupertinoPickerDialog(QWidget *picker, std::function<void()> onSelect,
                                              std::function<void()> onDismissed)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator) {
        // The picker belongs to this function from the call on, even when nothing can be shown, so
        // a caller must not use or delete it after a null return.
        delete picker;
        return nullptr;
    }
    // The button's handler is written before the entry exists, so it holds this shared pointer,
    // which is filled once show returns. The QPointer inside turns null when the entry is
    // destroyed.
    auto self = std::make_shared<QPointer<OverlayEntry>>();
    const auto build = [picker, onSelect, self] {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 18, 0);
        row->addStretch(1);
        auto *select = new BlackButton({.onPressed =
                                            [onSelect, self] {
                                                if (onSelect)
                                                    onSelect();
                                                // Checked after onSelect, since that callback may
                                                // itself have removed the pop-up.
                                                if (*self)
                                                    (*self)->close();
                                            },
                                        .label = translate(QStringLiteral("select_amount_of_greenhouses"))});
        select->setMinimumSize(92, 36);
        row->addWidget(select);
        column->addLayout(row);
        column->addWidget(new PickerPanel(picker));
        return content;
    };
    OverlayOptions options{.kind = OverlayKind::BottomSheet, .barrierDismissible = true,
                           .barrierColor = KitColors::dimmedBarrier};
    OverlayEntry *entry = navigator->overlay().show(build, std::move(options));
    *self = entry;
    // The single-shot connection lets onDismissed run at most once, and it ends with the entry,
    // which is its context object.
    if (entry && onDismissed)
        QObject::connect(entry, &OverlayEntry::closed, entry, [onDismissed](const QVariant &) { onDismissed(); },
                         Qt::SingleShotConnection);
    return entry;
}

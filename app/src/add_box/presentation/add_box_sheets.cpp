/*
 * Shows two bottom sheets: the video guide on connecting a unit and the message after a successful
 * connection. The guide is built here and handed to showCustomBottomSheet. The success sheet goes
 * straight to the navigator's overlay with its own placement, and the file-wide flag sheetOpen
 * allows one at a time. That flag is set before the sheet is shown and cleared by its button, by
 * the entry's closed signal or when showing fails.
 */
#include "add_box/presentation/add_box_sheets.h"

#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/guide_sheets/guide_bottom_sheet_layout.h"
#include "common/widgets/guide_sheets/guide_video_player_url_const.h"
#include "common/widgets/guide_sheets/light_gray_custom_small_ignore_pointer.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

StyledLabel *wrapped(const QString &text, const TextStyle &style, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new StyledLabel(text, style, parent);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    return label;
}

// White with rounded top corners, as high as its content.
class PositiveResultSheet : public QWidget {
public:
    // The sheet doesn't close itself: onGreat is moved into the button, and whoever creates the
    // sheet decides what a press does.
    explicit PositiveResultSheet(std::function<void()> onGreat)
    {
        setObjectName(QStringLiteral("boxConnectedSheet"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 8, 20, 24);
        column->setSpacing(12);
        column->addWidget(new LightGrayCustomSmallIgnorePointer(this), 0, Qt::AlignHCenter);
        column->addSpacing(8);
        column->addWidget(wrapped(translate(QStringLiteral("successful_connection_header")),
                                  KitText::style(KitColors::black, 20, 600), Qt::AlignHCenter, this));
        column->addWidget(wrapped(translate(QStringLiteral("successful_connection_description")),
                                  KitText::style(KitColors::black, 16, 300), Qt::AlignHCenter, this));
        column->addSpacing(12);
        auto *great = new BlackButton({.onPressed = std::move(onGreat),
                                       .label = translate(QStringLiteral("successful_connection_button"))},
                                      this);
        great->setObjectName(QStringLiteral("boxConnectedGreat"));
        column->addWidget(great);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF box = rect();
        // The path reaches 24 below the widget, equal to the corner radius, so the lower rounded
        // corners are clipped away. For a sheet 300 high the path is 324 high and its lower curves
        // begin at 300, which leaves square corners at the bottom.
        path.addRoundedRect(box.adjusted(0, 0, 0, 24), 24, 24);
        painter.fillPath(path, KitColors::white);
    }
};

// Shared by the whole process, not kept per navigator. A path that ends the sheet without clearing
// it would block later success sheets.
bool sheetOpen = false;

} // namespace

namespace AddBoxSheets {

OverlayEntry *showHowToConnectControlUnit()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("addControlUnitGuideHeader"));
    auto *column = new QVBoxLayout(header);
    const bool wide = CustomSizeSelection::isMoreThen550();
    // The narrow layout gets 20 on the left and 40 on the right; the wide one adds no side margins
    // of its own.
    column->setContentsMargins(wide ? 0 : 20, 0, wide ? 0 : 40, 0);
    column->setSpacing(8);
    column->addWidget(wrapped(translate(QStringLiteral("video_guide_control_unit_connection_header")),
                              KitText::style(KitColors::black, 24, 400), Qt::AlignLeft, header));
    column->addWidget(wrapped(translate(QStringLiteral("video_guide_control_unit_connection_description")),
                              KitText::style(KitColors::black, 16, 300), Qt::AlignLeft, header));
    const QString url = GuideVideoPlayerUrlConst::controlUnitConnectionVideoUrl();
    auto *sheet = new GuideBottomSheetLayout(url, url, {}, header, new LightGrayCustomSmallIgnorePointer);
    sheet->setObjectName(QStringLiteral("controlUnitVideoGuide"));
    return showCustomBottomSheet(sheet, 0.91);
}

OverlayEntry *showBoxConnectedPositiveResult()
{
    Navigator *navigator = Navigator::instance();
    // nullptr means that nothing new was shown, either because a sheet is open or because there is
    // no navigator, so callers must check the result.
    if (sheetOpen || !navigator)
        return nullptr;
    sheetOpen = true;
    // The button's callback needs the entry, but the entry is known only after show() returns.
    // Both sides therefore share this handle, which is filled afterwards. The QPointer inside
    // turns null when the entry is deleted, and the callback then just clears the flag.
    auto entryHandle = std::make_shared<QPointer<OverlayEntry>>();
    OverlayOptions options{.kind = OverlayKind::BottomSheet, .barrierDismissible = true,
                           .barrierColor = KitColors::dimmedBarrier};
    options.placement = [](const QRect &area, const QWidget &content) {
        const int width = std::min(area.width(), 630);
        // The labels wrap, so the height depends on the width chosen above. heightForWidth()
        // answers -1 for content without such a dependency, and the size hint is used then. The
        // area's height is the upper limit.
        const int height = std::min(area.height(), content.heightForWidth(width) > 0 ? content.heightForWidth(width)
                                                                                      : content.sizeHint().height());
        // QRect::bottom() is top + height - 1, hence the + 1. In an area of 1000 × 800 at 0, 0, a
        // sheet 630 wide and 300 high gets left 185 and top 799 + 1 - 300 = 500, so it ends
        // exactly at the lower edge.
        return QRect(area.left() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height);
    };
    OverlayEntry *entry = navigator->overlay().show(
        [entryHandle] {
            return new PositiveResultSheet([entryHandle] {
                sheetOpen = false;
                if (*entryHandle)
                    (*entryHandle)->close();
            });
        },
        std::move(options));
    // The flag was raised before show(), so it has to be taken back here; otherwise later calls
    // would be refused with no sheet on screen.
    if (!entry) {
        sheetOpen = false;
        return nullptr;
    }
    *entryHandle = entry;
    // Covers closings that don't come from the button, such as a tap on the barrier. The
    // connection is removed after its first signal, so this entry can't clear the flag a second
    // time when another sheet may be open.
    QObject::connect(entry, &OverlayEntry::closed, entry, [](const QVariant &) { sheetOpen = false; },
                     Qt::SingleShotConnection);
    return entry;
}

bool isBoxConnectedSheetOpen()
{
    return sheetOpen;
}

} // namespace AddBoxSheets

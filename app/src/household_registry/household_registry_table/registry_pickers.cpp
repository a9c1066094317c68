/*
 * Puts the table's dialogs, pickers and bubbles on screen as overlay entries and passes the user's
 * answers on. Callbacks that outlive the call hold the controller through a QPointer and skip it
 * once it is gone. For the section and staff pickers the controller is told of the opening before
 * the entry is built, so its close method must also be called when no entry comes of it. The two
 * bubble widgets measure, paint and report clicks; the closing is done by the callbacks they are
 * given and by a filter that watches presses across the application.
 */
#include "household_registry/household_registry_table/registry_pickers.h"

#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"

#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/input_dialogs.h"
#include "common/pop_ups/shows/layer_closer.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/staff/select_executor_dialog_body_wrapper.h"
#include "common/widgets/tooltip/tooltip_bubble.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <memory>

namespace {

const QColor bubbleFill(0xF1, 0xF1, 0xF1);
const QColor guideFill(0xED, 0xEC, 0xFF);

// Closes an overlay entry on any press anywhere, and lets the press through; a press inside
// `keep` is left to it.
class TapAnywhereCloser : public QObject {
public:
    // The entry is the parent, so the filter is removed along with it. A null `keep` means that a
    // press anywhere closes the entry.
    TapAnywhereCloser(OverlayEntry *entry, QWidget *keep, std::function<void()> onTapOutside)
        : QObject(entry)
        , _entry(entry)
        , _keep(keep)
        , _onTapOutside(std::move(onTapOutside))
    {
        qApp->installEventFilter(this);
        // The press that made the entry may still be on its way; only later ones count.
        QTimer::singleShot(0, this, [this] { _armed = true; });
    }
    ~TapAnywhereCloser() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(watched);
        // A press reaches its window and its widget; the first closes, the others find it closed.
        if (!_armed || event->type() != QEvent::MouseButtonPress || !_entry || _entry->isClosed())
            return false;
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        // The kept widget reports its tap on release, so closing on the press would take it away
        // before the tap is complete.
        if (_keep && _keep->isVisible() && _keep->rect().contains(_keep->mapFromGlobal(global)))
            return false;
        // Copied out first: closing can delete the entry and this object, its child, and no member
        // may be used after that.
        const auto onTapOutside = _onTapOutside;
        _entry->close();
        if (onTapOutside)
            onTapOutside();
        return false;
    }

private:
    QPointer<OverlayEntry> _entry;
    QPointer<QWidget> _keep;
    std::function<void()> _onTapOutside;
    bool _armed = false;
};

// A non-modal entry whose content sits with its top-left at `topLeft` of `view`.
OverlayEntry *showAt(QWidget *view, QPoint topLeft, const std::function<QWidget *()> &build)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator || !view)
        return nullptr;
    // The overlay covers the window, so window coordinates are the overlay's.
    const QPoint place = view->mapTo(view->window(), topLeft);
    OverlayOptions options{.kind = OverlayKind::Entry, .modal = false};
    // The position is fixed when the entry is made and does not follow later scrolling. The
    // content gets its size hint, cut down to the overlay's size if larger.
    options.placement = [place](const QRect &area, const QWidget &content) {
        return QRect(place, content.sizeHint().boundedTo(area.size()));
    };
    return navigator->overlay().show(build, std::move(options));
}

} // namespace

namespace RegistryPickers {

OverlayEntry *showAddRowsDialog(HouseholdRegistryTablePageController &controller)
{
    // Used both when the dialog is built and when it is confirmed, and the controller may be gone
    // by either time.
    const QPointer<HouseholdRegistryTablePageController> owner(&controller);
    return showKitDialog([owner]() -> DialogFrame * {
        TwoButtonDialogParams params{
            .onCancel = [] { DialogFrame::closeTopmostRoute(); },
            .onConfirm =
                [owner] {
                    if (!owner)
                        return;
                    const std::optional<int> count = owner->takeAddRowsCount();
                    if (!count)
                        return; // no positive count: the dialog stays open
                    // The rows are added by a launched task, and the dialog closes without waiting
                    // for it to end.
                    launch(owner->addMultipleRows(*count), QStringLiteral("addRegistryRows"));
                    DialogFrame::closeTopmostRoute();
                },
            .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
            .confirmLabel = translate(QStringLiteral("save")),
            .title = translate(QStringLiteral("add_subobject_title")),
            .description = translate(QStringLiteral("add_subobject_description")),
        };
        auto *dialog = new CustomDialogWithInput(std::move(params), translate(QStringLiteral("select_quantity_of_subobject")),
                                                 owner ? &owner->addRowsCountController : nullptr);
        dialog->setObjectName(QStringLiteral("AddSubObjectDialog"));
        return dialog;
    });
}

// The sections are copied into the callbacks, so the dropdown's indexes keep matching the same
// list while it is open, even if the area's sections change. A choice goes to setRowSections,
// which writes the row; closing goes to closeSectionPicker, which decides on the copy hint.
OverlayEntry *openSectionPicker(QWidget *anchor, HouseholdRegistryTablePageController &controller, int row)
{
    const QList<RegistryTableHooks::Section> sections = RegistryTableHooks::areaSections();
    const QPointer<HouseholdRegistryTablePageController> owner(&controller);
    const QStringList initial = controller.openSectionPicker(row);
    OverlayEntry *entry = buildCustomMultiSelectDropdownDialogBuilder<QString>(
        anchor, [sections](int i) { return sections.at(i).id; }, int(sections.size()),
        [sections](int i) { return sections.at(i).name; },
        [owner, row] {
            if (owner)
                owner->closeSectionPicker(row);
        },
        [owner, row](const QList<QString> &ids) {
            if (owner)
                owner->setRowSections(row, ids);
        },
        initial, dropdownWidthAtLeastAnchor(anchor));
    // Without an entry the dropdown has no closing to report, and the controller would go on
    // believing the picker is open.
    if (!entry)
        controller.closeSectionPicker(row);
    return entry;
}

// Opens the staff dialog without waiting for the company: openEmployeesPicker starts the fetch,
// and the dialog body follows the result through its bindings.
OverlayEntry *showStaffPicker(HouseholdRegistryTablePageController &controller, int row)
{
    const QPointer<HouseholdRegistryTablePageController> owner(&controller);
    controller.openEmployeesPicker(row);
    // Made before the entry exists so that the dialog's buttons can hold copies of it. The copies
    // share one slot, which is filled after showKitDialog returns.
    const LayerCloser close;
    OverlayEntry *entry = showKitDialog([owner, close, row]() -> DialogFrame * {
        DialogFrame::Options options;
        options.width = 500;
        options.fillsHeight = false;
        options.onClose = close;
        auto *frame = new DialogFrame(options);
        frame->setObjectName(QStringLiteral("RegistryStaffPicker"));
        SelectExecutorDialogBodyWrapper::Inputs inputs;
        if (owner) {
            inputs.isLoading = QBindable<bool>(&owner->isCompanyLoading);
            inputs.company = QBindable<std::optional<CompanyBase>>(&owner->company);
            // Bound to the controller's own property, because confirmStaffPicker reads the
            // selection from there and is handed just the row.
            inputs.selectedMembers = QBindable<QList<Me>>(&owner->pickerStaff);
        }
        inputs.isAlive = [owner] { return !owner.isNull(); };
        inputs.onCancel = close;
        inputs.onConfirm = [owner, close, row] {
            // The row is written before the entry closes, while the picker still counts as open.
            if (owner)
                owner->confirmStaffPicker(row);
            close();
        };
        frame->card()->body()->addWidget(new SelectExecutorDialogBodyWrapper(std::move(inputs)));
        return frame;
    });
    *close.entry = entry;
    // The closed signal covers the ways out that do not pass through confirm. After a confirm the
    // controller is told a second time, which just sets the same flag to false again.
    if (entry)
        QObject::connect(entry, &OverlayEntry::closed, entry, [owner] {
            if (owner)
                owner->closeStaffPicker();
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
        });
    else
        controller.closeStaffPicker();
    return entry;
}

// Places the bubble below the box and a little to the right. For a box at (100, 200) of size 80 by
// 30, bottomLeft is (100, 229), since QRect counts the last row of pixels, and the bubble starts
// at (148, 235) in the view's coordinates. A tap on it runs `onDuplicate`; a press elsewhere runs
// `onDismiss`.
OverlayEntry *showDuplicateBubble(QWidget *view, QRect box, const QString &label, std::function<void()> onDuplicate,
                                  std::function<void()> onDismiss)
{
    // Both holders exist before the things they point to: the tap callback needs the entry that
    // showAt has yet to return, and the closer needs the widget made inside the build function.
    auto closer = std::make_shared<QPointer<OverlayEntry>>();
    auto bubble = std::make_shared<QPointer<QWidget>>();
    OverlayEntry *entry = showAt(view, box.bottomLeft() + QPoint(48, 6), [closer, bubble, label, onDuplicate] {
        auto *widget = new RegistryDuplicateBubble(label, [closer, onDuplicate] {
            // Closed before the copy runs, so the bubble is already on its way out when the rows
            // change.
            if (*closer)
                (*closer)->close();
            if (onDuplicate)
                onDuplicate();
        });
        *bubble = widget;
        return widget;
    });
    *closer = entry;
    // The bubble is spared, so a press on it is not taken for a dismissal.
    if (entry)
        new TapAnywhereCloser(entry, *bubble, std::move(onDismiss));
    return entry;
}

// Works like the copy bubble but reports nothing back, and its closer spares no widget: a press on
// the guide itself ends it as well.
OverlayEntry *showCultureGuide(QWidget *view, QRect cell, const QString &text)
{
    auto closer = std::make_shared<QPointer<OverlayEntry>>();
    OverlayEntry *entry = showAt(view, cell.bottomLeft() + QPoint(36, 6), [closer, text] {
        return new RegistryInlineGuide(text, [closer] {
            if (*closer)
                (*closer)->close();
        });
    });
    *closer = entry;
    if (entry)
        new TapAnywhereCloser(entry, nullptr, {});
    return entry;
}

// Gives the text of the guide on show, or an empty string when there is no entry or its content is
// another kind of widget.
QString guideText(const OverlayEntry *guide)
{
    const auto *bubble = guide ? qobject_cast<const RegistryInlineGuide *>(guide->content()) : nullptr;
    return bubble ? bubble->text() : QString();
}

} // namespace RegistryPickers

// --- the copy bubble ---

RegistryDuplicateBubble::RegistryDuplicateBubble(const QString &label, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _label(label)
    , _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("RegistryDuplicateBubble"));
    setCursor(Qt::PointingHandCursor);
}

// Adds up the left margin, icon, gap, text and right margin. The last 1 makes up for the cut to
// whole pixels: a text 100.4 wide gives 159, which leaves 101 for drawing, while without it the
// text would get 100 and not fit.
QSize RegistryDuplicateBubble::sizeHint() const
{
    const double text = KitText::metrics(KitText::style(KitColors::black, 14, 300)).horizontalAdvance(_label);
    return QSize(int(16 + 18 + 8 + text + 16 + 1), 8 + 20 + 8);
}

// Uses the same margins as sizeHint, so a change to one of the numbers has to be made in both.
void RegistryDuplicateBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, bubbleFill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    const QPixmap icon = KitIcon{QStringLiteral(":/assets/icons/plus-lg.svg"), KitColors::black}.pixmap(QSize(18, 18),
                                                                                                         devicePixelRatioF());
    painter.drawPixmap(QRectF(16, (height() - 18) / 2.0, 18, 18), icon, icon.rect());
    KitText::drawLine(painter, QRectF(16 + 18 + 8, 0, width() - 16 - 18 - 8 - 16, height()),
                      KitText::style(KitColors::black, 14, 300), _label, Qt::AlignLeft | Qt::AlignVCenter);
}

void RegistryDuplicateBubble::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the bubble does not count, so the user can drag away to cancel.
    if (rect().contains(event->position().toPoint()) && _onTap) {
        // The callback closes the entry, which can delete this widget and its member; the local
        // copy stays valid while it runs.
        const auto onTap = _onTap;
        onTap();
    }
}

// --- the guide ---

RegistryInlineGuide::RegistryInlineGuide(const QString &text, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , _text(text)
    , _onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("RegistryInlineGuide"));
}

// The width is fixed and the height follows from the wrapped text. At least 18 is reserved for it,
// so that a single short line still leaves room for the close icon.
QSize RegistryInlineGuide::sizeHint() const
{
    const TextStyle style = KitText::style(KitColors::black, 14, 300);
    const QFontMetricsF metrics = KitText::metrics(style);
    // Margins on both sides, a gap and the close icon come off the width. At a width of 300 the
    // text gets 250, from 12 to 262, and the icon sits from 270 to 288. paintEvent must wrap at
    // the same width, or the measured height would not match.
    const double textWidth = guideWidth - 12 - 12 - 8 - 18;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, textWidth, 1000), Qt::TextWordWrap, _text);
    return QSize(guideWidth, int(13 + 12 + std::max(18.0, bounds.height()) + 12 + 1));
}

// Shared by painting and by the click test, so the icon and its active area move together. The top
// offset is the same as the text's.
QRectF RegistryInlineGuide::closeBox() const
{
    return QRectF(width() - 12 - 18, 13 + 12, 18, 18);
}

void RegistryInlineGuide::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, guideFill);
    paintGuideBubble(painter, size(), 8);
    const TextStyle style = KitText::style(KitColors::black, 14, 300);
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(QRectF(12, 13 + 12, width() - 12 - 12 - 8 - 18, height() - 13 - 24), Qt::TextWordWrap, _text);
    const QPixmap cross = KitIcon{KitIcons::close, KitColors::purple}.pixmap(QSize(18, 18), devicePixelRatioF());
    painter.drawPixmap(closeBox(), cross, cross.rect());
}

void RegistryInlineGuide::mouseReleaseEvent(QMouseEvent *event)
{
    // The active area reaches 6 pixels past the icon on each side, 30 by 30 in all, to make it
    // easier to hit.
    if (closeBox().adjusted(-6, -6, 6, 6).contains(event->position()) && _onClose) {
        // Copied for the same reason as in the copy bubble: the call can delete this widget.
        const auto onClose = _onClose;
        onClose();
    }
}

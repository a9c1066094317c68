#pragma once

#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/dropdowns/dropdown_menu.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/middle_ellipsis_text.h"

#include <QHBoxLayout>
#include <QList>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class OverlayEntry;

// The menus' choices of the callers; only the single-choice text menu takes them all.
struct DropdownOptions {
    qreal dialogWidth = 300;
    // Clamped to 80..210; absent: what the item count needs, at most 210.
    std::optional<qreal> maxDropdownHeight = std::nullopt;
    qreal menuOffsetDx = 0;
    qreal menuOffsetDy = 0;
    // The menu is turned clockwise by this many quarter turns (a page drawn turned passes 1).
    int menuQuarterTurns = 0;
    std::function<void()> onDismissed = {};
};

// A menu width for a caller that sets none: the default, widened to the anchor's width when
// the field is wider, so that the list is never narrower than the field it opens from.
inline qreal dropdownWidthAtLeastAnchor(const QWidget *anchor, qreal width = DropdownOptions{}.dialogWidth)
{
    return anchor ? std::max(width, qreal(anchor->width())) : width;
}

namespace dropdown_detail {

inline QWidget *rowLabel(const QString &text)
{
    return new MiddleEllipsisText(text, KitText::style(KitColors::black, 14, 300), Qt::AlignLeft);
}

} // namespace dropdown_detail

// A single-choice menu of text rows under `anchor` (the field that was clicked). A row tap
// closes the menu (onDismissed runs) and then reports the row's item; a tap outside or
// Enter closes it without a choice. Returns the menu's layer, or null when nothing shows.
template<typename T>
OverlayEntry *buildCustomDropdownDialogBuilder(QWidget *anchor, std::function<bool(const T &)> isSelected,
                                               std::function<T(int)> itemAt, int itemCount,
                                               std::function<QString(int)> labelAt,
                                               std::function<void(const T &)> onSelected, DropdownOptions options = {})
{
    DropdownSpec spec{.itemCount = itemCount,
                      .width = options.dialogWidth,
                      .maxHeight = options.maxDropdownHeight,
                      .offsetDx = options.menuOffsetDx,
                      .offsetDy = options.menuOffsetDy,
                      .quarterTurns = options.menuQuarterTurns,
                      .isSelectedAt = [isSelected, itemAt](int i) { return isSelected(itemAt(i)); },
                      .rowContent = [labelAt](int i) { return dropdown_detail::rowLabel(labelAt(i)); },
                      .onTap = [itemAt, onSelected](int i) { onSelected(itemAt(i)); },
                      .onDismissed = std::move(options.onDismissed)};
    return DropdownMenu::open(anchor, std::move(spec));
}

// A single-choice menu, 300 wide, whose rows show the caller's elements.
template<typename T>
OverlayEntry *buildCustomDropdownDialogBuilderWithWidgetElements(
    QWidget *anchor, std::function<bool(const T &)> isSelected, std::function<T(int)> itemAt, int itemCount,
    std::function<QWidget *(int)> elementAt, std::function<void()> onDismissed, std::function<void(const T &)> onSelected,
    std::optional<qreal> maxDropdownHeight = std::nullopt)
{
    DropdownSpec spec{.itemCount = itemCount,
                      .maxHeight = maxDropdownHeight,
                      .isSelectedAt = [isSelected, itemAt](int i) { return isSelected(itemAt(i)); },
                      .rowContent = std::move(elementAt),
                      .onTap = [itemAt, onSelected](int i) { onSelected(itemAt(i)); },
                      .onDismissed = std::move(onDismissed)};
    return DropdownMenu::open(anchor, std::move(spec));
}

// A multiple-choice menu with check boxes. Each row tap toggles its item in a working copy
// of the initial selection (removing its first equal occurrence, or appending it) and
// reports the new selection; the menu stays open. Closing reports the selection once
// more, then runs onDismissed.
template<typename T>
OverlayEntry *buildCustomMultiSelectDropdownDialogBuilder(QWidget *anchor, std::function<T(int)> itemAt, int itemCount,
                                                          std::function<QString(int)> labelAt,
                                                          std::function<void()> onDismissed,
                                                          std::function<void(const QList<T> &)> onChanged,
                                                          QList<T> initialSelection, qreal dialogWidth = 300)
{
    auto working = std::make_shared<QList<T>>(std::move(initialSelection));
    auto boxes = std::make_shared<QList<QPointer<CustomCheckBoxGray>>>();
    DropdownSpec spec{
        .itemCount = itemCount,
        .width = dialogWidth,
        .rowContent =
            [itemAt, labelAt, working, boxes](int i) {
                auto *row = new QWidget;
                auto *layout = new QHBoxLayout(row);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->setSpacing(8);
                auto *box = new CustomCheckBoxGray(working->contains(itemAt(i)), {});
                box->setAttribute(Qt::WA_TransparentForMouseEvents);
                boxes->resize(std::max<qsizetype>(boxes->size(), i + 1));
                (*boxes)[i] = box;
                layout->addWidget(box, 0, Qt::AlignVCenter);
                layout->addWidget(dropdown_detail::rowLabel(labelAt(i)), 1);
                return row;
            },
        .onTap =
            [itemAt, working, boxes, onChanged](int i) {
                const T item = itemAt(i);
                if (working->contains(item))
                    working->removeOne(item);
                else
                    working->append(item);
                if (onChanged)
                    onChanged(QList<T>(*working));
                if (i < boxes->size() && (*boxes)[i])
                    (*boxes)[i]->setValue(working->contains(item));
            },
        .keepsOpen = true,
        .onDismissed =
            [working, onChanged, onDismissed] {
                if (onChanged)
                    onChanged(QList<T>(*working));
                if (onDismissed)
                    onDismissed();
            },
        .rootOverlayOnly = true};
    return DropdownMenu::open(anchor, std::move(spec));
}

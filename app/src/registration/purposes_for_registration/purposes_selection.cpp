/*
 * Keeps the options and the chosen state in properties; a toggle replaces the list and then
 * recomputes hasSelection from it.
 */
#include "registration/purposes_for_registration/purposes_selection.h"

PurposesSelection::PurposesSelection(QList<SelectableItem> options, bool multiSelect)
    : items(std::move(options))
    , isMultiSelect(multiSelect)
{
}

// An id that no option has leaves a multiple choice as it was, but clears a single one.
void PurposesSelection::toggleSelection(int id)
{
    // Edits a copy and assigns it once, so observers do not see a half-changed list.
    QList<SelectableItem> next = items.value();
    for (SelectableItem &item : next) {
        if (isMultiSelect.value()) {
            if (item.id == id)
                item.isSelected = !item.isSelected;
        } else {
            item.isSelected = item.id == id;
        }
    }
    items = next;
    // Must follow the assignment, as the flag is computed from items.
    updateSelectionFlag();
}

void PurposesSelection::updateSelectionFlag()
{
    hasSelection = !selectedItems().isEmpty();
}

// The first chosen option in list order; with multiple choice there may be more.
std::optional<SelectableItem> PurposesSelection::selectedItem() const
{
    for (const SelectableItem &item : items.value()) {
        if (item.isSelected)
            return item;
    }
    return std::nullopt;
}

QList<SelectableItem> PurposesSelection::selectedItems() const
{
    QList<SelectableItem> result;
    for (const SelectableItem &item : items.value()) {
        if (item.isSelected)
            result.append(item);
    }
    return result;
}

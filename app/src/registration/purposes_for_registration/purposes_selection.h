#pragma once

#include "registration/purposes_for_registration/selectable_item.h"

#include <QProperty>

#include <optional>

// The options of one questionnaire and what is chosen: one option, or any number.
class PurposesSelection {
public:
    PurposesSelection(QList<SelectableItem> items, bool multiSelect);

    QProperty<QList<SelectableItem>> items;
    QProperty<bool> isMultiSelect;
    QProperty<bool> hasSelection{false};

    // A tap on the option with this id. Single choice: the tapped option becomes the only
    // chosen one (a tap never clears the choice). Multiple choice: the option flips.
    void toggleSelection(int id);
    void updateSelectionFlag();
    std::optional<SelectableItem> selectedItem() const;
    QList<SelectableItem> selectedItems() const;
};

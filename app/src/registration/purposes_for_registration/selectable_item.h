#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One option of a registration questionnaire. The title is the translated text, taken
// once when the page's controller is made; it is what the backend receives.
struct SelectableItem {
    int id = 0;
    QString title;
    bool isSelected = false;

    friend bool operator==(const SelectableItem &, const SelectableItem &) = default;
};

// The options with the translated texts of the keys, numbered from 1.
QList<SelectableItem> selectableItemsOf(const QStringList &keys);

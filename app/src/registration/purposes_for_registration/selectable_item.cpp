/*
 * Turns translation keys into unselected options; ids follow key order, so the third key gets id
 * 3.
 */
#include "registration/purposes_for_registration/selectable_item.h"

#include "platform/translations/translations.h"

QList<SelectableItem> selectableItemsOf(const QStringList &keys)
{
    QList<SelectableItem> items;
    for (const QString &key : keys)
        items.append({.id = int(items.size()) + 1, .title = translate(key), .isSelected = false});
    return items;
}

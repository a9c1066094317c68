/*
 * Keeps a list of schedule entries in which an empty optional is a slot still to be filled. Slots
 * are added and opened for editing here, and the time selection controller writes each chosen
 * entry back at editingIndex. Once no slot is empty, the list is sorted, one page is closed and
 * entries sharing a time are reported. Sorting and removal both shift entries, so a position holds
 * only until the next of these.
 */
#include "add_control_device/device_automatization_settings/scheduled_based_settings_controller.h"

#include "add_control_device/device_automatization_settings/automation_log.h"
#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/routes/control_device_arguments.h"
#include "common/utils/routes/route_names.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <algorithm>

void ScheduledBasedAutomatizationSettingsPageController::onInit()
{
    Navigator *navigator = Navigator::instance();
    if (const auto device = ControlDeviceArguments::readDevice(navigator ? navigator->arguments() : QVariantMap())) {
        controlDevice = *device;
        deviceName = device->name;
    }
}

bool ScheduledBasedAutomatizationSettingsPageController::isAllItemsFilled() const
{
    const QList<Slot> entries = scheduleItems.value();
    return std::all_of(entries.cbegin(), entries.cend(), [](const Slot &slot) { return slot.has_value(); });
}

void ScheduledBasedAutomatizationSettingsPageController::sortWatering()
{
    qCDebug(lcAutomation) << "sortWatering";
    // Each slot is dereferenced below, which is allowed only when all have a value. With a gap
    // left, the order stays as it is.
    if (isAllItemsFilled()) {
        QList<WateringScheduleItem> items;
        for (const Slot &slot : scheduleItems.value())
            items.append(*slot);
        QList<Slot> sorted;
        for (const WateringScheduleItem &item : WateringScheduleItem::sortScheduleItems(items))
            sorted.append(item);
        scheduleItems.setValue(sorted);
        return;
    }
    // The slots have no equality: setting the same list tells the views it changed.
    scheduleItems.setValue(scheduleItems.value());
}

// Groups slots by the text of their time, skipping empty ones; times and groups run in parallel,
// one group for each distinct time. For 08:00, 09:00, 08:00, 09:00, 08:00 the groups are 0, 2, 4
// and 1, 3, so the result is 0, 2, 4, 1, 3. A time used once adds nothing.
QList<int> ScheduledBasedAutomatizationSettingsPageController::getDuplicateIndexes() const
{
    QList<QString> times; // in the order of their first slot
    QList<QList<int>> groups;
    const QList<Slot> entries = scheduleItems.value();
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries[i])
            continue;
        const int group = int(times.indexOf(entries[i]->time));
        if (group < 0) {
            times.append(entries[i]->time);
            groups.append(QList<int>{i});
        } else {
            groups[group].append(i);
        }
    }
    QList<int> result;
    for (const QList<int> &group : std::as_const(groups)) {
        if (group.size() < 2)
            continue;
        for (const int position : group)
            if (!result.contains(position))
                result.append(position);
    }
    return result;
}

// The word goes between all neighbours, so positions 0, 2, 4 read "1 and 3 and 5" where the
// translation is "and". A single position gets no word.
QString ScheduledBasedAutomatizationSettingsPageController::positionsText(const QList<int> &positions)
{
    QStringList texts;
    for (const int position : positions)
        texts.append(QString::number(position + 1));
    return texts.join(u' ' + translate(QStringLiteral("and")) + u' ');
}

void ScheduledBasedAutomatizationSettingsPageController::finishSelection()
{
    if (!isAllItemsFilled())
        return;
    sortWatering();
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
    // Looked up only after the sort, so that the numbers in the dialog match the order the list
    // now has.
    const QList<int> duplicates = getDuplicateIndexes();
    if (!duplicates.isEmpty())
        showSameTimeDialog(positionsText(duplicates));
}

void ScheduledBasedAutomatizationSettingsPageController::showSameTimeDialog(const QString &positions)
{
    showKitDialog([positions] {
        return new OneButtonCustomDialogWithWhiteButton(
            {.onPressed = [] { DialogFrame::closeTopmostRoute(); }, .buttonLabel = translate(QStringLiteral("go"))},
            new CustomDialogHeaderText(translate(QStringLiteral("same_time_header")),
                                       translate(QStringLiteral("same_time_description"),
                                                 {{QStringLiteral("indexesString"), positions}})));
    });
}

void ScheduledBasedAutomatizationSettingsPageController::setWateringItem(int index, const WateringScheduleItem &item)
{
    // An index that does not fit the list is ignored. The change is made on a copy and set as a
    // whole, which is what notifies the views.
    QList<Slot> entries = scheduleItems.value();
    if (index < 0 || index >= entries.size())
        return;
    entries[index] = item;
    scheduleItems.setValue(entries);
}

// The caller has already taken the entry out of scheduleItems, so only the count is adjusted here.
// finishSelection then goes back a page if no empty slot remains, which includes the case of a
// list that has just become empty.
void ScheduledBasedAutomatizationSettingsPageController::elementIsDeleted()
{
    entryCount = entryCount.value() - 1;
    finishSelection();
}

void ScheduledBasedAutomatizationSettingsPageController::addEmptySlot()
{
    QList<Slot> entries = scheduleItems.value();
    entries.append(std::nullopt);
    scheduleItems.setValue(entries);
    // Taken from the list itself after appending, so the count agrees with it whatever it was
    // before.
    entryCount = int(entries.size());
}

void ScheduledBasedAutomatizationSettingsPageController::editSlot(int index)
{
    if (index < 0 || index >= scheduleItems.value().size())
        return;
    // Must be set before navigating: the time selection controller reads it for the slot number,
    // the starting values and the place to save to.
    editingIndex = index;
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::timeAndDurationSelectionPage, ControlDeviceArguments::kind(controlDevice.kind));
}

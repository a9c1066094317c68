#pragma once

#include "common/models/control_device.h"
#include "common/models/device_kinds.h"
#include "platform/controllers/controller.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

// "/scheduledBasedSettingsPage": the run schedule of one device, a list of entries of which an
// empty one is still to be filled on the time page. Nothing is sent: no schedule request
// exists yet.
class ScheduledBasedAutomatizationSettingsPageController : public Controller {
    Q_OBJECT
public:
    using Slot = std::optional<WateringScheduleItem>;

    ControlDevice controlDevice;
    QString deviceName;
    QProperty<QList<Slot>> scheduleItems;
    QProperty<std::optional<int>> editingIndex;
    QProperty<int> entryCount{0};

    // True for an empty list.
    bool isAllItemsFilled() const;
    void sortWatering();
    // The positions of entries sharing a start time, group after group.
    QList<int> getDuplicateIndexes() const;
    // "2 and 3": the positions counted from 1, joined by the translated "and".
    static QString positionsText(const QList<int> &positions);
    // With every slot filled: sort, close the top page, report same start times.
    void finishSelection();
    void showSameTimeDialog(const QString &positions);

    void setWateringItem(int index, const WateringScheduleItem &item);
    // A slot was removed on the time page.
    void elementIsDeleted();

    // The page's own editing: a new empty slot, and opening the time page for a slot.
    void addEmptySlot();
    void editSlot(int index);

protected:
    void onInit() override;
};

#pragma once

#include "common/models/control_device.h"
#include "common/styles/text_style.h"
#include "platform/controllers/controller.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

// "/innerDeviceByTypePage": the devices of one kind. Reads {"devices": list} or
// {"fetchFromServer": true, "type": kind}; the fetch only raises the loading flag, since no
// request lists devices yet.
class InnerDeviceByTypePageController : public Controller {
    Q_OBJECT
public:
    QProperty<QList<ControlDevice>> devices;
    QProperty<std::optional<QString>> type;
    QProperty<bool> isLoading{false};

    // The kind's title; empty without a kind.
    QString getTypeTitle() const;
    void fetchDevicesByType();
    void toSettingsPage();
    void toConnectDevicePage();

    // The bottom bar of the page: which item an inner-page tab highlights, which tab an
    // item selects.
    static int highlightedItem(int tabIndex);
    static int tabForItem(int item);
    // Title ". " name, or title "." a line break and name when that does not fit one line
    // (one part alone when the other is empty)
    // of `width` less the 54 of the settings button and its gap.
    static QString headerText(const QString &title, const QString &name, const TextStyle &style, double width);

protected:
    void onInit() override;
};

// "/settingsPageForDeviceByTypePage": the schedule settings of the devices of one kind.
class SettingsPageForDeviceByTypePageController : public Controller {
    Q_OBJECT
public:
    QProperty<QList<ControlDevice>> devices;

    // The kind of the first device has no title source yet: empty.
    QString getType() const;

protected:
    void onInit() override;
};

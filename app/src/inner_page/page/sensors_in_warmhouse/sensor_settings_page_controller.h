#pragma once

#include "inner_page/page/sensors_in_warmhouse/sensors_list_model.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <optional>

class OverlayEntry;

// The settings of the sensors of one indicator: reconnect and delete per sensor, and a
// guide sheet shown once per installation. Route arguments: {"sensors": the sensors page's
// SharedSensorsList, "type": indicator code}; any other shape leaves the page unopened.
class SensorSettingsPageController : public Controller {
    Q_OBJECT
public:
    static inline const QString guideShownKey = QStringLiteral("isSettingsGuideHasBeenShown");

    explicit SensorSettingsPageController(std::optional<RetryOptions> retryOptions = std::nullopt);

    QProperty<QString> markDisplay;
    SharedSensorsList sensors = std::make_shared<SensorsListModel>();
    QProperty<bool> isReconnectRequested{false};
    QProperty<bool> isDeleting{false};

    bool isValid() const { return _valid; }

    void updateSensorsByHousekind(const QList<Sensors> &list) { sensors->replace(list); }
    // Opens the guide sheet unless it was shown on this installation; remembers it at once.
    void checkAndShowGuide();
    void deleteSensorDialog(const Sensors &sensor);
    void reconnectControlDialog(const Sensors &sensor);
    void confirmReconnect();
    // The reconnect dialog closed (in any way): a confirmed reconnection shows the waiting
    // box, which a tap outside it or the page's close takes away.
    void afterReconnectDialogClosed();
    // Deletes the sensor on the backend; success closes the dialog and drops the row.
    QCoro::Task<bool> deleteSensor(Sensors sensor);

    QString growingAreaName() const;

protected:
    void onInit() override;
    void onClose() override;

private:
    bool hasAccess() const;

    std::optional<RetryOptions> _retryOptions;
    bool _valid = false;
    bool _waitingShown = false;
    QPointer<OverlayEntry> _deleteDialog;
};

#pragma once

#include "common/models/control_unit_model.h"
#include "common/models/sensor_model.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class InnerGrowingAreaPageController;

// Attaches free sensor elements of the growing area's control unit to the selected section,
// for one indicator, in one batch. One instance lives for the whole run; every opening of
// the page starts with `initialize`, which clears the lists.
class AddSensorPageController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds errorBarDelay{400};
    static constexpr std::chrono::milliseconds confettiDelay{120};

    // Without options the repositories wait as the backend road's defaults say.
    explicit AddSensorPageController(std::optional<RetryOptions> retryOptions = std::nullopt);

    QProperty<QString> displayName;
    QProperty<QList<AvailableControlUnitSensor>> availableSensors;
    QProperty<QStringList> selectedSensorKeys;
    QProperty<bool> isLoading{true};
    QProperty<bool> isSubmitting{false};

    QCoro::Task<> initialize(QString indicatorCode);
    void toggleSensor(const AvailableControlUnitSensor &sensor);
    bool isSensorSelected(const AvailableControlUnitSensor &sensor) const;
    bool canSubmit() const;
    QCoro::Task<> attachSelectedSensors();

    QString indicatorTitle() const;
    QString indicatorTitleWithUnit() const;
    QString sectionDisplayName() const;

    static QString sensorKey(const AvailableControlUnitSensor &sensor);
    // The first number free for new sensors of one indicator: after the highest number that
    // ends one of the existing names, and never below the count, so a gap a deletion left
    // gives no duplicate.
    static int firstFreeNumber(const QList<BackendSensorSummary> &existing);

private:
    InnerGrowingAreaPageController *inner() const;
    // The failure overlay now, the text in the inner page's error bar a little later.
    QCoro::Task<> showErrorAfterAnimation(QString text);
    QCoro::Task<> syncAfterAttach(int count);

    std::optional<RetryOptions> _retryOptions;
    // Every opening of the page is one; a free-sensor reply of an earlier one is dropped.
    quint64 _opening = 0;
    // The growing area whose control unit offered `availableSensors`.
    QString _sensorsAreaId;
};

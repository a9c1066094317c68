#pragma once

#include "common/models/growing_area_model.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class InnerGrowingAreaPageController;

// The indicator order and on/off states of one growing area, as the grower edits them:
// every move and switch shows on the inner page at once and is stored in the marks box; a
// failed write undoes it on both. Registered by "/indicatorsSettingsPage", and by the wide
// settings dialog under the tag "layout_controller_" + the growing area's id.
class IndicatorsSettingsPageController : public Controller {
    Q_OBJECT
public:
    // The box writes; tests put failing ones in. Both throw when the write fails.
    struct MarkStore {
        std::function<QCoro::Task<>(QString growingAreaId, QString mark, int position)> updatePosition;
        std::function<QCoro::Task<>(QString growingAreaId, QString mark, bool enabled)> setEnabled;
        static MarkStore box();
    };

    static QString dialogTag(const QString &growingAreaId) { return QStringLiteral("layout_controller_") + growingAreaId; }

    IndicatorsSettingsPageController();
    explicit IndicatorsSettingsPageController(std::optional<GrowingAreaModel> growingAreaArg,
                                              std::optional<MarkStore> store = std::nullopt);
    ~IndicatorsSettingsPageController() override;

    const GrowingAreaModel &growingArea() const { return _growingArea; }
    QProperty<QStringList> marks;
    QProperty<QStringList> disabledMarks;

    // Moves the indicator at `oldIndex`; `newIndex` counts the moved row's old slot, so a move
    // down lands at newIndex − 1. Completes when every position is stored.
    QCoro::Task<> reorderMarks(int oldIndex, int newIndex);
    void onSwitchChanged(const QString &code, bool on);
    // The order after a move, by the same rule.
    static QStringList moved(const QStringList &marks, int oldIndex, int newIndex);

protected:
    void onInit() override;
    void onReady() override;

private:
    QCoro::Task<> _storeSwitch(QString code, bool on, bool wasOff);

    std::optional<GrowingAreaModel> _growingAreaArg;
    GrowingAreaModel _growingArea;
    MarkStore _store;
    QPointer<InnerGrowingAreaPageController> _inner;
};

// The indicator chart page's dialogs: the manual value, the sensor settings list with its
// detach, the detach confirmation and support.

#include "specific_mark_chart_of_sensors/presentation/group_sensor_chart_page.h"

#include "common/data/url.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/pop_ups/support/messenger_show_dialog.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/pop_ups/web_settings_list_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_hooks.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Hands back the installed hooks by reference, looked up on each call, so a callback that runs
// long after its dialog was built sees the hooks of that moment. Hooks may be unset, which is why
// callers test one before calling it.
SpecificMarkChartHooks &chartDialogHooks()
{
    return SpecificMarkChartHooks::installed();
}

} // namespace

// The two places this page lives in take different paths. As an overlay, the chart is removed
// before the dialog opens. As the narrow route's page, it stays underneath and closes only once a
// value has been saved.
void GroupSensorChartPage::openManualValueDialog()
{
    if (!showsManualValueButton())
        return;
    // The overlay's removal deletes the controller: what the dialog needs is copied first.
    const QString parameterKey = *_controller.monitoringParameterKey;
    const DateTime day = *_controller.focusDate;
    // Read before the removal below, because the coroutine has to know how things stood before it.
    // An unset hook counts as no overlay.
    const bool wasOverlay = chartDialogHooks().isChartOverlayVisible && chartDialogHooks().isChartOverlayVisible();
    const QPointer<GroupSensorChartPage> self(this);
    // From here on this object may be going away with the overlay, so the rest of the function
    // works on locals only.
    if (wasOverlay && chartDialogHooks().removeChartOverlay)
        chartDialogHooks().removeChartOverlay();
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine's frame, while captures would live in the temporary closure, which is gone
    // after the first suspension.
    launch(
        [](QString key, DateTime focus, bool overlay, QPointer<GroupSensorChartPage> page) -> QCoro::Task<> {
            // Gives the event loop a turn between the overlay's removal and the opening of the
            // dialog.
            if (overlay)
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            // Copied into the frame, so the callable stays alive for as long as the dialog is
            // awaited, even if the hooks change meanwhile.
            const auto open = SpecificMarkChartHooks::installed().openManualValueDialog;
            if (!open)
                co_return;
            const bool saved = co_await open(key, focus);
            // A cancelled dialog leaves the chart open, an overlay has already been removed, and
            // the page pointer is null if the page was destroyed during the wait.
            if (saved && !overlay && page)
                page->closeChart();
        }(parameterKey, day, wasOverlay, self),
        QStringLiteral("GroupSensorChartPage.openManualValueDialog"));
}

// Shows the dialog at once, with placeholders if the hooks report loading, and then waits for the
// sensors. When they arrive, the dialog is rebuilt with them, or closed if there are none.
void GroupSensorChartPage::openSensorSettingsDialog()
{
    if (!showsSettingsButton())
        return;
    if (_detachDialog)
        _detachDialog->close();
    if (_settingsDialog)
        _settingsDialog->close();
    const QPointer<GroupSensorChartPage> self(this);
    // The inner page's list becomes this chart's indicator's (emptied, loading) before the
    // dialog shows, so it never lists the sensors another indicator left there, each with a
    // live detach.
    std::optional<QCoro::Task<>> sensorsLoad;
    // A QCoro task starts running when it is called, up to its first suspension, so the load is
    // under way before the dialog is built. Only the waiting is left for the end of this function.
    if (chartDialogHooks().loadSectionSensors)
        sensorsLoad.emplace(chartDialogHooks().loadSectionSensors(_controller.mark));
    // Read from the inner page each time the dialog is built: it names what the list shows.
    const auto title = [self] {
        // The hook's title comes first, then the controller's title while the page exists, then an
        // empty string. With "Humidity, %" and the area "Block 1", the title ends in ". Humidity,
        // %. Block 1".
        const QString indicator = chartDialogHooks().sectionSensorsTitleWithUnit ? chartDialogHooks().sectionSensorsTitleWithUnit()
                                  : self                                    ? self->_controller.title.value()
                                                                            : QString();
        return translate(QStringLiteral("sensor_settings_title")) + QStringLiteral(". ") + indicator + QStringLiteral(". ")
            + (chartDialogHooks().growingAreaName ? chartDialogHooks().growingAreaName() : QString());
    };
    // Reads the hooks afresh on each call, so the same builder serves both the loading and the
    // loaded dialog. The returned widget has no parent yet and is handed over through the dialog's
    // content parameter; the widgets made here are its children.
    const auto buildContent = [self]() -> QWidget * {
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("chartSensorSettingsList"));
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        const bool loading = chartDialogHooks().isSectionSensorsLoading && chartDialogHooks().isSectionSensorsLoading();
        const QList<BackendSensor> sensors = chartDialogHooks().sectionSensors ? chartDialogHooks().sectionSensors() : QList<BackendSensor>();
        if (loading) {
            for (int i = 0; i < 4; ++i) {
                auto *bar = new QWidget(list);
                bar->setFixedHeight(36);
                bar->setStyleSheet(QStringLiteral("background:#F1F1F1;border-radius:8px"));
                column->addWidget(bar);
            }
        }
        // While loading, no sensor row is built even if the list already holds some, so
        // placeholders and live detach buttons never mix.
        for (qsizetype i = 0; !loading && i < sensors.size(); ++i) {
            const BackendSensor sensor = sensors[i];
            auto *row = new QHBoxLayout;
            auto *texts = new QVBoxLayout;
            texts->addWidget(new StyledLabel(sensor.name, KitText::style(KitColors::black, 16, 400), list));
            // A status that maps to no issue leaves the row with the sensor's name alone.
            if (const auto issue = sensorIssueFromStatus(sensor.status)) {
                texts->addWidget(new StyledLabel(issue->label, issue->style, list));
                texts->addWidget(new SensorIssueDescription(
                    *issue, 300,
                    [self] {
                        if (self)
                            self->openSupportDialog();
                    },
                    list));
            }
            row->addLayout(texts, 1);
            // The sensor is captured by value because the local list is gone by the time the
            // button is clicked.
            auto *detach = new IconBoxButton(
                [self, sensor] {
                    if (self)
                        self->openDetachDialog(sensor);
                },
                KitIcon{QStringLiteral(":/assets/icons/scissors.svg"), KitColors::black}, {.size = 36, .iconSize = 20}, list);
            detach->setObjectName(QStringLiteral("detachSensorButton"));
            // Only where a pointer hovers; a narrow window is a touch screen's.
            if (CustomSizeSelection::isMoreThen550())
                detach->setToolTip(translate(QStringLiteral("detach_sensor")));
            row->addWidget(detach);
            column->addLayout(row);
            // Dividers go between rows only: three sensors get two, after indexes 0 and 1, and a
            // single sensor gets none.
            if (i + 1 < sensors.size()) {
                auto *divider = new QWidget(list);
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background:#DCDCDC"));
                column->addWidget(divider);
            }
        }
        return list;
    };
    // Runs once for the first display and possibly again after the load, so it closes the dialog
    // it replaces.
    const auto show = [self, title, buildContent] {
        if (!self)
            return;
        if (self->_settingsDialog)
            self->_settingsDialog->close();
        self->_settingsDialog = showKitDialog([self, title, buildContent] {
            WebSettingsListDialog::Params params;
            params.title = title();
            params.content = buildContent();
            params.onClose = [self] {
                if (self && self->_settingsDialog)
                    self->_settingsDialog->close();
            };
            params.onSupport = [self] {
                if (self)
                    self->openSupportDialog();
            };
            return new WebSettingsListDialog(std::move(params));
        });
    };
    show();
    if (!sensorsLoad)
        return;
    launch(
        [](QCoro::Task<> load, QPointer<GroupSensorChartPage> page, std::function<void()> reshow) -> QCoro::Task<> {
            co_await std::move(load);
            // If the page or the dialog went away during the load, the result must not bring the
            // dialog back.
            if (!page || !page->_settingsDialog)
                co_return;
            const auto &installed = SpecificMarkChartHooks::installed();
            // An unset hook counts as an empty list. Two loaded sensors, by contrast, replace the
            // placeholders with two rows and one divider.
            const bool empty = !installed.sectionSensors || installed.sectionSensors().isEmpty();
            if (empty)
                page->_settingsDialog->close();
            else
                reshow();
        }(std::move(*sensorsLoad), self, show),
        QStringLiteral("GroupSensorChartPage.loadSectionSensors"));
}

void GroupSensorChartPage::openDetachDialog(const BackendSensor &sensor)
{
    if (_settingsDialog)
        _settingsDialog->close();
    if (_detachDialog)
        _detachDialog->close();
    const QPointer<GroupSensorChartPage> self(this);
    // Tracked apart from the page, since fetching the plot after a detach needs only the
    // controller.
    const QPointer<SpecificMarkChartPageController> controller(&_controller);
    // Fixed when the dialog opens, unlike the settings title, so the question keeps naming the
    // same indicator and area.
    const QString indicatorName =
        chartDialogHooks().sectionSensorsTitleWithUnit ? chartDialogHooks().sectionSensorsTitleWithUnit() : _controller.title.value();
    const QString areaName = chartDialogHooks().growingAreaName ? chartDialogHooks().growingAreaName() : QString();
    const QString sensorId = sensor.id;
    _detachDialog = showKitDialog([self, controller, indicatorName, areaName, sensorId] {
        TwoButtonDialogParams params;
        params.title = translate(QStringLiteral("detach_sensor")) + u'?';
        params.description = translate(QStringLiteral("detach_sensor_confirmation"),
                                       {{QStringLiteral("indicatorName"), indicatorName},
                                        {QStringLiteral("growingAreaName"), areaName}});
        params.cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog"));
        params.confirmLabel = translate(QStringLiteral("detach"));
        params.onCancel = [self] {
            if (self && self->_detachDialog)
                self->_detachDialog->close();
        };
        // Dismissing the dialog equals cancelling: nothing is detached.
        params.onClose = params.onCancel;
        // The dialog closes without waiting for the detach, which goes on in its own coroutine.
        // With no detach hook installed, confirming only closes the dialog.
        params.onConfirm = [self, controller, sensorId] {
            if (self && self->_detachDialog)
                self->_detachDialog->close();
            if (!chartDialogHooks().detachSectionSensor)
                return;
            launch(
                [](QString id, QPointer<SpecificMarkChartPageController> owner) -> QCoro::Task<> {
                    const bool detached = co_await SpecificMarkChartHooks::installed().detachSectionSensor(id);
                    // A failed detach leaves the plot as it was; a null owner means there is no
                    // chart left to update.
                    if (detached && owner)
                        co_await owner->fetchPlotForCurrentIndicator();
                }(sensorId, controller),
                QStringLiteral("GroupSensorChartPage.detach"));
        };
        return new AlertButtonCustomDialog(std::move(params));
    });
}

// Takes the place of the settings dialog and of an earlier support dialog, but leaves an open
// detach confirmation alone.
void GroupSensorChartPage::openSupportDialog()
{
    if (_settingsDialog)
        _settingsDialog->close();
    if (_supportDialog)
        _supportDialog->close();
    const QPointer<GroupSensorChartPage> self(this);
    _supportDialog = showKitDialog([self] {
        return new MessengerShowDialog(Url::whatsAppUrlHelp(), WhatsAppLink::supportBotLink(), [self] {
            if (self && self->_supportDialog)
                self->_supportDialog->close();
        });
    });
}

/*
 * Holds one growing area's indicator order and disabled list while they are edited. An edit
 * changes the local properties first, goes to the inner page if there is one, and is then written
 * through the mark store; if a write fails, the local and inner page states are set back. The
 * growing area is settled in onInit and the lists are copied from the inner page in onReady, so
 * both must run before an edit makes sense. Writes are coroutines that may resume after the
 * controller is gone, so they check an alive guard before touching members again.
 */
#include "inner_page/indicators_settings_page/application/indicators_settings_page_controller.h"

#include "common/database/data_repository.h"
#include "common/utils/routes/wizard_arguments.h"
#include "inner_page/inner_page_log.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <algorithm>
#include <vector>

namespace {

constexpr auto marksTag = "[CTRL:Settings] ";
constexpr auto marksErrorTag = "[CTRL:Settings][ERROR] ";

// The inner page stores the order it shows as well; when that write fails the grower hears
// it there, in the inner page's error bar, instead of the failure ending in a log line.
QCoro::Task<> showOrderOnInnerPage(QPointer<InnerGrowingAreaPageController> inner, QString id, QStringList order)
{
    // The arguments are taken by value so that they live in the coroutine's own frame and survive
    // the wait below.
    if (!inner)
        co_return;
    try {
        co_await inner->indicators().updateMarksOrder(std::move(id), std::move(order));
    } catch (const std::exception &error) {
        qCWarning(lcInnerPage).noquote() << marksErrorTag << "inner page order write failed" << error.what();
        // Checked again because the page may have been closed or destroyed while the write was
        // awaited.
        if (inner && !inner->isClosed())
            inner->showErrorSnackBar(translate(QStringLiteral("indicator_order_not_saved")));
    }
}

} // namespace

IndicatorsSettingsPageController::MarkStore IndicatorsSettingsPageController::MarkStore::box()
{
    // Neither lambda waits for anything: each returns the repository's task, so a failure is
    // thrown where the caller awaits it.
    return {.updatePosition = [](QString id, QString mark, int position) {
                return DataRepository::updateMarkPosition(std::move(id), std::move(mark), position);
            },
            .setEnabled = [](QString id, QString mark, bool enabled) {
                return DataRepository::setMarkEnabledState(std::move(id), std::move(mark), enabled);
            }};
}

IndicatorsSettingsPageController::IndicatorsSettingsPageController()
    : IndicatorsSettingsPageController(std::nullopt)
{
}

IndicatorsSettingsPageController::IndicatorsSettingsPageController(std::optional<GrowingAreaModel> growingAreaArg,
                                                                   std::optional<MarkStore> store)
    : _growingAreaArg(std::move(growingAreaArg))
    , _store(store ? std::move(*store) : MarkStore::box())
{
    // The page edits what the open inner page shows; without one it only keeps the box.
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Looked up once, here; an inner page registered later is not picked up, and the pointer turns
    // null when the page is destroyed.
    _inner = registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>()
                                                                     : nullptr;
}

IndicatorsSettingsPageController::~IndicatorsSettingsPageController() = default;

void IndicatorsSettingsPageController::onInit()
{
    // An area given to the constructor wins over the route's arguments.
    if (_growingAreaArg) {
        _growingArea = *_growingAreaArg;
        return;
    }
    const QVariant routeArea = Navigator::instance() ? Navigator::instance()->arguments().value(QStringLiteral("growingArea")) : QVariant();
    // The type must match exactly; otherwise value() would quietly yield a default-made area for a
    // missing argument.
    if (routeArea.metaType() != QMetaType::fromType<GrowingAreaModel>()) {
        // Every opener passes the growing area; a page opened without one stays empty
        // rather than ending the application.
        qCCritical(lcInnerPage) << "[IndicatorsSettingsPageController] opened without a growing area";
        return;
    }
    _growingArea = routeArea.value<GrowingAreaModel>();
}

void IndicatorsSettingsPageController::onReady()
{
    if (!_inner)
        return;
    // These are plain copies, not bindings: later changes on the inner page do not flow in here.
    marks = QStringList(_inner->indicators().allMarks.value());
    disabledMarks = QStringList(_inner->indicators().disabledMarks.value());
}

QStringList IndicatorsSettingsPageController::moved(const QStringList &marks, int oldIndex, int newIndex)
{
    QStringList list = marks;
    if (oldIndex < 0 || oldIndex >= list.size())
        return list;
    const QString code = list.takeAt(oldIndex);
    // Taking the row out shifts everything below it up by one, hence the −1 for a move down. With
    // A, B, C, D, moving 0 to 3 gives target 2 and B, C, A, D; moving 3 to 1 keeps target 1 and
    // gives A, D, B, C. The clamp uses the shortened list, so its upper bound means the end.
    const int target = std::clamp(newIndex > oldIndex ? newIndex - 1 : newIndex, 0, int(list.size()));
    list.insert(target, code);
    return list;
}

QCoro::Task<> IndicatorsSettingsPageController::reorderMarks(int oldIndex, int newIndex)
{
    // Taken before the first wait, while the controller certainly exists.
    const auto alive = aliveGuard();
    const QStringList before = marks.value();
    const QStringList after = moved(before, oldIndex, newIndex);
    marks = after;
    const QString id = _growingArea.id;
    qCInfo(lcInnerPage).noquote() << marksTag << "reorder" << id << oldIndex << "->" << newIndex << after.join(u',');
    // Runs on its own and handles its own errors, so a failed order write on the inner page does
    // not undo the move here.
    launch(showOrderOnInnerPage(_inner, id, after), QStringLiteral("showing the new indicator order"));
    // All positions are written together; one failure undoes the move.
    std::vector<QCoro::Task<>> writes;
    // Stored positions start at 1, and every row is written because a move shifts all the rows
    // between the old and new place.
    for (int i = 0; i < after.size(); ++i)
        writes.push_back(_store.updatePosition(id, after[i], i + 1));
    bool failed = false;
    // Each write is awaited even after one has failed, so none is still pending when the old order
    // is put back. The loop uses only locals, so it may go on after the controller is gone.
    for (QCoro::Task<> &write : writes) {
        try {
            co_await std::move(write);
        } catch (const std::exception &error) {
            qCWarning(lcInnerPage).noquote() << marksErrorTag << "position write failed" << id << error.what();
            failed = true;
        }
    }
    if (!alive() || !failed)
        co_return;
    marks = before;
    launch(showOrderOnInnerPage(_inner, id, before), QStringLiteral("restoring the indicator order"));
}

void IndicatorsSettingsPageController::onSwitchChanged(const QString &code, bool on)
{
    QStringList off = disabledMarks.value();
    // Remembered before the change, so that a failed write can restore exactly this state.
    const bool wasOff = off.contains(code);
    if (!on && !wasOff)
        off.append(code);
    else if (on)
        off.removeAll(code);
    disabledMarks = off;
    qCInfo(lcInnerPage).noquote() << marksTag << "switch" << _growingArea.id << code << on << off.join(u',');
    if (_inner)
        _inner->indicators().updateDisabledMarks(off);
    launch(_storeSwitch(code, on, wasOff), QStringLiteral("storing an indicator switch"));
}

QCoro::Task<> IndicatorsSettingsPageController::_storeSwitch(QString code, bool on, bool wasOff)
{
    const auto alive = aliveGuard();
    bool failed = false;
    try {
        auto writing = _store.setEnabled(_growingArea.id, code, on);
        co_await std::move(writing);
    } catch (const std::exception &error) {
        qCWarning(lcInnerPage).noquote() << marksErrorTag << "switch write failed" << code << error.what();
        failed = true;
    }
    if (!failed || !alive())
        co_return;
    // Back to how it stood before the switch (a switch to the state it had changes nothing).
    QStringList off = disabledMarks.value();
    // Edits the list as it stands now instead of restoring a saved one, so other switches changed
    // during the write are kept. If B and then C were switched off, giving A, B, C, and B's write
    // fails, the result is A, C.
    off.removeAll(code);
    if (wasOff)
        off.append(code);
    disabledMarks = off;
    if (_inner)
        _inner->indicators().updateDisabledMarks(off);
}

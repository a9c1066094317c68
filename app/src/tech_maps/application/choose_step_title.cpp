// The map's title edited in place: the field, its debounced save and the save's status.
#include "tech_maps/application/choose_step_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/choose_step_common.h"
#include "tech_maps/application/techmap_use_cases.h"

void ChooseStepController::_setTechmapTitleText(const QString &text)
{
    techmapTitleText = text;
    emit techmapTitleTextReplaced();
}

void ChooseStepController::_captureInitialTechmapTitle(const QString &title)
{
    if (_initialTechmapTitle.isEmpty() && !title.trimmed().isEmpty())
        _initialTechmapTitle = title.trimmed();
}

void ChooseStepController::initTechmapTitleWorker(const QString &title)
{
    _captureInitialTechmapTitle(title);
    _setTechmapTitleText(title);
    _titleWorkerActive = true;
    _onTechmapChangedForTitle();
}

void ChooseStepController::_onTechmapChangedForTitle()
{
    if (!_titleWorkerActive || !techmap.value())
        return;
    QString title = choose_step::trimmedMapName(techmap.value());
    if (_pendingTechmapTitle && !_pendingTechmapTitle->trimmed().isEmpty())
        title = _pendingTechmapTitle->trimmed();
    if (!isTechmapTitleEditing.value()) {
        _setTechmapTitleText(title);
        _lastTechmapTitle = title;
    }
}

void ChooseStepController::setTechmapTitleFocused(bool focused)
{
    isTechmapTitleEditing = focused;
    if (focused)
        return;
    if (techmapTitleText.value().trimmed().isEmpty() && !_initialTechmapTitle.isEmpty()) {
        _setTechmapTitleText(_initialTechmapTitle);
        _lastTechmapTitle = _initialTechmapTitle;
    }
}

void ChooseStepController::startInlineTechmapTitleEdit()
{
    const QString name = choose_step::trimmedMapName(techmap.value());
    if (techmapTitleText.value().trimmed().isEmpty() && !name.isEmpty()) {
        _setTechmapTitleText(name);
        _lastTechmapTitle = name;
    }
    isTechmapTitleEditing = true;
}

std::optional<QString> ChooseStepController::_titleToSend() const
{
    const QString title = techmapTitleText.value().trimmed();
    if (title.isEmpty() || title == _lastTechmapTitle.trimmed())
        return std::nullopt;
    return title;
}

void ChooseStepController::onTechmapTitleChanged(const QString &text)
{
    techmapTitleText = text;
    _techmapTitleDebounce = Clock::instance().startSingleShot(titleDebounce, [this] {
        _techmapTitleDebounce.reset();
        if (const std::optional<QString> title = _titleToSend())
            launch(_sendTechmapPatchTitle(*title), QStringLiteral("saving the map title"));
    });
}

std::shared_ptr<SaveTechmapChangesUseCase> ChooseStepController::_saveUseCase()
{
    // The registry owns it; a shared pointer without ownership keeps the call sites uniform.
    ControllerRegistry &registry = ControllerRegistry::instance();
    ensureTechmapUseCases(registry, _techmapsRepository, _sectionsRepository);
    return std::shared_ptr<SaveTechmapChangesUseCase>(registry.find<SaveTechmapChangesUseCase>(),
                                                      [](SaveTechmapChangesUseCase *) {});
}

QCoro::Task<> ChooseStepController::_sendTechmapPatchTitle(QString title)
{
    const std::optional<TechmapModel> map = techmap.value();
    if (!map)
        co_return;
    const auto alive = aliveGuard();
    if (_techmapTitleCancelToken)
        _techmapTitleCancelToken->cancel();
    const CancelToken token;
    _techmapTitleCancelToken = token;
    const quint64 sequence = ++_titleSaveSent;
    _pendingTechmapTitle = title;
    isTechmapTitleSaving = true;
    _lastTechmapTitle = title;

    TechmapPatchModel patch = TechmapPatchModel::fullFrom(*map, title);
    // The reply is applied here, so that one older than the newest applied is dropped whole.
    auto saving = _saveUseCase()->call(std::move(patch), *map, std::nullopt, false);
    const TechmapResult saved = co_await std::move(saving);
    if (!alive())
        co_return;
    if (sequence < _titleSaveApplied) {
        // A newer title's reply came first: this one is history.
        co_return;
    }
    _titleSaveApplied = sequence;
    const bool latest = sequence == _titleSaveSent;
    const bool wide = CustomSizeSelection::isMoreThen550();
    if (saved.isSuccess()) {
        _showTechmapTitleResultState(true);
        if (latest)
            _pendingTechmapTitle.reset();
        applySavedTechmap(saved.value());
        syncSectionLocallyAfterTechmapUpdated(saved.value());
        if (wide && !isTechmapTitleEditing.value() && latest) {
            _setTechmapTitleText(saved.value().name.trimmed());
            _lastTechmapTitle = saved.value().name.trimmed();
        }
    } else {
        // The typed title stays in the field whether or not it still has the focus (a pop-up
        // or another field may have taken it meanwhile): the next edit sends it whole.
        if (latest) {
            _pendingTechmapTitle.reset();
            _lastTechmapTitle = choose_step::trimmedMapName(techmap.value());
        }
        _showTechmapTitleResultState(false);
        if (saved.failure().kind() != TechmapFailureKind::requestCancelled)
            showAnimatedContainer(false);
    }
    if (latest)
        isTechmapTitleSaving = false;
}

void ChooseStepController::_showTechmapTitleResultState(bool success)
{
    isTechmapTitleSaved = success;
    isTechmapTitleStatusVisible = true;
    _techmapTitleStatusTimer = Clock::instance().startSingleShot(titleStatusDuration, [this] {
        isTechmapTitleSaved = false;
        isTechmapTitleStatusVisible = false;
    });
}

void ChooseStepController::toTechmapTitleEditPage()
{
    if (Navigator *nav = Navigator::instance(); nav && techmap.value())
        nav->toNamed(RouteName::changeTechmapNamePage, {{QStringLiteral("techmap"), QVariant::fromValue(*techmap.value())}});
}

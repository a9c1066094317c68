#pragma once

#include "common/domain/varieties/varieties_repository.h"
#include "common/models/variety_model.h"
#include "crop/application/crop_flow_arguments.h"
#include "platform/async/clock.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

// The page "/searchCrops": the grower types a crop or variety name, picks one variety of the
// catalogue and goes on to the map selection.
//
// Every edit of the text cancels the pending search and the running requests (the first page
// and a next page alike); a text of 2 characters or more (as typed) is asked for 700 ms after
// the last edit. Each text is a generation: a reply of an older generation never reaches the
// list, whether it was cancelled in time or not. A next page extends the list it was asked
// for: a first page that replaces the list cancels it, and none is asked while the text's
// first page is still to come.
class KindsSearchController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchDebounce{700};
    static constexpr std::chrono::milliseconds focusDelay{320};
    static constexpr int minimumLength = 2;

    explicit KindsSearchController(std::optional<QVariantMap> arguments = std::nullopt, RetryOptions retryOptions = {});
    ~KindsSearchController() override;

    QProperty<QString> searchText;
    QProperty<QList<VarietyModel>> varieties;
    // A search waits for its debounce or its reply.
    QProperty<bool> isSearching{false};
    QProperty<bool> isChosen{false};
    QProperty<bool> isNavigating{false};

    bool hasArguments() const { return _arguments.has_value(); }
    const std::optional<CropFlowArguments> &arguments() const { return _arguments; }
    bool backToMainMenuOnPop() const { return _arguments && _arguments->backToMainMenuOnPop; }
    const std::optional<VarietyModel> &selectedVariety() const { return _selectedVariety; }
    bool isLoadingMore() const { return _isLoadingMore; }
    // The field's loader: a search runs and the text is not only blanks.
    bool showsLoader() const { return isSearching.value() && !searchText.value().trimmed().isEmpty(); }

    // Every edit of the field by the user.
    void onSearchChanged(const QString &text);
    // The next page for the current text, appended; one at a time.
    QCoro::Task<> loadMore();
    // The variety becomes the choice; the field shows its title (no search), the list empties.
    void choose(const VarietyModel &variety);
    // Next (button or Enter): only with a chosen variety.
    void onSubmitButtonClick();
    void backFromSearch();

signals:
    // The field should take the focus (after the page is shown).
    void focusRequested();
    // The controller set the field's text (a choice).
    void searchTextReplaced();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    QCoro::Task<> _search(QString text, quint64 generation);
    void _cancelPrevious();
    void _cancelNextPage();
    void _moveToTechmapSelection();

    std::optional<QVariantMap> _ctorArguments;
    std::optional<CropFlowArguments> _arguments;
    // Two repositories on their own providers: cancelling one road never leaves the other
    // running, and each cancels exactly its own latest request.
    VarietiesRepository _searchRepository;
    VarietiesRepository _moreRepository;
    std::optional<VarietyModel> _selectedVariety;
    quint64 _generation = 0;
    quint64 _moreFlight = 0;
    bool _isLoadingMore = false;
    std::unique_ptr<ClockTimer> _debounceTimer;
    std::unique_ptr<ClockTimer> _focusTimer;
};

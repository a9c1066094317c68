#pragma once

#include "common/domain/sections/sections_repository.h"
#include "common/models/daytime_interval.h"
#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/utils/routes/wizard_arguments.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"
#include "tech_maps/application/day_night/day_night_form.h"

#include <QCoroTask>
#include <QProperty>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

class ClockTimer;
struct DayNightSaved;
template<typename Edit, typename Reply>
class SaveLane;

// Where a day/night form is and what it edits.
struct DayNightOptions {
    std::optional<GrowingAreaModel> growingArea;
    SharedDraft draft = {}; // the wizard's draft (create mode)
    std::optional<SectionModel> section;
    WarmhouseNavigation navigation = WarmhouseNavigation::registration;
    SectionNavigation sectionNavigation = SectionNavigation::create;
    bool createGrowingAreaMode = false;
    bool sectionMode = false;
    bool stayHereInsteadOfNavigate = false;

    // The route's arguments: a map with the keys of the fields, or a bare section or area.
    static DayNightOptions read(const QVariant &arguments);
};

// The day/night interval of a growing area or of one section, in one of four places:
// - the wizard's "/dayNightPage" (create mode): "Next" creates the growing area (updates it
//   when the draft already has an id) and opens the crop search;
// - the settings page's "/dayNightPage": an explicit Save of the area;
// - the wide settings dialog (tag "day_night_zone_settings"): the area saved 650 ms after
//   the last change;
// - the map editor's lighting tab: the section saved 650 ms after the last change.
// Area saves replace only the interval of the latest stored record. A newer section save
// supersedes a running one; closing sends a change still waiting.
class DayNightPageController : public Controller {
    Q_OBJECT
public:
    using Slot = DayNightForm::Slot;
    enum class OpenedPicker { none, start, end };

    static constexpr std::chrono::milliseconds autosaveDebounce{650};
    static constexpr std::chrono::milliseconds savedStatusDuration{2000};
    static inline const QString settingsDialogTag = QStringLiteral("day_night_zone_settings");
    static inline const QString editorWideTag = QStringLiteral("day_night_choose_step_large");
    static inline const QString editorNarrowTag = QStringLiteral("day_night_choose_step_mobile");

    // Without options it reads the route's arguments.
    explicit DayNightPageController(std::optional<DayNightOptions> options = std::nullopt, RetryOptions retryOptions = {});
    ~DayNightPageController() override;

    // Bumped on every change of the draft (the views read the draft through draft()).
    QProperty<int> revision{0};
    QProperty<OpenedPicker> openedPicker{OpenedPicker::none};
    QProperty<bool> isSaving{false};
    QProperty<bool> isSavedVisible{false};
    QProperty<bool> isErrorVisible{false};

    bool isValid() const { return _valid; }
    const DaytimeIntervalDraft &draft() const { return _draft; }
    const DayNightOptions &options() const { return _options; }
    bool isEnable() const { return DayNightForm::isEnable(_draft); }
    bool isCreateMode() const { return _options.createGrowingAreaMode; }
    bool sectionAutosaveApplies() const;
    bool areaAutosaveApplies() const;

    // --- edits, in screen slots ---
    void setType(DaytimeIntervalType type);
    // A tap on a slot's sun field: the slot becomes a sun offset if it was a fixed time.
    void startPicking(Slot slot);
    void setUiOffsetMin(Slot slot, int minutes);
    void setUiFixed(Slot slot, const QString &text);
    void toggleUseSunrise(bool checked);
    void toggleUseSunset(bool checked);
    void toggleReverse();
    void hidePickers();

    // The page's Save / Next.
    QCoro::Task<> saveDaytimeInterval();
    // The embedding dialog's retry after a failed autosave.
    void retrySave();
    // A stored record of the area from elsewhere (a save of a form closed on another page's
    // lanes): shown while the form is untouched and its own lane idle.
    void followStoredArea(const GrowingAreaModel &stored);

protected:
    void onInit() override;
    void onClose() override;

private:
    void _markChanged();
    // The autosave of the section or the area: one save at a time, the form waiting behind it.
    void _makeLane();
    void _autosaveAnswered(const DayNightSaved &saved, bool newerWaiting);
    // A stored interval into the form while it is untouched: it still shows what was stored
    // last, focused or not (a form opened again while a save ran started from the
    // area before that save).
    void _followStored(const DaytimeInterval &stored);
    // The settings page's Save of the area, which then moves on.
    QCoro::Task<> _saveArea();
    QCoro::Task<> _createGrowingArea();
    void _showSaved();
    void _hideSaved();
    void _moveNext();

    std::optional<DayNightOptions> _ctorOptions;
    DayNightOptions _options;
    RetryOptions _retryOptions;
    SectionsRepository _sections;
    bool _valid = false;
    DaytimeIntervalDraft _draft;
    // What the form showed from the store last.
    DaytimeIntervalDraft _shownStored;
    std::shared_ptr<SaveLane<DaytimeInterval, DayNightSaved>> _lane;
    std::unique_ptr<ClockTimer> _savedTimer;
};


#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ClockTimer;
class GrowingAreasRepository;
class OverlayEntry;
class SectionsRepository;

// The screen the settings show: on wide windows the right panel of the dialog.
enum class SettingsScreen {
    root,
    indicators,
    weatherServiceSettings,
    objectParamsRoot,
    objectName,
    objectLocation,
    objectType,
    cultures,
    objectDaytime,
};

// "SettingsScreen." followed by the value's name.
QString toText(SettingsScreen screen);

// The settings of one growing area: which screen shows, its weather-service indicators (on
// at once on the inner page, stored 300 ms after the last change), and the deletion of its
// sections and of the growing area itself. Serves the narrow settings pages (registered by
// their routes, without constructor arguments: it reads the route's) and the wide dialog
// (which gives it everything).
//
// Two role restrictions: an employee sees only the indicator settings; an expert loses the
// object parameters, the crops and the day/night interval.
class RadavivuvUettingsPageController : public Controller {
    Q_OBJECT
public:
    struct Arguments {
        bool employeeIndicatorsOnly = false;
        bool expertRestricted = false;
        std::optional<GrowingAreaModel> growingArea = std::nullopt;
        std::optional<QStringList> meteoIndicators = std::nullopt;
        std::optional<QList<SectionModel>> sections = std::nullopt;
    };

    static constexpr std::chrono::milliseconds saveDebounce{300};
    static constexpr std::chrono::milliseconds savedMarkDuration{2000};
    // The weather codes the settings offer, in their order.
    static const QStringList allowedWeatherMarks;

    // The pages' controller: everything from the route's arguments.
    RadavivuvUettingsPageController();
    explicit RadavivuvUettingsPageController(Arguments arguments, std::optional<RetryOptions> retryOptions = std::nullopt);
    ~RadavivuvUettingsPageController() override;

    bool employeeIndicatorsOnly() const { return _employeeIndicatorsOnly; }
    bool expertRestricted() const { return _expertRestricted; }
    bool isRestricted() const { return _employeeIndicatorsOnly || _expertRestricted; }

    QProperty<GrowingAreaModel> growingArea;
    QProperty<QList<SectionModel>> sections;
    QProperty<QStringList> meteoIndicators;
    QProperty<SettingsScreen> activeScreen{SettingsScreen::root};
    QProperty<bool> isDeleting{false};
    QProperty<bool> isSaving{false};
    QProperty<bool> isSavedVisible{false};
    QProperty<bool> isSaveFailed{false};

    // --- screens ---
    bool isObjectParamsMode() const;
    void openObjectParams();
    void openObjectName() { openObjectParams(); }
    void openObjectLocation();
    void openObjectType();
    void openCultures();
    void openObjectDaytime();
    void openWeatherServiceSettings() { activeScreen = SettingsScreen::weatherServiceSettings; }
    void openIndicators() { activeScreen = SettingsScreen::indicators; }
    void back() { activeScreen = SettingsScreen::root; }

    // --- weather-service indicators ---
    QCoro::Task<> loadWeatherServiceSettings();
    // Empty texts, codes not offered and repeats dropped; order of first appearance.
    static QStringList sanitizeWeatherMarks(const std::optional<QStringList> &codes);
    QStringList availableWeatherServiceMarks() const;
    void onWeatherServiceMarkChanged(const QString &code, bool on);

    // --- deletions ---
    void openDeleteWarmhouseDialog();
    void openDeleteHousekindDialog(const SectionModel &section);
    QCoro::Task<> deleteSection(SectionModel section);
    QCoro::Task<> deleteWarmhouse();

    // --- pages ---
    void openSectionNameEditor(const SectionModel &section);
    void toSettingsPage();
    void toDaytimeSettingsPage();
    void toIndicatorsSettingsPage();
    void toWeatherServiceSettingsPage();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void _syncInnerGrowingAreaMeteoIndicators();
    void _sectionDeleteSuccess(const SectionModel &section);
    void _openScreenUnlessRestricted(SettingsScreen screen);
    bool _hasAccess() const;
    QCoro::Task<> _saveWeatherServiceSettings();
    GrowingAreasRepository _growingAreas() const;
    SectionsRepository _sectionsRepository() const;

    bool _employeeIndicatorsOnly;
    bool _expertRestricted;
    std::optional<GrowingAreaModel> _growingAreaArg;
    std::optional<QStringList> _meteoIndicatorsArg;
    std::optional<QList<SectionModel>> _sectionsArg;
    std::optional<RetryOptions> _retryOptions;

    std::unique_ptr<ClockTimer> _saveDebounceTimer;
    std::unique_ptr<ClockTimer> _savedMarkTimer;
    std::optional<CancelToken> _saveCancelToken;
    quint64 _saveRequestId = 0;
    quint64 _marksRevision = 0;
    std::optional<QStringList> _inFlightMarks;
    QMetaObject::Connection _storedConnection;
    QPointer<OverlayEntry> _deleteDialog;
};

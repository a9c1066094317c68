#pragma once

#include "device_position/device_position.h"
#include "wizard/autosaving_step_controller.h"

#include <QString>

#include <optional>

class TextEditingController;

// The wizard's second step: the growing area's coordinates, typed or picked on the map.
// In creation Next always works (a fallback point is found when the field holds none) and
// opens the day/night page; in an edit changed coordinates are stored before the sizes
// step; embedded in the settings dialog they are stored by the shared autosave rule.
class WarmhouseLocationController : public AutosavingStepController {
    Q_OBJECT
public:
    static constexpr GrowingAreaLocation defaultMapCenter{47.46, 9.58};
    static constexpr GrowingAreaLocation fallbackLocation{55.7558, 37.6173};
    static constexpr double overviewZoom = 4;
    static constexpr double pointZoom = 13;
    static constexpr std::chrono::milliseconds startPositionTimeout{12000};
    static constexpr std::chrono::milliseconds fallbackPositionTimeout{5000};
    static constexpr const char *videoGuideAsset = "assets/images/location/location_video_guide.mp4";

    explicit WarmhouseLocationController(StepOptions options = {}, QObject *parent = nullptr);
    ~WarmhouseLocationController() override;

    TextEditingController &locationTextController() const { return *_locationText; }
    QString lastSavedText;
    QProperty<std::optional<GrowingAreaLocation>> selectedLocation;
    QProperty<bool> isLocationValid{false};
    // Two numbers that lie off the globe; the field says so.
    QProperty<bool> isLocationOutOfRange{false};
    // The field refused the last key or paste (a letter, a sign it does not take); it says so
    // until its text changes.
    QProperty<bool> isLocationInputRefused{false};
    QProperty<bool> useCoordinatesForWeather{true};
    QProperty<GrowingAreaLocation> mapCenter{defaultMapCenter};

    bool canSubmit() const;
    double preferredMapZoom() const;
    bool hasSelectedLocation() const { return selectedLocation.value().has_value(); }
    bool isCreateFlow() const { return navigationType == WarmhouseNavigation::registration; }

    QCoro::Task<> trySubmit();
    void setLocationFromMap(GrowingAreaLocation point);
    void refuseLocationInput() { isLocationInputRefused = true; }
    void showVideoGuide();
    bool isChanged() const;
    // In creation, when the field holds no coordinates; answers whether to go on.
    QCoro::Task<bool> applyCreateFallbackLocation();
    void moveToDayNightForCreate();
    void moveToNextFromInnerPage();
    void moveToNext(const GrowingAreaModel &stored);
    void setLoader(bool loading) { isSaving = loading; }

    // The start-up position request (not awaited by onInit); tests await it.
    QCoro::Task<> initDefaultCenterFast();

protected:
    void onInit() override;
    void onClose() override;
    bool canAutosaveNow() const override;
    bool isValueValid() const override { return isLocationValid.value(); }
    void writeFieldIntoDraft() override;
    FieldCopy stepFields() const override;
    void recordSaved(const GrowingAreaModel &stored, const GrowingAreaDraftModel &sent) override;
    void moveOnAfterSave(const GrowingAreaModel &stored) override;
    QList<FollowingField> followingFields() const override
    {
        return {{_locationText, &storedFieldText}};
    }
    static QString storedFieldText(const GrowingAreaModel &stored);

private:
    // After an edit of the field: its state, then the autosave.
    void syncEnable();
    // The validity, the selected point and the map's centre from the field.
    void syncFieldState();
    void applyLocation(const std::optional<GrowingAreaLocation> &location);
    void prefillCreateLocationIfNeeded(GrowingAreaLocation location);
    QCoro::Task<std::optional<GrowingAreaLocation>> tryGetCurrentUserLocation();

    TextEditingController *_locationText;
    bool _hasDraft = true;
};

bool sameLocation(const GrowingAreaLocation &a, const GrowingAreaLocation &b);

#pragma once

#include "common/models/stage_model.h"
#include "common/models/wire_enum.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A quantity computed from other indicators, or one that is measured or entered.
enum class IndicatorGroup { value, formula };

template<>
struct WireEnum<IndicatorGroup>
{
    static constexpr const char *typeName = "IndicatorGroup";
    static constexpr std::array entries = {
        EnumEntry<IndicatorGroup>{IndicatorGroup::value, "value", "value"},
        EnumEntry<IndicatorGroup>{IndicatorGroup::formula, "formula", "formula"},
    };
};

// The measured quantities of a section; the backend names each by its code (the wire string).
enum class Indicator {
    airTemperatureOutside, airTemperature, substrateTemperature, leafSurfaceTemperature,
    airHumidityOutside, airHumidity, substrateHumidity, leafSurfaceHumidity,
    vpd, dpd, dewPoint, irradianceOutside,
    radiationExposureOutside, irradiance, radiationExposure, illuminance,
    ppfd, gHeatFlux, airVelocity, airVelocityOutside,
    windDirection, atmosphericPressure, co2Concentration, irrigationAmount,
    drainageAmount, drainagePh, drainageEc, waterTemperature,
    solutionTemperature, solutionPh, solutionEc, substratePh,
    substrateEc, brixLevel, dissolvedOxygen, leafStomatalResistance,
    airHumidityDeficit, heatingSupplyTemperature, heatingReturnTemperature, precipitation,
    energyConsumption
};

template<>
struct WireEnum<Indicator>
{
    static constexpr const char *typeName = "Indicator";
    static constexpr std::array entries = {
        EnumEntry<Indicator>{Indicator::airTemperatureOutside, "airTemperatureOutside", "air_temperature_outside"},
        EnumEntry<Indicator>{Indicator::airTemperature, "airTemperature", "air_temperature"},
        EnumEntry<Indicator>{Indicator::substrateTemperature, "substrateTemperature", "substrate_temperature"},
        EnumEntry<Indicator>{Indicator::leafSurfaceTemperature, "leafSurfaceTemperature", "leaf_surface_temperature"},
        EnumEntry<Indicator>{Indicator::airHumidityOutside, "airHumidityOutside", "air_humidity_outside"},
        EnumEntry<Indicator>{Indicator::airHumidity, "airHumidity", "air_humidity"},
        EnumEntry<Indicator>{Indicator::substrateHumidity, "substrateHumidity", "substrate_humidity"},
        EnumEntry<Indicator>{Indicator::leafSurfaceHumidity, "leafSurfaceHumidity", "leaf_surface_humidity"},
        EnumEntry<Indicator>{Indicator::vpd, "vpd", "vpd"},
        EnumEntry<Indicator>{Indicator::dpd, "dpd", "dpd"},
        EnumEntry<Indicator>{Indicator::dewPoint, "dewPoint", "dew_point"},
        EnumEntry<Indicator>{Indicator::irradianceOutside, "irradianceOutside", "irradiance_outside"},
        EnumEntry<Indicator>{Indicator::radiationExposureOutside, "radiationExposureOutside", "radiation_exposure_outside"},
        EnumEntry<Indicator>{Indicator::irradiance, "irradiance", "irradiance"},
        EnumEntry<Indicator>{Indicator::radiationExposure, "radiationExposure", "radiation_exposure"},
        EnumEntry<Indicator>{Indicator::illuminance, "illuminance", "illuminance"},
        EnumEntry<Indicator>{Indicator::ppfd, "ppfd", "ppfd"},
        EnumEntry<Indicator>{Indicator::gHeatFlux, "gHeatFlux", "g_heat_flux"},
        EnumEntry<Indicator>{Indicator::airVelocity, "airVelocity", "air_velocity"},
        EnumEntry<Indicator>{Indicator::airVelocityOutside, "airVelocityOutside", "air_velocity_outside"},
        EnumEntry<Indicator>{Indicator::windDirection, "windDirection", "wind_direction"},
        EnumEntry<Indicator>{Indicator::atmosphericPressure, "atmosphericPressure", "atmospheric_pressure"},
        EnumEntry<Indicator>{Indicator::co2Concentration, "co2Concentration", "co2_concentration"},
        EnumEntry<Indicator>{Indicator::irrigationAmount, "irrigationAmount", "irrigation_amount"},
        EnumEntry<Indicator>{Indicator::drainageAmount, "drainageAmount", "drainage_amount"},
        EnumEntry<Indicator>{Indicator::drainagePh, "drainagePh", "drainage_ph"},
        EnumEntry<Indicator>{Indicator::drainageEc, "drainageEc", "drainage_ec"},
        EnumEntry<Indicator>{Indicator::waterTemperature, "waterTemperature", "water_temperature"},
        EnumEntry<Indicator>{Indicator::solutionTemperature, "solutionTemperature", "solution_temperature"},
        EnumEntry<Indicator>{Indicator::solutionPh, "solutionPh", "solution_ph"},
        EnumEntry<Indicator>{Indicator::solutionEc, "solutionEc", "solution_ec"},
        EnumEntry<Indicator>{Indicator::substratePh, "substratePh", "substrate_ph"},
        EnumEntry<Indicator>{Indicator::substrateEc, "substrateEc", "substrate_ec"},
        EnumEntry<Indicator>{Indicator::brixLevel, "brixLevel", "brix_level"},
        EnumEntry<Indicator>{Indicator::dissolvedOxygen, "dissolvedOxygen", "dissolved_oxygen"},
        EnumEntry<Indicator>{Indicator::leafStomatalResistance, "leafStomatalResistance", "leaf_stomatal_resistance"},
        EnumEntry<Indicator>{Indicator::airHumidityDeficit, "airHumidityDeficit", "air_humidity_deficit"},
        EnumEntry<Indicator>{Indicator::heatingSupplyTemperature, "heatingSupplyTemperature", "heating_supply_temperature"},
        EnumEntry<Indicator>{Indicator::heatingReturnTemperature, "heatingReturnTemperature", "heating_return_temperature"},
        EnumEntry<Indicator>{Indicator::precipitation, "precipitation", "precipitation"},
        EnumEntry<Indicator>{Indicator::energyConsumption, "energyConsumption", "energy_consumption"},
    };
};

// The fixed facts of one indicator.
struct IndicatorInfo
{
    Indicator indicator;
    const char *titleKey;
    const char *unitKey;
    IndicatorGroup group;
    int position; // display order 1-41
    const char *instructionKey; // nullptr: no explanation sheet
};

struct IndicatorExtension
{
    static const IndicatorInfo &info(Indicator indicator);
    static QString code(Indicator indicator) { return enumWire(indicator); }
    static bool hasInstruction(Indicator indicator) { return info(indicator).instructionKey != nullptr; }
    static QString title(Indicator indicator);
    static QString symbol(Indicator indicator);
    static QString symbolNoSpace(Indicator indicator);
    // "(" + trimmed symbol + ")", or the empty text when the symbol is empty.
    static QString symbolBracket(Indicator indicator);
    // Exact, case-sensitive code; absent for any other text.
    static std::optional<Indicator> byCode(const QString &code);
};

// Look-ups by backend code; unlisted codes give absent, 0, false or an empty text.
class IndicatorHelper
{
public:
    static std::optional<Indicator> getIndicatorByCode(const QString &code);
    // The translated title; an unlisted code reads as its words with capital initials.
    static QString getTitle(const QString &code);
    static QString getSymbol(const QString &code);
    static QString getSymbolNoSpace(const QString &code);
    static QString getSymbolNoSpaceWithBracket(const QString &code);
    static int getPosition(const QString &code);
    static QList<QString> registeredCodes();
    // The humidity values, whose value axis is bounded to 0-100.
    static bool hasBoundedPercentScale(const QString &code);
    static bool isFormulaBased(const QString &code);
    static QString getInfoText(const QString &code);
};

// One limit code of a technological map's stage.
struct IndicatorMeta
{
    QString code;
    TechmapIndicatorGroup group;
    IndicatorValueMode valueMode;
    QString iconAsset;
    QString titleKey;

    // Translated each time it is read, in the language then in force.
    QString title() const;
};

class IndicatorRegistry
{
public:
    // The 43 limit codes in the table's order.
    static const QList<IndicatorMeta> &byKey();
    static std::optional<IndicatorMeta> meta(const QString &code);
    // The limits of one group in the group's fixed display order; codes outside that order,
    // outside the registry or of another group are left out.
    static QList<std::pair<QString, StageMinMax>> ordered(const StageLimits &limits, TechmapIndicatorGroup group);
};

/*
 * Ties each registry column to its texts: the enumerator's name, its API name and the key of its
 * title. One constant table holds them, with rows in the order of the enumeration, so a column's
 * number is also the index of its row. Lookups by column index the table directly, while the way
 * back from an API name goes through a hash built from the same rows on first use. A compile-time
 * check holds the table to the enumeration's order. Nothing here changes after that first use, and
 * callers that want to walk the columns borrow the rows themselves.
 */
#include "common/models/registry/registry_consts/registry_column_x.h"

#include "common/models/registry/registry_consts/registry_enum_text.h"

#include <QHash>

namespace {

// The API name is the enumerator's name in snake case: mushroomProductionAreaM2 gives
// mushroom_production_area_m2, and flowerStemLength0_40Pieces gives
// flower_stem_length_0_40_pieces. The title key usually drops the crop prefix, so berryLocation
// and orchardLocation share registry_location; a title key therefore cannot lead back to one
// column. Some keys leave that pattern and cannot be derived: the Flow columns use
// registry_flow_rotation, containerNurseryProductionAreaContainers uses
// registry_container_capacity, and seedlingTransplantDate uses
// registry_container_nursery_transplant_date while vegetableTransplantDate uses
// registry_transplant_date. A new column needs its row at the same position as its enumerator.
constexpr RegistryColumnRow kRows[] = {
    {RegistryColumn::staff, "staff", "staff", "registry_staff"},
    {RegistryColumn::sensor, "sensor", "sensor", "registry_sensor"},
    {RegistryColumn::tasks, "tasks", "tasks", "registry_tasks"},
    {RegistryColumn::mushroomLocation, "mushroomLocation", "mushroom_location", "registry_location"},
    {RegistryColumn::mushroomStrain, "mushroomStrain", "mushroom_strain", "registry_strain"},
    {RegistryColumn::mushroomProductionAreaM2, "mushroomProductionAreaM2", "mushroom_production_area_m2", "registry_production_area_m2"},
    {RegistryColumn::mushroomUtilizedAreaM2, "mushroomUtilizedAreaM2", "mushroom_utilized_area_m2", "registry_utilized_area_m2"},
    {RegistryColumn::mushroomProductionAreaUtilization, "mushroomProductionAreaUtilization", "mushroom_production_area_utilization", "registry_production_area_utilization"},
    {RegistryColumn::mushroomPlannedYieldPerM2, "mushroomPlannedYieldPerM2", "mushroom_planned_yield_per_m2", "registry_planned_yield_per_m2"},
    {RegistryColumn::mushroomActualYieldPerM2, "mushroomActualYieldPerM2", "mushroom_actual_yield_per_m2", "registry_actual_yield_per_m2"},
    {RegistryColumn::mushroomPlannedTotalYieldKg, "mushroomPlannedTotalYieldKg", "mushroom_planned_total_yield_kg", "registry_planned_total_yield_kg"},
    {RegistryColumn::mushroomActualTotalYieldKg, "mushroomActualTotalYieldKg", "mushroom_actual_total_yield_kg", "registry_actual_total_yield_kg"},
    {RegistryColumn::mushroomQualityClassAKg, "mushroomQualityClassAKg", "mushroom_quality_class_a_kg", "registry_quality_class_a_kg"},
    {RegistryColumn::mushroomQualityClassAPercent, "mushroomQualityClassAPercent", "mushroom_quality_class_a_percent", "registry_quality_class_a_percent"},
    {RegistryColumn::mushroomQualityStandardKg, "mushroomQualityStandardKg", "mushroom_quality_standard_kg", "registry_quality_standard_kg"},
    {RegistryColumn::mushroomQualityStandardPercent, "mushroomQualityStandardPercent", "mushroom_quality_standard_percent", "registry_quality_standard_percent"},
    {RegistryColumn::mushroomQualityDefectKg, "mushroomQualityDefectKg", "mushroom_quality_defect_kg", "registry_quality_defect_kg"},
    {RegistryColumn::mushroomQualityDefectPercent, "mushroomQualityDefectPercent", "mushroom_quality_defect_percent", "registry_quality_defect_percent"},
    {RegistryColumn::berryLocation, "berryLocation", "berry_location", "registry_location"},
    {RegistryColumn::berryBatch, "berryBatch", "berry_batch", "registry_batch"},
    {RegistryColumn::berryRootstock, "berryRootstock", "berry_rootstock", "registry_rootstock"},
    {RegistryColumn::berryPlantationAgeYears, "berryPlantationAgeYears", "berry_plantation_age_years", "registry_plantation_age_years"},
    {RegistryColumn::berryPlantingDate, "berryPlantingDate", "berry_planting_date", "registry_planting_date"},
    {RegistryColumn::berryPlannedExploitationYears, "berryPlannedExploitationYears", "berry_planned_exploitation_years", "registry_planned_exploitation_years"},
    {RegistryColumn::berryProductionAreaM2, "berryProductionAreaM2", "berry_production_area_m2", "registry_production_area_m2"},
    {RegistryColumn::berryUtilizedAreaM2, "berryUtilizedAreaM2", "berry_utilized_area_m2", "registry_utilized_area_m2"},
    {RegistryColumn::berryProductionAreaHa, "berryProductionAreaHa", "berry_production_area_ha", "registry_production_area_ha"},
    {RegistryColumn::berryUtilizedAreaHa, "berryUtilizedAreaHa", "berry_utilized_area_ha", "registry_utilized_area_ha"},
    {RegistryColumn::berryProductionAreaUtilization, "berryProductionAreaUtilization", "berry_production_area_utilization", "registry_production_area_utilization"},
    {RegistryColumn::berryPlantCount, "berryPlantCount", "berry_plant_count", "registry_plant_count"},
    {RegistryColumn::berryTotalSeedCount, "berryTotalSeedCount", "berry_total_seed_count", "registry_total_seed_count"},
    {RegistryColumn::berryGerminatedSeedCount, "berryGerminatedSeedCount", "berry_germinated_seed_count", "registry_germinated_seed_count"},
    {RegistryColumn::berryGerminationRatePercent, "berryGerminationRatePercent", "berry_germination_rate_percent", "registry_germination_rate_percent"},
    {RegistryColumn::berryPlantingDensityPerM2, "berryPlantingDensityPerM2", "berry_planting_density_per_m2", "registry_planting_density_per_m2"},
    {RegistryColumn::berryPlantingDensityPerHa, "berryPlantingDensityPerHa", "berry_planting_density_per_ha", "registry_planting_density_per_ha"},
    {RegistryColumn::berryEquipment, "berryEquipment", "berry_equipment", "registry_equipment"},
    {RegistryColumn::berryPlannedYieldPerM2, "berryPlannedYieldPerM2", "berry_planned_yield_per_m2", "registry_planned_yield_per_m2"},
    {RegistryColumn::berryPlannedYieldPerHaTonnes, "berryPlannedYieldPerHaTonnes", "berry_planned_yield_per_ha_tonnes", "registry_planned_yield_per_ha_tonnes"},
    {RegistryColumn::berryPlannedTotalYieldKg, "berryPlannedTotalYieldKg", "berry_planned_total_yield_kg", "registry_planned_total_yield_kg"},
    {RegistryColumn::berryPlannedTotalYieldTonnes, "berryPlannedTotalYieldTonnes", "berry_planned_total_yield_tonnes", "registry_planned_total_yield_tonnes"},
    {RegistryColumn::berryActualYieldPerM2, "berryActualYieldPerM2", "berry_actual_yield_per_m2", "registry_actual_yield_per_m2"},
    {RegistryColumn::berryActualYieldPerHaTonnes, "berryActualYieldPerHaTonnes", "berry_actual_yield_per_ha_tonnes", "registry_actual_yield_per_ha_tonnes"},
    {RegistryColumn::berryActualTotalYieldKg, "berryActualTotalYieldKg", "berry_actual_total_yield_kg", "registry_actual_total_yield_kg"},
    {RegistryColumn::berryActualTotalYieldTonnes, "berryActualTotalYieldTonnes", "berry_actual_total_yield_tonnes", "registry_actual_total_yield_tonnes"},
    {RegistryColumn::berryPlanFactPercent, "berryPlanFactPercent", "berry_plan_fact_percent", "registry_plan_fact_percent"},
    {RegistryColumn::berrySweetnessBrixPercent, "berrySweetnessBrixPercent", "berry_sweetness_brix_percent", "registry_sweetness_brix_percent"},
    {RegistryColumn::berryQualityClassAKg, "berryQualityClassAKg", "berry_quality_class_a_kg", "registry_quality_class_a_kg"},
    {RegistryColumn::berryQualityClassAPercent, "berryQualityClassAPercent", "berry_quality_class_a_percent", "registry_quality_class_a_percent"},
    {RegistryColumn::berryQualityStandardKg, "berryQualityStandardKg", "berry_quality_standard_kg", "registry_quality_standard_kg"},
    {RegistryColumn::berryQualityStandardPercent, "berryQualityStandardPercent", "berry_quality_standard_percent", "registry_quality_standard_percent"},
    {RegistryColumn::berryQualityDefectKg, "berryQualityDefectKg", "berry_quality_defect_kg", "registry_quality_defect_kg"},
    {RegistryColumn::berryQualityDefectPercent, "berryQualityDefectPercent", "berry_quality_defect_percent", "registry_quality_defect_percent"},
    {RegistryColumn::berryFlow, "berryFlow", "berry_flow", "registry_flow_rotation"},
    {RegistryColumn::berryMachinery, "berryMachinery", "berry_machinery", "registry_machinery"},
    {RegistryColumn::flowerLocation, "flowerLocation", "flower_location", "registry_location"},
    {RegistryColumn::flowerRootstock, "flowerRootstock", "flower_rootstock", "registry_rootstock"},
    {RegistryColumn::flowerProductionAreaM2, "flowerProductionAreaM2", "flower_production_area_m2", "registry_production_area_m2"},
    {RegistryColumn::flowerUtilizedAreaM2, "flowerUtilizedAreaM2", "flower_utilized_area_m2", "registry_utilized_area_m2"},
    {RegistryColumn::flowerProductionAreaHa, "flowerProductionAreaHa", "flower_production_area_ha", "registry_production_area_ha"},
    {RegistryColumn::flowerUtilizedAreaHa, "flowerUtilizedAreaHa", "flower_utilized_area_ha", "registry_utilized_area_ha"},
    {RegistryColumn::flowerProductionAreaUtilization, "flowerProductionAreaUtilization", "flower_production_area_utilization", "registry_production_area_utilization"},
    {RegistryColumn::flowerPlantCount, "flowerPlantCount", "flower_plant_count", "registry_plant_count"},
    {RegistryColumn::flowerTotalSeedCount, "flowerTotalSeedCount", "flower_total_seed_count", "registry_total_seed_count"},
    {RegistryColumn::flowerGerminatedSeedCount, "flowerGerminatedSeedCount", "flower_germinated_seed_count", "registry_germinated_seed_count"},
    {RegistryColumn::flowerGerminationRatePercent, "flowerGerminationRatePercent", "flower_germination_rate_percent", "registry_germination_rate_percent"},
    {RegistryColumn::flowerPlantingDensityPerM2, "flowerPlantingDensityPerM2", "flower_planting_density_per_m2", "registry_planting_density_per_m2"},
    {RegistryColumn::flowerPlantingDensityPerHa, "flowerPlantingDensityPerHa", "flower_planting_density_per_ha", "registry_planting_density_per_ha"},
    {RegistryColumn::flowerPlantingDensityPerCassette, "flowerPlantingDensityPerCassette", "flower_planting_density_per_cassette", "registry_planting_density_per_cassette"},
    {RegistryColumn::flowerPlannedOutputPerM2, "flowerPlannedOutputPerM2", "flower_planned_output_per_m2", "registry_planned_output_per_m2"},
    {RegistryColumn::flowerPlannedOutputPerHa, "flowerPlannedOutputPerHa", "flower_planned_output_per_ha", "registry_planned_output_per_ha"},
    {RegistryColumn::flowerPlannedOutputPerCell, "flowerPlannedOutputPerCell", "flower_planned_output_per_cell", "registry_planned_output_per_cell"},
    {RegistryColumn::flowerPlannedOutputTotalPieces, "flowerPlannedOutputTotalPieces", "flower_planned_output_total_pieces", "registry_planned_output_total_pieces"},
    {RegistryColumn::flowerActualOutputPerM2, "flowerActualOutputPerM2", "flower_actual_output_per_m2", "registry_actual_output_per_m2"},
    {RegistryColumn::flowerActualOutputPerHa, "flowerActualOutputPerHa", "flower_actual_output_per_ha", "registry_actual_output_per_ha"},
    {RegistryColumn::flowerActualOutputTotalPieces, "flowerActualOutputTotalPieces", "flower_actual_output_total_pieces", "registry_actual_output_total_pieces"},
    {RegistryColumn::flowerPlanFactPercentFlowers, "flowerPlanFactPercentFlowers", "flower_plan_fact_percent_flowers", "registry_plan_fact_percent_flowers"},
    {RegistryColumn::flowerPlantingDate, "flowerPlantingDate", "flower_planting_date", "registry_planting_date"},
    {RegistryColumn::flowerPlantAgeDays, "flowerPlantAgeDays", "flower_plant_age_days", "registry_plant_age_days"},
    {RegistryColumn::flowerCutDatePlanned, "flowerCutDatePlanned", "flower_cut_date_planned", "registry_cut_date_planned"},
    {RegistryColumn::flowerCutDateActual, "flowerCutDateActual", "flower_cut_date_actual", "registry_cut_date_actual"},
    {RegistryColumn::flowerQualityExtraPieces, "flowerQualityExtraPieces", "flower_quality_extra_pieces", "registry_quality_extra_pieces"},
    {RegistryColumn::flowerQualityExtraPercent, "flowerQualityExtraPercent", "flower_quality_extra_percent", "registry_quality_extra_percent"},
    {RegistryColumn::flowerQualityClassAPieces, "flowerQualityClassAPieces", "flower_quality_class_a_pieces", "registry_quality_class_a_pieces"},
    {RegistryColumn::flowerQualityClassAPercentFlowers, "flowerQualityClassAPercentFlowers", "flower_quality_class_a_percent_flowers", "registry_quality_class_a_percent_flowers"},
    {RegistryColumn::flowerQualityDefectPieces, "flowerQualityDefectPieces", "flower_quality_defect_pieces", "registry_quality_defect_pieces"},
    {RegistryColumn::flowerQualityDefectPercentFlowers, "flowerQualityDefectPercentFlowers", "flower_quality_defect_percent_flowers", "registry_quality_defect_percent_flowers"},
    {RegistryColumn::flowerStemLength0_40Pieces, "flowerStemLength0_40Pieces", "flower_stem_length_0_40_pieces", "registry_stem_length_0_40_pieces"},
    {RegistryColumn::flowerStemLength0_40Percent, "flowerStemLength0_40Percent", "flower_stem_length_0_40_percent", "registry_stem_length_0_40_percent"},
    {RegistryColumn::flowerStemLength40_50Pieces, "flowerStemLength40_50Pieces", "flower_stem_length_40_50_pieces", "registry_stem_length_40_50_pieces"},
    {RegistryColumn::flowerStemLength40_50Percent, "flowerStemLength40_50Percent", "flower_stem_length_40_50_percent", "registry_stem_length_40_50_percent"},
    {RegistryColumn::flowerStemLength50_60Pieces, "flowerStemLength50_60Pieces", "flower_stem_length_50_60_pieces", "registry_stem_length_50_60_pieces"},
    {RegistryColumn::flowerStemLength50_60Percent, "flowerStemLength50_60Percent", "flower_stem_length_50_60_percent", "registry_stem_length_50_60_percent"},
    {RegistryColumn::flowerStemLength70_80Pieces, "flowerStemLength70_80Pieces", "flower_stem_length_70_80_pieces", "registry_stem_length_70_80_pieces"},
    {RegistryColumn::flowerStemLength70_80Percent, "flowerStemLength70_80Percent", "flower_stem_length_70_80_percent", "registry_stem_length_70_80_percent"},
    {RegistryColumn::flowerStemLength80_90Pieces, "flowerStemLength80_90Pieces", "flower_stem_length_80_90_pieces", "registry_stem_length_80_90_pieces"},
    {RegistryColumn::flowerStemLength80_90Percent, "flowerStemLength80_90Percent", "flower_stem_length_80_90_percent", "registry_stem_length_80_90_percent"},
    {RegistryColumn::flowerStemLength90PlusPieces, "flowerStemLength90PlusPieces", "flower_stem_length_90_plus_pieces", "registry_stem_length_90_plus_pieces"},
    {RegistryColumn::flowerStemLength90PlusPercent, "flowerStemLength90PlusPercent", "flower_stem_length_90_plus_percent", "registry_stem_length_90_plus_percent"},
    {RegistryColumn::flowerSweetnessBrixPercent, "flowerSweetnessBrixPercent", "flower_sweetness_brix_percent", "registry_sweetness_brix_percent"},
    {RegistryColumn::vegetableLocation, "vegetableLocation", "vegetable_location", "registry_location"},
    {RegistryColumn::vegetableBatch, "vegetableBatch", "vegetable_batch", "registry_batch"},
    {RegistryColumn::vegetableRootstock, "vegetableRootstock", "vegetable_rootstock", "registry_rootstock"},
    {RegistryColumn::vegetableProductionAreaM2, "vegetableProductionAreaM2", "vegetable_production_area_m2", "registry_production_area_m2"},
    {RegistryColumn::vegetableUtilizedAreaM2, "vegetableUtilizedAreaM2", "vegetable_utilized_area_m2", "registry_utilized_area_m2"},
    {RegistryColumn::vegetableProductionAreaHa, "vegetableProductionAreaHa", "vegetable_production_area_ha", "registry_production_area_ha"},
    {RegistryColumn::vegetableUtilizedAreaHa, "vegetableUtilizedAreaHa", "vegetable_utilized_area_ha", "registry_utilized_area_ha"},
    {RegistryColumn::vegetableProductionAreaUtilization, "vegetableProductionAreaUtilization", "vegetable_production_area_utilization", "registry_production_area_utilization"},
    {RegistryColumn::vegetablePlantCount, "vegetablePlantCount", "vegetable_plant_count", "registry_plant_count"},
    {RegistryColumn::vegetableTotalSeedCount, "vegetableTotalSeedCount", "vegetable_total_seed_count", "registry_total_seed_count"},
    {RegistryColumn::vegetableGerminatedSeedCount, "vegetableGerminatedSeedCount", "vegetable_germinated_seed_count", "registry_germinated_seed_count"},
    {RegistryColumn::vegetableGerminationRatePercent, "vegetableGerminationRatePercent", "vegetable_germination_rate_percent", "registry_germination_rate_percent"},
    {RegistryColumn::vegetablePlantingDensityPerM2, "vegetablePlantingDensityPerM2", "vegetable_planting_density_per_m2", "registry_planting_density_per_m2"},
    {RegistryColumn::vegetablePlantingDensityPerHa, "vegetablePlantingDensityPerHa", "vegetable_planting_density_per_ha", "registry_planting_density_per_ha"},
    {RegistryColumn::vegetablePlannedYieldPerM2, "vegetablePlannedYieldPerM2", "vegetable_planned_yield_per_m2", "registry_planned_yield_per_m2"},
    {RegistryColumn::vegetablePlannedYieldPerHaTonnes, "vegetablePlannedYieldPerHaTonnes", "vegetable_planned_yield_per_ha_tonnes", "registry_planned_yield_per_ha_tonnes"},
    {RegistryColumn::vegetablePlannedTotalYieldKg, "vegetablePlannedTotalYieldKg", "vegetable_planned_total_yield_kg", "registry_planned_total_yield_kg"},
    {RegistryColumn::vegetablePlannedTotalYieldTonnes, "vegetablePlannedTotalYieldTonnes", "vegetable_planned_total_yield_tonnes", "registry_planned_total_yield_tonnes"},
    {RegistryColumn::vegetableActualTotalYieldKg, "vegetableActualTotalYieldKg", "vegetable_actual_total_yield_kg", "registry_actual_total_yield_kg"},
    {RegistryColumn::vegetableActualTotalYieldTonnes, "vegetableActualTotalYieldTonnes", "vegetable_actual_total_yield_tonnes", "registry_actual_total_yield_tonnes"},
    {RegistryColumn::vegetableActualYieldPerM2, "vegetableActualYieldPerM2", "vegetable_actual_yield_per_m2", "registry_actual_yield_per_m2"},
    {RegistryColumn::vegetableActualYieldPerHaTonnes, "vegetableActualYieldPerHaTonnes", "vegetable_actual_yield_per_ha_tonnes", "registry_actual_yield_per_ha_tonnes"},
    {RegistryColumn::vegetablePlanFactPercentKg, "vegetablePlanFactPercentKg", "vegetable_plan_fact_percent_kg", "registry_plan_fact_percent_kg"},
    {RegistryColumn::vegetableSowingDate, "vegetableSowingDate", "vegetable_sowing_date", "registry_sowing_date"},
    {RegistryColumn::vegetableTransplantDate, "vegetableTransplantDate", "vegetable_transplant_date", "registry_transplant_date"},
    {RegistryColumn::vegetableActualFruitingStartDate, "vegetableActualFruitingStartDate", "vegetable_actual_fruiting_start_date", "registry_actual_fruiting_start_date"},
    {RegistryColumn::vegetableHarvestDatePlanned, "vegetableHarvestDatePlanned", "vegetable_harvest_date_planned", "registry_harvest_date_planned"},
    {RegistryColumn::vegetableHarvestDateActual, "vegetableHarvestDateActual", "vegetable_harvest_date_actual", "registry_harvest_date_actual"},
    {RegistryColumn::vegetableSweetnessBrixPercent, "vegetableSweetnessBrixPercent", "vegetable_sweetness_brix_percent", "registry_sweetness_brix_percent"},
    {RegistryColumn::vegetableQualityClassAKg, "vegetableQualityClassAKg", "vegetable_quality_class_a_kg", "registry_quality_class_a_kg"},
    {RegistryColumn::vegetableQualityClassAPercent, "vegetableQualityClassAPercent", "vegetable_quality_class_a_percent", "registry_quality_class_a_percent"},
    {RegistryColumn::vegetableQualityStandardKg, "vegetableQualityStandardKg", "vegetable_quality_standard_kg", "registry_quality_standard_kg"},
    {RegistryColumn::vegetableQualityStandardPercent, "vegetableQualityStandardPercent", "vegetable_quality_standard_percent", "registry_quality_standard_percent"},
    {RegistryColumn::vegetableQualityDefectKg, "vegetableQualityDefectKg", "vegetable_quality_defect_kg", "registry_quality_defect_kg"},
    {RegistryColumn::vegetableQualityDefectPercent, "vegetableQualityDefectPercent", "vegetable_quality_defect_percent", "registry_quality_defect_percent"},
    {RegistryColumn::vegetableFlow, "vegetableFlow", "vegetable_flow", "registry_flow_rotation"},
    {RegistryColumn::seedlingBatch, "seedlingBatch", "seedling_batch", "registry_batch"},
    {RegistryColumn::seedlingProductionAreaM2, "seedlingProductionAreaM2", "seedling_production_area_m2", "registry_production_area_m2"},
    {RegistryColumn::seedlingUtilizedAreaM2, "seedlingUtilizedAreaM2", "seedling_utilized_area_m2", "registry_utilized_area_m2"},
    {RegistryColumn::seedlingProductionAreaUtilization, "seedlingProductionAreaUtilization", "seedling_production_area_utilization", "registry_production_area_utilization"},
    {RegistryColumn::seedlingPlantedPlantCount, "seedlingPlantedPlantCount", "seedling_planted_plant_count", "registry_planted_plant_count"},
    {RegistryColumn::seedlingCurrentPlantCount, "seedlingCurrentPlantCount", "seedling_current_plant_count", "registry_current_plant_count"},
    {RegistryColumn::seedlingPlantingDensityPerM2, "seedlingPlantingDensityPerM2", "seedling_planting_density_per_m2", "registry_planting_density_per_m2"},
    {RegistryColumn::seedlingTotalSeedCount, "seedlingTotalSeedCount", "seedling_total_seed_count", "registry_total_seed_count"},
    {RegistryColumn::seedlingGerminatedSeedCount, "seedlingGerminatedSeedCount", "seedling_germinated_seed_count", "registry_germinated_seed_count"},
    {RegistryColumn::seedlingGerminationRatePercent, "seedlingGerminationRatePercent", "seedling_germination_rate_percent", "registry_germination_rate_percent"},
    {RegistryColumn::seedlingPlannedOutputCount, "seedlingPlannedOutputCount", "seedling_planned_output_count", "registry_planned_output_count"},
    {RegistryColumn::seedlingActualOutputCount, "seedlingActualOutputCount", "seedling_actual_output_count", "registry_actual_output_count"},
    {RegistryColumn::seedlingPlantingDate, "seedlingPlantingDate", "seedling_planting_date", "registry_planting_date"},
    {RegistryColumn::seedlingTransplantDate, "seedlingTransplantDate", "seedling_transplant_date", "registry_container_nursery_transplant_date"},
    {RegistryColumn::seedlingPlantAgeDays, "seedlingPlantAgeDays", "seedling_plant_age_days", "registry_plant_age_days"},
    {RegistryColumn::seedlingReadyDate, "seedlingReadyDate", "seedling_ready_date", "registry_ready_date"},
    {RegistryColumn::seedlingQualityClassACount, "seedlingQualityClassACount", "seedling_quality_class_a_count", "registry_quality_class_a_pieces"},
    {RegistryColumn::seedlingQualityClassAPercent, "seedlingQualityClassAPercent", "seedling_quality_class_a_percent", "registry_quality_class_a_percent"},
    {RegistryColumn::seedlingQualityStandardCount, "seedlingQualityStandardCount", "seedling_quality_standard_count", "registry_quality_standard_count"},
    {RegistryColumn::seedlingQualityStandardPercent, "seedlingQualityStandardPercent", "seedling_quality_standard_percent", "registry_quality_standard_percent"},
    {RegistryColumn::seedlingQualityDefectCount, "seedlingQualityDefectCount", "seedling_quality_defect_count", "registry_quality_defect_pieces"},
    {RegistryColumn::seedlingQualityDefectPercent, "seedlingQualityDefectPercent", "seedling_quality_defect_percent", "registry_quality_defect_percent"},
    {RegistryColumn::seedlingFlow, "seedlingFlow", "seedling_flow", "registry_flow_rotation"},
    {RegistryColumn::verticalFarmBatch, "verticalFarmBatch", "vertical_farm_batch", "registry_batch"},
    {RegistryColumn::verticalFarmProductionAreaM2, "verticalFarmProductionAreaM2", "vertical_farm_production_area_m2", "registry_production_area_m2"},
    {RegistryColumn::verticalFarmUtilizedAreaM2, "verticalFarmUtilizedAreaM2", "vertical_farm_utilized_area_m2", "registry_utilized_area_m2"},
    {RegistryColumn::verticalFarmProductionAreaUtilization, "verticalFarmProductionAreaUtilization", "vertical_farm_production_area_utilization", "registry_production_area_utilization"},
    {RegistryColumn::verticalFarmPlantingDensityPerM2, "verticalFarmPlantingDensityPerM2", "vertical_farm_planting_density_per_m2", "registry_planting_density_per_m2"},
    {RegistryColumn::verticalFarmSeedingRateGPerM2, "verticalFarmSeedingRateGPerM2", "vertical_farm_seeding_rate_g_per_m2", "registry_seeding_rate_g_per_m2"},
    {RegistryColumn::verticalFarmSeedingRateGPerTray, "verticalFarmSeedingRateGPerTray", "vertical_farm_seeding_rate_g_per_tray", "registry_seeding_rate_g_per_tray"},
    {RegistryColumn::verticalFarmTrayCount, "verticalFarmTrayCount", "vertical_farm_tray_count", "registry_tray_count"},
    {RegistryColumn::verticalFarmTraySizeM2, "verticalFarmTraySizeM2", "vertical_farm_tray_size_m2", "registry_tray_size_m2"},
    {RegistryColumn::verticalFarmPlantedPlantCount, "verticalFarmPlantedPlantCount", "vertical_farm_planted_plant_count", "registry_planted_plant_count"},
    {RegistryColumn::verticalFarmCurrentPlantCount, "verticalFarmCurrentPlantCount", "vertical_farm_current_plant_count", "registry_current_plant_count"},
    {RegistryColumn::verticalFarmTotalSeedCount, "verticalFarmTotalSeedCount", "vertical_farm_total_seed_count", "registry_total_seed_count"},
    {RegistryColumn::verticalFarmGerminatedSeedCount, "verticalFarmGerminatedSeedCount", "vertical_farm_germinated_seed_count", "registry_germinated_seed_count"},
    {RegistryColumn::verticalFarmGerminationRatePercent, "verticalFarmGerminationRatePercent", "vertical_farm_germination_rate_percent", "registry_germination_rate_percent"},
    {RegistryColumn::verticalFarmEquipment, "verticalFarmEquipment", "vertical_farm_equipment", "registry_equipment"},
    {RegistryColumn::verticalFarmPlannedOutputKg, "verticalFarmPlannedOutputKg", "vertical_farm_planned_output_kg", "registry_planned_output_kg"},
    {RegistryColumn::verticalFarmPlannedOutputCount, "verticalFarmPlannedOutputCount", "vertical_farm_planned_output_count", "registry_planned_output_count"},
    {RegistryColumn::verticalFarmActualOutputKg, "verticalFarmActualOutputKg", "vertical_farm_actual_output_kg", "registry_actual_output_kg"},
    {RegistryColumn::verticalFarmActualOutputCount, "verticalFarmActualOutputCount", "vertical_farm_actual_output_count", "registry_actual_output_count"},
    {RegistryColumn::verticalFarmPlanFactPercentKg, "verticalFarmPlanFactPercentKg", "vertical_farm_plan_fact_percent_kg", "registry_plan_fact_percent_kg"},
    {RegistryColumn::verticalFarmPlanFactPercentCount, "verticalFarmPlanFactPercentCount", "vertical_farm_plan_fact_percent_count", "registry_plan_fact_percent_count"},
    {RegistryColumn::verticalFarmSowingDate, "verticalFarmSowingDate", "vertical_farm_sowing_date", "registry_sowing_date"},
    {RegistryColumn::verticalFarmPlantAgeDays, "verticalFarmPlantAgeDays", "vertical_farm_plant_age_days", "registry_plant_age_days"},
    {RegistryColumn::verticalFarmCutDatePlanned, "verticalFarmCutDatePlanned", "vertical_farm_cut_date_planned", "registry_cut_date_planned"},
    {RegistryColumn::verticalFarmCutDateActual, "verticalFarmCutDateActual", "vertical_farm_cut_date_actual", "registry_cut_date_actual"},
    {RegistryColumn::verticalFarmSweetnessBrixPercent, "verticalFarmSweetnessBrixPercent", "vertical_farm_sweetness_brix_percent", "registry_sweetness_brix_percent"},
    {RegistryColumn::verticalFarmQualityStandardKg, "verticalFarmQualityStandardKg", "vertical_farm_quality_standard_kg", "registry_quality_standard_kg"},
    {RegistryColumn::verticalFarmQualityStandardPercent, "verticalFarmQualityStandardPercent", "vertical_farm_quality_standard_percent", "registry_quality_standard_percent"},
    {RegistryColumn::verticalFarmQualityProcessingKg, "verticalFarmQualityProcessingKg", "vertical_farm_quality_processing_kg", "registry_quality_processing_kg"},
    {RegistryColumn::verticalFarmQualityProcessingPercent, "verticalFarmQualityProcessingPercent", "vertical_farm_quality_processing_percent", "registry_quality_processing_percent"},
    {RegistryColumn::verticalFarmQualityDefectKg, "verticalFarmQualityDefectKg", "vertical_farm_quality_defect_kg", "registry_quality_defect_kg"},
    {RegistryColumn::verticalFarmQualityDefectPercent, "verticalFarmQualityDefectPercent", "vertical_farm_quality_defect_percent", "registry_quality_defect_percent"},
    {RegistryColumn::verticalFarmQualityStandardCount, "verticalFarmQualityStandardCount", "vertical_farm_quality_standard_count", "registry_quality_standard_count"},
    {RegistryColumn::verticalFarmQualityStandardPercentCount, "verticalFarmQualityStandardPercentCount", "vertical_farm_quality_standard_percent_count", "registry_quality_standard_percent"},
    {RegistryColumn::verticalFarmQualityProcessingCount, "verticalFarmQualityProcessingCount", "vertical_farm_quality_processing_count", "registry_quality_processing_count"},
    {RegistryColumn::verticalFarmQualityProcessingPercentCount, "verticalFarmQualityProcessingPercentCount", "vertical_farm_quality_processing_percent_count", "registry_quality_processing_percent"},
    {RegistryColumn::verticalFarmQualityDefectCount, "verticalFarmQualityDefectCount", "vertical_farm_quality_defect_count", "registry_quality_defect_pieces"},
    {RegistryColumn::verticalFarmQualityDefectPercentCount, "verticalFarmQualityDefectPercentCount", "vertical_farm_quality_defect_percent_count", "registry_quality_defect_percent"},
    {RegistryColumn::verticalFarmFlow, "verticalFarmFlow", "vertical_farm_flow", "registry_flow_rotation"},
    {RegistryColumn::orchardLocation, "orchardLocation", "orchard_location", "registry_location"},
    {RegistryColumn::orchardBatch, "orchardBatch", "orchard_batch", "registry_batch"},
    {RegistryColumn::orchardRootstock, "orchardRootstock", "orchard_rootstock", "registry_rootstock"},
    {RegistryColumn::orchardPlantationAgeYears, "orchardPlantationAgeYears", "orchard_plantation_age_years", "registry_plantation_age_years"},
    {RegistryColumn::orchardPlantingDate, "orchardPlantingDate", "orchard_planting_date", "registry_planting_date"},
    {RegistryColumn::orchardPlannedExploitationYears, "orchardPlannedExploitationYears", "orchard_planned_exploitation_years", "registry_planned_exploitation_years"},
    {RegistryColumn::orchardProductionAreaHa, "orchardProductionAreaHa", "orchard_production_area_ha", "registry_production_area_ha"},
    {RegistryColumn::orchardUtilizedAreaHa, "orchardUtilizedAreaHa", "orchard_utilized_area_ha", "registry_utilized_area_ha"},
    {RegistryColumn::orchardProductionAreaUtilization, "orchardProductionAreaUtilization", "orchard_production_area_utilization", "registry_production_area_utilization"},
    {RegistryColumn::orchardTreeCount, "orchardTreeCount", "orchard_tree_count", "registry_tree_count"},
    {RegistryColumn::orchardPlantingScheme, "orchardPlantingScheme", "orchard_planting_scheme", "registry_planting_scheme"},
    {RegistryColumn::orchardPlantingDensityPerHa, "orchardPlantingDensityPerHa", "orchard_planting_density_per_ha", "registry_planting_density_per_ha"},
    {RegistryColumn::orchardEquipment, "orchardEquipment", "orchard_equipment", "registry_equipment"},
    {RegistryColumn::orchardPlannedYieldPerTree, "orchardPlannedYieldPerTree", "orchard_planned_yield_per_tree", "registry_planned_yield_per_tree"},
    {RegistryColumn::orchardPlannedYieldPerHaTonnes, "orchardPlannedYieldPerHaTonnes", "orchard_planned_yield_per_ha_tonnes", "registry_planned_yield_per_ha_tonnes"},
    {RegistryColumn::orchardPlannedTotalYieldKg, "orchardPlannedTotalYieldKg", "orchard_planned_total_yield_kg", "registry_planned_total_yield_kg"},
    {RegistryColumn::orchardPlannedTotalYieldTonnes, "orchardPlannedTotalYieldTonnes", "orchard_planned_total_yield_tonnes", "registry_planned_total_yield_tonnes"},
    {RegistryColumn::orchardActualTotalYieldKg, "orchardActualTotalYieldKg", "orchard_actual_total_yield_kg", "registry_actual_total_yield_kg"},
    {RegistryColumn::orchardActualTotalYieldTonnes, "orchardActualTotalYieldTonnes", "orchard_actual_total_yield_tonnes", "registry_actual_total_yield_tonnes"},
    {RegistryColumn::orchardActualYieldPerHaTonnes, "orchardActualYieldPerHaTonnes", "orchard_actual_yield_per_ha_tonnes", "registry_actual_yield_per_ha_tonnes"},
    {RegistryColumn::orchardHarvestDatePlanned, "orchardHarvestDatePlanned", "orchard_harvest_date_planned", "registry_harvest_date_planned"},
    {RegistryColumn::orchardHarvestDateActual, "orchardHarvestDateActual", "orchard_harvest_date_actual", "registry_harvest_date_actual"},
    {RegistryColumn::orchardSweetnessBrixPercent, "orchardSweetnessBrixPercent", "orchard_sweetness_brix_percent", "registry_sweetness_brix_percent"},
    {RegistryColumn::orchardQualityExtraKg, "orchardQualityExtraKg", "orchard_quality_extra_kg", "registry_quality_extra_kg"},
    {RegistryColumn::orchardQualityExtraPercent, "orchardQualityExtraPercent", "orchard_quality_extra_percent", "registry_quality_extra_percent"},
    {RegistryColumn::orchardQualityStandardKg, "orchardQualityStandardKg", "orchard_quality_standard_kg", "registry_quality_standard_kg"},
    {RegistryColumn::orchardQualityStandardPercent, "orchardQualityStandardPercent", "orchard_quality_standard_percent", "registry_quality_standard_percent"},
    {RegistryColumn::orchardQualityProcessingKg, "orchardQualityProcessingKg", "orchard_quality_processing_kg", "registry_quality_processing_kg"},
    {RegistryColumn::orchardQualityProcessingPercent, "orchardQualityProcessingPercent", "orchard_quality_processing_percent", "registry_quality_processing_percent"},
    {RegistryColumn::orchardQualityDefectKg, "orchardQualityDefectKg", "orchard_quality_defect_kg", "registry_quality_defect_kg"},
    {RegistryColumn::orchardQualityDefectPercent, "orchardQualityDefectPercent", "orchard_quality_defect_percent", "registry_quality_defect_percent"},
    {RegistryColumn::orchardFlow, "orchardFlow", "orchard_flow", "registry_flow_rotation"},
    {RegistryColumn::orchardMachinery, "orchardMachinery", "orchard_machinery", "registry_machinery"},
    {RegistryColumn::containerNurseryLocation, "containerNurseryLocation", "container_nursery_location", "registry_location"},
    {RegistryColumn::containerNurseryBatch, "containerNurseryBatch", "container_nursery_batch", "registry_batch"},
    {RegistryColumn::containerNurseryRootstock, "containerNurseryRootstock", "container_nursery_rootstock", "registry_rootstock"},
    {RegistryColumn::containerNurseryPlantationAgeYears, "containerNurseryPlantationAgeYears", "container_nursery_plantation_age_years", "registry_plantation_age_years"},
    {RegistryColumn::containerNurseryPurpose, "containerNurseryPurpose", "container_nursery_purpose", "registry_purpose"},
    {RegistryColumn::containerNurseryProductionAreaM2, "containerNurseryProductionAreaM2", "container_nursery_production_area_m2", "registry_production_area_m2"},
    {RegistryColumn::containerNurseryUtilizedAreaM2, "containerNurseryUtilizedAreaM2", "container_nursery_utilized_area_m2", "registry_utilized_area_m2"},
    {RegistryColumn::containerNurseryProductionAreaUtilization, "containerNurseryProductionAreaUtilization", "container_nursery_production_area_utilization", "registry_production_area_utilization"},
    {RegistryColumn::containerNurseryProductionAreaContainers, "containerNurseryProductionAreaContainers", "container_nursery_production_area_containers", "registry_container_capacity"},
    {RegistryColumn::containerNurseryContainerUtilized, "containerNurseryContainerUtilized", "container_nursery_container_utilized", "registry_container_utilized"},
    {RegistryColumn::containerNurseryContainerUtilizationPercent, "containerNurseryContainerUtilizationPercent", "container_nursery_container_utilization_percent", "registry_container_utilization_percent"},
    {RegistryColumn::containerNurseryPlantsPerContainer, "containerNurseryPlantsPerContainer", "container_nursery_plants_per_container", "registry_plants_per_container"},
    {RegistryColumn::containerNurseryPlantCount, "containerNurseryPlantCount", "container_nursery_plant_count", "registry_plant_count"},
    {RegistryColumn::containerNurseryTotalSeedCount, "containerNurseryTotalSeedCount", "container_nursery_total_seed_count", "registry_total_seed_count"},
    {RegistryColumn::containerNurseryGerminatedSeedCount, "containerNurseryGerminatedSeedCount", "container_nursery_germinated_seed_count", "registry_germinated_seed_count"},
    {RegistryColumn::containerNurseryGerminationRatePercent, "containerNurseryGerminationRatePercent", "container_nursery_germination_rate_percent", "registry_germination_rate_percent"},
    {RegistryColumn::containerNurseryContainerSizeLiters, "containerNurseryContainerSizeLiters", "container_nursery_container_size_liters", "registry_container_size_liters"},
    {RegistryColumn::containerNurseryPlantingDate, "containerNurseryPlantingDate", "container_nursery_planting_date", "registry_planting_date"},
    {RegistryColumn::containerNurseryTransplantDate, "containerNurseryTransplantDate", "container_nursery_transplant_date", "registry_container_nursery_transplant_date"},
    {RegistryColumn::containerNurseryReadyDate, "containerNurseryReadyDate", "container_nursery_ready_date", "registry_ready_date"},
    {RegistryColumn::containerNurseryQualityClassACount, "containerNurseryQualityClassACount", "container_nursery_quality_class_a_count", "registry_quality_class_a_pieces"},
    {RegistryColumn::containerNurseryQualityClassAPercent, "containerNurseryQualityClassAPercent", "container_nursery_quality_class_a_percent", "registry_quality_class_a_percent"},
    {RegistryColumn::containerNurseryQualityStandardCount, "containerNurseryQualityStandardCount", "container_nursery_quality_standard_count", "registry_quality_standard_count"},
    {RegistryColumn::containerNurseryQualityStandardPercent, "containerNurseryQualityStandardPercent", "container_nursery_quality_standard_percent", "registry_quality_standard_percent"},
    {RegistryColumn::containerNurseryQualityDefectCount, "containerNurseryQualityDefectCount", "container_nursery_quality_defect_count", "registry_quality_defect_pieces"},
    {RegistryColumn::containerNurseryQualityDefectPercent, "containerNurseryQualityDefectPercent", "container_nursery_quality_defect_percent", "registry_quality_defect_percent"},
    {RegistryColumn::containerNurseryReadyProductCount, "containerNurseryReadyProductCount", "container_nursery_ready_product_count", "registry_ready_product_count"},
    {RegistryColumn::containerNurseryPlannedOutputCount, "containerNurseryPlannedOutputCount", "container_nursery_planned_output_count", "registry_planned_output_count"},
    {RegistryColumn::containerNurseryActualOutputCount, "containerNurseryActualOutputCount", "container_nursery_actual_output_count", "registry_actual_output_count"},
    {RegistryColumn::containerNurseryEquipment, "containerNurseryEquipment", "container_nursery_equipment", "registry_equipment"},
    {RegistryColumn::containerNurseryFlow, "containerNurseryFlow", "container_nursery_flow", "registry_flow_rotation"},
};

// Proves at compile time that the number of a column can serve as its row index. It takes two
// tests, since neither is enough alone: the loop finds rows that are misplaced, and the length
// test finds rows missing at the end, which leave the remaining ones in their right places. The
// function is constexpr so that the assertion below can evaluate it; it has no part in the work at
// run time.
constexpr bool rowsFollowDeclarationOrder()
{
    // With sensor and tasks swapped, row 1 would hold tasks, whose number is 2, and the walk would
    // stop there with false. An enumerator added in the middle without a row is found the same
    // way: the row now standing at its index carries a number one higher. A row entered twice also
    // fails, because the second copy repeats a number that belongs to an earlier index.
    for (size_t i = 0; i < std::size(kRows); ++i) {
        // Only the enumerator is compared with the position. The three texts of a row are outside
        // this check, so a row copied from its neighbour compiles even if just the enumerator was
        // changed, and it would then answer with the neighbour's API name. When adding a row,
        // compare its texts with the enumerator by eye.
        if (static_cast<size_t>(kRows[i].column) != i)
            return false;
    }
    // Numbers start at 0, so the last column's number plus one is the number of columns:
    // containerNurseryFlow is 260 and the table has 261 rows. If its row were dropped, the loop
    // would still pass for the other 260, and only 260 against 261 would give the mistake away.
    // The line names the last enumerator explicitly, so a column declared after
    // containerNurseryFlow has to take its place here; until then the check measures the table
    // against the old end of the enumeration.
    return std::size(kRows) == static_cast<size_t>(RegistryColumn::containerNurseryFlow) + 1;
}
// Turns a mismatch into a build error instead of a column that quietly shows another column's
// texts. It stands after the table and the function because both must be complete before a
// constant expression can use them.
static_assert(rowsFollowDeclarationOrder(), "the table is indexed by the enumeration");

// The single place where a column becomes a row; apiName, trKey and textForm all come through
// here, so they agree on what a column's row is. It hands out a reference into the constant table,
// which lives as long as the program, so a caller may keep it without copying the row.
const RegistryColumnRow &rowOf(RegistryColumn column)
{
    // The number is used as the index directly, with no search and no range test. The column must
    // therefore be one of the declared enumerators; a number cast from elsewhere, such as a stored
    // integer, has to be checked before it is turned into a RegistryColumn. As an example,
    // berryLocation is number 18, after the three common columns and the fifteen mushroom ones,
    // and row 18 is its row.
    return kRows[static_cast<int>(column)];
}

// Built once by walking the columns in declaration order.
const QHash<QString, RegistryColumn> &byApi()
{
    // The initializer is a lambda that is called on the spot, which lets the map be filled in a
    // loop and still be const afterwards. It runs when control first passes here, not at program
    // start, and the language makes other threads that arrive meanwhile wait until it has
    // finished. Later calls only return the finished map.
    static const QHash<QString, RegistryColumn> map = [] {
        // A separate local is filled because the static itself is const. The key is the API name
        // alone; enumerator names and title keys are not entered, so neither of them can be looked
        // up through this map.
        QHash<QString, RegistryColumn> built;
        // Inserting a key that is already there replaces its value in a QHash, so if two rows
        // shared an API name the later row would win and the earlier column could no longer be
        // found by name. The API names have to stay unique for that reason, and nothing at compile
        // time tests it. The crop prefix is what keeps them apart: berry_batch, vegetable_batch
        // and orchard_batch are three keys, though the three columns share one title key.
        for (const RegistryColumnRow &row : kRows)
            built.insert(QLatin1StringView(row.apiName), row.column);
        // The local becomes the static map without its entries being copied one by one, so the
        // cost of the first call is the walk over the rows and one string per row.
        return built;
    }();
    // Each call returns a reference to the same object. The lookup in tryFromApi depends on this,
    // because it calls the function twice and compares iterators from the two calls, which is only
    // valid within one container.
    return map;
}

} // namespace

// Gives other code the whole table for walking, in declaration order: the three common columns
// first, then mushroom, berry, flower, vegetable, seedling, vertical farm, orchard and container
// nursery. A caller gets the raw rows, so it has to apply the fallback for a null title key itself
// or ask trKey for the column.
std::span<const RegistryColumnRow> RegistryColumnX::table()
{
    // The array converts to a span that carries its address and its length of 261, and no rows are
    // copied. The view stays valid for the rest of the program because the table has static
    // storage, and its const element type keeps callers from changing a row.
    return kRows;
}

// The inverse of tryFromApi: for each column in the table, looking up the text returned here gives
// the same column back. For berryFlow the text is berry_flow. Renaming an entry in the table
// changes both directions together, since the hash is filled from the same rows.
QString RegistryColumnX::apiName(RegistryColumn column)
{
    // The view covers a literal in the table and converts to a QString on return, so the caller
    // owns its text. Reading it as Latin-1 is enough because the API names are plain ASCII; a name
    // with other characters would need a different conversion.
    return QLatin1StringView(rowOf(column).apiName);
}

// Returns the key of a title, not the title: no translation happens here, and turning the key into
// text in the current locale is left to the caller. Columns of different crops may return the same
// key, as berryBatch and seedlingBatch both do with registry_batch, so the result must not be used
// to identify a column.
QString RegistryColumnX::trKey(RegistryColumn column)
{
    // The row is held by reference because the next line needs two of its fields, and one lookup
    // serves both.
    const RegistryColumnRow &row = rowOf(column);
    // A null title key means that the column's API name doubles as its key. Each row of the
    // present table sets its own key, so the first branch is the one taken now: staff gives
    // registry_staff, not staff. The test has to come before the view is built, and it looks at
    // the pointer only, so a row that wants the fallback must hold a null pointer there.
    return QLatin1StringView(row.trKey ? row.trKey : row.apiName);
}

// Finds the column for an API name and answers with an empty optional when there is none, so an
// unfamiliar name is an ordinary result and not an error. The caller decides whether to skip such
// a column or to refuse the input. The match is exact apart from white space at the ends:
// Berry_Flow, the enumerator's name berryFlow and the title key registry_flow_rotation all give
// nothing.
std::optional<RegistryColumn> RegistryColumnX::tryFromApi(const QString &apiName)
{
    // Trimming removes white space from both ends only, so " berry_flow " finds berryFlow while
    // "berry flow" finds nothing. A text of nothing but spaces becomes empty and matches no row.
    // The stored keys are not trimmed when the hash is built, so an API name in the table must not
    // begin or end with white space, or no input could reach it.
    const auto found = byApi().constFind(apiName.trimmed());
    // A missing key is told apart by the end iterator and must be handled before the iterator is
    // read. Asking the hash for a value directly would return a default-made RegistryColumn for an
    // unknown name, which is number 0, and so could not be told from a real match for staff.
    if (found == byApi().constEnd())
        return std::nullopt;
    // Dereferencing a QHash iterator yields the value and not the key, so this is the column
    // itself, which is then wrapped in the optional.
    return *found;
}

// Gives the column's text form through the helper that takes an enumeration's name and a value's
// name. It is a free function and not a member of RegistryColumnX, so callers reach it by the type
// of the argument, as an overload of textForm.
QString textForm(RegistryColumn column)
{
    // Passes the enumerator's own spelling from the table, such as berryFlow, and not the API name
    // berry_flow. The type name is a literal because C++ offers no name for an enumeration at run
    // time; if RegistryColumn is ever renamed, this text and the name column of the table have to
    // be changed by hand, as the compiler does not connect them with the enumeration.
    return registryEnumText("RegistryColumn", rowOf(column).name);
}

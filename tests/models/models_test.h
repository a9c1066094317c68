/*
 * Declares the single Qt Test object that carries the tests of the records and of their JSON
 * reading. Qt Test finds the private slots through the meta-object and runs them in the order they
 * are declared here. A slot whose name ends in _data is not a test: it fills the table for the
 * slot of the same name without the ending, which then runs once for each row. Settings shared by
 * the whole process are reset between runs, so a test must set what it needs itself.
 */
#pragma once

#include <QObject>

// A new test needs a declaration among the private slots; a member function declared elsewhere in
// the class would compile but not be run.
class ModelsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by its name after every test function and after every row of a table,
    // also when the test failed. It puts back the translation lookup and the time offset.
    void cleanup();

    // JSON reading helpers
    void textFormOfValues_data();
    void textFormOfValues();
    void requiredReadersRefuseWrongTypes_data();
    void requiredReadersRefuseWrongTypes();
    void optionalReadersTakeNullAsAbsent();
    void decimalTexts_data();
    void decimalTexts();
    void wireEnumTable();
    void resultHoldsValueOrFailure();
    void fieldsWalkGivesTheLookedUpValues_data();
    void fieldsWalkGivesTheLookedUpValues();
    void repeatedTextsGiveWhatAFreshReadGives();
    void walkingReadersIgnoreOtherKeys();

    // Replies read straight from their bytes
    void tapeTakesWhatQtTakes_data();
    // The table's columns are fetched by name and type, so a change to a column in the _data slot
    // has to be made here too.
    void tapeTakesWhatQtTakes();
    void tapeReadsSectionsAsDecodedObjectsDo();
    void tapeReadsLatestValuesAsDecodedObjectsDo_data();
    void tapeReadsLatestValuesAsDecodedObjectsDo();
    void latestValuesReplyFromBytesOrDecoded();
    void tapeReadsPlotsAsDecodedObjectsDo();
    void plotReplyFromBytesOrDecoded();

    // Day/night interval
    void daytimeRawTimes_data();
    void daytimeRawTimes();
    void daytimeIntervalJson();
    void daytimeDraftConversions();
    void daytimeOffsetTexts();

    // Growing areas
    void growingAreaRoundTrip();
    void growingAreaLenientFields();
    void growingAreaRefusedFields_data();
    void growingAreaRefusedFields();
    void simpleGrowingAreaArea();
    void growingAreaCreateBodies();
    void meteoIndicators();

    // Failure families
    void failureKindsAndTexts();

    // Solution recipes and tanks
    void solutionRoundTrip();
    void solutionRefusedShapes_data();
    void solutionRefusedShapes();
    void solutionTanks();
    void solutionCreateBody_data();
    void solutionCreateBody();
    void solutionKeysNormalize();

    // Varieties, stages and technological maps
    void varietyRecords();
    void substrateAndYieldUnits();
    void stageRoundTrip();
    void stageRefusedFields_data();
    void stageRefusedFields();
    void stagePatchAndComparison();
    void simpleStageAndPeriods();
    void techmapRoundTrip();
    void techmapRefusedFields_data();
    void techmapRefusedFields();
    void techmapPatchAndQuery();

    // Sections
    void sectionRoundTrip();
    void sectionRefusedFields_data();
    void sectionRefusedFields();
    void sectionStageOverdue_data();
    void sectionStageOverdue();
    void sectionStageNavigation();
    void sectionStageLabels();
    void sectionBodiesAndSelections();

    // Tasks, templates, notes and local files
    void taskRoundTrip();
    void taskReadingRules();
    void taskRefusedFields_data();
    void taskRefusedFields();
    void taskDeadlines();
    void taskTargetsAndBodies();
    void taskPhotos_data();
    void taskPhotos();
    void dayTasks();
    void taskTemplates();
    void noteAndLocalFiles();
    void largePhotoIsRecompressed();

    // Indicators
    void indicatorTable();
    void indicatorLookups();
    void indicatorRegistry();

    // Measurements, sensors, control units, automation, weather
    void measurementLastValues();
    void measurementPlots();
    void measurementRequests();
    void sensorRecords();
    void controlUnitRecords();
    void automationZones();
    void weatherForecast();

    // People, companies, notifications, the journal filter, device kinds
    void meAndRoles();
    void companiesAndStaff();
    void lookupsAndRegistration();
    void notifications();
    void taskFilterMembership();
    void deviceKindTexts();
};

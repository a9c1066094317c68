#pragma once

#include "common/domain/sections/sections_repository.h"
#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/stage_model.h"
#include "common/models/variety_model.h"
#include "common/utils/routes/wizard_arguments.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>
#include <QVariantMap>

#include <optional>

// The page "/sectionNamePage": names the section a crop is planted in and creates it, or
// renames a section (and, at the end of a change of crop, saves its new variety and stage).
class SectionNamePageController : public Controller {
    Q_OBJECT
public:
    explicit SectionNamePageController(std::optional<QVariantMap> arguments = std::nullopt, RetryOptions retryOptions = {});

    QProperty<QString> nameText;
    QProperty<bool> canSubmit{false};
    QProperty<bool> isSaving{false};

    // False when the page was opened without a variety (nor a section that has one).
    bool hasArguments() const { return _started; }
    const std::optional<SectionModel> &section() const { return _section; }
    const VarietyModel &variety() const { return _variety; }
    WarmhouseNavigation navigation() const { return _navigation; }
    SectionNavigation sectionNavigation() const { return _sectionNavigation; }
    bool usePurpleSubmitButton() const { return _usePurpleSubmitButton; }
    const QString &initialName() const { return _initialName; }

    void setNameText(const QString &text);
    // The trimmed text, else the variety's trimmed title.
    QString resolvedName() const;
    // Against the bound section: another name, another variety, or a given stage that is
    // not the section's current one.
    bool hasChanges() const;
    // Create without a section; update when something changed; else back.
    QCoro::Task<> trySubmit();
    void back();

protected:
    void onInit() override;

private:
    QCoro::Task<> _createSection();
    QCoro::Task<> _updateSectionName();
    void _navigateAfterCreate();
    void _navigateAfterUpdate(const SectionModel &saved);

    std::optional<QVariantMap> _ctorArguments;
    RetryOptions _retryOptions;
    SectionsRepository _repository;
    bool _started = false;
    std::optional<GrowingAreaModel> _growingArea;
    std::optional<StageModel> _stage;
    std::optional<SectionModel> _section;
    VarietyModel _variety;
    WarmhouseNavigation _navigation = WarmhouseNavigation::fromInnerPage;
    SectionNavigation _sectionNavigation = SectionNavigation::create;
    bool _usePurpleSubmitButton = false;
    bool _returnToInnerPageAfterUpdate = false;
    QString _initialName;
};

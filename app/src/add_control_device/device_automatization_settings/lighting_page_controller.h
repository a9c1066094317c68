#pragma once

#include "common/models/control_device.h"
#include "common/models/section_model.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

// "/lightingPage": the lighting mode of one lamp device, chosen by the section whose stage
// gives the day length. The sections are the open growing area's; none is preselected.
// Saving records its event only: no lighting request exists yet.
class LightingPageController : public Controller {
    Q_OBJECT
public:
    ControlDevice controlDevice;
    QString deviceName;
    QProperty<QList<SectionModel>> sections;
    QProperty<std::optional<SectionModel>> selectedSection;
    QProperty<bool> isSaving{false};

    bool isSelected(const SectionModel &section) const;
    void selectSection(const SectionModel &section);
    // Opens the day/night page for the section; a section it returns replaces its entry.
    QCoro::Task<> toSettingsPage(SectionModel section);
    // A returned section replaces the entry of the same id; anything else changes nothing.
    void mergeReturned(const QVariant &result);
    void moveForward();
    void sendRequest();

    // "14 hours": the light hours of the section's current stage and the hour word.
    static QString hoursText(const SectionModel &section);
    static QString normText();

protected:
    void onInit() override;
};

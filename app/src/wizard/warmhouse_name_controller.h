#pragma once

#include "wizard/autosaving_step_controller.h"

#include <QString>

#include <optional>

class TextEditingController;

// The wizard's first step: the growing area's name. In creation it only writes the name
// into the draft; in an edit a changed name is stored before the location step opens;
// embedded in the settings dialog it is stored by the shared autosave rule.
class WarmhouseNameController : public AutosavingStepController {
    Q_OBJECT
public:
    static constexpr int maxNameLength = 40;

    explicit WarmhouseNameController(StepOptions options = {}, QObject *parent = nullptr);
    ~WarmhouseNameController() override;

    TextEditingController &nameTextController() const { return *_nameText; }
    QProperty<bool> isNameValid{false};
    std::optional<QString> lastSavedName;

    // The Next button and the Enter key.
    QCoro::Task<> trySubmit();
    void moveNext();
    void toLocationPage();
    // The field differs from the stored name (as typed, not trimmed).
    bool isChanged() const;

protected:
    void onInit() override;
    void onClose() override;
    bool canAutosaveNow() const override;
    bool isValueValid() const override { return isNameValid.value(); }
    void writeFieldIntoDraft() override;
    FieldCopy stepFields() const override;
    void recordSaved(const GrowingAreaModel &stored, const GrowingAreaDraftModel &sent) override;
    void moveOnAfterSave(const GrowingAreaModel &stored) override;
    QList<FollowingField> followingFields() const override
    {
        return {{_nameText, [](const GrowingAreaModel &stored) { return stored.name.value_or(QString()); }}};
    }

private:
    void onNameChanged();
    QString trimmedName() const;

    TextEditingController *_nameText;
};

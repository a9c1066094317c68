#pragma once

#include "platform/controllers/controller.h"
#include "wizard/warmhouse_navigation.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <functional>

// The pattern of the equipment steps (subtype, shelving, watering containers, CO2
// generator): the draft and the flow come from the route; the page edits one choice, which
// is written into the draft at once; in an edit a changed choice is stored with one update
// before the next step opens.
class EquipmentStepController : public Controller {
    Q_OBJECT
public:
    explicit EquipmentStepController(QObject *parent = nullptr);
    ~EquipmentStepController() override;

    QProperty<GrowingAreaDraftModel> draft;
    WarmhouseNavigation navigationType = WarmhouseNavigation::fromInnerPage;
    QProperty<bool> isLoading{false};
    QProperty<bool> hasChanges{false};

    bool isEditFlow() const { return navigationType == WarmhouseNavigation::fromInnerPage; }
    // "save" while an edit has changes, else "next_warmhouse_iteration".
    QString buttonLabelKey() const;
    // The main button's common rule: store a changed choice in an edit, else move on.
    QCoro::Task<> saveOrMoveOn();

    // Stores the draft (nothing without an id); moves on after a success.
    virtual QCoro::Task<> patchGrowingArea();
    virtual void moveToNext() = 0;

protected:
    void onInit() override;
    // The step reads its choice from the draft, then calls setStartData.
    virtual void loadChoice() = 0;
    // Copies the step's field from the draft onto the latest stored record.
    using FieldCopy = std::function<void(GrowingAreaDraftModel &base, const GrowingAreaDraftModel &draft)>;
    virtual FieldCopy stepFields() const = 0;
    // After a successful save: the choice at start := the stored choice.
    virtual void acceptSaved() = 0;
    // After a successful save: acceptSaved, then moveToNext.
    virtual void onStored(const GrowingAreaModel &stored);
    // Opens the route with the draft and the flow.
    void openNext(const QString &routeName);
};

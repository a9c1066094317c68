#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/stage_model.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QVariantMap>

#include <optional>

class OverlayEntry;

// The techmap tab of the inner page (tab 1): its own sub-page stack (the section list, or a
// section's map opened in place), one loading flag per section card's stage button, the
// next-stage request and the update dialog of a card. Registered lazily by the inner page's
// route; the map editor it embeds comes through the inner page's hooks.
//
// The stack holds at most two entries: the list, and one editor page. Opening a second map
// while one is shown changes nothing.
class InnerHousekindPageController : public Controller {
    Q_OBJECT
public:
    static inline const QString innerTechmapPage = QStringLiteral("inner_techmap_page");
    static inline const QString customizationPage = QStringLiteral("techmap_customization_page");
    static constexpr std::chrono::milliseconds nextStageSettle{200};
    static constexpr std::chrono::milliseconds dialogPopDelay{10};
    static constexpr std::chrono::milliseconds afterOpenDelay{200};

    // Repositories use the given retry options; without them each resource's own.
    explicit InnerHousekindPageController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~InnerHousekindPageController() override;

    QProperty<bool> isNextStageLoading{false};
    QProperty<bool> isUpdateDialogOpen{false};
    // One flag per index of the inner page's sections: that card's stage button waits.
    QProperty<QList<bool>> sectionButtonLoading;
    QProperty<QString> currentSubPage{innerTechmapPage};
    // Entries {"route": text, "arguments": map or none}; the last one is shown.
    QProperty<QList<QVariantMap>> subPageStack;

    // --- the sub-page stack ---
    void defaultSubpage();
    // The open growing area is switched: the tab goes back to its list and ends what it
    // started for the old area — the editor it embeds, its dialogs, a next-stage dialog still
    // being prepared. A request already sent still completes for the old area and shows
    // nothing on the new one.
    void leaveGrowingArea();
    void setNewNavigation(const QVariantMap &arguments);
    void updateSubPage(const QString &route);
    void backNavigation();
    void toSelectStepPage(const SectionModel &section);
    bool isCustomizationOpen() const { return currentSubPage.value() == customizationPage; }
    // The arguments of the editor entry on top, when the editor is shown.
    std::optional<QVariantMap> customizationArguments() const;
    // The editor entry of a section.
    static QVariantMap customizationArgumentsFor(const SectionModel &section,
                                                 const std::optional<GrowingAreaModel> &growingArea);

    // --- the stage buttons ---
    void generateLists(int sectionCount);
    void syncSectionButtonStates(int sectionCount);
    void buttonLoadingStart(int index);
    void buttonLoadingStop(int index);
    bool isButtonLoading(int index) const;

    // --- the next stage ---
    // Loads the section's map and offers the stage after its current one (after the last,
    // the first); nothing when the map fails or does not hold the current stage.
    QCoro::Task<> getNextTechmapStepDialog(int index, SectionModel section);
    void showToNextStepDialog(const StageModel &current, const StageModel &next, const SectionModel &section);
    // Moves the section to the stage (PUT of the section).
    QCoro::Task<> getNextTechmapStep(StageModel next, SectionModel section);
    // The body of that PUT: the section keeps its name and its day/night interval.
    static CreateSectionModel nextStageBody(const SectionModel &section, const QString &stageId);

    // --- crops and maps ---
    void addHousekind(bool backToMainMenuOnPop = false);
    void updateKind(const SectionModel &section);
    QCoro::Task<> updateTechmap(SectionModel section, int index);
    void openUpdateHousekindDialog(const SectionModel &section, int index);
    void closeUpdateHousekindDialog();

signals:
    // The tab's view follows the stack.
    void subTechmapPageUpdated();

protected:
    void onClose() override;

private:
    void _ensureButtonStateIndex(int index);
    void _setButtonLoading(int index, bool loading);
    // Owner or admin may change a section's crop or map; a refusal closes the update
    // dialog first, then tells why. False also when no session can answer.
    bool _mayChangeSection();
    void _log(const QString &operation, const QString &details = {}) const;

    void _closeDialogs();
    // The growing area's work still belongs on screen: no switch since `visit` was taken.
    bool _isSameVisit(quint64 visit) const { return visit == _areaVisit; }

    std::optional<RetryOptions> _retryOptions;
    // Bumped by every growing-area switch; what was started for the area carries it.
    quint64 _areaVisit = 0;
    QPointer<OverlayEntry> _updateDialog;
    QPointer<OverlayEntry> _nextStepDialog;
};

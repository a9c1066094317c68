/*
 * Builds the two dialogs a section card leads to and hands them to the overlay as builder
 * functions. The first offers a change of crop or map, each row calling back into the controller;
 * the second confirms the move to the next stage and starts that request. Both hold the controller
 * weakly and keep their own copies of the section and stage, so they show the data of the moment
 * they were opened. The confirm button's loading follows the controller's isNextStageLoading.
 */
#include "inner_page/page/techmap/views/techmap_dialogs.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/techmap/views/section_card.h"
#include "inner_page/page/warmhouse_settings_page/views/settings_dialogs.h"
#include "platform/async/launch.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// One row of the update dialog: a grey label over the content, a small change button at
// the right; a tap anywhere on the row runs the action.
QWidget *updateRow(const QString &labelKey, QWidget *content, std::function<void()> action, QWidget *parent)
{
    // The tap area takes a copy of the action and the change button the original, so the move must
    // stay after this line.
    auto *row = new TapArea(action, parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 12, 0, 12);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(new StyledLabel(translate(labelKey), KitText::style(KitColors::secondaryText, 12, 300), row));
    // The content arrives without a parent, and the new column belongs to no widget yet, so the
    // row takes it over here.
    content->setParent(row);
    column->addWidget(content);
    line->addLayout(column, 1);
    line->addWidget(smallChangeButton(std::move(action), row), 0, Qt::AlignVCenter);
    return row;
}

DialogFrame *buildUpdateDialog(QPointer<InnerHousekindPageController> owner, const SectionModel &section, int index)
{
    auto *frame = new DialogFrame({.width = 560, .fillsHeight = false});
    QVBoxLayout *body = frame->card()->body();
    body->setContentsMargins(24, 24, 24, 12);
    body->setSpacing(0);
    body->addWidget(new StyledLabel(translate(QStringLiteral("header_editing_dialog")), KitText::style(KitColors::black, 20, 500),
                                    frame->card()));
    body->addSpacing(6);
    auto *description = new StyledLabel(translate(QStringLiteral("description_editing_dialog")),
                                        KitText::style(KitColors::secondaryText, 14, 300), frame->card());
    description->setWordWrap(true);
    body->addWidget(description);
    body->addSpacing(24);
    // The crop line stands 18 px in from the left, the rule and the map's line from both sides.
    auto *cropLine = new QWidget;
    cropLine->setObjectName(QStringLiteral("cropLine"));
    auto *cropRow = new QHBoxLayout(cropLine);
    cropRow->setContentsMargins(18, 0, 0, 0);
    cropRow->addWidget(new MiddleEllipsisText(section.displayName(), KitText::style(KitColors::black, 16, 400)));
    body->addWidget(updateRow(QStringLiteral("crop_and_kind_editing_dialog"), cropLine,
                              [owner, section] {
                                  if (owner)
                                      owner->updateKind(section);
                              },
                              frame->card()));
    body->addWidget(new CustomDivider(18, 1, KitColors::border, frame->card()));
    // The map element brings its own 18 px side margins. Its action is a coroutine and has to be
    // launched, unlike the plain updateKind call above.
    body->addWidget(updateRow(QStringLiteral("techmap_editing_dialog"), new InnerTechmapElement(section.techmap, 18),
                              [owner, section, index] {
                                  if (owner)
                                      launch(owner->updateTechmap(section, index), QStringLiteral("changing the map"));
                              },
                              frame->card()));
    return frame;
}

DialogFrame *buildNextStepDialog(QPointer<InnerHousekindPageController> owner, const StageModel &next, const SectionModel &section)
{
    auto *dialog = new PurpleButtonCustomDialog(
        {.onCancel = [] { DialogFrame::closeTopmostRoute(); },
         .onConfirm =
             [owner, next, section] {
                 // A tap while a move is already running is dropped, so the PUT is not started
                 // twice. Confirming does not close the dialog here, which leaves its button on
                 // screen to show the loading.
                 if (owner && !owner->isNextStageLoading.value())
                     launch(owner->getNextTechmapStep(next, section), QStringLiteral("moving to the next stage"));
             },
         .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
         .confirmLabel = translate(QStringLiteral("next_dialog")),
         .title = translate(QStringLiteral("choose_next_step_dialog_header_title")),
         .description = nextStepDescription(next, section),
         .isLoading = owner && owner->isNextStageLoading.value(),
         .cancelLoading = false});
    // The isLoading option above is only the value at build time; this keeps the button in step
    // with the flag afterwards. A destroyed controller reads as not loading.
    followLoading(dialog, [owner] { return owner && owner->isNextStageLoading.value(); });
    return dialog;
}

} // namespace

QString nextStepDescription(const StageModel &next, const SectionModel &section)
{
    // The type decides, not the name: an initial stage gets the translated preparation text even
    // when it has a name of its own.
    const QString stageName =
        next.type == StageType::initial ? translate(QStringLiteral("preparation_for_work_header")) : next.name;
    return translate(QStringLiteral("choose_next_step_header_dialog"),
                     {{QStringLiteral("newStageName"), stageName}, {QStringLiteral("sectionName"), section.displayName()}});
}

OverlayEntry *showInnerUpdateHousekindDialog(InnerHousekindPageController &controller, const SectionModel &section, int index)
{
    QPointer<InnerHousekindPageController> owner(&controller);
    // The builder captures copies and a weak pointer, so it does not depend on the caller's
    // references still being there when it runs.
    OverlayEntry *entry =
        showKitDialog([owner, section, index] { return buildUpdateDialog(owner, section, index); }, true,
                      QColor(0, 0, 0, 70), innerUpdateHousekindDialogName);
    // The flag is cleared on the entry's signal, so the row actions need not do it. The controller
    // as context ends the connection when it is destroyed. With no entry nothing is connected, and
    // the flag stays as it was.
    if (entry)
        QObject::connect(entry, &OverlayEntry::closed, &controller, [owner] {
            if (owner)
                owner->isUpdateDialogOpen = false;
        });
    return entry;
}

OverlayEntry *showTechmapNextStepDialog(InnerHousekindPageController &controller, const StageModel &,
                                        const StageModel &next, const SectionModel &section)
{
    // Nothing is hooked to the closing here: isNextStageLoading belongs to the request, not to the
    // dialog, so closing must not lower it while the PUT runs.
    QPointer<InnerHousekindPageController> owner(&controller);
    return showKitDialog([owner, next, section] { return buildNextStepDialog(owner, next, section); }, true,
                         QColor(0, 0, 0, 70), toNextStepDialogName);
}

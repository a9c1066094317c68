/*
 * Shows a list of treatments as rows in a card and asks for confirmation before one is deleted.
 * The constructor builds the fixed parts, and _rebuild() fills the card from the controller's
 * list. Adding, editing and deleting are handed to the controller. When there is an editor, a
 * change of its revision counter queues another _rebuild(), so the rows are not changed in place
 * by the buttons.
 */
#include "tech_maps/presentation/ppp/ppp_settings_page.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/bordered_box.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/flow_page_frame.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/ppp/ppp_settings_page_controller.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

// Puts all the texts together before the dialog opens, so they describe the stage and treatment as
// they are now. The confirm callback keeps its own copy of the treatment and a guarded pointer to
// the controller, so it deletes nothing if the controller has gone in the meantime.
void showDeletePppDialog(PppSettingsPageController &controller, const PppTreatment &treatment)
{
    QPointer<PppSettingsPageController> guard(&controller);
    // There may be no stage; the name is then empty and goes through dashIfEmpty() below.
    const QString stageName = controller.stage() ? controller.stage()->name : QString();
    TwoButtonDialogParams params{
        .onCancel = [] { DialogFrame::closeTopmostRoute(); },
        .onConfirm =
            [guard, treatment] {
                // Closes first, while this dialog is still the topmost route. If the deletion ran
                // first and opened something, the call could close that instead.
                DialogFrame::closeTopmostRoute();
                if (guard)
                    guard->deletePpp(treatment);
            },
        .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
        .confirmLabel = translate(QStringLiteral("delete")),
        .title = translate(QStringLiteral("delete_ppp_header"),
                           {{QStringLiteral("name"), PppSettingsPageController::buildPppTitle(treatment)}}),
        .description = translate(QStringLiteral("delete_ppp_description"),
                                 {{QStringLiteral("stageName"), PppSettingsPageController::dashIfEmpty(stageName)},
                                  {QStringLiteral("sectionName"), controller.varietyName()},
                                  {QStringLiteral("growingAreaName"), controller.growingAreaName()}}),
    };
    // The parameters are captured by value because the local is gone once this function returns.
    showKitDialog([params] { return new RedButtonCustomDialog(params); });
}

// Builds the parts that stay for the page's life. _card and _rows must exist before the closing
// _rebuild() call, which fills them.
PppSettingsPage::PppSettingsPage(PppSettingsPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    QPointer<PppSettingsPageController> guard(&controller);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(20);
    auto *title = new StyledLabel(controller.pageTitle(), KitText::style(KitColors::black, 24, 400), content);
    title->setWordWrap(true);
    column->addWidget(title);
    // The white card that holds the rows.
    _card = new BorderedBox(12, content);
    _rows = new QVBoxLayout(_card);
    _rows->setContentsMargins(16, 4, 16, 4);
    _rows->setSpacing(0);
    column->addWidget(_card);
    column->addStretch(1);
    // The lists start empty and are kept nowhere else, so without this button the page
    // would have nothing to show or edit.
    if (controller.isUsable()) {
        // Made only for a usable controller. Otherwise _add stays null, and it is that null which
        // the frame and addButton() receive.
        ButtonOptions add;
        add.onPressed = [guard] {
            if (guard)
                guard->openAdd();
        };
        add.label = translate(QStringLiteral("add_ppp_treatment"));
        _add = new BlackButton(add);
    }
    auto *frame = new FlowPageFrame(content, _add, FlowPageFrameOptions{.cardHeight = 640, .onBack = [guard] {
                                                                               if (guard)
                                                                                   guard->back();
                                                                           }});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Without an editor no effect is made, and the rows are filled only by the direct call below.
    if (ChooseStepController *editor = controller.editor()) {
        _effect = std::make_unique<Effect>(this, [this, editor] {
            (void)editor->pppsRevision.value();
            // The revision is read only to be told of changes. Queuing the rebuild lets the
            // current notification finish before the rows are torn down, and keeps the reads in
            // _rebuild() out of this effect. Qt drops the queued call if the page is destroyed
            // first.
            QMetaObject::invokeMethod(this, &PppSettingsPage::_rebuild, Qt::QueuedConnection);
        });
    }
    // Fills the card before the constructor returns, without waiting for the event loop.
    _rebuild();
}

// isHidden() tells whether the card itself was hidden, so the count is right even before the page
// is shown; isVisible() would be false until then.
int PppSettingsPage::rowCount() const
{
    return _card->isHidden() ? 0 : int(_controller.ppps().size());
}

// Throws away all rows and makes them anew, so nothing may keep a pointer to a row widget across a
// call.
void PppSettingsPage::_rebuild()
{
    KitLayout::clear(_rows);
    const PppTreatments list = _controller.ppps();
    // An empty list hides the whole card, so no empty frame is left under the title.
    _card->setVisible(!list.isEmpty());
    QPointer<PppSettingsPageController> guard(&_controller);
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Each row's callbacks hold a copy of the treatment, not an index, which could point to
        // another entry once the list has changed.
        const PppTreatment treatment = list.at(i);
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 12, 0, 12);
        line->setSpacing(8);
        auto *name = new StyledLabel(PppSettingsPageController::buildPppTitle(treatment), KitText::style(KitColors::black, 18, 300), row);
        // Ignoring the label's preferred width keeps a long name from pushing the two buttons out.
        // With stretch 1 it takes whatever width they leave.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        auto *edit = new IconBoxButton(
            [guard, treatment] {
                if (guard)
                    guard->openEdit(treatment);
            },
            KitIcon{QStringLiteral(":/assets/icons/pencil.svg"), KitColors::black},
            IconBoxButton::Box{.size = 34, .fill = KitColors::inactive, .radius = 10, .innerSpace = 9});
        line->addWidget(edit);
        // Only opens the confirmation dialog; the deletion itself happens in that dialog's confirm
        // callback.
        auto *remove = new IconBoxButton(
            [guard, treatment] {
                if (guard)
                    showDeletePppDialog(*guard, treatment);
            },
            KitIcon{KitIcons::trash, KitColors::destructiveRed},
            IconBoxButton::Box{.size = 32, .fill = KitColors::white, .border = KitColors::border, .radius = 10,
                               .iconSize = 16});
        line->addWidget(remove);
        _rows->addWidget(row);
        // A divider follows each row but the last: three rows get two dividers, and a single row
        // gets none.
        if (i + 1 < list.size())
            _rows->addWidget(new CustomDivider);
    }
}

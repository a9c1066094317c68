/*
 * Builds a page where a stage's free text is edited and saved. The constructor fills the text area
 * once from the controller; after that, text flows from each change in the area to setText, and
 * the save button starts the controller's save. State comes back through the effect, which sets
 * the button's active and loading looks.
 */
#include "tech_maps/presentation/diseases_and_pests/diseases_and_pests_detailed_page.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/diseases_and_pests/diseases_and_pests_detailed_page_controller.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

DiseasesAndPestsDetailedPage::DiseasesAndPestsDetailedPage(DiseasesAndPestsDetailedPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] {
        // Both values are read before the null check, because the effect is constructed before the
        // body creates _save. A run in that gap still reads both and simply has no button to
        // update.
        const bool canSave = _controller.canSave.value();
        const bool saving = _controller.isSaving.value();
        if (!_save)
            return;
        _save->setActive(canSave);
        _save->setLoading(saving);
    })
{
    // The button and text callbacks hold this guarded pointer instead of the reference, so a click
    // or edit that arrives after the controller is destroyed does nothing.
    QPointer<DiseasesAndPestsDetailedPageController> guard(&controller);
    QString title = translate(QStringLiteral("diseases_and_pests_header"));
    if (controller.stage())
        title += QStringLiteral(". ") + controller.stage()->name;
    const ItemEditorFields::ItemPageContent page = ItemEditorFields::startPage(title);
    page.column->addSpacing(20);
    _text = ItemEditorFields::growingTextArea(controller.text.value());
    _text->setReadOnly(!controller.hasStage());
    // Connected after the initial text is in place, so filling the area is not reported to the
    // controller as an edit.
    connect(_text, &QPlainTextEdit::textChanged, this, [this, guard] {
        if (guard)
            guard->setText(_text->toPlainText());
    });
    page.column->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("kinds_and_crops_signs")), _text, page.content));
    page.column->addSpacing(16);
    page.column->addStretch(1);
    _save = ItemEditorFields::finishPage(*this, page,
                                         new PurpleButton(ButtonOptions{.onPressed = [guard] {
                                                                            if (guard)
                                                                                launch(guard->save(), QStringLiteral("diseases and pests save"));
                                                                        },
                                                                        .label = translate(QStringLiteral("save")),
                                                                        .isActive = controller.canSave.value()}),
                                         [guard] {
                                             if (guard)
                                                 guard->back();
                                         },
                                         520);
}

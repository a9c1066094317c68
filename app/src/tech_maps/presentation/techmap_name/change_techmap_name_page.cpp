/*
 * Builds the page that renames a map. Typed text goes straight to the controller, and the validity
 * and busy state it derives come back through the effect to the "Next" button. Saving and going
 * back are also left to the controller.
 */
#include "tech_maps/presentation/techmap_name/change_techmap_name_page.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/techmap_name/change_techmap_name_page_controller.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"

#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ChangeTechmapNamePage::ChangeTechmapNamePage(ChangeTechmapNamePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] {
        const bool valid = _controller.isNameValid.value();
        const bool busy = _controller.isBusy.value();
        // The effect is constructed before the constructor body creates the button, so a run that
        // early finds null here. The button therefore gets its first active state from its own
        // options below.
        if (!_next)
            return;
        // A valid name is not enough: without a map there is nothing to rename, so the button
        // stays inactive.
        _next->setActive(valid && _controller.hasTechmap());
        _next->setLoading(busy);
    })
{
    // Guards the callbacks that may outlive the controller; the effect uses the plain reference
    // instead.
    QPointer<ChangeTechmapNamePageController> guard(&controller);
    const ItemEditorFields::ItemPageContent page = ItemEditorFields::startPage(translate(QStringLiteral("change_name")));
    _name = ItemEditorFields::growingTextArea(controller.nameText.value());
    _name->setPlaceholderText(translate(QStringLiteral("enter_name")));
    auto submit = [guard] {
        if (guard)
            launch(guard->onSaveTap(), QStringLiteral("map rename"));
    };
    // Connected after the field got its initial text, so filling it does not come back to the
    // controller as an edit.
    connect(_name, &QPlainTextEdit::textChanged, this, [this, guard] {
        if (guard)
            guard->setNameText(_name->toPlainText());
    });
    page.column->addSpacing(20);
    page.column->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("techmap_name")), _name, page.content));
    page.column->addStretch(1);
    // isActive repeats the effect's condition; change both together.
    _next = ItemEditorFields::finishPage(*this, page,
                                         new PurpleButton(ButtonOptions{.onPressed = submit,
                                                                        .label = translate(QStringLiteral("next_warmhouse_iteration")),
                                                                        .isActive = controller.isNameValid.value() && controller.hasTechmap()}),
                                         [guard] {
                                             if (guard)
                                                 guard->back();
                                         },
                                         400);
}

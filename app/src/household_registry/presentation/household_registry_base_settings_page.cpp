/*
 * Builds a form that asks for a grouping's name and count and ties it both ways to a controller it
 * does not own. Edits go from the fields through onChanged into the controller. What the
 * controller decides comes back through three notifiers, which write to the error label, the Save
 * button and the count field. Enter in a field and a press of Save start separate controller tasks
 * through launch. The callbacks check a QPointer first, because the controller can be destroyed
 * before the widgets that call it.
 */
#include "household_registry/presentation/household_registry_base_settings_page.h"

#include "household_registry/application/household_registry_base_settings_page_controller.h"
#include "household_registry/presentation/household_registry_settings_page.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

HouseholdRegistryBaseSettingsPage::HouseholdRegistryBaseSettingsPage(
    HouseholdRegistryBaseSettingsPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _nameText(new TextEditingController(this))
    , _countText(new TextEditingController(this))
{
    // The field and back-button callbacks capture this guarded copy rather than the page, so they
    // do nothing once the controller is gone.
    const QPointer<HouseholdRegistryBaseSettingsPageController> owner = _controller;
    // Both fields share this handler. The submitted text is not passed on, since the controller
    // works from what onChanged gave it.
    const auto submitFromKeyboard = [owner](const QString &) {
        if (owner)
            launch(owner->submitFromKeyboard(), QStringLiteral("registry creation"));
    };
    _name = new InputField({.title = translate(QStringLiteral("registry_grouping_name_label")),
                            .controller = _nameText,
                            .onChanged = [owner](const QString &text) {
                                if (owner)
                                    owner->setSectorType(text);
                            },
                            .onSubmitted = submitFromKeyboard,
                            .hint = translate(QStringLiteral("registry_grouping_name_hint"))},
                           this);
    _count = new InputField({.title = translate(QStringLiteral("registry_grouping_count_label")),
                             .controller = _countText,
                             .keyboardType = KeyboardType::number,
                             .onChanged = [owner](const QString &text) {
                                 if (owner)
                                     owner->setSectorCount(text);
                             },
                             .onSubmitted = submitFromKeyboard,
                             .hint = translate(QStringLiteral("registry_grouping_count_hint"))},
                            this);
    // The pattern must match the whole text: digits pass, while a sign, a point or a space is
    // refused. The star also admits the empty string, so the field can be cleared. No upper bound
    // is set here; that comes back through sectorCountText.
    _count->editor()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _count->editor()));
    _error = new StyledLabel(QString(), KitText::style(KitColors::errorRed, 12, 400), this);
    _error->setWordWrap(true);
    _save = new DoneButtonSmall({.onPressed = [this] { submit(); }, .label = translate(QStringLiteral("save"))}, this);

    // The page has no real size inside its constructor, so the parent is measured. The padding is
    // chosen once here, and this class has no resize handler that would change it later.
    const bool wide = CustomSizeSelection::isMoreThen550(parent);
    const int padding = wide ? int(ScreenPadding::getInnerPageScreenPadding(parent)) : 16;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, 16, 16);
    layout->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(24);
    auto *back = new BackgroundContainerButton(34, KitIcon{KitIcons::arrowLeft, KitColors::black}, [owner] {
        if (owner)
            owner->onBack();
    });
    // Aligned to the top so that the button stays level with the first line when the title wraps.
    top->addWidget(back, 0, Qt::AlignTop);
    top->addWidget(new RegistrySettingsHeader(
                       translate(QStringLiteral("registry_setup_title"),
                                 {{QStringLiteral("growingAreaName"), controller.growingAreaName()}}),
                       translate(QStringLiteral("registry_grouping_title")), this),
                   1);
    layout->addLayout(top);
    layout->addSpacing(32);

    auto *form = new QWidget(this);
    form->setMaximumWidth(440);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    formLayout->addWidget(_name);
    formLayout->addSpacing(16);
    formLayout->addWidget(_count);
    formLayout->addSpacing(32);
    formLayout->addWidget(new AdditionalInfoTextContainers(translate(QStringLiteral("registry_grouping_info_text"))));
    // Not an aligned item: the layout would size the form's wrapped texts for the page's
    // whole width and then squeeze the fields into the narrower form.
    auto *formRow = new QHBoxLayout;
    formRow->setContentsMargins(0, 0, 0, 0);
    // The form grows first, up to its maximum of 440, and the stretch takes what is left. In a row
    // 1000 wide the form gets 440 and the stretch 560, which keeps the form at the left.
    formRow->addWidget(form, 1);
    formRow->addStretch(0);
    layout->addLayout(formRow);
    layout->addStretch(1);
    layout->addWidget(_error);
    layout->addSpacing(8);
    layout->addWidget(_save, 0, Qt::AlignRight);

    _errorNotifier = controller.errorText.addNotifier([this] {
        if (_controller) {
            _error->setText(_controller->errorText.value());
            _error->setVisible(!_controller->errorText.value().isEmpty());
        }
    });
    // addNotifier does not run its callback at once, so the empty label is hidden by hand. The
    // first non-empty errorText brings it up.
    _error->setVisible(false);
    _submittingNotifier = controller.isSubmitting.addNotifier([this] {
        if (_controller)
            _save->setLoading(_controller->isSubmitting.value());
    });
    // A count above the maximum is rewritten in the field, the caret after it.
    _countNotifier = controller.sectorCountText.addNotifier([this] {
        // Typing travels from the field to the controller and back to here. Equal text stops the
        // round trip, so the caret stays where the user put it. If the field holds 250 and the
        // controller stores 100, the field becomes 100 with the caret at position 3.
        if (_controller && _countText->text() != _controller->sectorCountText.value()) {
            _countText->setText(_controller->sectorCountText.value());
            _count->editor()->setCursorPosition(int(_count->editor()->text().size()));
        }
    });
}

void HouseholdRegistryBaseSettingsPage::submit()
{
    // The button asks canSubmit here, whereas Enter goes straight to submitFromKeyboard, which
    // leaves any refusal to the controller.
    if (_controller && _controller->canSubmit())
        launch(_controller->submit(), QStringLiteral("registry creation"));
}

/*
 * Puts the profile form together, from the app bar down to the save or log-out row, and settles
 * what happens when the user leaves it. UserDataPage wraps a UserDataLayout, which stacks the
 * photo, the form fields and the bottom part in a scroll area. The adaptive frames build their
 * widgets once for both widths; presentationFor() picks a presentation and present() just shows,
 * hides or turns what is there. The edited state lives in UserDataController: the fields work on
 * its text controllers, the save button follows its loading flag, and both back buttons end in
 * leave().
 */
#include "user_profile/user_form/presentation/user_data_page.h"

#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/utils/text_input_formatter.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/additional_web_text_header.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/input_field.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "user_profile/main_page/application/main_profile_page_controller.h"
#include "user_profile/main_page/presentation/language_field_selector.h"
#include "user_profile/main_page/presentation/profile_buttons.h"
#include "user_profile/main_page/presentation/region_field_selector.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/widgets/image_selector.h"
#include "user_profile/presentation/translated_texts.h"
#include "user_profile/presentation/vertical_scroll_area.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString deleteIcon = QStringLiteral(":/assets/images/main_menu/delete_icon.svg");

// The one width test behind the three frames and leave(). Sharing it keeps the exit in step with
// the layout: the window that shows no save button is the one that saves on the way out.
bool isWide(const QWidget *context)
{
    return CustomSizeSelection::isMoreThen550(context);
}

// The save button that shows the controller's loading state.
class SaveButton : public DonePurpleButton {
public:
    // Both lambdas hold the controller by reference, so it has to outlive the button. Reading
    // isLoading inside the effect is what makes the effect run again when the flag changes.
    explicit SaveButton(UserDataController &controller, QWidget *parent)
        : DonePurpleButton({.onPressed = [&controller] { controller.trySubmit(); },
                            .label = translate(QStringLiteral("save"))},
                           parent)
        , _effect(this, [this, &controller] { setLoading(controller.isLoading.value()); })
    {
        setMinimumHeight(48);
        // The label given to the base class is a plain string in the language of that moment; this
        // sets it again when the language changes.
        followLanguage(this, [this] { setLabel(translate(QStringLiteral("save"))); });
    }

private:
    // As a member of the derived class it is destroyed before the DonePurpleButton part, so its
    // callback cannot call setLoading() on a button already torn down.
    Effect _effect;
};

} // namespace

DeleteUserButton::DeleteUserButton(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    auto *button = new BackgroundContainerButton(40, KitIcon{deleteIcon, KitColors::destructiveRed}, std::move(onTap),
                                                 std::nullopt, this);
    auto *layout = new QHBoxLayout(this);
    // Without margins the wrapper is exactly as large as the button inside it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
}

QWidget *logoutButtonWeb(std::function<void()> onTap, QWidget *parent)
{
    // The profile menu's button: the same face and action.
    return logOutButton(std::move(onTap), parent);
}

QWidget *deleteUserButtonWeb(std::function<void()> onTap, QWidget *parent)
{
    return new BaseGrayBorderedContainer(new IconTextRow(deleteIcon, QStringLiteral("delete_account")),
                                         std::move(onTap), QMargins(16, 12, 16, 12), parent);
}

// The controller is captured by reference in the change callbacks and its text controllers are
// passed by address, so it must outlive these fields.
UserDataFormFields::UserDataFormFields(UserDataController &controller, QWidget *parent)
    : AdaptiveFrame(parent)
{
    // The titles and hints are texts of the current language, set below.
    InputFieldOptions email;
    email.title = QString();
    email.controller = &controller.emailController;
    email.isReadOnly = true;
    email.isLocked = true;
    _email = new InputField(email, this);
    // Read-only alone would still let a click or the Tab key put the cursor here; without a focus
    // policy the keyboard goes straight on to the fields that can be edited.
    _email->editor()->setFocusPolicy(Qt::NoFocus);

    InputFieldOptions phone;
    phone.title = QString();
    phone.controller = &controller.phoneController;
    phone.keyboardType = KeyboardType::phone;
    phone.inputFormatters = {std::make_shared<PhoneNumberInputFormatter>()};
    phone.onChanged = [&controller](const QString &text) { controller.onPhoneChanged(text); };
    _phone = new InputField(phone, this);

    InputFieldOptions name;
    name.title = QString();
    name.controller = &controller.nameController;
    name.onChanged = [&controller](const QString &text) { controller.onUsernameChanged(text); };
    _name = new InputField(name, this);

    // Has to stand after the three fields are created, since the callback uses them all. It is
    // also the one place that gives them their titles and hints.
    followLanguage(this, [this] {
        _email->setTitle(translate(QStringLiteral("your_email")));
        _phone->setTitle(translate(QStringLiteral("your_phone_number")));
        _phone->editor()->setPlaceholderText(translate(QStringLiteral("enter_phone_number_hint")));
        _name->setTitle(translate(QStringLiteral("your_name")));
        _name->editor()->setPlaceholderText(translate(QStringLiteral("enter_name_hint")));
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(_email);
    // A plain QBoxLayout, because its direction can be changed later; the direction given here
    // holds until present() sets the real one.
    _pair = new QBoxLayout(QBoxLayout::TopToBottom);
    _pair->setSpacing(16);
    // Equal stretch factors give both fields the same width when they stand side by side: 600
    // pixels less the spacing of 16 leaves 292 for each.
    _pair->addWidget(_phone, 1);
    _pair->addWidget(_name, 1);
    column->addLayout(_pair);
    // Comes last because present() works on _pair, which must exist by then.
    refreshPresentation();
}

int UserDataFormFields::presentationFor() const
{
    return isWide(this) ? WidePresentation : NarrowPresentation;
}

// Turns the existing layout instead of building a new one, so typed text and the cursor survive a
// resize across the width limit.
void UserDataFormFields::present(int presentation)
{
    _pair->setDirection(presentation == WidePresentation ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Builds the wide and the narrow part whatever the current width is, so saveButton() is valid even
// while the narrow part is hidden.
ProfileBottomElement::ProfileBottomElement(UserDataController &controller, ProfileChoiceControllers choices,
                                           QWidget *parent)
    : AdaptiveFrame(parent)
    , _wide(new QWidget(this))
    , _narrow(new QWidget(this))
{
    auto *wideColumn = new QVBoxLayout(_wide);
    const int side = int(ScreenPadding::getScreenPadding(this));
    wideColumn->setContentsMargins(side, 8, side, 16);
    wideColumn->setSpacing(16);
    // Without either controller no row is added, so no empty gap appears above the log-out row.
    // With one of them, its field fills the whole row.
    if (choices.region || choices.language) {
        auto *choiceRow = new QHBoxLayout;
        choiceRow->setSpacing(16);
        // When the controller is missing the selector pointer stays null, so callers of
        // regionSelector() and languageSelector() must check it.
        if (choices.region)
            choiceRow->addWidget(_region = new RegionFieldSelector(*choices.region), 1);
        if (choices.language)
            choiceRow->addWidget(_language = new LanguageFieldSelector(*choices.language), 1);
        wideColumn->addLayout(choiceRow);
    }
    auto *wideRow = new QHBoxLayout;
    wideColumn->addLayout(wideRow);
    // The menu's controller is looked up at the tap, not when the page is built; if none is
    // registered then, the tap does nothing.
    wideRow->addWidget(logoutButtonWeb([] {
        ControllerRegistry &registry = ControllerRegistry::instance();
        if (registry.isRegistered<MainProfilePageController>())
            registry.find<MainProfilePageController>()->showLogOutDialog();
    }, _wide));
    // Takes the free width between the two buttons, which keeps log out at the left edge and
    // delete at the right.
    wideRow->addStretch(1);
    // The callback keeps a guarded pointer, so a tap after the controller is gone does nothing.
    QPointer<UserDataController> deleter(&controller);
    wideRow->addWidget(deleteUserButtonWeb([deleter] {
        if (deleter)
            deleter->showDeleteDialog();
    }, _wide));

    _save = new SaveButton(controller, _narrow);
    auto *narrowColumn = new QVBoxLayout(_narrow);
    narrowColumn->setContentsMargins(0, 0, 0, 0);
    narrowColumn->setSpacing(10);
    narrowColumn->addWidget(new CustomDivider(0, 1, KitColors::border, _narrow));
    narrowColumn->addWidget(new BottomContainer(_save, ScreenPadding::getScreenPadding(this)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_wide);
    layout->addWidget(_narrow);
    refreshPresentation();
}

int ProfileBottomElement::presentationFor() const
{
    return isWide(this) ? WidePresentation : NarrowPresentation;
}

// The two conditions are exact opposites, so one part is shown at a time, and the hidden one takes
// no room in the layout.
void ProfileBottomElement::present(int presentation)
{
    _wide->setVisible(presentation == WidePresentation);
    _narrow->setVisible(presentation != WidePresentation);
}

// Builds the page from top to bottom in one column and puts it into a scroll area. The order of
// the column matters to present(), which finds the closing stretch by its position.
UserDataLayout::UserDataLayout(UserDataController &controller, ProfileChoiceControllers choices,
                               std::function<void()> onBack, QWidget *parent)
    : AdaptiveFrame(parent)
{
    QPointer<UserDataController> deleter(&controller);
    auto *deleteButton = new DeleteUserButton([deleter] {
        if (deleter)
            deleter->showDeleteDialog();
    });
    // onBack is moved into the app bar here, so it is empty for any code added below.
    auto *appBar = new CustomAppBarWithTitle(translatedAppBarTitle(QStringLiteral("profile_data")), true,
                                             std::move(onBack), {deleteButton});

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new InnerAppBarWrapper(appBar));

    auto *body = new QVBoxLayout;
    const int side = int(ScreenPadding::getScreenPadding(this));
    body->setContentsMargins(side, 16, side, 16);
    body->setSpacing(24);
    // Created without text; showTranslated() below fills the label in. The photo's caption is
    // handled the same way.
    auto *heading = new AdditionalWebTextHeader(QString());
    _heading = heading->label();
    showTranslated(_heading, QStringLiteral("profile_data"));
    column->addWidget(heading);
    auto *photo = new ImageSelector(controller, QString());
    showTranslated(photo->caption(), QStringLiteral("your_photo"));
    body->addWidget(photo, 0, Qt::AlignHCenter);
    _form = new UserDataFormFields(controller);
    body->addWidget(_form);
    // A widget rather than a layout stretch, because a widget can be hidden: on narrow windows it
    // takes the spare height and pushes the bottom bar down, on wide ones it disappears.
    _narrowSpace = new QWidget;
    _narrowSpace->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    body->addWidget(_narrowSpace, 1);
    column->addLayout(body, 1);
    _bottom = new ProfileBottomElement(controller, choices);
    column->addWidget(_bottom);
    // Wide windows stack everything at the top; narrow ones push the save bar down.
    column->addStretch(0);
    // Kept for present(), which changes the stretch of this column's last item.
    _column = column;

    _scrollArea = fillWithVerticalScrollArea(this, content);
    refreshPresentation();
}

int UserDataLayout::presentationFor() const
{
    return isWide(this) ? WidePresentation : NarrowPresentation;
}

void UserDataLayout::present(int presentation)
{
    const bool wide = presentation == WidePresentation;
    _narrowSpace->setVisible(!wide);
    // The last item is the stretch added at the end of the constructor. The column holds app bar,
    // heading, body, bottom part and stretch, so count() is 5 and the index is 4. A widget added
    // after the stretch would receive the factor in its place.
    _column->setStretch(_column->count() - 1, wide ? 1 : 0);
}

UserDataPage::UserDataPage(UserDataController &controller, ProfileChoiceControllers choices, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    // The app bar's back button and the wrapper's own one below both call leave(), so neither can
    // skip the saving step.
    _layout = new UserDataLayout(controller, choices, [this] { leave(); });
    PageWrapperOptions options;
    options.showBackButton = true;
    options.onBack = [this] { leave(); };
    options.height = 650;
    _wrapper = new PageWrapper(_layout, options, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_wrapper);
}

// Goes back at once when the controller is gone or the window is narrow. Otherwise it describes
// the controller's state to leaveSavingFirst() and hands it the three steps to choose from: leave,
// save or stay.
void UserDataPage::leave()
{
    // Captures nothing and asks for the navigator when it runs, so it does not depend on this page
    // still being there when a save ends.
    const auto goBack = [] {
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
    };
    // A narrow window never saves on the way out.
    if (!_controller || !isWide(this)) {
        goBack();
        return;
    }
    // A wide one saves what was changed; the save's end closes the page.
    QPointer<UserDataController> controller = _controller;
    // The unsaved and loading values are read at this moment, when the user asks to leave.
    leaveSavingFirst({.unsent = controller->hasUnsavedChanges(),
                      .saving = controller->isLoading.value(),
                      .saveFailed = controller->saveFailed,
                      .leave = goBack,
                      .save = [controller] { controller->trySubmit(); },
                      .stay = [controller] {
                          // Staying clears the failure mark, so the next leave() does not report
                          // the old failure again.
                          if (controller)
                              controller->saveFailed = false;
                      }});
}

// A press that no child widget accepted arrives here, so a tap on empty space takes the focus out
// of the field being edited. The base class then lets the event travel on to the parent.
void UserDataPage::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

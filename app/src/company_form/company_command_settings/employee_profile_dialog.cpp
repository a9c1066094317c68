/*
 * Shows one member's profile and reports edits to an EmployeeProfileAutosave, whose properties
 * come back through an effect as the save state and the link error. Closing takes a detour: the
 * dialog asks the autosave to leave, and the layer goes when readyToClose arrives. The entry
 * function at the end picks this dialog or the mobile page by window size and finishes once the
 * one it opened has closed.
 */
#include "company_form/company_command_settings/employee_profile_dialog.h"

#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_editors.h"
#include "common/widgets/text_fields/input_field.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/employee_profile_autosave.h"
#include "company_form/company_command_settings/profile_fields.h"
#include "company_form/company_command_settings/staff_icons.h"
#include "company_form/company_command_settings/staff_rules.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/navigation/pending_result.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"
#include "common/widgets/layout_clear.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

double EmployeeProfileDialog::maxCardWidth(double windowWidth, double screenPadding)
{
    // With a padding of 16, a window of 400 gives 368, while one of 760 would give 728 and is held
    // at 700. The lower bound keeps a window narrower than its two paddings from producing a
    // negative width.
    if (windowWidth < 768)
        return std::clamp(windowWidth - 2 * screenPadding, 0.0, 700.0);
    // A window of 768 gives exactly 700, so the card does not shrink when the window crosses the
    // limit; from 798 on it stays at 730.
    return std::clamp(windowWidth - 68, 700.0, 730.0);
}

namespace {

double dialogWidth()
{
    // The sizes are read when the constructor asks for the width.
    return EmployeeProfileDialog::maxCardWidth(CustomSizeSelection::getWidth(), ScreenPadding::getScreenPadding());
}

} // namespace

// The order of the steps matters: the texts and the autosave come first, then the widgets, and the
// effect last, because renderState works on widgets built along the way.
EmployeeProfileDialog::EmployeeProfileDialog(CompanyCommandPageController &staff, QString companyId,
                                             RoleCompanyEntry member, QWidget *parent)
    : DialogFrame(Options{.width = dialogWidth(), .exactWidth = true, .onClose = [this] { closeDialog(); }}, parent)
    , _staff(staff)
    , _companyId(std::move(companyId))
    , _member(std::move(member))
    , _compact(CustomSizeSelection::getWidth() < 768)
    , _phoneText(new TextEditingController(this))
    , _linkText(new TextEditingController(this))
{
    setObjectName(QStringLiteral("EmployeeProfileDialog"));
    const QString phone = _member.profile ? _member.profile->phone.value_or(QString()) : QString();
    const QString link = _member.profile ? _member.profile->chatUrl.value_or(QString()) : QString();
    // Filled before the fields and their change handler exist, so the initial texts are not
    // reported as edits.
    _phoneText->setText(phone);
    _linkText->setText(link);
    // The autosave gets the same texts as its stored values, so opening the dialog and leaving it
    // untouched sends nothing by itself. It is a child of the dialog and therefore still alive in
    // the destructor's body.
    _autosave = new EmployeeProfileAutosave(&staff, _companyId, StaffRules::userIdOf(_member), phone, link, this);

    QVBoxLayout *body = card()->body();
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(24);

    // Header: the title and the save state.
    auto *title = new StyledLabel(translate(QStringLiteral("employee_profile_data_title")),
                                  KitText::style(KitColors::black, 24, 600), card());
    _state = new QWidget(card());
    auto *stateRow = new QHBoxLayout(_state);
    stateRow->setContentsMargins(0, 0, 0, 0);
    stateRow->setSpacing(8);
    // The box keeps its size while renderState swaps the icon in it, so the text beside it does
    // not shift.
    _stateIcon = new QWidget(_state);
    _stateIcon->setFixedSize(18, 18);
    auto *stateIconLayout = new QHBoxLayout(_stateIcon);
    stateIconLayout->setContentsMargins(0, 0, 0, 0);
    stateRow->addWidget(_stateIcon);
    _stateText = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 400), _state);
    stateRow->addWidget(_stateText);
    auto *retryLabel = new StyledLabel(translate(QStringLiteral("retry")), KitText::style(KitColors::black, 14, 400), _state);
    _retry = new BaseGrayContainer(retryLabel, [this] { _autosave->retry(); }, QMargins(12, 4, 12, 4), _state);
    _retry->setObjectName(QStringLiteral("retryButton"));
    stateRow->addWidget(_retry);
    if (_compact) {
        body->addWidget(title);
        // The negative spacer takes back part of the 24 that the body puts between its items,
        // which keeps the save state close to the title.
        body->addSpacing(-12);
        body->addWidget(_state, 0, Qt::AlignLeft);
    } else {
        auto *header = new QHBoxLayout;
        header->setSpacing(16);
        header->addWidget(title, 1);
        header->addWidget(_state, 0, Qt::AlignRight | Qt::AlignVCenter);
        body->addLayout(header);
    }

    // Avatar.
    const QString displayName = StaffRules::displayNameOf(_member);
    const int avatarSize = _compact ? 80 : 90;
    QWidget *avatar = ProfileFields::avatar(_member.user ? _member.user->avatarUrl : std::nullopt, displayName,
                                            StaffRules::userIdOf(_member), QSize(avatarSize, avatarSize), card());
    body->addWidget(avatar, 0, _compact ? Qt::AlignHCenter : Qt::AlignLeft);

    // Stacks two widgets when compact and otherwise gives them equal halves of a row. Top
    // alignment keeps the phone block in place when the error label makes the link block taller.
    // The returned layout has no parent until the body takes it over.
    const auto pair = [this](QWidget *first, QWidget *second) -> QLayout * {
        if (_compact) {
            auto *column = new QVBoxLayout;
            column->setSpacing(16);
            column->addWidget(first);
            column->addWidget(second);
            return column;
        }
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(first, 1, Qt::AlignTop);
        row->addWidget(second, 1, Qt::AlignTop);
        return row;
    };
    // An entry can lack its user; the read-only fields then show empty texts.
    const QString name = _member.user ? _member.user->name.value_or(QString()) : QString();
    const QString email = _member.user ? _member.user->email : QString();
    body->addLayout(pair(ProfileFields::readOnlyField(QStringLiteral("your_name"), name, card()),
                         ProfileFields::readOnlyField(QStringLiteral("your_email"), email, card())));

    // The editable pair.
    // The fields' own texts: the text controllers take an edit only after it is reported.
    const auto changed = [this](const QString &) { _autosave->fieldsChanged(_phone->editor()->text(), _link->editor()->text()); };
    auto *phoneBlock = new QWidget(card());
    auto *phoneColumn = new QVBoxLayout(phoneBlock);
    phoneColumn->setContentsMargins(0, 0, 0, 0);
    phoneColumn->setSpacing(8);
    auto *phoneTitle = new StyledLabel(translate(QStringLiteral("phone_number_title")),
                                       KitText::style(KitColors::black, 14, 500), phoneBlock);
    phoneTitle->setMinimumHeight(20);
    phoneColumn->addWidget(phoneTitle);
    // Both fields share `changed`, which reads both editors, so no edit may be reported before
    // `_link` has been built as well.
    _phone = new InputField({.controller = _phoneText,
                             .keyboardType = KeyboardType::phone,
                             .onChanged = changed,
                             .hint = translate(QStringLiteral("enter_phone_number_hint"))},
                            phoneBlock);
    phoneColumn->addWidget(_phone);
    phoneColumn->addStretch(1);
    auto *linkBlock = new QWidget(card());
    auto *linkColumn = new QVBoxLayout(linkBlock);
    linkColumn->setContentsMargins(0, 0, 0, 0);
    linkColumn->setSpacing(8);
    auto *linkTitle = new QHBoxLayout;
    linkTitle->setSpacing(8);
    linkTitle->addWidget(new StyledLabel(translate(QStringLiteral("messenger_link_title")),
                                         KitText::style(KitColors::black, 14, 500), linkBlock));
    QWidget *guide = ProfileFields::guideLink(linkBlock);
    guide->setFixedHeight(20);
    linkTitle->addWidget(guide);
    linkTitle->addStretch(1);
    linkColumn->addLayout(linkTitle);
    _link = new InputField({.controller = _linkText,
                            .onChanged = changed,
                            .hint = translate(QStringLiteral("messenger_link_example")),
                            .errorColor = KitColors::destructiveRed},
                           linkBlock);
    // The focus events feed the autosave, which hides the link error while the field is being
    // edited and tests the link again when the focus leaves.
    _link->editor()->installEventFilter(this);
    linkColumn->addWidget(_link);
    _linkError = ProfileFields::linkErrorLabel(linkBlock);
    linkColumn->addWidget(_linkError);
    body->addLayout(pair(phoneBlock, linkBlock));

    // Contact.
    auto *contactContent = new QWidget(card());
    auto *contactRow = new QHBoxLayout(contactContent);
    contactRow->setContentsMargins(0, 0, 0, 0);
    contactRow->setSpacing(8);
    // Equal stretches on both sides centre the icon and text in the full-width compact button;
    // with 0 the wide button fits closely around them.
    contactRow->addStretch(_compact ? 1 : 0);
    contactRow->addWidget(ProfileFields::icon(StaffIcons::chat, KitColors::black, 18, contactContent));
    contactRow->addWidget(new StyledLabel(translate(QStringLiteral("contact")), KitText::style(KitColors::black, 14, 500),
                                          contactContent));
    contactRow->addStretch(_compact ? 1 : 0);
    // Opens the link as it stands in the field, whether or not it has been stored yet. The guard
    // covers a page that went while the dialog was still up.
    _contact = new BaseGrayContainer(contactContent, [this, alive = staff.aliveGuard()] {
        const QString text = _linkText->text();
        if (StaffRules::isMessengerLinkValid(text)) {
            if (alive())
                launch(_staff.openEmployeeMessengerLink(text), QStringLiteral("open a member's messenger link"));
        } else {
            // A stored link that breaks the rule shows no error when the dialog opens; this call
            // makes the autosave test it. The real focus is passed on, so the error stays hidden
            // while the field still has it.
            _autosave->linkFocusChanged(_link->editor()->hasFocus());
        }
    }, QMargins(16, 12, 16, 12), card());
    _contact->setObjectName(QStringLiteral("contactButton"));
    _contact->setCursor(Qt::PointingHandCursor);
    // Without an alignment the button fills the width of the compact card; AlignLeft leaves it at
    // its own size.
    body->addWidget(_contact, 0, _compact ? Qt::Alignment() : Qt::AlignLeft);

    // A viewer who does not manage the staff reads the contacts; the backend would refuse a save.
    if (!staff.managesStaff()) {
        // The autosave asks managesStaff as well before it sends, so the rule does not rest on
        // these two fields alone.
        _phone->setReadOnly(true);
        _link->setReadOnly(true);
    }
    _effect = std::make_unique<Effect>(this, [this] { renderState(); });
}

EmployeeProfileDialog::~EmployeeProfileDialog()
{
    // Dropped first, so that no property change during the closing makes renderState work on a
    // dialog that is being destroyed.
    _effect.reset();
    // However the dialog goes (the cross, a tap beside it, Escape), a pending edit is sent.
    _autosave->close();
}

void EmployeeProfileDialog::closeDialog()
{
    // Closes nothing itself. The autosave may agree at once, wait for a save or ask first; its
    // readyToClose then closes the layer through the connection made in showEmployeeProfileDialog.
    _autosave->leave();
}

bool EmployeeProfileDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The null test covers events that come before the link field is built.
    if (_link && watched == _link->editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _autosave->linkFocusChanged(event->type() == QEvent::FocusIn);
    // The focus change is just observed: the event goes on to the frame, whose answer decides
    // whether the editor receives it.
    return DialogFrame::eventFilter(watched, event);
}

void EmployeeProfileDialog::renderState()
{
    // The four properties are read before any branch, so the effect depends on each of them
    // whichever state is drawn.
    const bool saving = _autosave->isSaving.value();
    const bool failed = _autosave->hasSaveError.value();
    const bool saved = _autosave->isSaved.value();
    const bool linkError = _autosave->showChatUrlError.value();

    _link->setHasError(linkError);
    _linkError->setVisible(linkError);

    QLayout *iconLayout = _stateIcon->layout();
    // The icon is made anew on each run; without the clearing, the old ones would pile up in the
    // box.
    KitLayout::clear(iconLayout);
    _retry->setVisible(failed && !saving);
    // Saving wins over failed, and failed over saved. On a retry the autosave raises isSaving
    // before it lowers hasSaveError, so a run between the two writes already shows the loader and
    // no retry button.
    if (saving) {
        iconLayout->addWidget(new CupertinoLoader(8, _stateIcon));
        _stateText->setTextStyle(KitText::style(KitColors::secondaryText, 14, 400));
        _stateText->setText(translate(QStringLiteral("saving_changes")));
    } else if (failed) {
        iconLayout->addWidget(ProfileFields::icon(KitIcons::exclamationCircle, KitColors::destructiveRed, 18, _stateIcon));
        _stateText->setTextStyle(KitText::style(KitColors::destructiveRed, 14, 400));
        _stateText->setText(translate(QStringLiteral("not_saved")));
    } else if (saved) {
        iconLayout->addWidget(ProfileFields::icon(KitIcons::checkCircle, KitColors::purple, 18, _stateIcon));
        _stateText->setTextStyle(KitText::style(KitColors::purple, 14, 400));
        _stateText->setText(translate(QStringLiteral("changes_saved")));
    }
    // When none of the three holds, the text keeps its last wording, and hiding the whole row is
    // what removes it from view.
    _state->setVisible(saving || failed || saved);
}

QCoro::Task<> showEmployeeProfileDialog(CompanyCommandPageController &staffPage, QString companyId,
                                        RoleCompanyEntry member)
{
    // The dialog's builder gets this weak pointer instead of the reference, so a page that is gone
    // leads to no dialog.
    QPointer<CompanyCommandPageController> staff(&staffPage);
    if (!CustomSizeSelection::isMoreThen550()) {
        Navigator *navigator = Navigator::instance();
        if (!navigator)
            co_return;
        // The route takes a map, so the member travels as JSON data and the mobile page gets no
        // reference to this entry.
        const QVariantMap arguments{{QStringLiteral("companyId"), companyId},
                                    {QStringLiteral("item"), member.toJson().toVariantMap()}};
        PendingResult back = navigator->toNamed(RouteName::employeeProfileMobilePage, arguments);
        co_await back;
        co_return;
    }
    // The colour is black at an alpha of 51 out of 255, which is one fifth.
    OverlayEntry *entry = showKitDialog(
        [staff, companyId, member]() -> DialogFrame * {
            return staff ? new EmployeeProfileDialog(*staff, companyId, member) : nullptr;
        },
        false, QColor(0, 0, 0, 51));
    // Without an entry there is no result to wait for, so the coroutine ends here.
    if (!entry)
        co_return;
    // Its own layer closes, whatever lies on top of it by then.
    if (auto *dialog = qobject_cast<EmployeeProfileDialog *>(entry->content()))
        QObject::connect(&dialog->autosave(), &EmployeeProfileAutosave::readyToClose, entry, [entry] { entry->close(); });
    // Awaited after the connection is in place, so the caller goes on once the layer has closed.
    // The connection has the entry as its context and ends with it, so its handler cannot run on a
    // destroyed entry.
    PendingResult closed = entry->result();
    co_await closed;
}

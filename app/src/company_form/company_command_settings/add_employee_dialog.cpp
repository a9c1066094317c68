/*
 * Lets the user pick a role, creates an invitation for it and puts a message with the link on the
 * clipboard. `selectRole`, `createInviteAndCopyLink` and `finishCopy` change a few state fields
 * and then call `render()`, which derives the cards, button, badge and hint from them. The request
 * runs in the static coroutine `run`, which works on its own copy of the input and reaches the
 * dialog through a guarded pointer, so it can finish after the dialog is closed.
 * `showAddEmployeeDialog` opens the dialog and waits for its overlay entry to complete.
 */
#include "company_form/company_command_settings/add_employee_dialog.h"
#include "platform/text/outside_text.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/invitations/invitations_repository.h"
#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "company_form/company_command_settings/invite_link.h"
#include "company_form/company_command_settings/role_cards.h"
#include "company_form/company_command_settings/staff_log.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/navigation/pending_result.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Called at the press, before the request is sent, so invitations that fail later are counted too.
// A role other than these three sends no event.
void trackInviteRole(const QString &role)
{
    if (role == RolesConst::admin)
        AnalyticsRolesRepository::send(AnalyticsRolesRepository::inviteAdminEvent);
    else if (role == RolesConst::employee)
        AnalyticsRolesRepository::send(AnalyticsRolesRepository::inviteEmployeeEvent);
    else if (role == RolesConst::expert)
        AnalyticsRolesRepository::send(AnalyticsRolesRepository::inviteExpertEvent);
}

// The green confirmation that takes the button's place. The label is a laid-out child widget,
// while the background and the tick are painted by hand, so the tick's position has to be worked
// out from the label's.
class CopiedBadge final : public QWidget {
public:
    CopiedBadge(StyledLabel *label, QWidget *parent)
        : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(8);
        row->addStretch(1);
        // Holds room to the left of the label for the tick, which the layout knows nothing about.
        row->addSpacing(22);
        row->addWidget(label);
        row->addStretch(1);
        _label = label;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, QColor(0xFF4BCE60u));
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        // The tick is 18 wide with a gap of 8 before the text: a label starting at 120 puts it
        // from 94 to 112. In a badge 48 high its top is at (48 - 18) / 2 = 15.
        const qreal left = _label->geometry().left() - 26;
        KitIcon{KitIcons::check, KitColors::white}.paint(painter, QRectF(left, (height() - 18) / 2.0, 18, 18));
    }

private:
    StyledLabel *_label;
};

} // namespace

AddEmployeeDialog::AddEmployeeDialog(QString companyId, QString companyName, RetryOptions retryOptions,
                                     QWidget *parent)
    : DialogFrame(Options{.width = 560}, parent)
    , _companyId(std::move(companyId))
    , _companyName(std::move(companyName))
    , _retryOptions(std::move(retryOptions))
{
    setObjectName(QStringLiteral("AddEmployeeDialog"));
    auto *title = new StyledLabel(translate(QStringLiteral("add_employee_to_company"), {{QStringLiteral("companyName"), _companyName}}),
                                  KitText::style(KitColors::black, 24, 600), card());
    title->setWordWrap(true);
    auto *prompt = new StyledLabel(translate(QStringLiteral("select_employee_role")), KitText::style(KitColors::black, 16, 400), card());
    _cards = new RoleCards(std::nullopt, [this](const QString &role) { selectRole(role); }, card());

    // Created inactive and without a label; `render()` supplies both, and activates it once a role
    // is chosen.
    _button = new DonePurpleButton({.onPressed = [this] { createInviteAndCopyLink(); }, .isActive = false}, card());
    _button->setMinimumHeight(48);
    _badgeLabel = new StyledLabel(QString(), KitText::style(KitColors::white, 16, 500), card());
    _badge = new CopiedBadge(_badgeLabel, card());
    // Button and badge are two pages of one stack with a fixed height, so swapping them does not
    // move the rest of the dialog.
    auto *actionHost = new QWidget(card());
    actionHost->setFixedHeight(48);
    _action = new QStackedLayout(actionHost);
    _action->addWidget(_button);
    _action->addWidget(_badge);
    _hint = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 400), card());
    _hint->setWordWrap(true);

    QVBoxLayout *body = card()->body();
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(16);
    body->addWidget(title);
    body->addWidget(prompt);
    body->addWidget(_cards);
    body->addWidget(actionHost);
    body->addWidget(_hint);
    render();
}

// Defaulted here and not in the header, where `ClockTimer` is only declared: destroying the
// `unique_ptr` needs the complete type.
AddEmployeeDialog::~AddEmployeeDialog() = default;

// Choosing a role starts a fresh round: the badge goes, and the button offers a first copy again,
// since no link has been copied for this choice.
void AddEmployeeDialog::selectRole(const QString &role)
{
    // Dropped first, so that the old badge's timeout does not act on the new state.
    _copiedTimer.reset();
    // Picking the same role while the badge is showing goes on, which brings the button back
    // before the 4 s are over.
    if (_selectedRole == role && !_showCopied)
        return;
    _selectedRole = role;
    _showCopied = false;
    _linkCopied = false;
    render();
}

void AddEmployeeDialog::createInviteAndCopyLink()
{
    // A press without a role, or while a request is running, is ignored; otherwise a double press
    // would create two invitations.
    if (!_selectedRole || _loading)
        return;
    trackInviteRole(*_selectedRole);
    _loading = true;
    render();
    // The role is copied into the request here, so choosing another card during the request does
    // not alter the invitation being created.
    launch(run(QPointer<AddEmployeeDialog>(this), {_companyId, _companyName, *_selectedRole, _retryOptions}),
           QStringLiteral("create an invitation"));
}

// Ends in one of three ways: a returned failure, an exception, or success. The first two log, show
// the failure overlay and free the button if the dialog still exists; success writes the clipboard
// and then calls `finishCopy()`.
QCoro::Task<> AddEmployeeDialog::run(QPointer<AddEmployeeDialog> self, Request request)
{
    // Only `request` is used after the await: the dialog may be closed by then.
    const QString prefix = QStringLiteral("[Invite][AddEmployeeDialog] create invite");
    qCInfo(lcStaff).noquote() << prefix + QStringLiteral(" start companyId=") + request.companyId
                                     + QStringLiteral(" companyName=") + OutsideText::forLog(request.companyName)
                                     + QStringLiteral(" role=") + request.role;
    try {
        InviteCreateRequest body{.inviteeRoleType = request.role,
                                 .expirationDate = InviteLink::expirationDate(Clock::instance().now().toLocalTime())};
        // Held as a local of the coroutine, so it stays alive while the request is awaited.
        const InvitationsRepository invitations(InvitationsProvider(ApiClient::instance().httpClient(), request.retryOptions));
        // A separate copy is moved into the call because the failure and exception logs below
        // still need `request.companyId`.
        QString companyId = request.companyId;
        const auto created = co_await invitations.createInvite(std::move(body), std::move(companyId));
        if (created.isFailure()) {
            qCInfo(lcStaff).noquote() << prefix + QStringLiteral(" failed companyId=") + request.companyId
                                             + QStringLiteral(" role=") + request.role + QStringLiteral(" error=")
                                             + created.failure().kindName();
            // `self` turns null when the dialog is destroyed, so a failure after closing is logged
            // but not shown. In an open dialog the chosen role is kept, and the user can press
            // again.
            if (self) {
                showAnimatedContainer(false);
                self->_loading = false;
                self->render();
            }
            co_return;
        }
        const QString link = InviteLink::build(InviteLink::base(), created.value().id, request.role, request.companyName);
        const QString message = InviteLink::message(request.companyName, link);
        qCInfo(lcStaff).noquote() << prefix + QStringLiteral(" success role=") + request.role;
        // Written also when the dialog is gone: the invitation exists and the user asked for it.
        QGuiApplication::clipboard()->setText(message);
    } catch (const std::exception &error) {
        qCInfo(lcStaff).noquote() << prefix + QStringLiteral(" exception companyId=") + request.companyId
                                         + QStringLiteral(" role=") + request.role + QStringLiteral(" error=")
                                         + OutsideText::forLog(QString::fromUtf8(error.what()));
        if (self) {
            showAnimatedContainer(false);
            self->_loading = false;
            self->render();
        }
        co_return;
    }
    // Reached once the message is on the clipboard, as both failure paths return earlier.
    if (self)
        self->finishCopy();
}

// Sets two flags with different lifetimes: `_showCopied` ends with the timer, while `_linkCopied`
// stays until `selectRole` clears it. The badge therefore shows for 4 s, and after it the button
// comes back with its "copy again" label and the hint still describes the copied link.
void AddEmployeeDialog::finishCopy()
{
    _loading = false;
    _showCopied = true;
    _linkCopied = true;
    // Kept in a member because the timer has to outlive this call and `selectRole` has to be able
    // to drop it.
    _copiedTimer = Clock::instance().startSingleShot(copiedBadgeTime, [this] {
        _showCopied = false;
        render();
    });
    render();
}

// The texts depend on the window's width, which the dialog knows only once it is shown
// inside the window (it is built before it has a parent).
void AddEmployeeDialog::showEvent(QShowEvent *event)
{
    DialogFrame::showEvent(event);
    render();
}

// Rebuilds the visible state from the fields alone, so it can be called at any time and
// repeatedly. Code that changes a field must call it afterwards, or the widgets keep showing the
// old state.
void AddEmployeeDialog::render()
{
    // Chooses between the longer and the shorter wording of the badge, the button and the copied
    // hint.
    const bool wide = CustomSizeSelection::isMoreThen550(this);
    _cards->setSelected(_selectedRole);
    _action->setCurrentWidget(_showCopied ? _badge : static_cast<QWidget *>(_button));
    _badgeLabel->setText(translate(wide ? QStringLiteral("invite_link_copied_title") : QStringLiteral("link_copied")));
    QString label;
    if (_linkCopied)
        label = wide ? QStringLiteral("copy_invite_link_again_button") : QStringLiteral("copy_link_again_button");
    else
        label = wide ? QStringLiteral("copy_invite_link_button") : QStringLiteral("copy_link_button");
    _button->setLabel(translate(label));
    _button->setActive(_selectedRole.has_value());
    _button->setLoading(_loading);
    // Both branches set the style as well as the text, since the label keeps the colour from the
    // previous render.
    if (_linkCopied) {
        _hint->setTextStyle(KitText::style(KitColors::black, 14, 400));
        _hint->setText(translate(wide ? QStringLiteral("invite_link_copied_description")
                                      : QStringLiteral("invite_link_copied_description_mobile")));
    } else {
        _hint->setTextStyle(KitText::style(KitColors::secondaryText, 14, 400));
        _hint->setText(translate(QStringLiteral("copy_invite_link_description")));
    }
}

QCoro::Task<> showAddEmployeeDialog(QString companyId, QString companyName)
{
    OverlayEntry *entry = showKitDialog([companyId, companyName] { return new AddEmployeeDialog(companyId, companyName); },
                                        true, KitColors::dimmedBarrier);
    // With no entry there is nothing to wait for, and the task completes at once.
    if (!entry)
        co_return;
    PendingResult closed = entry->result();
    co_await closed;
}

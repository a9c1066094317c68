/*
 * Shows a dialog that loads one employee's staff profile and offers the phone number and messenger
 * link found there. showContactEmployeeDialog wraps the body in a frame and hands it two
 * callbacks, one to close the layer and one to place it again. The body starts with loading dots,
 * runs its request as a coroutine, then replaces the dots with the contacts or a "no data"
 * message. Taps on a contact start static coroutines that build the address, try to open it and
 * show the failure overlay when that does not work. The closer shares one weak pointer to the
 * overlay entry among its copies, filled in after the dialog is shown.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/contact_employee_dialog.h"

#include "common/widgets/layout_clear.h"
#include "common/data/api_client.h"
#include "common/domain/companies/companies_repository.h"
#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/links/link_policy.h"
#include "common/utils/links/url_launcher.h"
#include "common/widgets/buttons/animated_dots.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// Builds the title and a content column holding only the loading dots, then starts load(). The
// column is kept in _content because showProfile later empties and refills it, while the title
// stays as built. The launch comes last so that _content already exists whenever the profile
// arrives.
ContactEmployeeDialogBody::ContactEmployeeDialogBody(QString companyId, QString userId, const QString &name,
                                                     std::function<void()> close, std::function<void()> relayout, QWidget *parent)
    : QWidget(parent)
    , _companyId(std::move(companyId))
    , _userId(std::move(userId))
    , _close(std::move(close))
    , _relayout(std::move(relayout))
{
    setObjectName(QStringLiteral("ContactEmployeeDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(16);
    // A name of blanks only, such as "  ", becomes a dash, so the translated title never has a
    // hole where the name belongs.
    const QString shown = name.trimmed().isEmpty() ? QStringLiteral("—") : name.trimmed();
    auto *title = new StyledLabel(translate(QStringLiteral("employee_with_name"), {{QStringLiteral("userName"), shown}}),
                                  KitText::style(KitColors::black, 24, 400));
    title->setObjectName(QStringLiteral("contactTitle"));
    title->setWordWrap(true);
    layout->addWidget(title);
    auto *content = new QWidget;
    _content = new QVBoxLayout(content);
    _content->setContentsMargins(0, 0, 0, 0);
    _content->setSpacing(0);
    auto *dots = new AnimatedDots(KitColors::purple);
    dots->setObjectName(QStringLiteral("contactLoading"));
    dots->setFixedHeight(80);
    _content->addWidget(dots, 0, Qt::AlignCenter);
    layout->addWidget(content);
    launch(load(), QStringLiteral("ContactEmployeeDialog.load"));
}

// Fetches the profile and passes it on to showProfile. A failed result becomes an empty optional,
// so the error itself is dropped here.
QCoro::Task<> ContactEmployeeDialogBody::load()
{
    // The dialog can be closed while the request is running, which destroys this object. After the
    // co_await no member may be touched until the guard has been checked.
    QPointer<ContactEmployeeDialogBody> guard(this);
    const CompaniesRepository repository(CompaniesProvider(ApiClient::instance().httpClient(), RetryOptions{}));
    auto pending = repository.getStaffProfile(_companyId, _userId);
    const auto result = co_await std::move(pending);
    if (!guard)
        co_return;
    guard->showProfile(result.isSuccess() ? std::optional(result.value()) : std::nullopt);
}

// Replaces whatever _content holds with the blocks the profile allows: phone, link, both, or the
// message with its closing button. A null profile and one without contacts end in the same branch,
// since both give two empty strings.
void ContactEmployeeDialogBody::showProfile(const std::optional<CompanyStaffProfile> &profile)
{
    KitLayout::clear(_content);
    // Trimming happens before the empty checks, so a value of blanks only counts as absent and
    // gets no caption or tap area.
    const QString phone = profile ? profile->phone.value_or(QString()).trimmed() : QString();
    const QString link = profile ? profile->chatUrl.value_or(QString()).trimmed() : QString();
    const auto caption = [](const char *key) {
        return new StyledLabel(translate(QString::fromLatin1(key)), KitText::style(KitColors::secondaryText, 14, 300));
    };
    if (!phone.isEmpty()) {
        _content->addWidget(caption("phone_number_title"));
        // The lambda owns a copy of the number, so a later tap does not depend on the profile,
        // which is gone once this method returns.
        auto *number = new TapArea([phone] { launch(openPhone(phone), QStringLiteral("openPhone")); });
        number->setObjectName(QStringLiteral("contactPhone"));
        auto *numberLayout = new QVBoxLayout(number);
        numberLayout->setContentsMargins(0, 4, 0, 0);
        numberLayout->addWidget(new StyledLabel(phone, KitText::style(KitColors::purple, 18, 400)));
        number->setCursor(Qt::PointingHandCursor);
        _content->addWidget(number);
    }
    // The gap separates two blocks, so it is added only when both are there; a lone block starts
    // at the top.
    if (!phone.isEmpty() && !link.isEmpty())
        _content->addSpacing(12);
    if (!link.isEmpty()) {
        _content->addWidget(caption("messenger_link_title"));
        TextStyle style = KitText::style(KitColors::black, 18, 400);
        auto *text = new StyledLabel(link, style);
        QFont font = text->font();
        font.setUnderline(true);
        text->setFont(font);
        text->setObjectName(QStringLiteral("contactLink"));
        text->setWordWrap(true);
        _content->addWidget(text);
        _content->addSpacing(24);
        auto *contact = new DoneButtonSmall(
            {.onPressed = [link] { launch(openMessenger(link), QStringLiteral("openMessenger")); },
             .label = translate(QStringLiteral("contact_employee_action"))});
        contact->setObjectName(QStringLiteral("contactEmployeeAction"));
        _content->addWidget(contact, 0, Qt::AlignLeft);
    }
    if (phone.isEmpty() && link.isEmpty()) {
        auto *none = new StyledLabel(translate(QStringLiteral("no_employee_contact_data")), KitText::style(KitColors::black, 14, 300));
        none->setObjectName(QStringLiteral("contactNone"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        _content->addWidget(none);
        _content->addSpacing(24);
        // With nothing to contact, the button runs the same callback that closes the dialog.
        auto *go = new WhiteButton({.onPressed = _close, .label = translate(QStringLiteral("go"))});
        go->setObjectName(QStringLiteral("contactGo"));
        _content->addWidget(go);
    }
    // The card grows with what it now shows, one turn later when the layout has settled.
    if (_relayout) {
        QPointer<ContactEmployeeDialogBody> guard(this);
        // Every layout up to the dialog's frame forgets the height it had while loading.
        for (QWidget *widget = this; widget; widget = widget->parentWidget()) {
            // Qt layouts cache their size hints, so each level between the body and the frame has
            // to drop its own. Missing one would let the frame be measured with the old height of
            // the 80 px dots. Without a DialogFrame above, the walk ends at the topmost parent.
            if (widget->layout())
                widget->layout()->invalidate();
            widget->updateGeometry();
            if (widget->inherits("DialogFrame"))
                break;
        }
        // Passing this as the context cancels the shot if the body is destroyed before the event
        // loop gets to it.
        QTimer::singleShot(0, this, [guard] {
            if (guard && guard->_relayout)
                guard->_relayout();
        });
    }
}

// The policy is asked about the finished URL rather than the raw text, so an empty result means
// either a blank number or a refusal. Only the ends are trimmed; characters inside the number
// stay.
std::optional<QUrl> ContactEmployeeDialogBody::phoneAddress(const QString &phone)
{
    const QString number = phone.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(number);
    if (!LinkPolicy::isAllowed(url))
        return std::nullopt;
    return url;
}

QString ContactEmployeeDialogBody::messengerAddress(const QString &link)
{
    const QString text = link.trimmed();
    if (text.startsWith(u"http://", Qt::CaseInsensitive) || text.startsWith(u"https://", Qt::CaseInsensitive))
        return text;
    return QStringLiteral("https://") + text;
}

// Static and given its own copy of the number, so it needs no dialog to be alive. A blank number
// ends quietly, without the overlay.
QCoro::Task<> ContactEmployeeDialogBody::openPhone(QString phone)
{
    if (phone.trimmed().isEmpty())
        co_return;
    const std::optional<QUrl> url = phoneAddress(phone);
    UrlLauncher &launcher = UrlLauncher::instance();
    // The launches are tried in order: the external application is asked only if the platform
    // default returned false. The overlay appears when there is no URL or both attempts fail; one
    // success ends the chain.
    if (!url || (!launcher.launch(*url, LaunchMode::platformDefault) && !launcher.launch(*url, LaunchMode::externalApplication)))
        showAnimatedContainer(false);
}

QCoro::Task<> ContactEmployeeDialogBody::openMessenger(QString link)
{
    if (link.trimmed().isEmpty())
        co_return;
    // The opener parses the address and refuses what the link policy does not allow.
    bool failed = false;
    // Only LinkLaunchError turns into the failure overlay. Any other exception leaves this
    // coroutine and reaches whoever runs it.
    try {
        auto opening = OpenContactLink::open(messengerAddress(link));
        co_await std::move(opening);
    } catch (const LinkLaunchError &) {
        failed = true;
    }
    if (failed)
        showAnimatedContainer(false);
}

namespace {

// Closes the dialog's layer once it is known (the builder runs before the layer exists).
struct ContactDialogCloser {
    // The pointer is shared because the closer is copied into the frame's options and the body's
    // callbacks; setting it once reaches all of them. The inner QPointer turns null when the entry
    // is destroyed, so a late close or relayout does nothing.
    std::shared_ptr<QPointer<OverlayEntry>> entry = std::make_shared<QPointer<OverlayEntry>>();
    void operator()() const
    {
        if (*entry)
            (*entry)->close();
    }
    void relayout() const
    {
        if (*entry && Navigator::instance())
            Navigator::instance()->overlay().relayout();
    }
};

} // namespace

// Returns null without showing anything if either id is empty, so callers must be ready for that.
OverlayEntry *showContactEmployeeDialog(const QString &companyId, const QString &userId, const QString &name)
{
    if (companyId.isEmpty() || userId.isEmpty())
        return nullptr;
    const ContactDialogCloser close;
    OverlayEntry *entry = showKitDialog(
        [companyId, userId, name, close]() -> DialogFrame * {
            DialogFrame::Options options;
            options.width = 500;
            options.fillsHeight = false;
            options.onClose = close;
            auto *frame = new DialogFrame(options);
            frame->setObjectName(QStringLiteral("ContactEmployeeDialogFrame"));
            frame->card()->body()->addWidget(new ContactEmployeeDialogBody(companyId, userId, name, close, [close] { close.relayout(); }));
            return frame;
        },
        true, QColor(0, 0, 0, 51));
    *close.entry = entry;
    return entry;
}

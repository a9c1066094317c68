/*
 * Shows one executor as an avatar and name, with an optional subtitle and contact icon, and
 * rebuilds that content whole from the stored user whenever it changes. The constructor takes one
 * of two paths: with a cached user, no assignee or no registered cache the identity is shown at
 * once, otherwise a skeleton stands in while load() waits for the lookup. Both paths end in
 * showIdentity(), and _loaded tells whether that point has been reached. A subtitle set during the
 * wait is therefore just stored, and appears when load() finishes. Taps on the identity and on the
 * icon both lead to openContact().
 */
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/executor_container.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/custom_vibrate.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/hover_tap_area.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/swipe_pager.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/windowed_rows.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/application/localized_month_name.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"
#include "inner_page/page/tasks_for_employee/presentation/table_scroll_strip.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/contact_employee_dialog.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_list_parts.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/user_skeleton.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A 16 px icon after the executor's name: grey, purple while the pointer is over it.
class HoverableTrailingIcon : public HoverTapArea {
public:
    HoverableTrailingIcon(QString path, std::function<void()> onTap, QWidget *parent = nullptr)
        : HoverTapArea(std::move(onTap), parent)
        , _path(std::move(path))
    {
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The colour is chosen at paint time from isHovered(), so no hover state is stored here
        // that could go out of step.
        KitIcon{_path, isHovered() ? QColor(0xFF6865FFu) : QColor(0xFF828282u)}.paint(painter, QRectF(rect()));
    }

private:
    QString _path;
};

} // namespace

ExecutorContainer::ExecutorContainer(TaskForDayPageController &controller, std::optional<QString> assigneeId,
                                     std::optional<QString> subtitle, Look look, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _assigneeId(std::move(assigneeId))
    , _subtitle(std::move(subtitle))
    , _look(look)
{
    setObjectName(QStringLiteral("ExecutorContainer"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The cache is looked up after the registration check, and the id is dereferenced after the
    // check that it is set. If a test fails there is nothing to wait for, so the container goes
    // straight to showIdentity() with no user and shows a dash as the name.
    if (_assigneeId && !_assigneeId->isEmpty() && ControllerRegistry::instance().isRegistered<AdditionalUserDataCacheController>()) {
        const auto *cache = ControllerRegistry::instance().find<AdditionalUserDataCacheController>();
        const auto cached = cache->usersById.value().constFind(*_assigneeId);
        if (cached == cache->usersById.value().cend()) {
            // The placeholder while the user is looked up.
            layout->addWidget(new UserSkeleton);
            layout->addStretch(1);
            launch(load(), QStringLiteral("ExecutorContainer.load"));
            return;
        }
        _user = *cached;
    }
    _loaded = true;
    showIdentity();
}

QCoro::Task<> ExecutorContainer::load()
{
    QPointer<ExecutorContainer> guard(this);
    auto *cache = ControllerRegistry::instance().find<AdditionalUserDataCacheController>();
    auto pending = cache->fetchUser(_assigneeId);
    const std::optional<AdditionalUserDataShort> user = co_await std::move(pending);
    // The row can be destroyed while the lookup is pending, and the coroutine then resumes with a
    // dangling this. Nothing of the object may be touched between the co_await and this check.
    if (!guard)
        co_return;
    // An empty result is stored as well and still counts as loaded: the skeleton gives way to the
    // dash, and later subtitle changes are drawn.
    guard->_user = user;
    guard->_loaded = true;
    guard->showIdentity();
}

void ExecutorContainer::setSubtitle(const std::optional<QString> &subtitle)
{
    // An equal subtitle costs no rebuild. No subtitle and an empty one are different values here,
    // so going from none to "" does rebuild and adds an empty second line.
    if (subtitle == _subtitle)
        return;
    _subtitle = subtitle;
    if (_loaded)
        showIdentity();
}

void ExecutorContainer::showIdentity()
{
    QLayout *old = layout();
    KitLayout::clear(old);
    // The cast holds because the constructor installs a QHBoxLayout and nothing here replaces it.
    // The same layout is emptied and filled again, which removes the skeleton or the earlier
    // identity.
    auto *layout = static_cast<QHBoxLayout *>(old);
    const std::optional<AdditionalUserDataShort> &user = _user;
    // A missing user, a missing name and an empty name all become the dash. The result is kept in
    // the member because shownName() returns it and openContact() passes it to the dialog.
    _name = user && user->name && !user->name->isEmpty() ? *user->name : QStringLiteral("—");
    // Avatar and name are one tap target for every role; without an assignee it opens nothing.
    auto *identity = new TapArea([this] { openContact(); });
    identity->setObjectName(QStringLiteral("executorIdentity"));
    auto *identityLayout = new QHBoxLayout(identity);
    identityLayout->setContentsMargins(0, 0, 0, 0);
    identityLayout->setSpacing(_look.gap);
    AvatarImage::Options avatar;
    avatar.imageUrl = user ? user->avatarUrl : std::nullopt;
    avatar.name = _name;
    avatar.size = 18;
    // When the lookup gave no user, the assignee's id still serves as the colour key; without an
    // assignee the key is empty.
    avatar.colorKey = user ? user->id : _assigneeId.value_or(QString());
    identityLayout->addWidget(new AvatarImage(avatar));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(journalText(_name, 14, false, 2));
    if (_subtitle)
        texts->addWidget(journalText(*_subtitle, 12, false, 1, true));
    identityLayout->addLayout(texts, 1);
    // With expand the identity takes the free width and pushes the icon to the far edge. Without
    // it the stretch added at the end of this method takes that width, so the name and icon stay
    // together on the left.
    layout->addWidget(identity, _look.expand ? 1 : 0);
    // The previous icon belonged to the content cleared above. Without this reset
    // showsSupportIcon() would go on answering from the old pointer whenever no new icon is made
    // below.
    _support = nullptr;
    // The support icon is for the roles that manage people.
    if (!JournalHooks::currentIsEmployee() && _assigneeId && !_assigneeId->isEmpty()) {
        auto *icon = new HoverableTrailingIcon(dayListIcons::contact, [this] { openContact(); });
        icon->setObjectName(QStringLiteral("contactSupportIcon"));
        icon->setToolTip(translate(QStringLiteral("contact_employee")));
        layout->addSpacing(_look.supportLeft);
        layout->addWidget(icon);
        if (_look.supportRight > 0)
            layout->addSpacing(_look.supportRight);
        _support = icon;
    }
    if (!_look.expand)
        layout->addStretch(1);
}

void ExecutorContainer::openContact()
{
    // The controller is held by a QPointer, so a tap that comes after it has been destroyed does
    // nothing, just as a tap on a row without an assignee.
    if (!_controller || !_assigneeId || _assigneeId->isEmpty())
        return;
    showContactEmployeeDialog(_controller->contactCompanyId(), *_assigneeId, _name);
}

// --- rows ---

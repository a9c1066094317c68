/*
 * Shows a task's author in a labelled, framed box. The constructor settles the content at once
 * when it can, from the user cache or as a dash when there is nothing to look up; otherwise it
 * puts in a skeleton and starts load(). Both ways end in show(), which replaces the content of the
 * box and updates the name and loading flag that the getters report.
 */
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/add_task_author_widget.h"

#include "common/widgets/layout_clear.h"
#include "common/widgets/avatars/avatar_with_name.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/user_skeleton.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

const QString noAuthorName = QStringLiteral("—");

// Gives null when no cache controller is registered, so the widget can also be built without one
// and then shows the dash.
AdditionalUserDataCacheController *authorCache()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<AdditionalUserDataCacheController>() ? registry.find<AdditionalUserDataCacheController>()
                                                                       : nullptr;
}

} // namespace

AddTaskAuthorWidget::AddTaskAuthorWidget(QString userId, QWidget *parent)
    : QWidget(parent)
    , _userId(std::move(userId))
{
    setObjectName(QStringLiteral("AddTaskAuthorWidget"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    auto *label = new StyledLabel(translate(QStringLiteral("author")), KitText::style(KitColors::secondaryText, 14, 400), this);
    // The same least width as the labels made by TaskFormFields::labelled(), so the boxes of the
    // rows line up.
    label->setMinimumWidth(90);
    row->addWidget(label);
    _box = new QWidget(this);
    _box->setObjectName(QStringLiteral("authorBox"));
    _box->setFixedSize(200, 34);
    _box->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box itself, so the frame is not repeated on the widgets inside it; it
    // depends on the object name set above.
    _box->setStyleSheet(QStringLiteral("#authorBox { border: 1px solid #DCDCDC; border-radius: 8px; }"));
    auto *inside = new QHBoxLayout(_box);
    inside->setContentsMargins(10, 0, 10, 0);
    row->addWidget(_box);
    row->addStretch(1);

    AdditionalUserDataCacheController *cache = authorCache();
    // Without a cache or an id there is nobody to look up, so the dash appears at once and load()
    // is not started. load() relies on this check, as it uses the cache without testing it.
    if (!cache || _userId.isEmpty()) {
        show(std::nullopt);
        return;
    }
    // A user already in the cache is shown directly, with no skeleton in between.
    const auto cached = cache->usersById.value().constFind(_userId);
    if (cached != cache->usersById.value().cend()) {
        show(*cached);
        return;
    }
    _loading = true;
    inside->addWidget(new UserSkeleton(_box));
    inside->addStretch(1);
    // Started last: if the fetch finishes without suspending, show() runs inside this call and has
    // to find the skeleton in place to clear it and the flag set to reset it.
    launch(load(), QStringLiteral("author row"));
}

QCoro::Task<> AddTaskAuthorWidget::load()
{
    // The widget may be destroyed while the fetch is pending, so after the await its members are
    // reached only through this pointer.
    QPointer<AddTaskAuthorWidget> self(this);
    auto fetching = authorCache()->fetchUser(_userId);
    const std::optional<AdditionalUserDataShort> user = co_await std::move(fetching);
    if (self)
        self->show(user);
}

void AddTaskAuthorWidget::show(const std::optional<AdditionalUserDataShort> &user)
{
    _loading = false;
    QLayout *inside = _box->layout();
    KitLayout::clear(inside);
    // A missing user, a user without a name and an empty name all count as unnamed and give the
    // dash.
    const bool named = user && user->name && !user->name->isEmpty();
    _shownName = named ? *user->name : noAuthorName;
    if (named) {
        inside->addWidget(new AvatarWithName({.avatar = {.imageUrl = user->avatarUrl, .name = *user->name, .size = 20, .colorKey = user->id},
                                              .textStyle = KitText::style(KitColors::black, 14, 400)},
                                             _box));
    } else {
        inside->addWidget(new StyledLabel(noAuthorName, KitText::style(KitColors::secondaryText, 14, 400), _box));
    }
    // addStretch() belongs to the box layout classes, not to QLayout; the cast holds because the
    // constructor gives _box a QHBoxLayout.
    static_cast<QHBoxLayout *>(inside)->addStretch(1);
}

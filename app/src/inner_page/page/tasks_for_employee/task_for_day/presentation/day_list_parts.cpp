/*
 * Supplies the small helpers shared by the day's views: the side padding, the current date and the
 * chip that adds a task. The date comes from the growing area's clock, and the chip reaches its
 * controller through a weak pointer, so it may outlive it.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_list_parts.h"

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

// The cast drops any fraction: a padding of 16.5 would become 16.
int dayPadding(const QWidget *context)
{
    return int(ScreenPadding::getInnerPageScreenPadding(context));
}

// Near midnight this can differ from the device's date. If the device shows 23:30 and the growing
// area is an hour ahead, the result is already the next day.
QDate dayListToday()
{
    return GrowingAreaTimeConverter::now().date();
}

// The day is copied into the callback, so a chip keeps the day it was built with; another day
// needs a new chip. The button is created without a parent, and the caller has to place it in a
// layout that takes it over.
QWidget *addTaskChip(TaskForDayPageController &controller, const QDate &day, const char *name)
{
    QPointer<TaskForDayPageController> owner(&controller);
    auto *add = new JournalButton(JournalButton::Kind::lightGray, JournalButton::Icon::plus, translate(QStringLiteral("add_task")),
                                  [owner, day] {
                                      // The controller may be destroyed before the tap, in which
                                      // case the tap does nothing.
                                      if (owner)
                                          launch(owner->toAddNewTask(day), QStringLiteral("toAddNewTask"));
                                  });
    // The name becomes the object name, which lets callers tell their chips apart.
    add->setObjectName(QString::fromLatin1(name));
    return add;
}

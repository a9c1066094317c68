/*
 * Builds the row of sub-page tabs and the weekday header above the calendar, both as journal parts
 * that depend on currentPage. A tapped tab only asks the controller for its page. When currentPage
 * changes, the watching effect notices it through read(), and build() makes the widgets again with
 * the new selection. No tab therefore restyles itself.
 */
#include "inner_page/page/tasks_for_employee/presentation/journal_page_view_header.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/date_picker/calendar_header.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// start() comes last because the effect calls read(), which needs _journal set and this class's
// override in place; neither holds yet in the base constructor.
JournalPageViewHeader::JournalPageViewHeader(JournalPageController &journal, QWidget *parent)
    : JournalPart(parent)
    , _journal(&journal)
{
    setObjectName(QStringLiteral("JournalPageViewHeader"));
    start();
}

// The value is read only to make the effect depend on it; without this read a change of page would
// leave the old tab marked.
void JournalPageViewHeader::read()
{
    if (_journal)
        (void)_journal->currentPage.value();
}

void JournalPageViewHeader::build(QVBoxLayout *layout)
{
    if (!_journal)
        return;
    const bool wide = CustomSizeSelection::isMoreThen550(this);
    const bool employee = JournalHooks::currentIsEmployee();
    // `index` is the page number, both handed to jumpToPage() and compared with currentPage; `key`
    // is the translation key of the title.
    struct Tab {
        int index;
        const char *key;
        QString icon;
    };
    // Width and role choose the tabs: a narrow window gets 0 and 1 for everyone, a wide one 0, 1
    // and 2, or 2 alone for an employee.
    QList<Tab> tabs;
    if (!wide || !employee) {
        tabs.append({0, "bottom_tasks", QStringLiteral(":/assets/images/inner_task_page/main_task.svg")});
        tabs.append({1, "calendar", QStringLiteral(":/assets/images/inner_task_page/calendar.svg")});
    }
    if (wide)
        tabs.append({2, "tasks_for_day", QStringLiteral(":/assets/images/inner_task_page/day_task_icon.svg")});
    auto *row = journalInsetRow(this, 24);
    // Keeps the row's side padding but drops the space above and below, so the underlines rest
    // directly on the grey line added last.
    row->setContentsMargins(row->contentsMargins().left(), 0, row->contentsMargins().right(), 0);
    QPointer<JournalPageController> owner = _journal;
    const int current = _journal->currentPage.value();
    for (const Tab &tab : tabs) {
        const bool selected = tab.index == current;
        // The index is copied into the callback, since `tab` is gone by the time of a tap.
        auto *button = new TapArea([owner, index = tab.index] {
            if (owner)
                owner->jumpToPage(index);
        });
        button->setObjectName(QStringLiteral("journalTab") + QString::number(tab.index));
        button->setProperty("selected", selected);
        auto *inner = new QVBoxLayout(button);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(6);
        const QColor colour = selected ? KitColors::black : KitColors::secondaryText;
        auto *title = new QHBoxLayout;
        title->setContentsMargins(0, 0, 0, 0);
        title->setSpacing(6);
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("journalTabIcon"));
        icon->setProperty("iconPath", tab.icon);
        icon->setPixmap(KitIcon{tab.icon, colour}.pixmap(QSize(20, 20), icon->devicePixelRatioF()));
        title->addWidget(icon);
        title->addWidget(new StyledLabel(translate(QString::fromLatin1(tab.key)), KitText::style(colour, 15, 400)));
        inner->addLayout(title);
        // An unselected tab keeps a transparent line of the same 2 px, so the tabs stay equally
        // high and nothing shifts when the selection moves.
        auto *underline = new QWidget;
        underline->setFixedHeight(2);
        underline->setStyleSheet(selected ? QStringLiteral("background: black;") : QStringLiteral("background: transparent;"));
        inner->addWidget(underline);
        row->addWidget(button);
    }
    row->addStretch(1);
    layout->addLayout(row);
    auto *base = new QWidget;
    base->setFixedHeight(1);
    base->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
    layout->addWidget(base);
}

AdditionalListHeader::AdditionalListHeader(JournalPageController &journal, QWidget *parent)
    : JournalPart(parent)
    , _journal(&journal)
{
    start();
}

void AdditionalListHeader::read()
{
    if (_journal)
        (void)_journal->currentPage.value();
}

// On other pages nothing is added, and as a fresh part starts from an emptied layout, the header
// disappears when the calendar is left.
void AdditionalListHeader::build(QVBoxLayout *layout)
{
    if (!_journal || _journal->currentPage.value() != JournalPageController::calendarPage)
        return;
    auto *header = new CalendarHeader;
    // A narrow header takes the part's own width but at least 300: 280 becomes 300, 400 stays 400.
    // read() cannot watch the width, so a resize needs scheduleBuild() to reach this line.
    header->setFixedWidth(CustomSizeSelection::isMoreThen550(this) ? 550 : std::max(300, width()));
    layout->addWidget(header, 0, Qt::AlignLeft);
}

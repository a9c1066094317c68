/*
 * Shows one day task, either as a routed page or as a sheet from the right; both hold a
 * DayTaskDetailContent, which stacks an optional header, a scrolled body and an optional bottom
 * bar. The content is rebuilt whole when the controller's revision, busy flag or photos change, so
 * its widgets keep no task state and take everything from the controller. Taps go back to the
 * controller through weak pointers, as a widget may outlast it. The controller must have its task
 * before any content is built. The sheet registers its own controller and removes it on closing.
 */
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"

#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_dialogs.h"
#include "inner_page/page/tasks_for_employee/presentation/tasks_layout.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_photo_tile.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_state_badges.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Shared by the dividing bands and the fill of GreyActionButton, so a change here alters both.
const QColor bandGrey{0xFFF1F1F1u};

// A copy of the section the task is for, found by id among the sections the growing-area
// controller holds. Nothing when the task has no section target, that controller is not registered
// or the id is not in its list; callers show "-" or leave the box out.
std::optional<SectionModel> sectionOf(const Task &task)
{
    const SectionTarget *target = task.target.section();
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (!target || !registry.isRegistered<InnerGrowingAreaPageController>())
        return std::nullopt;
    for (const SectionModel &section : registry.find<InnerGrowingAreaPageController>()->sections.value()) {
        if (section.id == target->sectionId)
            return section;
    }
    return std::nullopt;
}

// "Current stage" for the section's current stage, else the map stage's title.
QString stageTitle(const Task &task)
{
    const SectionTarget *target = task.target.section();
    const std::optional<SectionModel> section = sectionOf(task);
    if (!target || !target->stageId || !section)
        return QStringLiteral("-");
    // Checked before the map's stages, so the stage the section is in reads as "current stage"
    // even though the map may list it under a title of its own.
    if (section->stage.id == *target->stageId)
        return translate(QStringLiteral("current_stage"));
    for (const SimpleStage &stage : section->techmap.stages) {
        // A stage without a name is shown as the preparation stage; a stage id the map does not
        // hold ends in "-" below.
        if (stage.id == *target->stageId)
            return stage.name.isEmpty() ? translate(QStringLiteral("preparation_for_work_header")) : stage.name;
    }
    return QStringLiteral("-");
}

QWidget *band()
{
    auto *line = new QWidget;
    line->setFixedHeight(4);
    // A plain QWidget paints no background of its own; without this the palette colour set below
    // would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, bandGrey);
    line->setPalette(palette);
    return line;
}

// The badge for a finished or an overdue deadline, or null for an open one that is not late;
// callers must check before adding it to a layout.
QWidget *stateBadge(const DayTask &task)
{
    // Closing is tested first, so a deadline that was finished late reads as done and not as
    // overdue.
    if (task.closedAt().value())
        return TaskStateBadges::doneContainer();
    // The comparison is by day, not by time: on 5 May a deadline of 4 May is overdue, while one
    // due earlier on 5 May still gets no badge.
    if (DayTask::isBeforeDay(task.deadline(), GrowingAreaTimeConverter::now()))
        return TaskStateBadges::overdueContainer();
    return nullptr;
}

// A caption over a bordered box. `labelKey` is a translation key and is translated here, whereas
// `value` is shown as it comes and has to be ready for display.
QWidget *metaRow(const QString &labelKey, const QString &value, const QString &objectName)
{
    auto *row = new QWidget;
    row->setObjectName(objectName);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new StyledLabel(translate(labelKey), KitText::style(KitColors::secondaryText, 13, 400)));
    auto *box = new StyledLabel(value, KitText::style(KitColors::black, 14, 400));
    box->setContentsMargins(12, 8, 12, 8);
    box->setToolTip(value);
    box->setStyleSheet(QStringLiteral("border: 1px solid #DCDCDC; border-radius: 8px;"));
    layout->addWidget(box);
    return row;
}

// "Performer:" or "Author:" and the user's name from the user cache.
class UserRow : public QWidget {
public:
    // An empty `onTap` makes the row read-only: no chevron, no hand cursor and no reaction to a
    // click. The author's row uses this, and so does the performer's row for users who may not
    // manage.
    UserRow(const QString &labelKey, std::optional<QString> userId, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , _userId(std::move(userId))
        , _onTap(std::move(onTap))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 4, 0, 4);
        layout->setSpacing(8);
        layout->addWidget(new StyledLabel(translate(labelKey), KitText::style(KitColors::secondaryText, 14, 400)));
        // The dash stands until load() finds a name, and stays when there is no user id, no cache
        // or no name.
        _name = new StyledLabel(QStringLiteral("—"), KitText::style(KitColors::black, 14, 500));
        _name->setObjectName(QStringLiteral("UserRowName"));
        layout->addWidget(_name);
        if (_onTap) {
            auto *chevron = new CupertinoSelectionFieldIconUpDown(false, 14);
            chevron->setObjectName(QStringLiteral("ExecutorChevron"));
            layout->addWidget(chevron, 0, Qt::AlignVCenter);
            setCursor(Qt::PointingHandCursor);
        }
        layout->addStretch(1);
        // Comes last because a QCoro task starts running at once: load() may reach `_name` before
        // this constructor returns, so the label has to exist already.
        launch(load(), QStringLiteral("day task user row"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        if (_onTap)
            _onTap();
    }

private:
    // Fills in the name once the user cache has delivered it. The wait may outlast the row, since
    // every rebuild of the content replaces its rows.
    QCoro::Task<> load()
    {
        ControllerRegistry &registry = ControllerRegistry::instance();
        if (!_userId || !registry.isRegistered<AdditionalUserDataCacheController>())
            co_return;
        // Taken before the wait and checked after it; if the row was destroyed meanwhile, touching
        // `_name` would reach into freed memory.
        QPointer<UserRow> self(this);
        auto fetching = registry.find<AdditionalUserDataCacheController>()->fetchUser(_userId);
        const std::optional<AdditionalUserDataShort> user = co_await std::move(fetching);
        if (!self)
            co_return;
        if (user && user->name && !user->name->isEmpty())
            _name->setText(*user->name);
    }

    std::optional<QString> _userId;
    std::function<void()> _onTap;
    StyledLabel *_name = nullptr;
};

// The wide header: a thin line along its bottom while the body under it is scrolled away
// from its top, so that the header reads as lying above the text.
class DayTaskHeaderBar : public QWidget {
public:
    // The "scrolled" property is both the bar's state and what paintEvent goes by; it starts false
    // because a new body stands at its top.
    DayTaskHeaderBar()
    {
        setObjectName(QStringLiteral("LargeScreenDayTaskAdditionalAppBar"));
        setProperty("scrolled", false);
    }

    // Ties the line to one scroll bar. Each build makes a new header for its new body, so a header
    // follows a single bar for its whole life.
    void follow(QScrollBar *offset)
    {
        // `this` as the context object ends the connection when the header is destroyed, even if
        // the scroll bar is still there.
        connect(offset, &QScrollBar::valueChanged, this, [this](int value) {
            const bool scrolled = value > 0;
            // Repaints only when the body leaves or reaches its top: going from 0 to 12 draws the
            // line, going on from 12 to 40 changes nothing.
            if (property("scrolled").toBool() == scrolled)
                return;
            setProperty("scrolled", scrolled);
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!property("scrolled").toBool())
            return;
        QPainter painter(this);
        // One pixel high and inside the widget's own rectangle, so showing or hiding it does not
        // move the layout.
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xFFDCDCDCu));
    }
};

// Wraps the body in a vertical scroll area, which takes ownership of it.
QScrollArea *scrolled(QWidget *body)
{
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("DayTaskDetailScroll"));
    area->setFrameShape(QFrame::NoFrame);
    // Lets the body take the width of the viewport, so long texts wrap, and at least its height,
    // so the stretch at the end of a short body has room to grow.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(body);
    return area;
}

// Scrolls a new body to `offset` as soon as its content is laid out far enough: the range
// grows only once the layout has run, and a value beyond it would be cut to it. A body
// that has grown shorter ends at its bottom.
void keepOffset(QScrollBar *bar, int offset)
{
    // A new scroll bar stands at 0 already, so there is nothing to restore and no connection to
    // make.
    if (offset <= 0)
        return;
    // The handler has to disconnect itself, but its connection is known only after connect
    // returns. The shared holder is captured first and filled by the assignment, and lives as long
    // as the handler does.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar, offset, connection](int, int maximum) {
        // With an offset of 300, a first range up to 120 scrolls to 120 and keeps listening; a
        // later range up to 420 scrolls to 300 and ends the connection, so the reader's own
        // scrolling is not overruled by later range changes.
        bar->setValue(std::min(offset, maximum));
        if (maximum >= offset)
            QObject::disconnect(*connection);
    });
}

// Used by the wide and the narrow body alike. It only opens the confirmation; the postponement
// itself starts from that dialog.
QWidget *postponeControl(QPointer<DayTaskDetailPageController> owner)
{
    auto *control = new JournalButton(JournalButton::Kind::lavender, JournalButton::Icon::none,
                                      translate(QStringLiteral("postpone_to_tomorrow")) + QStringLiteral("  →"), [owner] {
                                          if (owner)
                                              owner->rescheduleTaskDialog();
                                      });
    control->setObjectName(QStringLiteral("RescheduleTask"));
    return control;
}

} // namespace

// --- GreyActionButton, DeleteButton ---

GreyActionButton::GreyActionButton(KitIcon icon, QString label, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _icon(std::move(icon))
    , _label(std::move(label))
{
    setCursor(Qt::PointingHandCursor);
    // The button keeps the size of its hint and does not stretch with a layout, so sizeHint has to
    // cover the icon, the label and the margins in full.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GreyActionButton::setTextSize(double size)
{
    _textSize = size;
    // The hint depends on the text size, so the layout has to ask for it again; update() alone
    // would repaint the new text in the old width.
    updateGeometry();
    update();
}

QSize GreyActionButton::sizeHint() const
{
    const qreal label = KitText::width(KitText::style(_icon.color, _textSize, 500), _label);
    // Margin, icon, gap, label, margin. The label is rounded up so that no fraction of it is lost:
    // a width of 57.3 counts as 58 and gives 16 + 14 + 8 + 58 + 16 = 112.
    return {16 + 14 + 8 + int(std::ceil(label)) + 16, 40};
}

void GreyActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, bandGrey);
    painter.drawRoundedRect(rect(), 8, 8);
    // Icon and label stand together in the middle of a button wider than they need.
    const qreal label = KitText::width(KitText::style(_icon.color, _textSize, 500), _label);
    // For a label of 58 the icon, gap and label take 80: in a button 200 wide they start at (200 -
    // 80) / 2 = 60, in one of 112 at 16. In a narrower button the start stays at 16 and the
    // label's space shrinks instead.
    const qreal left = std::max<qreal>(16, (width() - (14 + 8 + label)) / 2.0);
    _icon.paint(painter, QRectF(left, (height() - 14) / 2.0, 14, 14));
    // 22 is the icon's 14 plus the gap of 8, and 8 stay free on the right. The width is kept from
    // going negative in a very narrow button.
    KitText::drawLine(painter, QRectF(left + 22, 0, std::max<qreal>(0, width() - left - 22 - 8), height()),
                      KitText::style(_icon.color, _textSize, 500), _label, Qt::AlignVCenter | Qt::AlignLeft);
}

// The base class draws its label in the icon's colour, so the red given to the icon here turns the
// text red as well.
DeleteButton::DeleteButton(QString label, std::function<void()> onTap, QWidget *parent)
    : GreyActionButton(KitIcon{KitIcons::trash, KitColors::destructiveRed}, std::move(label), std::move(onTap), parent)
{
    // A default name; the wide bottom bar replaces it with its own after construction.
    setObjectName(QStringLiteral("DeleteButton"));
}

// --- DayTaskDetailContent ---

DayTaskDetailContent::DayTaskDetailContent(DayTaskDetailPageController &controller, bool wide, QWidget *parent)
    : JournalPart(parent)
    , _controller(&controller)
    , _wide(wide)
{
    setObjectName(wide ? QStringLiteral("DayTaskDetailPageContentLarge") : QStringLiteral("DayTaskDetailPageContentMobile"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::white);
    setPalette(palette);
    // Comes last, when `_controller`, `_wide` and the palette are set: read() and build() depend
    // on them, and a virtual call from the JournalPart constructor would not yet reach the
    // versions of this class.
    start();
}

// Touches the properties the content depends on and discards the values; the reading itself is
// what counts. `revision` stands in for the day task, buttonLoader feeds the bottom bar and photos
// the photo row. A further property used while building would have to be read here too.
void DayTaskDetailContent::read()
{
    if (!_controller)
        return;
    (void)_controller->revision.value();
    (void)_controller->buttonLoader.value();
    (void)_controller->photos.value();
}

// Puts the parts together from top to bottom. With the controller gone nothing is built, since
// every part reads from it.
void DayTaskDetailContent::build(QVBoxLayout *layout)
{
    if (!_controller)
        return;
    // Every change builds the body anew; the reader stays where they were in it. The old
    // body still exists (it goes on the next turn), so its offset can be read here.
    const int offset = _body ? _body->verticalScrollBar()->value() : 0;
    QScrollArea *area = scrolled(buildBody());
    // Remembered for the next build, which reads the scroll offset from it before putting a new
    // body in its place.
    _body = area;
    // Connected before the area enters the layout, so that the first growth of the scroll range is
    // not missed.
    keepOffset(area->verticalScrollBar(), offset);
    // The header needs the body's scroll bar and so is built after the body, yet it is added to
    // the layout first and stands above it.
    if (_wide)
        layout->addWidget(buildHeader(area->verticalScrollBar()));
    // The only part with a stretch, so the body takes the spare height while header and bottom bar
    // keep theirs.
    layout->addWidget(area, 1);
    // Null when the wide layout has nothing to offer an employee; the divider is then left out as
    // well, so no line stands under an empty space.
    if (QWidget *bottom = buildBottom()) {
        layout->addWidget(new CustomDivider(0, 1, KitColors::border));
        layout->addWidget(bottom);
    }
}

QWidget *DayTaskDetailContent::buildHeader(QScrollBar *bodyOffset) const
{
    auto *bar = new DayTaskHeaderBar;
    bar->follow(bodyOffset);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 16, 16, 16);
    row->setSpacing(8);
    row->addWidget(new StyledLabel(translate(QStringLiteral("see_day_task")), KitText::style(KitColors::black, 20, 500)));
    row->addStretch(1);
    // The wide layout shows the badge here; the narrow one has no header and puts it in the first
    // row of the body.
    if (QWidget *state = stateBadge(_controller->dayTask()))
        row->addWidget(state);
    QPointer<DayTaskDetailPageController> owner(_controller);
    // Closing goes through the controller's back(), as a tap beside the sheet and the app bar's
    // back button do, so the ways out behave alike.
    auto *close = new JournalButton(JournalButton::Kind::lavender, JournalButton::Icon::none, QStringLiteral("✕"), [owner] {
        if (owner)
            owner->back();
    });
    close->setObjectName(QStringLiteral("DayTaskDetailClose"));
    row->addWidget(close);
    return bar;
}

// Builds the scrolled part from the controller's present state. The wide and narrow layouts share
// one column but differ in order and content, so a change to one row may need its counterpart
// looked at under the other value of `_wide`.
QWidget *DayTaskDetailContent::buildBody() const
{
    // References into the controller's day task, meant for this build only: a later change may
    // replace the task, so the handlers below capture `owner` and ask the controller again when
    // tapped. The controller must have a task here.
    const DayTask &shown = _controller->dayTask();
    const Task &task = shown.task();
    const bool closed = shown.closedAt().value().has_value();
    const bool manage = DayTaskDetailPageController::mayManage();
    QPointer<DayTaskDetailPageController> owner(_controller);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("DayTaskDetailBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(_wide ? 24 : 16, 16, _wide ? 24 : 16, 16);
    column->setSpacing(14);

    // In the narrow layout priority and badge open the body; the wide one shows the priority below
    // the date and the badge in its header.
    if (!_wide) {
        auto *priorityRow = new QHBoxLayout;
        priorityRow->addWidget(new PriorityContainer(task.priority));
        priorityRow->addStretch(1);
        if (QWidget *state = stateBadge(shown))
            priorityRow->addWidget(state);
        column->addLayout(priorityRow);
    }

    auto *description = new StyledLabel(shown.description(), KitText::style(KitColors::black, _wide ? 18 : 16, 500));
    description->setObjectName(QStringLiteral("DayTaskDescription"));
    description->setWordWrap(true);
    column->addWidget(description);

    // Asks for a section target, not for a found section: when the section is not loaded the rows
    // still appear, with "-" as their values.
    if (_wide && task.target.section()) {
        const std::optional<SectionModel> section = sectionOf(task);
        auto *meta = new QHBoxLayout;
        meta->setSpacing(12);
        meta->addWidget(metaRow(QStringLiteral("culture"), section ? section->displayName() : QStringLiteral("-"),
                                QStringLiteral("CultureRow")),
                        1);
        meta->addWidget(metaRow(QStringLiteral("stage"), stageTitle(task), QStringLiteral("StageRow")), 1);
        column->addLayout(meta);
    }

    // The date: the closing time in grey once done, else the day with the postpone control.
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(10);
    if (_wide)
        dateRow->addWidget(new StyledLabel(translate(QStringLiteral("date")), KitText::style(KitColors::secondaryText, 13, 400)));
    else if (const std::optional<SectionModel> section = sectionOf(task)) {
        auto *sectionBox = new StyledLabel(section->displayName().isEmpty() ? QStringLiteral("-") : section->displayName(),
                                           KitText::style(KitColors::black, 14, 400));
        sectionBox->setObjectName(QStringLiteral("DayTaskSectionBox"));
        sectionBox->setContentsMargins(10, 6, 10, 6);
        sectionBox->setStyleSheet(QStringLiteral("border: 1px solid #DCDCDC; border-radius: 8px;"));
        dateRow->addWidget(sectionBox);
    }
    // A closed deadline shows when it was closed, such as "04.05.2024 17:30"; an open one shows
    // only its day, "04.05".
    const QString dateText = closed ? shown.closedAt().value()->format(QStringLiteral("dd.MM.yyyy HH:mm"))
                                    : shown.deadline().format(QStringLiteral("dd.MM"));
    auto *date = new StyledLabel(dateText, KitText::style(closed ? KitColors::secondaryText : KitColors::black, 14, 400));
    date->setObjectName(QStringLiteral("DayTaskDate"));
    date->setContentsMargins(10, 6, 10, 6);
    date->setStyleSheet(QStringLiteral("border: 1px solid #DCDCDC; border-radius: 8px;"));
    dateRow->addWidget(date);
    // A closed deadline cannot be postponed, so neither layout offers the control then. On a wide
    // screen it sits beside the date.
    if (!closed && _wide)
        dateRow->addWidget(postponeControl(owner));
    dateRow->addStretch(1);
    column->addLayout(dateRow);
    // The narrow date row may already hold the section box, so the control gets a row of its own.
    if (!closed && !_wide) {
        auto *postponeRow = new QHBoxLayout;
        postponeRow->addWidget(postponeControl(owner));
        postponeRow->addStretch(1);
        column->addLayout(postponeRow);
    }

    if (_wide) {
        auto *priorityRow = new QHBoxLayout;
        priorityRow->setSpacing(8);
        priorityRow->addWidget(new StyledLabel(translate(QStringLiteral("priority")), KitText::style(KitColors::secondaryText, 13, 400)));
        priorityRow->addWidget(new PriorityContainer(task.priority));
        priorityRow->addStretch(1);
        column->addLayout(priorityRow);
    }

    column->addWidget(band());
    // Left empty for users who may not manage, which is what turns the performer's row into a
    // read-only one.
    std::function<void()> pick;
    if (manage) {
        pick = [owner] {
            if (owner)
                launch(owner->openExecutorPicker(), QStringLiteral("day task executor picker"));
        };
    }
    // The executor belongs to this one deadline and comes from the day task, while the author
    // below belongs to the task as a whole.
    auto *performer = new UserRow(QStringLiteral("performer"), shown.assigneeId(), pick);
    performer->setObjectName(QStringLiteral("ExecutorRow"));
    column->addWidget(performer);
    auto *author = new UserRow(QStringLiteral("author"), task.authorId, {});
    author->setObjectName(QStringLiteral("AuthorRow"));
    column->addWidget(author);
    if (manage) {
        auto *contact = new JournalButton(JournalButton::Kind::lavender, JournalButton::Icon::none,
                                          translate(QStringLiteral("contact_employee")), [owner] {
                                              if (owner)
                                                  owner->contactExecutor();
                                          });
        contact->setObjectName(QStringLiteral("ContactEmployeeButton"));
        auto *contactRow = new QHBoxLayout;
        contactRow->addWidget(contact);
        contactRow->addStretch(1);
        column->addLayout(contactRow);
    }

    // The controller decides whether there is a second part at all. Within it the heading is
    // always shown, while the instruction's text and the photos appear only when there are some.
    if (_controller->showSecondPartOfDetails()) {
        auto *second = band();
        second->setObjectName(QStringLiteral("DayTaskSecondBand"));
        column->addWidget(second);
        column->addWidget(new StyledLabel(translate(QStringLiteral("instruction")), KitText::style(KitColors::black, 16, 500)));
        // A missing instruction and an empty one are treated alike, which also makes the
        // dereference in the next line valid.
        if (!task.instruction.value_or(QString()).isEmpty()) {
            auto *instruction = new StyledLabel(*task.instruction, KitText::style(KitColors::black, 14, 400));
            instruction->setObjectName(QStringLiteral("DayTaskInstruction"));
            instruction->setWordWrap(true);
            column->addWidget(instruction);
        }
        if (!_controller->photos.value().isEmpty()) {
            if (_wide)
                column->addWidget(new StyledLabel(translate(QStringLiteral("your_photo")), KitText::style(KitColors::black, 14, 500)));
            // The row reports the index of the tapped photo, and the viewer opens from that place
            // in the controller's own list.
            column->addWidget(taskPhotoRow(_controller->photos.value(), [owner](int index) {
                if (owner)
                    owner->openPhotoViewer(index);
            }));
        }
    }
    // Takes up the spare height of a short body, so that the narrow layout's delete button below
    // it rests at the bottom.
    column->addStretch(1);
    // The wide layout has its delete button in the bottom bar instead; see buildBottom.
    if (!_wide && manage) {
        auto *remove = new DeleteButton(translate(QStringLiteral("delete_task")), [owner] {
            if (owner)
                owner->deleteTaskDialog();
        });
        auto *row = new QHBoxLayout;
        row->addWidget(remove);
        row->addStretch(1);
        column->addLayout(row);
    }
    return body;
}

// Builds the bar of actions under the body, or returns null when there are none. Finishing an open
// deadline is offered only in the narrow layout; the wide one lets managers reopen and delete.
QWidget *DayTaskDetailContent::buildBottom() const
{
    const DayTask &shown = _controller->dayTask();
    const bool closed = shown.closedAt().value().has_value();
    const bool manage = DayTaskDetailPageController::mayManage();
    // A fixed copy is enough: read() touches the same flag, so a change of it builds the bar again
    // with the new value.
    const bool busy = _controller->buttonLoader.value();
    QPointer<DayTaskDetailPageController> owner(_controller);
    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("DayTaskDetailBottom"));
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(_wide ? 24 : 16, 12, _wide ? 24 : 16, 16);
    if (_wide) {
        // Employees tick deadlines off in the day list; the wide sheet offers them nothing here.
        if (!manage) {
            // The row layout is a child of `bottom` and goes with it; returning null is what tells
            // build() to leave out the divider too.
            delete bottom;
            return nullptr;
        }
        if (closed) {
            auto *back = new JournalButton(JournalButton::Kind::lavender, JournalButton::Icon::none,
                                           translate(QStringLiteral("return_to_work")) + QStringLiteral("  →"), [owner] {
                                               if (owner)
                                                   owner->doneDialog();
                                           });
            back->setObjectName(QStringLiteral("BackToWorkButtonLarge"));
            row->addWidget(back);
        }
        // Keeps the delete button at the right edge whether or not the return button stands at the
        // left.
        row->addStretch(1);
        auto *remove = new DeleteButton(translate(QStringLiteral("delete_day_task")), [owner] {
            if (owner)
                owner->deleteTaskDialog();
        });
        // Replaces the name the DeleteButton constructor has set, so the wide button can be told
        // from the one in the narrow body.
        remove->setObjectName(QStringLiteral("DeleteButtonLarge"));
        row->addWidget(remove);
        return bottom;
    }
    // Narrow layout from here on, for employees and managers alike: one button across the full
    // width, chosen by whether the deadline is closed.
    if (closed) {
        // Reopening goes through doneDialog and its confirmation, whereas finishing an open
        // deadline below calls done() directly.
        auto *back = new PurpleButton({.onPressed =
                                           [owner] {
                                               if (owner)
                                                   owner->doneDialog();
                                           },
                                       .label = translate(QStringLiteral("return_to_work")),
                                       .isActive = true,
                                       .isLoading = busy});
        back->setObjectName(QStringLiteral("ReturnToWorkButton"));
        back->setMinimumHeight(48);
        row->addWidget(back, 1);
        return bottom;
    }
    auto *done = new DonePurpleButton({.onPressed =
                                           [owner] {
                                               if (owner)
                                                   owner->done();
                                           },
                                       .label = translate(QStringLiteral("make_it_done")),
                                       .isActive = true,
                                       .isLoading = busy});
    done->setObjectName(QStringLiteral("MakeItDoneButton"));
    const TextStyle label = KitText::style(KitColors::white, 16, 500);
    done->setTextStyles(label, label);
    done->setMinimumHeight(48);
    row->addWidget(done, 1);
    return bottom;
}

// --- DayTaskDetailPage ---

DayTaskDetailPage::DayTaskDetailPage(DayTaskDetailPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DayTaskDetailPage"));
    // Without a task the page is left before any content is made: the content reads dayTask(),
    // which dereferences the controller's optional and needs it to be set.
    if (!controller.hasTask()) {
        leaveUnopened(this, RouteName::dayTaskDetail);
        return;
    }
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::white);
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Read once, when the page is built, and passed on to the content, which keeps it as its
    // layout for good.
    const bool wide = CustomSizeSelection::isMoreThen550();
    // An employee ticks deadlines off in the day list: on a wide window the page is the
    // journal's wide layout rather than a detail without any action of theirs (when the
    // journal is there to show; else the detail).
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (wide && !DayTaskDetailPageController::mayManage() && registry.isRegistered<JournalPageController>()
        && registry.isRegistered<InnerGrowingAreaPageController>()) {
        // This branch shows no day task: the journal's layout fills the page and brings its own
        // header, so the app bar below is not added.
        layout->addWidget(new TaskLargeScreenLayout, 1);
        return;
    }
    QPointer<DayTaskDetailPageController> owner(&controller);
    auto *title = new OfflineAppBarTitle(translate(QStringLiteral("task")), KitText::style(KitColors::black, 16, 400));
    // The page's own way back, on top of the close button that a wide content has in its header.
    layout->addWidget(new CustomAppBarWithTitle(title, true, [owner] {
        if (owner)
            owner->back();
    }));
    layout->addWidget(new DayTaskDetailContent(controller, wide), 1);
}

// Opens the sheet for a row of the day list and returns its controller. The registry owns the
// controller and drops it when the sheet closes, so a caller that keeps the pointer should hold it
// weakly.
DayTaskDetailPageController *showDayTaskDetailSheet(const DayTask &row)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Only one detail controller is registered at a time. The previous one is removed by force
    // first, which makes room for the controller of the new row.
    if (registry.isRegistered<DayTaskDetailPageController>())
        registry.remove<DayTaskDetailPageController>({}, Removal::Forced);
    // The row is handed over directly and `true` marks the sheet variant, so no route argument is
    // involved. Registration comes before the content is built, because the content reads the day
    // task, which is present only from onInit on.
    DayTaskDetailPageController *controller = registry.put(std::make_unique<DayTaskDetailPageController>(row, true));
    QPointer<DayTaskDetailPageController> owner(controller);
    SideSheetOptions options;
    options.direction = SideSheetDirection::right;
    // A tap beside the sheet asks the controller to go back instead of closing the layer here.
    options.onOverlayTap = [owner] {
        if (owner)
            owner->back();
    };
    // The sheet uses the wide layout whatever the window's width, including the header with its
    // close button.
    auto *content = new DayTaskDetailContent(*controller, true);
    // The removal runs when the sheet goes. If row B is opened while the sheet of row A is still
    // closing, A's controller has already been replaced, `owner` is null and the registered
    // controller of B is left alone.
    launch(showCustomSideSheetWithControllerDeleteEvent(
               content,
               [owner] {
                   ControllerRegistry &controllers = ControllerRegistry::instance();
                   // Only this sheet's detail: a newer one may have replaced it meanwhile.
                   if (owner && controllers.isRegistered<DayTaskDetailPageController>()
                       && controllers.find<DayTaskDetailPageController>() == owner.data())
                       controllers.remove<DayTaskDetailPageController>({}, Removal::Forced);
               },
               TaskSheets::detailDayTaskId, options),
           QStringLiteral("day task detail sheet"));
    return controller;
}

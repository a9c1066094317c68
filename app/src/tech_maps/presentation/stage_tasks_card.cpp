/*
 * Builds the card of one stage: its name, its duration, a row for each of its task templates and
 * an action that adds a task. The card reads the tasks from the controller once, while it is
 * constructed, and sends taps back to that controller together with copies of the stage and task.
 * On wide windows a task row also shows its pictures and a change icon that fades as the pointer
 * enters and leaves. Pictures load in coroutines, so a row is usable before its images arrive.
 */
#include "tech_maps/presentation/stage_tasks_card.h"

#include "common/domain/support/image_cache.h"
#include "common/styles/text_style_selector.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/picture_fit.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "platform/translations/translations.h"
#include "platform/async/launch.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/stage_texts.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

using namespace std::chrono_literals;

constexpr auto changeIconFade = 120ms;

// A tappable row of the card.
class TapRow final : public QWidget {
public:
    explicit TapRow(std::function<void()> onTap)
        : _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap counts on release and only inside the row, so a press that is dragged off before
        // release does nothing.
        if (_onTap && rect().contains(event->position().toPoint()))
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

// A template's picture, 40 px square with rounded corners, covered by the image once it
// has loaded; only web addresses are fetched.
class TaskPicture final : public QWidget {
public:
    explicit TaskPicture(const QString &address)
    {
        setObjectName(QStringLiteral("taskPicture"));
        setFixedSize(TaskRow::pictureSide, TaskRow::pictureSide);
        // Presses pass through the picture to the row beneath, so a tap on an image opens the task
        // like a tap on its text.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const AvatarImageSource source = AvatarImageSource::of(address);
        // An address of another kind starts no load, and the picture stays a plain filled square.
        if (source.kind == AvatarImageSource::Kind::Network)
            launch(load(source.location), QStringLiteral("task template picture"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(rect());
        QPainterPath clip;
        clip.addRoundedRect(box, 6, 6);
        // The clip has to be set before anything is drawn. It rounds the background and also cuts
        // off the parts of a non-square image that reach past the box.
        painter.setClipPath(clip);
        painter.fillRect(rect(), KitColors::inactive);
        if (!_image.isNull())
            painter.drawImage(centredPictureRect(_image.size(), box, Qt::KeepAspectRatioByExpanding), _image);
    }

private:
    // The address is taken by value because the coroutine can still be running after the
    // constructor's local source is gone.
    QCoro::Task<> load(QString address)
    {
        QPointer<TaskPicture> self(this);
        const QImage image = co_await ImageCache::instance().image(std::move(address));
        // The widget may be deleted while the image loads, so no member is touched after the wait
        // until this check has passed.
        if (!self)
            co_return;
        // A null image is harmless to store: paintEvent skips it and keeps the plain background.
        _image = image;
        update();
    }

    QImage _image;
};

} // namespace

TaskRow::TaskRow(const TaskTemplateModel &task, bool wide, int rightInset, bool isLast, std::function<void()> onTap,
                 QWidget *parent)
    : TapArea(std::move(onTap), parent)
{
    setObjectName(QStringLiteral("taskRow"));
    setCursor(Qt::PointingHandCursor);
    auto *rowLayout = new QVBoxLayout(this);
    rowLayout->setContentsMargins(0, 12, 0, 0);
    rowLayout->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(TechmapViewKit::label(task.description, TechmapViewKit::textStyle(Qt::black, 14), true), 1);
    line->addSpacing(rightInset);
    if (wide) {
        setAttribute(Qt::WA_Hover);
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("taskRowChangeIcon"));
        icon->setPixmap(KitIcon{TechmapViewKit::changeIcon(), TechmapViewKit::accent}.pixmap(QSize(20, 20), devicePixelRatioF()));
        icon->setFixedSize(20, 20);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The icon stays in the layout at opacity 0 instead of being hidden, so the text keeps its
        // width when the icon fades in.
        _iconOpacity = new QGraphicsOpacityEffect(icon);
        _iconOpacity->setOpacity(0.0);
        icon->setGraphicsEffect(_iconOpacity);
        _fade = new QPropertyAnimation(_iconOpacity, "opacity", this);
        _fade->setDuration(int(changeIconFade.count()));
        line->addWidget(icon, 0, Qt::AlignTop);
    }
    rowLayout->addLayout(line);
    // Narrow rows leave the list empty and so get no picture strip.
    if (wide)
        _pictures = pictureAddresses(task);
    if (!_pictures.isEmpty()) {
        TechmapViewKit::gap(rowLayout, 12);
        auto *pictures = new QHBoxLayout;
        pictures->setContentsMargins(0, 0, 0, 0);
        pictures->setSpacing(8);
        for (const QString &address : std::as_const(_pictures))
            pictures->addWidget(new TaskPicture(address));
        pictures->addStretch(1);
        rowLayout->addLayout(pictures);
    }
    TechmapViewKit::gap(rowLayout, 12);
    if (!isLast)
        rowLayout->addWidget(new CustomDivider(0, 1, TechmapViewKit::lightGrey));
}

// The thumbnail is preferred and the original is the fallback. An image with neither is skipped,
// so the result can be shorter than task.images: three images, one of them without addresses, give
// two entries.
QStringList TaskRow::pictureAddresses(const TaskTemplateModel &task)
{
    QStringList addresses;
    for (const TaskTemplateImageModel &image : task.images) {
        const QString address = image.thumbnailUrl.isEmpty() ? image.originalUrl : image.thumbnailUrl;
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

void TaskRow::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    fadeChangeIcon();
    TapArea::enterEvent(event);
}

void TaskRow::leaveEvent(QEvent *event)
{
    _hovered = false;
    fadeChangeIcon();
    TapArea::leaveEvent(event);
}

void TaskRow::fadeChangeIcon()
{
    // The animation is created only for wide rows, so there is nothing to fade on narrow ones.
    if (!_fade)
        return;
    _fade->stop();
    // Starting from the present opacity avoids a jump when the pointer turns back in the middle of
    // a fade. If it leaves at 0.4, the new fade begins at 0.4 and still takes the full 120 ms.
    _fade->setStartValue(_iconOpacity->opacity());
    _fade->setEndValue(changeIconTarget());
    _fade->start();
}

StageTasksCard::StageTasksCard(ChooseStepController &controller, const StageModel &stage, bool wide, int windowWidth,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stageTasksCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(0);
    column->addWidget(TechmapViewKit::label(stage.name, TextStyleSelector::selectTechmapStepPageCardHeaderStyle(), true));
    // A missing duration and a duration of 0 are both left out. Passing this test also means that
    // the optional holds a value, which the dereference below needs.
    if (stage.durationDays.value_or(0) != 0) {
        TechmapViewKit::gap(column, 8);
        column->addWidget(TechmapViewKit::label(StepDuration::getStepDurationName(QString::number(*stage.durationDays), stage.durationDays),
                                TechmapViewKit::textStyle(TechmapViewKit::grey, 14)));
    }
    TechmapViewKit::gap(column, wide ? 16 : 12);

    // The tap callbacks keep a QPointer because the card may outlive the controller; a tap after
    // that does nothing.
    QPointer<ChooseStepController> owner(&controller);
    const QList<TaskTemplateModel> tasks = controller.tasksForStage(stage.id);
    if (!tasks.isEmpty()) {
        column->addWidget(TechmapViewKit::label(translate(QStringLiteral("bottom_tasks")), TechmapViewKit::textStyle(Qt::black, 16, 400)));
        TechmapViewKit::gap(column, 4);
        const int inset = rowRightInset(wide, windowWidth);
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            const TaskTemplateModel task = tasks.at(i);
            // The lambda copies stage and task, since the constructor's references and locals are
            // gone by the time of a tap. With three tasks, i + 1 equals the size at i = 2, so the
            // third row is the one without a divider.
            column->addWidget(new TaskRow(task, wide, inset, i + 1 == tasks.size(), [owner, stage, task] {
                if (owner)
                    owner->toDetailsPage(stage, task);
            }));
        }
    }
    TechmapViewKit::gap(column, 12);
    // This action stands outside the check for tasks, so a stage without tasks can still get its
    // first one.
    auto *add = new TapRow([owner, stage] {
        if (owner)
            owner->toAddTaskPage(stage);
    });
    add->setObjectName(QStringLiteral("addTaskAction"));
    auto *addRow = new QHBoxLayout(add);
    addRow->setContentsMargins(16, 8, 16, 8);
    addRow->setSpacing(8);
    addRow->addWidget(TechmapViewKit::label(QStringLiteral("+"), TechmapViewKit::textStyle(TechmapViewKit::accent, 18, 400)));
    addRow->addWidget(TechmapViewKit::label(translate(QStringLiteral("add_task")), TechmapViewKit::textStyle(TechmapViewKit::accent, 16)));
    auto *holder = new QHBoxLayout;
    holder->addWidget(add);
    // The stretch takes up the rest of the line, so the tappable area is as wide as its label and
    // not the whole card.
    holder->addStretch(1);
    column->addLayout(holder);
}

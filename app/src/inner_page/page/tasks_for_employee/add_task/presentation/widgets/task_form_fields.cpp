/*
 * Builds the rows of the task forms, the choosers they open and the small painted controls they
 * use. A bound row works in a circle: a tap or typed text changes the controller, and an effect
 * set up by renderWith() reads the controller's properties and brings the widget up to date, so
 * the controller holds the state. The section and stage choosers turn their data into a
 * RowChooser, which openRowChooser() shows as a dropdown on wide layouts and as a wheel on narrow
 * ones. The callbacks guard the controller with a QPointer, since widgets and dialogs may outlive
 * it.
 */
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/task_form_fields.h"

#include "common/widgets/layout_clear.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/flow_layout.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/expanding_input_fields.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/application/task_stage_rows.h"
#include "inner_page/page/tasks_for_employee/task_detail/photo_viewer_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_photo_tile.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_state_badges.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

const QColor greyText(0xFF828282u);

// Run when a section or stage chooser closes, so that no input field is left holding the focus.
void dropFocus()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

// An empty photo slot: a rounded frame with a plus sign and a caption, tapped to pick photos.
class AddPhotoTile : public ReleaseTapArea {
public:
    AddPhotoTile(std::function<void()> onTap, QWidget *parent)
        : ReleaseTapArea(std::move(onTap), parent)
    {
        setFixedSize(90, 90);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitColors::border, 1));
        // The half-pixel inset puts the 1 px line on pixel centres and keeps it inside the widget;
        // without it the outer half of the line would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setPen(QPen(greyText, 1.6));
        // The plus is 16 px long around y = 32, so it ends at y = 40 and stays clear of the
        // caption, which starts at 46.
        const QPointF centre(width() / 2.0, 32);
        painter.drawLine(centre - QPointF(8, 0), centre + QPointF(8, 0));
        painter.drawLine(centre - QPointF(0, 8), centre + QPointF(0, 8));
        painter.setFont(KitText::style(greyText, 10, 400).font());
        painter.drawText(QRectF(0, 46, width(), 36), Qt::AlignHCenter | Qt::AlignTop,
                         translate(QStringLiteral("add_photo_two_line")));
    }
};

} // namespace

namespace TaskFormFields {

// Puts a box into a form row. The wide form gets the label to the left of the box; the narrow one
// shows no label and ignores labelKey. The layout makes the box a child of the row, so callers may
// create it without a parent.
QWidget *labelled(const QString &labelKey, QWidget *box, bool wide, QWidget *parent)
{
    auto *row = new QWidget(parent);
    if (!wide) {
        auto *column = new QVBoxLayout(row);
        column->setContentsMargins(0, 18, 0, 0);
        column->addWidget(box);
        return row;
    }
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);
    auto *label = new StyledLabel(translate(labelKey), KitText::style(greyText, 14, 400), row);
    label->setMinimumWidth(90);
    layout->addWidget(label);
    layout->addWidget(box);
    layout->addStretch(1);
    return row;
}

QWidget *addPhotoTile(std::function<void()> onTap, QWidget *parent)
{
    return new AddPhotoTile(std::move(onTap), parent);
}

} // namespace TaskFormFields

// A framed box that shows the current choice and an arrow. A maxWidth of 0 leaves the width to the
// layout. A positive one is the upper bound, with a lower bound of at most 200: 329 allows 200 to
// 329 px, while 200 fixes the width at 200.
ChoiceBox::ChoiceBox(int height, int maxWidth, std::function<void()> onTap, QWidget *parent)
    : ReleaseTapArea(std::move(onTap), parent)
{
    setFixedHeight(height);
    if (maxWidth > 0) {
        setMaximumWidth(maxWidth);
        setMinimumWidth(std::min(maxWidth, 200));
    }
}

void ChoiceBox::setCut(Qt::TextElideMode cut)
{
    _cut = cut;
    update();
}

void ChoiceBox::setTooltipWhenCut(bool on)
{
    _tooltipWhenCut = on;
    // Whether the text is cut depends on the flag, the text and the width, so the tooltip is
    // worked out again wherever one of them changes: here, in showChoice() and in resizeEvent().
    updateTooltip();
}

void ChoiceBox::showChoice(const QString &text, bool placeholder, bool open)
{
    _text = text;
    _placeholder = placeholder;
    _open = open;
    updateTooltip();
    update();
}

QRect ChoiceBox::textRect() const
{
    // Leaves 12 px on the left and 34 px on the right, where the arrow is drawn. A 200 px box has
    // 154 px for its text.
    return rect().adjusted(12, 0, -34, 0);
}

QFont ChoiceBox::textFont() const
{
    return KitText::style(KitColors::black, 14, 400).font();
}

bool ChoiceBox::isCut() const
{
    // Measures the full text with the font and rectangle that paintEvent() uses; with other values
    // the tooltip could disagree with the visible cut.
    return QFontMetrics(textFont()).horizontalAdvance(_text) > textRect().width();
}

void ChoiceBox::updateTooltip()
{
    setToolTip(_tooltipWhenCut && isCut() ? _text : QString());
}

void ChoiceBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateTooltip();
}

QSize ChoiceBox::sizeHint() const
{
    // As wide as the text needs, within the box's bounds.
    return {QFontMetrics(textFont()).horizontalAdvance(_text) + 46, height()};
}

void ChoiceBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_open ? KitColors::black : greyText, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QRect box = textRect();
    painter.setFont(textFont());
    painter.setPen(_placeholder ? greyText : KitColors::black);
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, painter.fontMetrics().elidedText(_text, _cut, box.width()));
    // The arrow turns over while the chooser is open.
    painter.setPen(QPen(KitColors::black, 1.5));
    const QPointF c(width() - 20, height() / 2.0);
    // The sign of d turns the arrow. Closed, d = 3 and the line runs from 2 px above the centre to
    // 3 px below it, pointing down; open, d = -3 mirrors this and it points up.
    const qreal d = _open ? -3 : 3;
    painter.drawLine(c + QPointF(-5, -d / 1.5), c + QPointF(0, d));
    painter.drawLine(c + QPointF(0, d), c + QPointF(5, -d / 1.5));
}

// The narrow form's dates control: a filled chip with a calendar icon. The Maximum policy makes
// the size hint the upper limit, so the chip grows no wider than its text needs.
DatesChip::DatesChip(std::function<void()> onTap, QWidget *parent)
    : ReleaseTapArea(std::move(onTap), parent)
{
    setFixedHeight(36);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void DatesChip::setText(const QString &text)
{
    _text = text;
    setToolTip(text);
    // The size hint depends on the text, so the layout has to ask for it again; update() alone
    // would repaint at the old width.
    updateGeometry();
    update();
}

QSize DatesChip::sizeHint() const
{
    // Left padding 12, icon 18, gap 8, the text rounded up, right padding 12: a text 100 px wide
    // gives 150. paintEvent() repeats these sums, with the text starting at 12 + 18 + 8 = 38.
    return {12 + 18 + 8 + int(std::ceil(KitText::width(KitText::style(textColor(), 14, 400), _text))) + 12, 36};
}

void DatesChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, background());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    KitIcon{TaskIcons::calendar, textColor()}.paint(painter, QRectF(12, (height() - 18) / 2.0, 18, 18));
    KitText::drawLine(painter, QRectF(38, 0, width() - 38 - 12, height()), KitText::style(textColor(), 14, 400), _text,
                      Qt::AlignLeft | Qt::AlignVCenter);
}

namespace TaskFormFields {

namespace {
// Gives an effect a QObject parent, so that it is destroyed together with the widget it renders.
class EffectHolder : public QObject {
public:
    EffectHolder(QWidget *owner, std::function<void()> render)
        : QObject(owner)
        , effect(owner, std::move(render))
    {
    }
    Effect effect;
};
} // namespace

void renderWith(QWidget *owner, std::function<void()> render)
{
    // Not a leak: the holder is a child of owner, which deletes it. A render callback may
    // therefore capture owner and its child widgets as plain pointers.
    new EffectHolder(owner, std::move(render));
}

// Builds a text input bound both ways to a controller property. The property is held by plain
// pointer, so it has to outlive the returned widget. The label is shown only in the wide form.
QWidget *textField(QProperty<QString> &text, const QString &labelKey,
                   const QString &hintKey, bool wide, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, wide ? 6 : 18, 0, 0);
    layout->setSpacing(10);
    if (wide)
        layout->addWidget(new StyledLabel(translate(labelKey), KitText::style(KitColors::black, 14, 400), column));
    auto *value = new TextEditingController(column);
    // Set before the signal is connected, so filling in the initial text does not write back to
    // the property.
    value->setText(text.value());
    QProperty<QString> *bound = &text;
    QObject::connect(value, &TextEditingController::textChanged, column, [bound](const QString &typed) {
        // Breaks the circle between the two directions: when the effect below sets the text from
        // the property, the resulting signal finds both equal and writes nothing.
        if (bound->value() != typed)
            *bound = typed;
    });
    renderWith(column, [value, bound] { value->setText(bound->value()); });
    auto *field = new ExpandingInputFieldNoController({.controller = value,
                                                       .hint = translate(hintKey),
                                                       .activeBorderColor = wide ? greyText : KitColors::black},
                                                      column);
    // The object name is chosen by the label key: "task_text" gives "descriptionField", any other
    // key "instructionField". Callers may look the input up by that name.
    field->setObjectName(labelKey == u"task_text" ? QStringLiteral("descriptionField") : QStringLiteral("instructionField"));
    layout->addWidget(field);
    return column;
}

QWidget *sectionField(TaskFormController &controller, bool wide, QWidget *parent)
{
    QPointer<TaskFormController> owner(&controller);
    // Created without a tap handler, because the handler needs the box itself as the anchor of the
    // chooser; it is set below.
    auto *box = new ChoiceBox(wide ? 34 : 44, wide ? 200 : 0, {}, nullptr);
    box->setObjectName(QStringLiteral("sectionField"));
    // Cutting in the middle keeps both the beginning and the end of a long section name readable.
    box->setCut(Qt::ElideMiddle);
    auto *row = labelled(QStringLiteral("culture"), box, wide, parent);
    box->setOnTap([owner, box] {
        if (owner)
            openSectionChooser(*owner, box);
    });
    const auto render = [owner, box, row] {
        if (!owner)
            return;
        const auto &section = owner->selectedSection.value();
        box->showChoice(section ? section->displayName() : translate(QStringLiteral("select_culture")), !section,
                  owner->isSectionPickerOpen.value());
        // With no sections there is nothing to choose, so the whole row is hidden. It comes back
        // when the list is filled, because the effect reads the list too.
        row->setVisible(!owner->sections.value().isEmpty());
    };
    renderWith(row, render);
    return row;
}

QString stageChoiceText(const std::optional<SimpleStage> &stage)
{
    return stage ? TaskStageRows::stageName(stage->name) : translate(QStringLiteral("select_stage_2"));
}

// Works like sectionField(), but the row stays visible even when there are no stages; a tap then
// leaves openStageChooser() without showing anything.
QWidget *stageField(AddTaskPageController &controller, bool wide, QWidget *parent)
{
    QPointer<AddTaskPageController> owner(&controller);
    auto *box = new ChoiceBox(wide ? 34 : 44, wide ? 200 : 0, {}, nullptr);
    box->setObjectName(QStringLiteral("stageField"));
    auto *row = labelled(QStringLiteral("step"), box, wide, parent);
    box->setOnTap([owner, box] {
        if (owner)
            openStageChooser(*owner, box);
    });
    const auto render = [owner, box] {
        if (!owner)
            return;
        const auto &stage = owner->selectedStage.value();
        box->showChoice(stageChoiceText(stage), !stage, owner->isStagePickerOpen.value());
    };
    renderWith(row, render);
    return row;
}

QWidget *datesField(AddTaskPageController &controller, bool wide, QWidget *parent)
{
    QPointer<AddTaskPageController> owner(&controller);
    const auto open = [owner, wide] {
        if (owner)
            launch(owner->openDates(wide), QStringLiteral("task dates"));
    };
    // Uses owner unchecked, so it may be called only after the caller has tested it, as both
    // effects below do.
    const auto textOf = [owner] {
        const QString text = owner->datesText();
        return text.isEmpty() ? translate(QStringLiteral("specify_dates")) : text;
    };
    QWidget *row = nullptr;
    if (wide) {
        auto *box = new ChoiceBox(34, 329, open);
        box->setObjectName(QStringLiteral("datesField"));
        row = labelled(QStringLiteral("dates"), box, true, parent);
        renderWith(row, [owner, box, textOf] {
            // Empty dates make the text a placeholder, drawn in grey. The open flag is always
            // false here, so the arrow of this box does not turn.
            if (owner)
                box->showChoice(textOf(), owner->datesText().isEmpty(), false);
        });
    } else {
        auto *chip = new DatesChip(open);
        chip->setObjectName(QStringLiteral("datesField"));
        row = labelled(QStringLiteral("dates"), chip, false, parent);
        row->layout()->setAlignment(chip, Qt::AlignLeft); // as wide as its dates
        renderWith(row, [owner, chip, textOf] {
            if (owner)
                chip->setText(textOf());
        });
    }
    // Read once while the row is built and outside the effects, so a later change of the mode does
    // not show or hide the row.
    row->setVisible(!controller.isTechmapNavigationMode());
    return row;
}

QWidget *prioritySelector(AddTaskPageController &controller, bool wide, QWidget *parent)
{
    QPointer<AddTaskPageController> owner(&controller);
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("prioritySelector"));
    auto *layout = new QVBoxLayout(column);
    // 24 px below the wide row with the form's gap before the band; the narrow subtitle that
    // follows keeps its own 18 px.
    layout->setContentsMargins(0, wide ? 6 : 18, 0, wide ? 6 : 0);
    layout->setSpacing(12);
    // The editor's buttons carry small icons.
    auto *buttons = new PriorityButtonsRow(wide ? PriorityButton::Layout::wide : PriorityButton::Layout::narrow, 14,
                                           [owner](TaskPriority value) {
                                               if (owner)
                                                   owner->priority = value;
                                           },
                                           column);
    if (wide) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto *label = new StyledLabel(translate(QStringLiteral("priority")), KitText::style(greyText, 14, 400), column);
        label->setMinimumWidth(90);
        label->setFixedHeight(34); // level with the first row of buttons
        row->addWidget(label, 0, Qt::AlignTop | Qt::AlignLeft);
        row->addWidget(buttons, 1);
        layout->addLayout(row);
    } else {
        layout->addWidget(new StyledLabel(translate(QStringLiteral("select_priority_for_task")),
                                          KitText::style(KitColors::black, 12, 400), column));
        layout->addWidget(buttons);
    }
    const auto render = [owner, buttons] {
        if (owner)
            buttons->setChosen(owner->priority.value());
    };
    renderWith(column, render);
    column->setVisible(!controller.isTechmapNavigationMode());
    return column;
}

// Shows three slots, photos first and add tiles in the rest: one photo gives one photo tile and
// two add tiles. Photos beyond the third get no tile.
QWidget *photoSelector(TaskFormController &controller, QWidget *parent)
{
    QPointer<TaskFormController> owner(&controller);
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("photoSelector"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(8);
    const auto build = [owner, row, layout] {
        if (!owner)
            return;
        KitLayout::clear(layout);
        const QList<TaskPhoto> photos = owner->photos.value();
        for (int i = 0; i < 3; ++i) {
            if (i < photos.size()) {
                // The tile remembers its position, not its photo, so the tiles have to be rebuilt
                // whenever the list changes.
                const auto remove = [owner, i] {
                    if (owner)
                        owner->removePhoto(i);
                };
                // The viewer gets the list as it was when the tiles were built, in the same order
                // as the tiles.
                const auto open = [photos, i] { openPhotoViewer(photos, i); };
                layout->addWidget(new TaskPhotoTile(photos.at(i), {.uploading = owner->isPhotoUploading(i), .onRemove = remove, .onOpen = open}, row));
            } else {
                auto *add = new AddPhotoTile([owner] {
                    if (owner)
                        launch(owner->pickPhotos(), QStringLiteral("pick task photos"));
                }, row);
                add->setObjectName(QStringLiteral("addPhoto"));
                layout->addWidget(add);
            }
        }
        layout->addStretch(1);
    };
    // The tiles are made on the next turn, outside the effect that watches the photos.
    struct Rebuild : QObject {
        Rebuild(QWidget *owner, std::function<void()> build) : QObject(owner), later(owner, std::move(build)) {}
        DeferredRebuild later;
    };
    // A child of row, so a scheduled rebuild goes away with the row and layout that build holds as
    // plain pointers.
    auto *rebuild = new Rebuild(row, build);
    // The first tiles are made directly, so the row is already filled when it is returned.
    build();
    auto first = std::make_shared<bool>(true);
    // The two values are read only to make the effect depend on them. The first run stops there,
    // since the tiles were just built; later runs schedule a rebuild. The reads have to stay
    // before the check of first, or the first run would register nothing to watch.
    renderWith(row, [owner, rebuild, first] {
        if (!owner)
            return;
        (void)owner->photos.value();
        (void)owner->isPhotosUploading.value();
        if (*first) {
            *first = false;
            return;
        }
        rebuild->later.schedule();
    });
    return row;
}

QScrollArea *scrollOver(QWidget *body, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    // Has to follow setWidget(), which switches the background fill of the widget on. With both
    // fills off, whatever lies behind the form shows through.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QWidget *subtitle(const QString &key, QWidget *parent)
{
    auto *label = new StyledLabel(translate(key), KitText::style(KitColors::black, 14, 400), parent);
    label->setContentsMargins(0, 18, 0, 0);
    return label;
}

void openSectionChooser(TaskFormController &controller, QWidget *anchor)
{
    // A copy of the list: labels, marking and choice all use indexes into it, so they keep
    // matching even if the controller's sections change while the chooser is open.
    const QList<SectionModel> sections = controller.sections.value();
    if (sections.isEmpty()) {
        controller.isSectionPickerOpen = false;
        return;
    }
    // Set before the chooser opens and reset by its closed callback; the section box turns its
    // arrow by this flag.
    controller.isSectionPickerOpen = true;
    QPointer<TaskFormController> owner(&controller);
    const auto closed = [owner] {
        if (owner)
            owner->isSectionPickerOpen = false;
        dropFocus();
    };
    RowChooser chooser = sectionRows(sections, controller.selectedSection.value(), [owner](const SectionModel &section) {
        if (owner)
            owner->updateSelectedSection(section);
    });
    chooser.anchor = anchor;
    chooser.wide = CustomSizeSelection::isMoreThen550(anchor);
    chooser.closed = closed;
    openRowChooser(std::move(chooser));
}

// Turns sections into chooser rows with one label per section in the same order. The chosen row is
// found by id, so a selected section that is no longer in the list marks nothing. The caller still
// has to fill in the anchor, the width and the closed callback.
RowChooser sectionRows(const QList<SectionModel> &sections, const std::optional<SectionModel> &chosen,
                       std::function<void(const SectionModel &)> apply)
{
    RowChooser chooser;
    for (const SectionModel &section : sections)
        chooser.labels.append(section.displayName());
    const std::optional<QString> chosenId = chosen ? std::optional<QString>(chosen->id) : std::nullopt;
    chooser.isChosen = [chosenId, sections](int i) { return chosenId && sections.at(i).id == *chosenId; };
    chooser.apply = [sections, apply = std::move(apply)](int i) {
        // An index outside the list or an empty callback is ignored.
        if (apply && i >= 0 && i < sections.size())
            apply(sections.at(i));
    };
    return chooser;
}

void openStageChooser(AddTaskPageController &controller, QWidget *anchor)
{
    const bool wide = CustomSizeSelection::isMoreThen550(anchor);
    QPointer<AddTaskPageController> owner(&controller);
    // Three parallel lists: position i in each describes the same row, so every branch has to
    // append to all of them.
    QList<SimpleStage> stages;
    QList<QString> sectionIds;
    QStringList labels;
    if (controller.isStageOnlyMode()) {
        // In this mode the stages come from the map without a section; a missing stage list counts
        // as empty. The empty section ids recorded here become std::nullopt when a stage is
        // applied.
        stages = TaskStageRows::forMap(controller.techmap->stages.value_or(QList<StageModel>()));
        for (const SimpleStage &stage : stages) {
            const QString label = TaskStageRows::stageName(stage.name);
            // The wheel gets shortened labels, the dropdown the full names.
            labels.append(wide ? label : TaskStageRows::shortenForWheel(label));
            sectionIds.append(QString());
        }
    } else {
        const auto rows = TaskStageRows::forSections(controller.sections.value(), controller.selectedSection.value(),
                                                     wide ? TaskStageRows::Chooser::menu : TaskStageRows::Chooser::wheel);
        for (const SectionStageSelection &row : rows) {
            stages.append(row.stage());
            sectionIds.append(row.sectionId());
            labels.append(row.label());
        }
    }
    // Nothing to choose from: the flag is cleared and no chooser opens. This also keeps an empty
    // list from openRowChooser(), whose wheel starts at row 0.
    if (stages.isEmpty()) {
        controller.isStagePickerOpen = false;
        return;
    }
    controller.isStagePickerOpen = true;
    const auto closed = [owner] {
        if (owner)
            owner->isStagePickerOpen = false;
        dropFocus();
    };
    const std::optional<QString> chosenId =
        controller.selectedStage.value() ? std::optional<QString>(controller.selectedStage.value()->id) : std::nullopt;
    const auto apply = [owner, stages, sectionIds](int i) {
        if (owner)
            owner->selectStage(stages.at(i), sectionIds.at(i).isEmpty() ? std::nullopt : std::optional<QString>(sectionIds.at(i)));
    };
    openRowChooser({.anchor = anchor,
                    .wide = wide,
                    .labels = labels,
                    .isChosen = [chosenId, stages](int i) { return chosenId && stages.at(i).id == *chosenId; },
                    .apply = apply,
                    .closed = closed});
}

// Shows the rows as a dropdown at the anchor or as a wheel dialog. The callbacks are captured by
// value, because chooser ends with this call while the dialog may still need them. isChosen may be
// empty, but apply has to be set.
void openRowChooser(RowChooser chooser)
{
    const QStringList labels = chooser.labels;
    const auto isChosen = chooser.isChosen;
    const auto apply = chooser.apply;
    if (chooser.wide) {
        buildCustomDropdownDialogBuilder<int>(
            chooser.anchor, [isChosen](const int &i) { return isChosen && isChosen(i); }, [](int i) { return i; },
            int(labels.size()), [labels](int i) { return labels.at(i); }, [apply](const int &i) { apply(i); },
            {.dialogWidth = 350, .onDismissed = chooser.closed});
        return;
    }
    // The wheel starts at the first chosen row, or at row 0 when none is chosen. With three rows
    // of which the last is chosen, start becomes 2.
    int start = 0;
    for (int i = 0; i < labels.size(); ++i) {
        if (isChosen && isChosen(i)) {
            start = i;
            break;
        }
    }
    // Turning the wheel only records the row here; the choice is applied by the callback handed to
    // the dialog. Because it begins at start, applying without turning the wheel takes the row
    // shown first.
    auto pending = std::make_shared<int>(start);
    auto *wheel = new WheelPicker(labels, start, [pending](int i) { *pending = i; });
    wheel->setObjectName(chooser.wheelName);
    showCustomCupertinoPickerDialog(wheel, [apply, pending] { apply(*pending); }, chooser.closed);
}

} // namespace TaskFormFields

namespace {

constexpr int buttonPadding = 12;
constexpr int buttonGap = 8;
constexpr int buttonLeastWidth = 100;

} // namespace

// One priority as a button with icon and title. The layout decides how an unchosen button looks:
// wide ones have a grey border and no fill, narrow ones a grey fill and no border.
PriorityButton::PriorityButton(TaskPriority value, Layout layout, int iconSize, std::function<void()> onTap, QWidget *parent)
    : ReleaseTapArea(std::move(onTap), parent)
    , _value(value)
    , _layout(layout)
    , _iconSize(iconSize)
{
    setFixedHeight(34);
    setObjectName(QStringLiteral("priority_") + enumWire(value));
    setToolTip(TaskPriorityX::title(value));
}

void PriorityButton::setChosen(bool chosen)
{
    if (_chosen == chosen)
        return;
    _chosen = chosen;
    update();
}

QColor PriorityButton::borderColor() const
{
    if (_chosen)
        return TaskPriorityLook::color(_value);
    // The invalid colour stands for "no border"; paintEvent() turns it into Qt::NoPen.
    return _layout == Layout::wide ? KitColors::border : QColor();
}

QColor PriorityButton::fillColor() const
{
    // Only an unchosen narrow button is filled; once chosen it swaps the fill for a border in the
    // priority's colour.
    return !_chosen && _layout == Layout::narrow ? KitColors::inactive : QColor(Qt::transparent);
}

QColor PriorityButton::titleColor() const
{
    return TaskPriorityLook::color(_value);
}

QSize PriorityButton::sizeHint() const
{
    const qreal title = KitText::width(KitText::style(titleColor(), 14, 400), TaskPriorityX::title(_value));
    // Padding, icon, gap and title, but at least 100 px. With a 14 px icon a 40 px title needs 86
    // and gets 100, while an 80 px title gets 126.
    return {std::max(buttonLeastWidth, buttonPadding + _iconSize + buttonGap + int(std::ceil(title)) + buttonPadding), 34};
}

QSize PriorityButton::minimumSizeHint() const
{
    // Lower than the size hint for long titles, so a layout may squeeze the button to 100 px and
    // paintEvent() then cuts the title.
    return {buttonLeastWidth, 34};
}

void PriorityButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = borderColor();
    painter.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QString title = TaskPriorityX::title(_value);
    const qreal titleWidth = KitText::width(KitText::style(titleColor(), 14, 400), title);
    // Icon and title stand together in the middle; a narrow button cuts the title.
    const qreal content = std::min<qreal>(_iconSize + buttonGap + titleWidth, width() - 2 * buttonPadding);
    const qreal left = (width() - content) / 2.0;
    TaskPriorityLook::icon(_value).paint(painter, QRectF(left, (height() - _iconSize) / 2.0, _iconSize, _iconSize));
    const qreal textLeft = left + _iconSize + buttonGap;
    KitText::drawLine(painter, QRectF(textLeft, 0, std::max<qreal>(0, left + content - textLeft), height()),
                      KitText::style(titleColor(), 14, 400), title, Qt::AlignLeft | Qt::AlignVCenter);
}

// Lays out the three priority buttons in a flow that wraps when the width runs out. A tap only
// reports the value through choose; the row does not mark the button itself and waits for
// setChosen().
PriorityButtonsRow::PriorityButtonsRow(PriorityButton::Layout layout, int iconSize, std::function<void(TaskPriority)> choose,
                                       QWidget *parent)
    : QWidget(parent)
{
    auto *flow = new FlowLayout(8, 8, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const TaskPriority value : {TaskPriority::high, TaskPriority::medium, TaskPriority::low}) {
        auto *button = new PriorityButton(value, layout, iconSize, [choose, value] {
            if (choose)
                choose(value);
        }, this);
        _buttons.append(button);
        flow->addWidget(button);
    }
}

void PriorityButtonsRow::setChosen(TaskPriority chosen)
{
    // Goes through all the buttons, so the previous mark is cleared in the same pass; buttons
    // whose state stays the same skip the repaint.
    for (PriorityButton *button : _buttons)
        button->setChosen(button->value() == chosen);
}

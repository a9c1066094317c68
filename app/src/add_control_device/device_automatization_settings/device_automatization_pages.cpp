/*
 * Builds three device-automation screens (a device's schedule, the choice of time for one slot,
 * the lighting sections), the popover with the norm note, and the routes that open the screens.
 * The screens share one frame, an app bar over a scrolling column. The schedule and lighting
 * screens keep keyed rows: a controller value changes, an effect schedules a rebuild, and render()
 * applies the current list, so the rows must exist before the first render(). Taps travel the
 * other way, through guarded pointers into the controller, because a route may release it before
 * its page goes.
 */
#include "add_control_device/device_automatization_settings/device_automatization_pages.h"

#include "add_control_device/device_automatization_settings/automation_log.h"
#include "add_control_device/device_automatization_settings/automation_view_parts.h"
#include "add_control_device/device_automatization_settings/lighting_page_controller.h"
#include "add_control_device/device_automatization_settings/scheduled_based_settings_controller.h"
#include "add_control_device/device_automatization_settings/time_and_duration_selection_controller.h"
#include "common/models/device_kinds.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/item_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// The app bar, then a scrolling column, whose layout it returns.
QVBoxLayout *pageFrame(QWidget *page)
{
    // The background goes through the palette, and the same palette is set on `content` below,
    // since that widget covers the page inside the scroll area.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    page->setPalette(palette);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, page));
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column fill the viewport, which the wrapping labels and the closing stretch of each
    // page rely on.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(palette);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 24);
    column->setSpacing(0);
    // The scroll area takes ownership of `content`, made without a parent above. Callers get back
    // to it with column->parentWidget().
    scroll->setWidget(content);
    // The stretch hands all spare height to the scrolling part. Whatever a page later adds to this
    // outer layout, as LightingPage does with its save button, stays below it and does not scroll.
    outer->addWidget(scroll, 1);
    return column;
}

// A tappable row: an icon, the title with an optional grey description, a chevron.
QWidget *choiceRow(const QString &title, const QString &description, const QString &icon, std::function<void()> onTap,
                   QWidget *parent)
{
    // `parent` must not be null: its pixel ratio is read for the chevron in every row. An empty
    // icon or description gets no label at all, so a row with just a title has no gap where they
    // would be.
    auto *content = new QWidget;
    content->setMinimumHeight(60);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(14);
    if (!icon.isEmpty()) {
        auto *picture = new QLabel(content);
        picture->setPixmap(KitIcon{icon, KitColors::purple}.pixmap(QSize(24, 24), parent->devicePixelRatioF()));
        row->addWidget(picture);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new StyledLabel(title, KitText::style(KitColors::black, 18, QFont::Light), content);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    if (!description.isEmpty()) {
        auto *descriptionLabel = new StyledLabel(description, KitText::style(KitColors::secondaryText, 14, QFont::Light), content);
        descriptionLabel->setWordWrap(true);
        texts->addWidget(descriptionLabel);
    }
    row->addLayout(texts, 1);
    auto *chevron = new QLabel(content);
    chevron->setPixmap(KitIcon{KitIcons::chevronRight, KitColors::black}.pixmap(QSize(16, 16), parent->devicePixelRatioF()));
    row->addWidget(chevron);
    return new TintedContainer(content, {}, std::move(onTap), parent);
}

// One section of the lighting page: its radio, name and light hours, and under the chosen one
// the link to its day/night settings. A pick or a changed section is set on the row in place.
class LightingRow : public QWidget {
public:
    // Builds the row unselected, without the settings link. The selected state comes from
    // setSection(), which has to follow construction, as the page's `make` hook does.
    LightingRow(LightingPageController &controller, const SectionModel &section, QWidget *parent = nullptr)
        : QWidget(parent)
        , _owner(&controller)
        , _section(section)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(20, 12, 20, 12);
        row->setSpacing(10);
        // Shared by the radio and the whole row, so a tap on either picks the section. It goes to
        // the controller and changes nothing here; the row follows when the page next renders.
        const auto pick = [this] {
            if (_owner)
                _owner->selectSection(_section);
        };
        _radio = new ZelvRadio(false, pick, 0, content);
        row->addWidget(_radio);
        _name = new StyledLabel(section.displayName(), KitText::style(KitColors::black, 18, QFont::Light), content);
        row->addWidget(_name, 1);
        auto *right = new QVBoxLayout;
        right->setSpacing(2);
        _hours = new StyledLabel(LightingPageController::hoursText(section), KitText::style(KitColors::black, 18, QFont::Light),
                                 content);
        _hours->setAlignment(Qt::AlignRight);
        // The overlay takes the label over as its child, while `_hours` keeps pointing at it for
        // later text changes.
        right->addWidget(new HoursInformationOverlay(_hours, content), 0, Qt::AlignRight);
        auto *norm = new StyledLabel(LightingPageController::normText(), KitText::style(KitColors::black, 10, QFont::Light), content);
        norm->setAlignment(Qt::AlignRight);
        right->addWidget(norm);
        row->addLayout(right);
        _tappable = new TintedContainer(content, {}, pick, this);
        _tappable->setObjectName(QStringLiteral("lightingRow"));
        column->addWidget(_tappable);
        _divider = new CustomDivider(20, 1, QColor(0xFFF1F1F1u), this);
        column->addWidget(_divider);
    }

    // Brings the row up to date without rebuilding it. Texts are set on every call; the settings
    // link is added or removed just when the selection differs from what the row shows.
    void setSection(const SectionModel &section, bool selected)
    {
        _section = section;
        _name->setText(section.displayName());
        _hours->setText(LightingPageController::hoursText(section));
        if (_radio->isSelected() != selected)
            _radio->setSelected(selected);
        _tappable->setObjectName(selected ? QStringLiteral("lightingRowSelected") : QStringLiteral("lightingRow"));
        // The link's existence is the row's record of being selected. If it already agrees with
        // `selected`, there is nothing to add or remove, so repeated calls never stack up a second
        // link.
        if (selected == bool(_edit))
            return;
        if (!selected) {
            _edit->hide();
            // Hiding takes the link off the screen at once, while its deletion waits for the event
            // loop. The pointer must be cleared here: if the row were picked again before the
            // deletion, a leftover pointer would pass for a present link, and the row would end up
            // with none.
            _edit->deleteLater();
            _edit = nullptr;
            return;
        }
        // BottomElementWidget: an empty grey line, then the link, both indented.
        _edit = new QWidget(this);
        auto *lines = new QVBoxLayout(_edit);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        auto *blank = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, QFont::Light), _edit);
        blank->setObjectName(QStringLiteral("lightingEditBlankLine"));
        blank->setContentsMargins(50, 0, 20, 0);
        // The label has no text to give it height, so one line of its font is reserved.
        blank->setMinimumHeight(blank->fontMetrics().height());
        lines->addWidget(blank);
        // The label reads its text as HTML for the underline, so the translation is escaped first;
        // otherwise a "<" or "&" in it would be taken as markup.
        auto *text = new StyledLabel(QStringLiteral("<u>") + translate(QStringLiteral("edit_step")).toHtmlEscaped()
                                         + QStringLiteral("</u>"),
                                     KitText::style(KitColors::purple, 14, QFont::Light));
        text->setTextFormat(Qt::RichText);
        auto *link = new TintedContainer(text, {.padding = QMargins(50, 0, 20, 12)}, [this] {
            if (_owner)
                launch(_owner->toSettingsPage(_section), QStringLiteral("toSettingsPage"));
        }, _edit);
        link->setObjectName(QStringLiteral("lightingEdit"));
        lines->addWidget(link);
        // The constructor put the tappable part at place 0 and the divider at 1. Inserting at 1
        // pushes the divider to 2, so the link sits between them. The cast holds because the
        // constructor installs a QVBoxLayout.
        static_cast<QVBoxLayout *>(layout())->insertWidget(1, _edit);
    }

    // The page shows the divider while index + 1 < count: of three rows, 0 and 1 have one and row
    // 2 does not.
    void setDividerShown(bool shown) { _divider->setVisible(shown); }

private:
    // Turns null when the controller is destroyed; taps check it and then do nothing.
    QPointer<LightingPageController> _owner;
    // The row's own copy, replaced by setSection(). Tap handlers read it when they run, so they
    // pass on the latest section and not the one the row was built with.
    SectionModel _section;
    ZelvRadio *_radio;
    StyledLabel *_name;
    StyledLabel *_hours;
    TintedContainer *_tappable;
    CustomDivider *_divider;
    // Non-null just while the row is selected.
    QPointer<QWidget> _edit;
};

} // namespace

// --- ScheduledBasedSettingsPage ---

QString ScheduledBasedSettingsPage::title(const QString &deviceName)
{
    return translate(QStringLiteral("settings_mode_header")) + QStringLiteral(". ") + deviceName + u'.';
}

// Sets up the fixed header, then the keyed rows, then the first render, and last the effect that
// follows the schedule. `_controller` is a plain reference, so render() consults `_alive` before
// using it.
ScheduledBasedSettingsPage::ScheduledBasedSettingsPage(ScheduledBasedAutomatizationSettingsPageController &controller,
                                                       QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _alive(&controller)
    , _rebuild(this, [this] { render(); })
{
    QVBoxLayout *column = pageFrame(this);
    QWidget *content = column->parentWidget();
    auto *header = new StyledLabel(title(controller.deviceName), TextStyleSelector::getHeaderStyle(this), content);
    header->setWordWrap(true);
    header->setObjectName(QStringLiteral("scheduleTitle"));
    column->addWidget(header);
    column->addSpacing(18);
    const QPointer<ScheduledBasedAutomatizationSettingsPageController> owner(&controller);
    // The slots, then the row that adds one; a slot changed or added leaves the other rows be.
    _rows = std::make_unique<KeyedRows<SlotRow, int>>(
        AutomationViewParts::addRowList(column, content),
        ItemRow<SlotRow>::hooks(
            [](const SlotRow &slot) { return slot.index; },
            [owner](const SlotRow &slot, QWidget *row) {
                // Place −1 marks the row that adds a slot. Real slots count from 0, so its key
                // cannot clash with theirs.
                if (slot.index < 0) {
                    QWidget *add = choiceRow(QStringLiteral("+ ") + translate(QStringLiteral("add_slot")), {}, {}, [owner] {
                        if (owner)
                            owner->addEmptySlot();
                    }, row);
                    add->setObjectName(QStringLiteral("scheduleAddSlot"));
                    return add;
                }
                // Capturing the place is enough, since the place is also the row's key: a row
                // keeps standing for the same slot number even when its text changes.
                QWidget *shown = choiceRow(slot.text, slot.description, {}, [owner, index = slot.index] {
                    if (owner)
                        owner->editSlot(index);
                }, row);
                shown->setObjectName(QStringLiteral("scheduleSlot"));
                return shown;
            },
            ItemRow<SlotRow>::Divider(QColor(0xFFF1F1F1u))));
    column->addStretch(1);
    // Fills the rows at once, so the page does not first appear empty. It has to come after
    // `_rows` is set, because render() uses it unchecked.
    render();
    _effect = std::make_unique<Effect>(this, [this] {
        // The value is read for the effect to follow and is otherwise dropped; the scheduled
        // render() reads it afresh.
        _controller.scheduleItems.value();
        _rebuild.schedule();
    });
}

// Members go in reverse order of declaration: the effect first, then the rebuild it schedules,
// then the rows that the rebuild fills.
ScheduledBasedSettingsPage::~ScheduledBasedSettingsPage() = default;

// Turns the whole schedule into a fresh list of rows and leaves it to KeyedRows to match them with
// those on screen. With the controller gone or closed, the rows stay as they are.
void ScheduledBasedSettingsPage::render()
{
    if (!_alive || _alive->isClosed())
        return;
    const auto entries = _controller.scheduleItems.value();
    QList<SlotRow> rows;
    for (int i = 0; i < entries.size(); ++i) {
        // Places count from 0 but are shown from 1, so the first row begins with "1. ".
        SlotRow row{.index = i, .text = QString::number(i + 1) + QStringLiteral(". ")};
        if (entries[i]) {
            // An exact time is shown as stored, any other type through formatSunriseTime(). With
            // place 0, type schedule, time "08:00" and duration 15, the row reads "1. 08:00" over
            // "15" and the translated minute word.
            row.text += entries[i]->type == WateringAutomatizationType::schedule ? entries[i]->time
                                                                               : WateringScheduleItem::formatSunriseTime(entries[i]->time);
            row.description = QString::number(entries[i]->duration) + u' ' + translate(QStringLiteral("minute"));
        } else {
            // An empty slot asks for its time instead. Place 1 gives "2. " followed by the
            // translated prompt, with 2 as its number. The description stays empty, so the row has
            // a title alone.
            row.text += translate(QStringLiteral("select_time_for_watering_header"),
                                  {{QStringLiteral("numberOf"), QString::number(i + 1)},
                                   {QStringLiteral("automatization_title"),
                                    ControlConsts::getControlDeviceTitleSecondStyle(_controller.controlDevice.kind)}});
        }
        rows.append(row);
    }
    // Appended after the slots on every pass, so an empty schedule still shows the row that adds
    // one.
    rows.append(SlotRow{.index = -1});
    _rows->apply(rows);
}

// --- TimeAndDurationSelectionPage ---

TimeAndDurationSelectionPage::TimeAndDurationSelectionPage(TimeAndDurationSelectionPageController &controller,
                                                           QWidget *parent)
    : QWidget(parent)
{
    if (!controller.isValid()) {
        // Opened without a device kind (the controller logged why): the route goes again on
        // the next turn and shows nothing meanwhile.
        leaveUnopened(this, RouteName::timeAndDurationSelectionPage);
        return;
    }
    QVBoxLayout *column = pageFrame(this);
    // The side margins move from the column to the rows: the header gets the full width, and the
    // choices set their own 20 further down.
    column->setContentsMargins(0, 8, 0, 24);
    QWidget *content = column->parentWidget();
    const QString type = controller.deviceType;
    auto *header = new HeaderWithDescriptionText(
        translate(QStringLiteral("select_time_for_watering_header"),
                  {{QStringLiteral("numberOf"), QString::number(controller.slotNumber())},
                   {QStringLiteral("automatization_title"), ControlConsts::getControlDeviceTitleSecondStyle(type)}})
            + u'.',
        translate(QStringLiteral("select_time_for_watering_description"),
                  {{QStringLiteral("automatization_title"), ControlConsts::getControlDeviceTitleThirdStyle(type)}}),
        content);
    column->addWidget(header);
    column->addSpacing(18);
    // This page is built once and has no render(), so the taps are what can still reach for the
    // controller later; they check this pointer first.
    const QPointer<TimeAndDurationSelectionPageController> owner(&controller);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(20, 0, 20, 0);
    rows->setSpacing(0);
    // Both choices open the same sheet and differ in the type they hand it: schedule here, sunrise
    // below.
    QWidget *exact = choiceRow(translate(QStringLiteral("exact_time")), {}, QStringLiteral(":/assets/icons/clock.svg"), [owner] {
        if (owner)
            launch(owner->openBottomSheet(WateringAutomatizationType::schedule), QStringLiteral("openBottomSheet"));
    }, content);
    exact->setObjectName(QStringLiteral("exactTimeChoice"));
    rows->addWidget(exact);
    rows->addWidget(new CustomDivider(0, 1, KitColors::border, content));
    QWidget *sunrise = choiceRow(translate(QStringLiteral("sunrise_time")), ControlConsts::getSunriseTimeDescription(type),
                                 QStringLiteral(":/assets/icons/sunrise.svg"), [owner] {
                                     if (owner)
                                         launch(owner->openBottomSheet(WateringAutomatizationType::sunrise),
                                                QStringLiteral("openBottomSheet"));
                                 }, content);
    sunrise->setObjectName(QStringLiteral("sunriseChoice"));
    rows->addWidget(sunrise);
    rows->addWidget(new CustomDivider(0, 1, QColor(0xFFF1F1F1u), content));
    column->addLayout(rows);
    column->addStretch(1);
}

// --- LightingPage ---

QString LightingPage::title(const QString &deviceName)
{
    return translate(QStringLiteral("settings")) + QStringLiteral(". ") + deviceName + u'.';
}

// Puts the sections into the scrolling column and the save button into the outer layout below it.
// The order matters at the end: render() needs both `_rows` and `_save`, and the effect starts
// after that first pass.
LightingPage::LightingPage(LightingPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _alive(&controller)
    , _rebuild(this, [this] { render(); })
{
    QVBoxLayout *column = pageFrame(this);
    column->setContentsMargins(0, 18, 0, 18);
    QWidget *content = column->parentWidget();
    auto *header = new HeaderWithDescriptionText(title(controller.deviceName),
                                                 translate(QStringLiteral("settings_lighting_mode_description")), content);
    header->setObjectName(QStringLiteral("lightingHeader"));
    column->addWidget(header);
    column->addSpacing(18);
    _rows = std::make_unique<KeyedRows<SectionModel>>(
        AutomationViewParts::addRowList(column, content),
        KeyedRows<SectionModel>::Hooks{
            .keyOf = [](const SectionModel &section) { return section.id; },
            .make = [this](const SectionModel &section) -> QWidget * {
                // A new row starts unselected, so setSection() runs right away to set the radio
                // and, for the picked section, add the link.
                auto *row = new LightingRow(_controller, section);
                row->setSection(section, _controller.isSelected(section));
                return row;
            },
            .update = [this](QWidget *row, const SectionModel &section) {
                static_cast<LightingRow *>(row)->setSection(section, _controller.isSelected(section));
            },
            .placed = [](QWidget *row, int index, int count) { static_cast<LightingRow *>(row)->setDividerShown(index + 1 < count); },
        });
    column->addStretch(1);
    // layout() is the page's outer layout and not the scrolling column, so the line, the gap and
    // the button stay in view however long the list is.
    layout()->addWidget(new CustomDivider(0, 1, KitColors::border, this));
    static_cast<QVBoxLayout *>(layout())->addSpacing(12);
    const QPointer<LightingPageController> owner(&controller);
    // Starts inactive; render() switches it on once a section is selected.
    auto *save = new BlackButton({.onPressed = [owner] {
                                      if (owner)
                                          owner->moveForward();
                                  },
                                  .label = translate(QStringLiteral("save")),
                                  .isActive = false},
                                 this);
    save->setObjectName(QStringLiteral("lightingSave"));
    // Stored as a plain QWidget, but render() casts it back to BlackButton, so nothing else may be
    // put here.
    _save = save;
    layout()->addWidget(new BottomContainer(save, 20, 10, this));
    render();
    _effect = std::make_unique<Effect>(this, [this] {
        // Three reads, so that each value is followed: the sections feed the rows, the selection
        // moves the radio and enables saving, and the saving flag drives the button's loading
        // state.
        _controller.sections.value();
        _controller.selectedSection.value();
        _controller.isSaving.value();
        _rebuild.schedule();
    });
}

// Reads the controller's present state in full, so it can run at any time and any number of times.
// Once the controller is gone or closed, it leaves the page as it stands.
void LightingPage::render()
{
    if (!_alive || _alive->isClosed())
        return;
    auto *save = static_cast<BlackButton *>(_save);
    save->setActive(_controller.selectedSection.value().has_value());
    save->setLoading(_controller.isSaving.value());
    _rows->apply(_controller.sections.value());
}

// The effect is declared last and so destroyed first, before the rebuild and the rows it leads to.
LightingPage::~LightingPage() = default;

// --- the norm note of the lighting rows ---

namespace {

constexpr int noteSideMargin = 20;
constexpr int noteTopMargin = 10;
constexpr int notePadding = 11;
constexpr int noteShadowBlur = 32;

TextStyle noteStyle()
{
    return KitText::style(KitColors::black, 12, 300);
}

// The note laid out in lines of `lineWidth`; its height when `painter` is null.
qreal layoutNote(const QString &text, qreal lineWidth, QPainter *painter = nullptr, QPointF origin = {})
{
    // Measuring and drawing go through this same layout, so the box is sized for the very line
    // breaks that get painted. The height is returned in both cases.
    QTextLayout layout(text, noteStyle().font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the height is read, since it decides how much text the
        // line holds. Each line is placed at the sum of the heights above it.
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (painter)
        layout.draw(painter, origin);
    return height;
}

} // namespace

// Takes `content` over as a child and puts the icon beside it. The note is anchored to this whole
// widget, not to the icon, so it opens under the content and icon together.
HoursInformationOverlay::HoursInformationOverlay(QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hoursInformationOverlay"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    content->setParent(this);
    row->addWidget(content);
    auto *icon = new TapArea([this] { showOverlay(this); }, this);
    icon->setObjectName(QStringLiteral("hoursInfoIcon"));
    icon->setCursor(Qt::PointingHandCursor);
    icon->setFixedSize(14, 14);
    auto *picture = new QLabel(icon);
    picture->setPixmap(KitIcon{QStringLiteral(":/assets/icons/info-circle.svg"), KitColors::secondaryText}.pixmap(
        QSize(14, 14), devicePixelRatioF()));
    // The picture covers the tap area completely, so it has to let mouse events through to it.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    _icon = icon;
}

// Returns null, with nothing shown, when there is no navigator, no view or no anchor.
OverlayEntry *HoursInformationOverlay::showOverlay(QWidget *anchor)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator || !navigator->view() || !anchor)
        return nullptr;
    // The placement function is kept with the overlay and may run after the anchor has been
    // destroyed, so it holds a guarded pointer.
    const QPointer<QWidget> below(anchor);
    OverlayOptions options{.kind = OverlayKind::Entry, .modal = true, .barrierDismissible = true};
    options.placement = [below](const QRect &area, const QWidget &content) {
        const QSize size = content.sizeHint();
        QWidget *view = Navigator::instance() ? Navigator::instance()->view() : nullptr;
        // Without an anchor or view to measure from, the note goes to the top right of the area.
        if (!below || !view)
            return QRect(QPoint(area.right() - size.width(), area.top()), size);
        // Under the element, its right edges lined up, kept inside the window.
        const QPoint corner = view->mapFromGlobal(below->mapToGlobal(QPoint(below->width(), below->height())));
        // The popover is 20 wider than its white box on each side, so adding that margin lines up
        // the box and not the widget. With the anchor's right edge at 300: 300 - 220 + 20 = 100,
        // the widget spans 100 to 320 and the box 120 to 300. The clamp needs an area wide enough
        // for the popover, so that its upper bound is not below the lower.
        const int x = std::clamp(corner.x() - size.width() + noteSideMargin, area.left(), area.right() - size.width());
        return QRect(QPoint(x, corner.y()), size);
    };
    return navigator->overlay().show(
        [] { return new NormPopover(translate(QStringLiteral("settings_lighting_mode_norm_description"))); },
        std::move(options));
}

// Starts the fade at once. The animation is a child of the popover, so it ends with it.
NormPopover::NormPopover(QString text, QWidget *parent)
    : QWidget(parent)
    , _text(std::move(text))
    , _fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("normPopover"));
    // The widget is larger than its white box; the rest holds the shadow and has to let the page
    // show through.
    setAttribute(Qt::WA_TranslucentBackground);
    _fade->setDuration(200);
    _fade->setStartValue(0.0);
    _fade->setEndValue(1.0);
    // Each step of the animation asks for a repaint, and paintEvent() reads the current value
    // itself. qOverload<>() picks the update() without arguments from its several overloads.
    connect(_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    _fade->start();
}

// The placement in showOverlay() uses this as the popover's final size. The text gets 220 - 40 -
// 22 = 158 of width. A text 42.5 high gives 10 + 22 + 43 + 16 = 91: top margin, padding, text
// rounded up so that its last line is not cut, and room for the shadow below.
QSize NormPopover::sizeHint() const
{
    const qreal textHeight = layoutNote(_text, popoverWidth - 2 * noteSideMargin - 2 * notePadding);
    return QSize(popoverWidth, noteTopMargin + 2 * notePadding + int(std::ceil(textHeight)) + noteShadowBlur / 2);
}

// The white box in widget coordinates: from (20, 10), 180 wide, as high as the text plus 22. Its
// text width must stay the same as in sizeHint(), or the lines would break differently and the box
// outgrow the widget.
QRectF NormPopover::boxRect() const
{
    const qreal textHeight = layoutNote(_text, popoverWidth - 2 * noteSideMargin - 2 * notePadding);
    return QRectF(noteSideMargin, noteTopMargin, popoverWidth - 2 * noteSideMargin, textHeight + 2 * notePadding);
}

void NormPopover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so shadow, box and text all fade in together.
    painter.setOpacity(_fade->currentValue().toReal());
    const QRectF box = boxRect();
    // The shadow: black at 12 % spread over the blur, in rings that fade outwards.
    painter.setPen(Qt::NoPen);
    constexpr int rings = 8;
    for (int ring = rings; ring >= 1; --ring) {
        // The spread shrinks from 16 for ring 8 to 2 for ring 1. The rings lie over one another,
        // so the shade is deepest next to the box, where all eight overlap, and faintest at the
        // rim, where just the largest reaches.
        const qreal spread = noteShadowBlur / 2.0 * ring / rings;
        painter.setBrush(QColor(0, 0, 0, int(255 * 0.12 / rings)));
        // The top grows by half the spread, so the shadow leans downwards. At its widest it
        // reaches 8 up, 16 down and 16 to each side, which fits the margins of 10, 16 and 20
        // around the box.
        painter.drawRoundedRect(box.adjusted(-spread, -spread / 2, spread, spread), 6 + spread, 6 + spread);
    }
    // Drawn after the rings, so that it covers the part of them lying under the box.
    painter.setBrush(KitColors::white);
    painter.drawRoundedRect(box, 6, 6);
    // The pen was switched off for the shapes, and the text takes its colour from it.
    painter.setPen(noteStyle().color);
    // The text width is again 180 - 22 = 158, and the text starts at (31, 21), one padding inside
    // the box.
    layoutNote(_text, box.width() - 2 * notePadding, &painter, box.topLeft() + QPointF(notePadding, notePadding));
}

// --- routes ---

namespace DeviceAutomatizationRoutes {

// Ties the page to the controller type its constructor takes. scheduledBasedSettingsController()
// registers that same type, so the two have to change together, and likewise for the two pairs
// below.
PageSpec scheduledBasedSettingsPage()
{
    return pageOn<ScheduledBasedSettingsPage, ScheduledBasedAutomatizationSettingsPageController>("ScheduledBasedSettingsPage");
}

PageSpec timeAndDurationSelectionPage()
{
    return pageOn<TimeAndDurationSelectionPage, TimeAndDurationSelectionPageController>("TimeAndDurationSelectionPage");
}

PageSpec lightingPage()
{
    return pageOn<LightingPage, LightingPageController>("LightingPage");
}

ControllerRegistration scheduledBasedSettingsController()
{
    return ControllerRegistration::of<ScheduledBasedAutomatizationSettingsPageController>(ControllerRegistration::Mode::Lazy);
}

ControllerRegistration timeAndDurationSelectionController()
{
    return ControllerRegistration::of<TimeAndDurationSelectionPageController>(ControllerRegistration::Mode::Lazy);
}

ControllerRegistration lightingController()
{
    return ControllerRegistration::of<LightingPageController>(ControllerRegistration::Mode::Lazy);
}

} // namespace DeviceAutomatizationRoutes

/*
 * Builds the page header: an app bar with the title, pickers and settings button, and optionally a
 * bar with key date fields and the week selector. The selectors and the dates bar read the
 * controller's values inside effects and render from them, while taps and edits only call the
 * controller, so a change comes back to the widgets through its values. A menu is first marked
 * open on the controller, then shown, and marked closed again when it is dismissed or could not be
 * shown. Date fields are matched by key across renders. Resizing the header decides between one
 * and two app bar rows and sets the dates bar's width.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/header/monitoring_header.h"

#include "common/utils/line_edit_formatting.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/dropdowns/dropdown_menu.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_editors.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_value_dialogs.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "common/widgets/flow_layout.h"
#include "common/widgets/keyed_rows.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace {

// A bordered field-like box that runs its action on a tap.
class BorderedTap : public TapArea {
public:
    BorderedTap(std::function<void()> onTap, QWidget *parent = nullptr)
        : TapArea(std::move(onTap), parent)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(KitColors::border);
        painter.setBrush(KitColors::white);
        // Drawn half a pixel in, so that the whole width of the border stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The 6 x 6 accent dot that marks the current week.
class CurrentWeekDot : public QWidget {
public:
    explicit CurrentWeekDot(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("currentWeekDot"));
        setFixedSize(6, 6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::purple);
        painter.drawEllipse(QRectF(rect()));
    }
};

// The parent owns the button, but the caller still has to put it into a layout. The glyph's label
// is a child of the button and goes with it.
QWidget *arrowButton(const QString &glyph, std::function<void()> onTap, QWidget *parent)
{
    auto *button = new BorderedTap(std::move(onTap), parent);
    button->setFixedSize(34, 34);
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new StyledLabel(glyph, KitText::style(KitColors::black, 14, 400), button), 0, Qt::AlignCenter);
    return button;
}

} // namespace

// --- date field ---

MonitoringDateTextField::MonitoringDateTextField(TextEditingController *controller, QWidget *parent)
    : QLineEdit(parent)
{
    setFixedHeight(38);
    styleFieldEditor(this, fieldTextStyle());
    // Comes after styleFieldEditor because a widget has one style sheet: a sheet set later would
    // replace this one, border and padding included.
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DCDCDC; border-radius: 10px; padding: 0 10px; "
                                 "background: white; }"));
    setPlaceholderText(translate(QStringLiteral("registry_date_input_mask")));
    connectFieldEditor(this, controller, {std::make_shared<MonitoringDateTextInputFormatter>()}, {});
    // A date typed again is reported again, also when it is the text reported last (a save
    // that failed put the field back to the stored date).
    connect(this, &QLineEdit::textEdited, this, [this] { _lastSubmitted.clear(); });
}

// Reports the text once, although Enter and the loss of focus both lead here. After typing a date
// and pressing Enter it is emitted; leaving the field then finds the same text and stays silent.
// An edit in between clears the memory, so the next call reports again.
void MonitoringDateTextField::submit()
{
    const QString current = text();
    if (current == _lastSubmitted)
        return;
    // Remembered before the signal goes out, so that a receiver that takes the focus away, and so
    // causes a second call, does not get the text twice.
    _lastSubmitted = current;
    emit submitted(current);
}

void MonitoringDateTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit focusChanged(true);
}

void MonitoringDateTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Receivers hear that the focus has gone before they get the text. For the key date fields
    // this means the controller no longer counts the field as focused when the save starts.
    emit focusChanged(false);
    submit();
}

void MonitoringDateTextField::keyPressEvent(QKeyEvent *event)
{
    // The main Enter key and the keypad's both submit. The event still goes to QLineEdit, which
    // emits its own returnPressed, and the field keeps the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        QLineEdit::keyPressEvent(event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

MonitoringDateColumn::MonitoringDateColumn(const QString &label, TextEditingController *controller, QWidget *parent)
    : QWidget(parent)
{
    setMaximumWidth(maxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    _label = new ClampedText(label, KitText::style(KitColors::secondaryText, 12, 300), 1, Qt::AlignLeft, this);
    _label->setMinimumWidth(0);
    column->addWidget(_label);
    _field = new MonitoringDateTextField(controller, this);
    column->addWidget(_field);
}

void MonitoringDateColumn::setLabel(const QString &label)
{
    _label->setText(label);
}

// --- week selector ---

MonitoringWeekSelector::MonitoringWeekSelector(MonitoringTableController &controller,
                                               const MonitoringResponsiveLayout &layout, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The tap handlers use this object directly, which holds because the buttons are its children
    // and cannot outlive it.
    row->addWidget(arrowButton(QStringLiteral("‹"), [this] { _controller.goToPrevWeek(); }, this));
    _field = new BorderedTap([this] { openMenu(); }, this);
    _field->setFixedHeight(34);
    // As wide as the layout gives it, never narrower than its minimum.
    _field->setFixedWidth(int(std::max(layout.weekSelectorWidth, layout.weekSelectorMinWidth)));
    auto *fieldRow = new QHBoxLayout(_field);
    fieldRow->setContentsMargins(12, 0, 12, 0);
    fieldRow->setSpacing(8);
    _dot = new CurrentWeekDot(_field);
    fieldRow->addWidget(_dot, 0, Qt::AlignVCenter);
    _label = new ClampedText(QString(), KitText::style(KitColors::black, 14, 300), 1, Qt::AlignLeft, _field);
    // With its width hint ignored, the label takes whatever room the dot and the chevron leave, so
    // a long week label is cut short instead of pushing them out of the fixed-width field.
    _label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fieldRow->addWidget(_label, 1, Qt::AlignVCenter);
    _chevron = new CupertinoSelectionFieldIconUpDown(false, 14, std::nullopt, _field);
    fieldRow->addWidget(_chevron);
    row->addWidget(_field, 1);
    row->addWidget(arrowButton(QStringLiteral("›"), [this] { _controller.goToNextWeek(); }, this));
    // Created last because render uses the dot, the label and the chevron, which must exist by
    // then.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

QString MonitoringWeekSelector::label() const
{
    return _label->text();
}

void MonitoringWeekSelector::render()
{
    // Both values are read at the top, so the effect depends on both from its first run, whichever
    // way the conditions below go.
    const std::optional<MonitoringWeek> week = _controller.selectedWeek.value();
    (void)_controller.isWeekDropdownOpen.value();
    // Without a selected week the label is empty and the dot hidden.
    const bool current = week && week->containsDate(_controller.monitoringToday());
    _label->setText(week ? week->label() : QString());
    _dot->setVisible(current);
    _chevron->setOpen(_controller.isWeekDropdownOpen.value());
}

void MonitoringWeekSelector::openMenu()
{
    // Marks the menu as open before it is built; render answers by turning the chevron.
    _controller.openWeekMenu();
    // The callbacks below keep copies of this list, so a row number means the same week for as
    // long as the menu is open, even if the controller's weeks change meanwhile.
    const QList<MonitoringWeek> weeks = _controller.weeks();
    // The menu's callbacks may outlive this widget, so they check this pointer instead of holding
    // a plain one.
    QPointer<MonitoringWeekSelector> self(this);
    DropdownSpec spec;
    spec.itemCount = int(weeks.size());
    // Room for the current week's dot beside the longest label and the check mark.
    spec.width = std::max(244, _field->width());
    // With no week selected the optional is empty and equals no week, so no row is marked.
    spec.isSelectedAt = [self, weeks](int i) {
        return self && self->_controller.selectedWeek.value() == weeks.value(i);
    };
    // Taken once, so that all rows are compared with the same day.
    const QDate today = _controller.monitoringToday();
    spec.rowContent = [weeks, today](int i) -> QWidget * {
        // The current week's row leads with the accent dot.
        const MonitoringWeek week = weeks.value(i);
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        if (week.containsDate(today))
            line->addWidget(new CurrentWeekDot(row), 0, Qt::AlignVCenter);
        auto *label = new ClampedText(week.label(), KitText::style(KitColors::black, 14, 300), 1, Qt::AlignLeft, row);
        label->setObjectName(QStringLiteral("weekMenuLabel"));
        line->addWidget(label, 1, Qt::AlignVCenter);
        return row;
    };
    spec.onTap = [self, weeks](int i) {
        if (self)
            self->_controller.selectWeek(weeks.value(i));
    };
    spec.onDismissed = [self] {
        if (self)
            self->_controller.closeWeekMenu();
    };
    // When no menu came up, the open mark is taken back here; otherwise the controller would go on
    // saying that a menu is open.
    if (!DropdownMenu::open(_field, std::move(spec)))
        _controller.closeWeekMenu();
}

// --- header ---

// --- sector selector ---

MonitoringSectorSelector::MonitoringSectorSelector(MonitoringTableController &controller, int width, QWidget *parent)
    : ReleaseTapArea(
          [this] {
              // Handed to the base class before this class's own members are set up, so it must
              // not run during construction; it reads them only when a tap comes. Without sectors
              // a tap does nothing.
              if (_hasSectors)
                  openMenu();
          },
          parent)
    , _controller(controller)
    , _width(width)
{
    setObjectName(QStringLiteral("monitoringSectorSelector"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    _name = new MiddleEllipsisText(QString(), KitText::style(KitColors::black, 14, 300), Qt::AlignLeft, this);
    row->addWidget(_name, 1);
    _icon = new CupertinoSelectionFieldIconUpDown(false, 14, std::nullopt, this);
    row->addWidget(_icon);
    // Comes after the name and the icon, since render writes to both.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

// Defined here, where the Effect type is complete, because unique_ptr needs that to delete it.
MonitoringSectorSelector::~MonitoringSectorSelector() = default;

QString MonitoringSectorSelector::shownText() const
{
    return _name->shownText();
}

// Takes the selector out of the header when there are no sectors, and otherwise brings its name,
// icon and border up to date. The two flags are kept as members because the tap handler and
// paintEvent need them between renders.
void MonitoringSectorSelector::render()
{
    _hasSectors = !_controller.availableSectors().isEmpty();
    if (_hasSectors) {
        // Undoes the fixed size of 0 x 0 from a render without sectors. setFixedWidth changes the
        // width limits alone, so without this the maximum height would still be 0 when sectors
        // appear.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setFixedWidth(_width);
        setMinimumHeight(34);
    } else {
        // Hidden and also shrunk to nothing, so it claims no room even from a parent that reads
        // its size directly.
        setFixedSize(0, 0);
    }
    setVisible(_hasSectors);
    const auto selected = _controller.selectedSector.value();
    const QString name = selected ? selected->name.trimmed() : QString();
    // No selection and a selected name of nothing but spaces both show the text for all rows.
    _name->setText(name.isEmpty() ? translate(QStringLiteral("all_rows")) : name);
    _open = _controller.isSectorMenuOpen.value();
    _icon->setOpen(_open);
    // Repaints the border, which depends on the open state and is not part of any child widget.
    update();
}

void MonitoringSectorSelector::paintEvent(QPaintEvent *)
{
    if (_hasSectors)
        paintSelectorBorder(*this, _open);
}

void MonitoringSectorSelector::openMenu()
{
    // The controller can refuse. Nothing has been opened then, so there is nothing to close
    // either.
    if (!_controller.openSectorMenu())
        return;
    const QList<SectionSectorModel> sectors = _controller.availableSectors();
    QPointer<MonitoringSectorSelector> self(this);
    DropdownSpec spec;
    // One row more than there are sectors: row 0 stands for all rows and row i for sectors[i - 1].
    // Three sectors give four rows, and row 3 is sectors[2]. The callbacks below all use this
    // shift, so they must change together.
    spec.itemCount = int(sectors.size()) + 1;
    spec.width = 220;
    spec.isSelectedAt = [self, sectors](int i) {
        if (!self)
            return false;
        const auto selected = self->_controller.selectedSector.value();
        // Row 0 is marked when nothing is selected. The other rows compare ids only, so the mark
        // holds even if the selected sector's name differs from the one in this list.
        return i == 0 ? !selected : selected && selected->id == sectors[i - 1].id;
    };
    spec.rowContent = [sectors](int i) -> QWidget * {
        return new StyledLabel(i == 0 ? translate(QStringLiteral("all_rows")) : sectors[i - 1].name,
                               KitText::style(KitColors::black, 14, 300));
    };
    spec.onTap = [self, sectors](int i) {
        // Row 0 passes an empty optional, which stands for no sector.
        if (self)
            self->_controller.selectSector(i == 0 ? std::nullopt : std::optional<SectionSectorModel>(sectors[i - 1]));
    };
    spec.onDismissed = [self] {
        if (self)
            self->_controller.closeSectorMenu();
    };
    // As with the week menu, a menu that did not come up must not leave the controller marked as
    // open.
    if (!DropdownMenu::open(this, std::move(spec)))
        _controller.closeSectorMenu();
}

// --- dates bar ---

namespace {

// The calendar sign of "View all dates", in the accent colour.
class CalendarGlyph : public QWidget {
public:
    explicit CalendarGlyph(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitColors::purple, 1.4));
        painter.setBrush(Qt::NoBrush);
        // A page outline, the line under its head and two rings across the top edge, in
        // coordinates that fit only the fixed 16 x 16 size.
        painter.drawRoundedRect(QRectF(1.5, 3, 13, 11.5), 2.5, 2.5);
        painter.drawLine(QPointF(1.5, 6.8), QPointF(14.5, 6.8));
        painter.drawLine(QPointF(5, 1.2), QPointF(5, 4.5));
        painter.drawLine(QPointF(11, 1.2), QPointF(11, 4.5));
    }
};

} // namespace

// Lays out, from the left, a scrolling group of date fields with the "view all" button, a gap and
// the week selector. Everything that depends on the controller's data, such as the fields, the
// gaps and the group's height, is left to render.
MonitoringHeaderDatesBar::MonitoringHeaderDatesBar(MonitoringTableController &controller,
                                                   MonitoringResponsiveLayout layout, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _layout(layout)
{
    setObjectName(QStringLiteral("monitoringDatesBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The date group takes the room left of the week selector and scrolls when it needs more.
    _group = new QScrollArea(this);
    _group->setObjectName(QStringLiteral("monitoringDatesGroup"));
    _group->setFrameShape(QFrame::NoFrame);
    // The scroll bars stay hidden, so they take no height from the fields in this low strip.
    _group->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _group->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _group->setWidgetResizable(true);
    // Stretches sideways only. Its height is fixed by render, which measures the content.
    _group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _group->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(_group);
    content->setAutoFillBackground(false);
    auto *groupRow = new QHBoxLayout(content);
    groupRow->setContentsMargins(0, 0, 0, 0);
    // No spacing of its own: the gaps in this row are the spacer below, which render can set to 0,
    // and plain spacing could not be dropped in one place only.
    groupRow->setSpacing(0);
    _fieldsRow = new QHBoxLayout;
    _fieldsRow->setContentsMargins(0, 0, 0, 0);
    _fieldsRow->setSpacing(12);
    groupRow->addLayout(_fieldsRow);
    // Kept as a member because render changes its width; it starts at 0.
    _viewAllSpace = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    groupRow->addSpacerItem(_viewAllSpace);
    auto *chip = new QWidget;
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(12, 0, 12, 0);
    chipRow->setSpacing(8);
    chipRow->addWidget(new CalendarGlyph(chip));
    chipRow->addWidget(new StyledLabel(translate(QStringLiteral("view_all_dates")),
                                       KitText::style(KitColors::purple, 14, 400), chip));
    auto *viewAll = new PurpleButtonLight({.onPressed = [this] { MonitoringDialogs::openAllDates(_controller); }}, chip,
                                          content);
    viewAll->setObjectName(QStringLiteral("monitoringViewAllDates"));
    viewAll->setAccessibleName(translate(QStringLiteral("view_all_dates")));
    viewAll->setFixedHeight(38);
    viewAll->setCursor(Qt::PointingHandCursor);
    _viewAll = viewAll;
    groupRow->addWidget(_viewAll, 0, Qt::AlignBottom);
    // Takes up spare width, so the fields and the button stay at the left when the group is wider
    // than they need.
    groupRow->addStretch(1);
    _group->setWidget(content);
    row->addWidget(_group, 1, Qt::AlignBottom);
    // The gap before the week selector, outside the scrolling group so that it does not scroll
    // away with the fields.
    _weekSpace = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addSpacerItem(_weekSpace);
    _weekSelector = new MonitoringWeekSelector(controller, layout, this);
    row->addWidget(_weekSelector, 0, Qt::AlignBottom);

    // The key date's key identifies a row from one render to the next, so a field can keep its
    // widget, and with it the focus and the text being typed, while the data around it changes.
    // Building the fields anew on each render would interrupt typing.
    _fields = std::make_unique<KeyedRows<MonitoringDateFieldData, QString>>(
        _fieldsRow, KeyedRows<MonitoringDateFieldData, QString>::Hooks{
                        .keyOf = [](const MonitoringDateFieldData &field) { return field.key; },
                        .make = [this](const MonitoringDateFieldData &field) -> QWidget * {
                            auto *date = new MonitoringDateColumn(field.label, field.controller, this);
                            date->field()->setObjectName(field.key); // a key date's field is found by its key
                            // The connections below check this pointer, since the controller may
                            // be gone before a field sends its last signal.
                            QPointer<MonitoringTableController> owner(&_controller);
                            // Copied, because the field passed in is a reference that need not
                            // last beyond this call, while the handlers run much later.
                            const QString key = field.key;
                            connect(date->field(), &MonitoringDateTextField::submitted, date,
                                    [owner, key](const QString &text) {
                                        if (!owner)
                                            return;
                                        // A list of one pair: each field saves its own date alone.
                                        // The save is launched and not waited for here.
                                        QList<std::pair<QString, QString>> texts{{key, text}};
                                        launch(owner->saveKeyDateValues(std::move(texts)),
                                               QStringLiteral("monitoring key date"));
                                    });
                            connect(date->field(), &MonitoringDateTextField::focusChanged, date,
                                    [owner, key](bool focused) {
                                        if (owner)
                                            owner->setKeyDateFieldFocused(key, focused);
                                    });
                            // A field taken away while it has the focus holds no reply off.
                            connect(date->field(), &QObject::destroyed, &_controller, [owner, key] {
                                // The controller is the context of this connection, not the
                                // column, which may itself be in the middle of destruction when
                                // its field goes.
                                if (owner)
                                    owner->setKeyDateFieldFocused(key, false);
                            });
                            return date;
                        },
                        .update = [](QWidget *column, const MonitoringDateFieldData &field) {
                            // The cast holds because the make hook above creates nothing but
                            // MonitoringDateColumn. Only the label is refreshed; the text is left
                            // to the text controller given at creation.
                            static_cast<MonitoringDateColumn *>(column)->setLabel(field.label);
                        },
                    });
    // Has to exist before the effect, which calls it.
    _deferred = std::make_unique<DeferredRebuild>(this, [this] { render(); });
    // The values are read only so that the effect runs again when one of them changes. The
    // rendering itself is deferred, because it can add and remove fields, and the change may come
    // from a handler of one of them.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.table.value();
        (void)_controller.selectedKeyDateKeys.value();
        (void)_controller.selectedWeek.value();
        (void)_controller.isWeekDropdownOpen.value();
        _deferred->schedule();
    });
    // Rendered directly the first time, so that the bar has its fields and its height when the
    // constructor returns.
    render();
}

// Defined here for the same reason as the sector selector's destructor: the types held by
// unique_ptr are complete in this place.
MonitoringHeaderDatesBar::~MonitoringHeaderDatesBar() = default;

double MonitoringHeaderDatesBar::barWidth(double availableWidth, double padding, const MonitoringResponsiveLayout &layout,
                                          int shownDays)
{
    // The full width of the grid's columns. A left column of 300, seven days of 90 and an average
    // column of 80 make 300 + 630 + 80 = 1010; resolve then fits this to the available width and
    // the padding.
    const double content = layout.leftColumnWidth + shownDays * layout.dayColumnWidth + layout.averageColumnWidth;
    return MonitoringTableContentLayout::resolve(availableWidth, padding, content, true).width;
}

// Brings the fields, the gaps and the button in line with the controller, then measures again. The
// order matters: the group's height is taken from its content, so the content has to be complete
// and visible or hidden as it will be shown.
void MonitoringHeaderDatesBar::render()
{
    const QList<MonitoringDateFieldData> all = _controller.headerDateFields();
    // The layout sets the limit and the data can stay below it: with room for three, five fields
    // show the first three and two fields show both.
    const int shown = std::min<int>(_layout.headerKeyDateCount, int(all.size()));
    _fields->apply(all.mid(0, shown));
    const bool anyKeyDates = _controller.hasAnyKeyDateFields();
    // With one field or none "View all dates" follows directly; the week selector keeps its
    // distance only from two fields or from the button.
    _viewAllSpace->changeSize(shown >= 2 ? 12 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Depends on whether there are key dates at all, not on how many are shown. A layout with room
    // for none still offers the button, then with no gap before it and 12 after it.
    _viewAll->setVisible(anyKeyDates);
    _weekSpace->changeSize(shown >= 2 || anyKeyDates ? 12 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (QWidget *content = _group->widget()) {
        // A spacer's changeSize does not tell the layout, which would go on using its stored
        // sizes; the bar's own layout is invalidated below for the same reason.
        content->layout()->invalidate();
        content->adjustSize();
        // A scroll area does not follow its content's height by itself, so the height is set here.
        _group->setFixedHeight(content->sizeHint().height());
    }
    layout()->invalidate();
    // Sent after each render, when the size hints are already new, so that a listener can place
    // the bar again. The first one, from the constructor, has no listeners yet.
    emit changed();
}

QList<MonitoringDateColumn *> MonitoringHeaderDatesBar::dateColumns() const
{
    QList<MonitoringDateColumn *> columns;
    // The fields' row holds only what the make hook created, so the cast is valid.
    for (QWidget *row : _fields->rows())
        columns.append(static_cast<MonitoringDateColumn *>(row));
    return columns;
}

int MonitoringHeaderDatesBar::viewAllGap() const
{
    // A spacer's size hint is the width last given to changeSize, so this is the gap set by
    // render, whether or not the layout has run since.
    return _viewAllSpace->sizeHint().width();
}

int MonitoringHeaderDatesBar::weekSelectorGap() const
{
    return _weekSpace->sizeHint().width();
}

// --- the header ---

MonitoringHeader::MonitoringHeader(MonitoringTableController &controller, InnerGrowingAreaPageController &inner,
                                   MonitoringResponsiveLayout layout, bool showDatesBar, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _inner(inner)
    , _layout(layout)
{
    auto *column = new QVBoxLayout(this);
    const double padding = ScreenPadding::getInnerPageScreenPadding(this);
    column->setContentsMargins(int(padding), int(padding), int(padding), 0);
    column->setSpacing(0);

    const bool compact = layout.compactHeader;
    const int gap = compact ? 8 : 12;
    auto *appBar = new QVBoxLayout;
    appBar->setContentsMargins(0, 0, 0, 0);
    appBar->setSpacing(12);
    _appBarFirstRow = new QHBoxLayout;
    _appBarFirstRow->setSpacing(gap);
    // The pickers' own row wraps: the three of them are wider than a phone-sized window. It
    // only serves windows up to 768, where the header is always compact.
    _appBarPickers = new QWidget(this);
    _appBarPickers->setObjectName(QStringLiteral("monitoringAppBarPickers"));
    auto *pickers = new FlowLayout(8, 12, _appBarPickers);
    pickers->setContentsMargins(0, 0, 0, 0);
    appBar->addLayout(_appBarFirstRow);
    appBar->addWidget(_appBarPickers);
    _appBarTitle = new ClampedText(translate(QStringLiteral("monitoring_table_header")),
                                   KitText::style(KitColors::black, 20, 500), 1, Qt::AlignLeft | Qt::AlignVCenter, this);
    _growingAreaPicker = new GrowingAreaPicker(inner, compact ? 132 : 150, 34, QMargins(12, 0, 12, 0), this);
    _sectionSelector = new SectionDropdownField(inner, 34, this);
    _sectorSelector = new MonitoringSectorSelector(controller, 125, this);
    // Made without a parent and handed to the button below together with its icon and label.
    auto *settingsContent = new QWidget;
    auto *settingsRow = new QHBoxLayout(settingsContent);
    settingsRow->setContentsMargins(10, 0, 10, 0);
    settingsRow->setSpacing(8);
    auto *settingsIcon = new QLabel(settingsContent);
    settingsIcon->setPixmap(KitIcon{QStringLiteral(":/assets/images/side_menu/settings.svg"), KitColors::black}.pixmap(QSize(18, 18)));
    settingsRow->addWidget(settingsIcon);
    _settingsLabel = new StyledLabel(translate(QStringLiteral("settings")), KitText::style(KitColors::black, 14, 400),
                                     settingsContent);
    settingsRow->addWidget(_settingsLabel);
    _settingsButton = new WhiteButtonLight({.onPressed = [this] { _controller.openSettingsDialog(); }}, settingsContent, this);
    _settingsButton->setObjectName(QStringLiteral("monitoringSettingsButton"));
    _settingsButton->setAccessibleName(translate(QStringLiteral("settings")));
    _settingsButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addLayout(appBar);
    // Called once all app bar widgets exist, since it puts each of them into a row. The header may
    // not be in its final window yet, so the width read here can be provisional; resizeEvent
    // repeats the choice.
    placeAppBar();

    if (showDatesBar) {
        column->addSpacing(24);
        _datesBar = new MonitoringHeaderDatesBar(controller, layout, this);
        // Kept to the left because placeDatesBar gives it a fixed width, which can be smaller than
        // the header's. When the bar is not asked for, the methods that use it check for null.
        column->addWidget(_datesBar, 0, Qt::AlignLeft);
    }
    column->addStretch(1); // given more height than it needs, the header keeps to the top
}

MonitoringHeader::~MonitoringHeader() = default;

bool MonitoringHeader::hasOneRowAppBar(double windowWidth)
{
    // A window of exactly 768 still gets two rows; 769 is the first width with one.
    return windowWidth > 768;
}

// Sorts the app bar's widgets into one row or two by the window's width. The widgets are created
// once and only move between the rows, so an arrangement can change while they keep their state.
void MonitoringHeader::placeAppBar()
{
    // The window's width, not the header's own, which can be smaller when something stands beside
    // it.
    const double windowWidth = window()->width();
    const bool oneRow = hasOneRowAppBar(windowWidth);
    // Compact beside a compact or narrow side menu too, whatever the layout record says.
    const bool compact = isCompact(windowWidth, _layout);
    // Each resize comes through here, but the rows are rebuilt only when the outcome changes. If
    // the layout record is not compact, going from 1300 to 1250 changes nothing, 1200 makes the
    // header compact and 768 splits it into two rows. The first call always passes, because the
    // flags do not describe a real arrangement yet.
    if (_appBarPlaced && oneRow == _appBarOneRow && compact == _compact)
        return;
    _appBarPlaced = true;
    _appBarOneRow = oneRow;
    _compact = compact;
    const int gap = compact ? 8 : 12;
    _appBarFirstRow->setSpacing(gap);
    _growingAreaPicker->setFixedWidth(compact ? 132 : 150);
    // The icon alone where room is short: a compact header, or beside the title of two rows.
    _settingsLabel->setVisible(oneRow && !compact);
    _settingsButton->updateGeometry();
    for (QLayout *row : {static_cast<QLayout *>(_appBarFirstRow), _appBarPickers->layout()}) {
        // takeAt gives up ownership of the item, so it has to be deleted here. Stretches and
        // spacings go too; otherwise each new arrangement would add another set.
        while (QLayoutItem *item = row->takeAt(0))
            delete item; // the widgets stay: they only change rows
    }
    if (oneRow) {
        // What is shown on the left, the controls that change it on the right.
        _appBarFirstRow->addWidget(_appBarTitle, 0, Qt::AlignVCenter);
        // Adding a picker to this row also makes it a child of the header again, so hiding
        // _appBarPickers below does not hide it.
        _appBarFirstRow->addWidget(_growingAreaPicker);
        _appBarFirstRow->addWidget(_sectionSelector);
        _appBarFirstRow->addStretch(1);
        _appBarFirstRow->addWidget(_settingsButton);
        _appBarFirstRow->addWidget(_sectorSelector);
    } else {
        // Narrow: the title keeps the settings beside it, the pickers take a row of their own.
        _appBarFirstRow->addWidget(_appBarTitle, 1, Qt::AlignVCenter);
        // Brings the distance to the settings button to 12. Two rows occur only up to 768, where
        // the header is compact and the spacing is 8, so 4 is added.
        _appBarFirstRow->addSpacing(12 - _appBarFirstRow->spacing());
        _appBarFirstRow->addWidget(_settingsButton);
        // From here on the pickers are children of _appBarPickers and are shown or hidden with it.
        _appBarPickers->layout()->addWidget(_growingAreaPicker);
        _appBarPickers->layout()->addWidget(_sectionSelector);
        _appBarPickers->layout()->addWidget(_sectorSelector);
    }
    // Hidden with one row, since the empty widget would otherwise still take the app bar's spacing
    // of 12.
    _appBarPickers->setVisible(!oneRow);
}

void MonitoringHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAppBar();
    // The dates bar has a fixed width, so it does not follow the header unless it is set again
    // here.
    placeDatesBar();
}

void MonitoringHeader::placeDatesBar()
{
    // As wide as the grid's content below it, which starts at the same padding.
    if (_datesBar)
        _datesBar->setFixedWidth(int(MonitoringHeaderDatesBar::barWidth(
            width(), ScreenPadding::getInnerPageScreenPadding(this), _layout, int(_controller.days.value().size()))));
}

bool MonitoringHeader::isCompact(double windowWidth, const MonitoringResponsiveLayout &layout)
{
    // Either reason is enough: a window of exactly 1200 is compact whatever the layout says, and
    // one of 1300 is compact if the layout asks for it.
    return windowWidth <= 1200 || layout.compactHeader;
}

QList<MonitoringDateColumn *> MonitoringHeader::dateColumns() const
{
    // A header built without the dates bar gives an empty list.
    return _datesBar ? _datesBar->dateColumns() : QList<MonitoringDateColumn *>();
}

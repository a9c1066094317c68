/*
 * Builds a treatment form once and afterwards only moves its field widgets between grid rows as
 * the width changes. The constructor creates the frame, _buildForm() fills the sections and the
 * two field maps, _arrange() places the fields, and the effects come last because they look up
 * entries in _pickers and _sections. Typed text goes from each field to the controller. Picker
 * choices go through the controller too and come back to the field by an effect. Callbacks that
 * may outlive the controller hold it by QPointer and test it before use.
 */
#include "tech_maps/presentation/ppp/ppp_detailed_page.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/flow_page_frame.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/growing_text_edit.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/text_fields/picker_field.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "platform/translations/translations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// The key is read as Latin-1, so translation keys passed as literals must keep to that character
// set.
QString tr_(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// A field's title with the information mark after it (the mark shows nothing yet).
QWidget *informationText(const QString &title)
{
    // The box starts without a parent; titled() adds it to a layout, and that gives it its owner.
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *label = new StyledLabel(title, KitText::style(KitColors::black, 14, 300), box);
    label->setObjectName(QStringLiteral("pppFieldTitle"));
    row->addWidget(label);
    auto *mark = new QLabel(box);
    mark->setPixmap(KitIcon{QStringLiteral(":/assets/icons/info-circle.svg"), KitColors::secondaryText}.pixmap(QSize(14, 14)));
    row->addWidget(mark);
    row->addStretch(1);
    return box;
}

// Stacks a title over a field in a new box and returns the box. That box, not the bare field, is
// what the grid places, so title and field always move together. Adding the field to the column
// also makes it a child of the box.
QWidget *titled(const QString &title, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The title keeps to the top of its row and the field to the bottom: an input field keeps
    // gaps of its own above its frame and a picker has none, so the row's two titles line up
    // only when the spare height goes between title and field.
    column->addWidget(informationText(title), 0, Qt::AlignTop);
    column->addWidget(field);
    return box;
}

// The rows of a section's grid: six columns, so that a row holds one field (all six), two
// halves, three thirds, or a third and two thirds.
constexpr int gridColumns = 6;

// One cell of a row: a titled field and how many of the grid's six columns it covers. The spans of
// a row have to add up to six, since placeRows() does not check them.
struct GridField {
    QWidget *field;
    int span;
};

// Lays each inner list out as one grid row, starting every field where the one before it ended.
// With spans 2 and 4 the first field takes columns 0 and 1 and the second starts at column 2 and
// runs to column 5. A row adding up to more than six would create extra columns that have no
// stretch set.
void placeRows(QGridLayout *grid, const QList<QList<GridField>> &rows)
{
    int row = 0;
    for (const QList<GridField> &fields : rows) {
        int column = 0;
        for (const GridField &field : fields) {
            grid->addWidget(field.field, row, column, 1, field.span);
            column += field.span;
        }
        ++row;
    }
}

} // namespace

// The order matters: _content and _form must exist before _buildForm() adds to them, and the
// sections and fields must exist before _arrange() and the effects use them.
PppDetailedPage::PppDetailedPage(PppDetailedPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    // The callbacks below are stored in widgets and dialogs, so they hold this guarded pointer,
    // which turns null when the controller is destroyed, and not the reference.
    QPointer<PppDetailedPageController> guard(&controller);
    _content = new QWidget;
    _form = new QVBoxLayout(_content);
    _form->setContentsMargins(20, 8, 20, 16);
    _form->setSpacing(24);
    // The press checks both flags again and does not rely on how the button looks at that moment,
    // so a press during a save starts no second one. The button begins inactive, and the first
    // effect below sets its real state.
    _save = new BlackButton(ButtonOptions{.onPressed = [guard] {
                                              if (guard && guard->canSave.value() && !guard->isSaving.value())
                                                  guard->onSaveTap();
                                          },
                                          .label = tr_("save"),
                                          .isActive = false});
    auto *title = new StyledLabel(tr_("ppp_processing_data"), TextStyleSelector::heading18());
    auto *frame = new FlowPageFrame(_content, _save, FlowPageFrameOptions{.cardHeight = 640, .onBack = [guard] {
                                                                              if (guard)
                                                                                  guard->back();
                                                                          },
                                                                          .appBarTitle = title});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    _wide = CustomSizeSelection::isMoreThen550(this);
    _buildForm();
    _arrange();
    // Small effects, each reading only what it shows: one render that read every flag and
    // picker text of the form crashed in the property system on the first notification
    // after a re-run (typing, then opening a picker).
    _effects.push_back(std::make_unique<Effect>(this, [this] {
        // Held in a local so that the active state and the loading state come from the same
        // reading: while a save runs, the button is inactive and loading even if canSave is true.
        const bool saving = _controller.isSaving.value();
        _save->setActive(_controller.canSave.value() && !saving);
        _save->setLoading(saving);
    }));
    // Pairs each picker with the controller flag that says its dialog is open. The flags are
    // stored by address, so they must live as long as the effects that read them.
    const std::array<std::pair<PppFormKey, QProperty<bool> *>, 3> pickers{{
        {PppFormKey::productType, &_controller.isProductTypePickerOpen},
        {PppFormKey::waitingDays, &_controller.isWaitingDaysPickerOpen},
        {PppFormKey::entryInterval, &_controller.isEntryIntervalPickerOpen},
    }};
    // One effect for each picker, so a change to one leaves the other two alone. The captures are
    // written as key = key and open = open because structured bindings cannot be captured by name
    // in every C++ version.
    for (const auto &[key, open] : pickers) {
        _effects.push_back(std::make_unique<Effect>(this, [this, key = key, open = open] {
            // Not tested for null: _buildForm() has made a picker for each of the three keys in
            // the table above.
            PickerField *field = _pickers.value(key);
            field->setOpen(open->value());
            field->setValue(_controller.textProperty(key).value());
        }));
    }
    // The order of the flags must match the indexes in _sections: 0 for object and product, 1 for
    // safety, 2 for additional. Copying all three first means that every run reads each flag,
    // whatever the loop does.
    _sectionsEffect = std::make_unique<Effect>(this, [this] {
        const std::array<bool, 3> expanded{_controller.isObjectAndProductExpanded.value(), _controller.isSafetyExpanded.value(),
                                           _controller.isAdditionalExpanded.value()};
        // Only the content is hidden. The header stays, so the section can be opened again, and
        // the layout gives a hidden content widget no height.
        for (std::size_t i = 0; i < _sections.size(); ++i) {
            _sections[i].content->setVisible(expanded[i]);
            _sections[i].arrow->setOpen(expanded[i]);
        }
    });
}

// Runs _arrange() on every resize, which is cheap because it returns early unless a width limit
// was crossed.
void PppDetailedPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _arrange();
}

// Makes a titled text field that starts with the controller's text and sends each edit back under
// the same key. No effect writes later controller changes into the field, so the two stay equal
// only as long as edits start here. The result is kept in _fields for _arrange() to place.
QWidget *PppDetailedPage::_inputField(PppFormKey key, QWidget *parent, const char *title, const char *hint)
{
    auto *text = new TextEditingController(this);
    // Set before the input field exists, so this first write does not come back through onChanged
    // as if the user had typed it.
    text->setText(_controller.text(key));
    QPointer<PppDetailedPageController> guard(&_controller);
    auto *field = new InputField(InputFieldOptions{.controller = text,
                                                   .onChanged = [guard, key](const QString &value) {
                                                       if (guard)
                                                           guard->setText(key, value);
                                                   },
                                                   .hint = tr_(hint)});
    QWidget *box = titled(tr_(title), field, parent);
    _fields.insert(key, box);
    return box;
}

// Makes a titled picker and records it twice: the bare field in _pickers, where the effects find
// it, and the titled box in _fields, where _arrange() finds it. A tap opens a dialog by key, and
// every key other than productType goes to the days picker.
QWidget *PppDetailedPage::_pickerFieldFor(PppFormKey key, QWidget *parent, const char *title, const char *hint)
{
    auto *field = new PickerField(tr_(hint), 44, [this, key](QWidget *anchor) {
        if (key == PppFormKey::productType)
            openProductTypePicker(anchor);
        else
            openDaysPicker(key, anchor);
    });
    field->setValue(_controller.text(key));
    _pickers.insert(key, field);
    QWidget *box = titled(tr_(title), field, parent);
    _fields.insert(key, box);
    return box;
}

// Builds the header and an empty content grid, and appends both to the form at once, so the order
// of calls is the order on the page. The returned struct only points to the widgets; their parents
// own them. The caller fills the content.
PppDetailedPage::Section PppDetailedPage::_section(const char *title, std::function<void()> toggle)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *header = new TapArea(std::move(toggle), box);
    header->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    Section section;
    section.title = new StyledLabel(tr_(title), KitText::style(KitColors::black, 18, 400), header);
    row->addWidget(section.title);
    row->addStretch(1);
    section.arrow = new CupertinoSelectionFieldIcon(true, 18, KitColors::black, header);
    // Lets a click on the arrow pass through to the header beneath it, so the arrow toggles the
    // section like the rest of the header.
    section.arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(section.arrow);
    column->addWidget(header);
    section.content = new QWidget(box);
    section.grid = new QGridLayout(section.content);
    section.grid->setContentsMargins(0, 0, 0, 0);
    section.grid->setSpacing(12);
    // Equal stretch makes a field's width follow its span: 2 columns give about a third of the
    // row, 3 about half. Without it the columns would be sized by what is in them.
    for (int i = 0; i < gridColumns; ++i)
        section.grid->setColumnStretch(i, 1);
    column->addWidget(section.content);
    _form->addWidget(box);
    return section;
}

// A section title that cannot be opened: grey, with a lock.
void PppDetailedPage::_addLockedTitle(const char *title)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The lock gets no picture here. _applyWidthStyles() sets it, along with the title's final
    // size, for each entry of _lockedTitles.
    LockedTitle locked{.title = new StyledLabel(tr_(title), KitText::style(KitColors::secondaryText, 18, 400), box),
                       .lock = new QLabel(box)};
    row->addWidget(locked.title);
    row->addWidget(locked.lock);
    row->addStretch(1);
    _lockedTitles.append(locked);
    _form->addWidget(box);
}

// Adds everything to the form from top to bottom, so moving a call moves that block on the page.
// The fields of the first two sections are only created here, as children of their section's
// content; they have no place in a grid until _arrange() runs. A field added here must therefore
// be added there too.
void PppDetailedPage::_buildForm()
{
    QPointer<PppDetailedPageController> guard(&_controller);
    _form->addWidget(new GrayContainer(tr_("template_fill_notice"), {}));
    _addLockedTitle("general_data");

    // The pest, the product and its type, the active ingredient, the rates.
    _sections[0] = _section("harmful_object_and_product", [guard] {
        if (guard)
            guard->toggleObjectAndProduct();
    });
    QWidget *objects = _sections[0].content;
    // The order of these calls does not decide where a field stands, as _arrange() looks each one
    // up by its key.
    _inputField(PppFormKey::harmfulObject, objects, "harmful_object", "harmful_object_example_spider_mite");
    _pickerFieldFor(PppFormKey::productType, objects, "ppp_type", "choose_type");
    _inputField(PppFormKey::product, objects, "product", "enter_name");
    _inputField(PppFormKey::activeIngredient, objects, "active_ingredient", "active_ingredient_example");
    _inputField(PppFormKey::regNumber, objects, "registration_number_or_id", "registration_number_example");
    _inputField(PppFormKey::applicationRate, objects, "application_rate", "application_rate_example");
    _inputField(PppFormKey::productConsumption, objects, "product_consumption", "product_consumption_example");
    _inputField(PppFormKey::actualApplicationRate, objects, "actual_application_rate", "actual_application_rate_example");
    _inputField(PppFormKey::workingSolutionConsumption, objects, "working_solution_consumption",
                "working_solution_consumption_example");
    _addLockedTitle("conditions_and_equipment");
    _addLockedTitle("executors_and_control");

    _sections[1] = _section("safety_and_regulations", [guard] {
        if (guard)
            guard->toggleSafety();
    });
    QWidget *safety = _sections[1].content;
    // Both of these open the days picker, which tells them apart by key and takes the matching
    // number of days and open flag.
    _pickerFieldFor(PppFormKey::waitingDays, safety, "harvest_waiting_period", "number_of_days");
    _pickerFieldFor(PppFormKey::entryInterval, safety, "workers_reentry_interval", "after_what_time");
    _inputField(PppFormKey::pollinatorRisk, safety, "pollinator_risk_assessment", "pollinator_risk_example");
    _inputField(PppFormKey::disposalMethod, safety, "disposal_method", "specify_method");
    _addLockedTitle("traceability");

    _sections[2] = _section("additional", [guard] {
        if (guard)
            guard->toggleAdditional();
    });
    // The notes are wired by hand because they use a growing editor and not an InputField. They
    // are in neither field map, so _arrange() does not move them.
    auto *notes = new TextEditingController(this);
    // Set before the connection is made, so loading the stored text does not write it back to the
    // controller.
    notes->setText(_controller.text(PppFormKey::additionalNotes));
    connect(notes, &TextEditingController::textChanged, this, [guard](const QString &value) {
        if (guard)
            guard->setText(PppFormKey::additionalNotes, value);
    });
    _notes = new GrowingTextEdit(notes, KitText::style(KitColors::black, 14, 300), 1);
    _notes->setPlaceholderText(tr_("treatment_type_example"));
    // Stops the growth of the editor at 160 pixels; the minimum height depends on the width and is
    // set in _applyWidthStyles().
    _notes->setMaximumHeight(160);
    _notes->setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid #828282; border-radius: 8px; background: white; }"));
    _sections[2].grid->setSpacing(8);
    // Placed once over all six columns. _arrange() clears only the first two grids, so this cell
    // stays as it is at every width.
    _sections[2].grid->addWidget(titled(tr_("notes"), _notes, _sections[2].content), 0, 0, 1, gridColumns);
    // Takes up spare height below the last section, so that closed sections stay together at the
    // top.
    _form->addStretch(1);
}

// Chooses one of three arrangements from two tests, then empties both grids and fills them again.
// The object section has five rows when three fields fit side by side, six when the window is wide
// but the form column is not, and seven when it is narrow.
void PppDetailedPage::_arrange()
{
    const bool wide = CustomSizeSelection::isMoreThen550(this);
    // The 40 is the form's left and right margins, 20 each. A content width of 540 leaves 500 and
    // gives three fields in a row, while 539 leaves 499 and does not. Because wide is also
    // required, a narrow page can never have three.
    const bool three = wide && _content->width() - 40 >= 500;
    // Nothing to do while both tests give the same answer as last time. _arranged lets the first
    // call through even when the answers equal the members' starting values, as otherwise the
    // fields would never be placed.
    if (_arranged && wide == _wide && three == _threeInRow)
        return;
    _arranged = true;
    _wide = wide;
    _threeInRow = three;
    // A key missing from _fields would give a null widget here, so every key used below needs its
    // field made in _buildForm().
    const auto f = [this](PppFormKey key, int span) { return GridField{_fields.value(key), span}; };
    using K = PppFormKey;
    // Taking the grid items out leaves the widgets where they are (children of the section),
    // so a field keeps its focus, caret and text across the move.
    for (QGridLayout *grid : {_sections[0].grid, _sections[1].grid})
        while (QLayoutItem *item = grid->takeAt(0))
            delete item;
    QList<QList<GridField>> objectRows{{f(K::harmfulObject, 6)}};
    // The order changes as well as the widths: wide puts the type first on a third of the row with
    // the product on the rest, narrow puts the product first and gives each half.
    objectRows.append(_wide ? QList<GridField>{f(K::productType, 2), f(K::product, 4)}
                            : QList<GridField>{f(K::product, 3), f(K::productType, 3)});
    objectRows.append({f(K::activeIngredient, 6)});
    if (_threeInRow) {
        // Three fields of span 2 fill the six columns. Otherwise the first two share a row as
        // halves and the consumption gets a row of its own.
        objectRows.append({f(K::regNumber, 2), f(K::applicationRate, 2), f(K::productConsumption, 2)});
    } else {
        objectRows.append({f(K::regNumber, 3), f(K::applicationRate, 3)});
        objectRows.append({f(K::productConsumption, 6)});
    }
    if (_wide) {
        objectRows.append({f(K::actualApplicationRate, 3), f(K::workingSolutionConsumption, 3)});
    } else {
        objectRows.append({f(K::actualApplicationRate, 6)});
        objectRows.append({f(K::workingSolutionConsumption, 6)});
    }
    // Each grid is filled from row 0 again, which works because its old items were taken out
    // above.
    placeRows(_sections[0].grid, objectRows);
    placeRows(_sections[1].grid, _wide ? QList<QList<GridField>>{{f(K::waitingDays, 3), f(K::entryInterval, 3)},
                                                                 {f(K::pollinatorRisk, 3), f(K::disposalMethod, 3)}}
                                       : QList<QList<GridField>>{{f(K::waitingDays, 6)},
                                                                 {f(K::entryInterval, 6)},
                                                                 {f(K::pollinatorRisk, 6)},
                                                                 {f(K::disposalMethod, 6)}});
    _applyWidthStyles();
}

// Sets the sizes that depend on _wide, so _arrange() must update that flag before calling it. It
// covers all section titles, open or closed, and all locked titles.
void PppDetailedPage::_applyWidthStyles()
{
    for (const Section &section : _sections)
        section.title->setTextStyle(KitText::style(KitColors::black, _wide ? 20 : 18, 400));
    const int lockSize = _wide ? 24 : 20;
    for (const LockedTitle &locked : _lockedTitles) {
        locked.title->setTextStyle(KitText::style(KitColors::secondaryText, _wide ? 20 : 18, 400));
        locked.lock->setPixmap(KitIcon{QStringLiteral(":/assets/icons/lock.svg"), KitColors::secondaryText}.pixmap(QSize(lockSize, lockSize)));
    }
    // At least one line on wide windows, three on narrow ones.
    _notes->setMinimumHeight(_wide ? 44 : 68);
}

// Marks the picker as open, then shows a drop-down or a wheel, judged by the width at this moment.
// The drop-down passes on a choice directly, while the wheel only remembers its row until the
// dialog's first callback runs. Both dismissal callbacks clear the open flag.
void PppDetailedPage::openProductTypePicker(QWidget *anchor)
{
    _controller.isProductTypePickerOpen = true;
    QPointer<PppDetailedPageController> guard(&_controller);
    const QList<PppProductTypeId> types = PppProductType::all();
    if (CustomSizeSelection::isMoreThen550(this)) {
        // Copied when the drop-down opens. If nothing has been chosen yet, the empty optional
        // equals no id, so no entry is marked as current.
        const std::optional<PppProductTypeId> current = _controller.selectedProductType.value();
        buildCustomDropdownDialogBuilder<PppProductTypeId>(
            anchor, [current](const PppProductTypeId &id) { return current == id; }, [types](int i) { return types.at(i); },
            int(types.size()), [types](int i) { return PppProductType::title(types.at(i)); },
            [guard](const PppProductTypeId &id) {
                if (guard)
                    guard->chooseProductType(id);
            },
            DropdownOptions{.dialogWidth = dropdownWidthAtLeastAnchor(anchor, 260), .onDismissed = [guard] {
                                // Checks isClosed() as well as the pointer, because a dialog can
                                // be dismissed when the controller is closed but not yet
                                // destroyed.
                                if (guard && !guard->isClosed())
                                    guard->isProductTypePickerOpen = false;
                            }});
        return;
    }
    QStringList titles;
    for (PppProductTypeId id : types)
        titles.append(PppProductType::title(id));
    const int start = _controller.productTypeStartRow();
    // Shared because the wheel and the dialog callback both use it after this function has
    // returned. It begins at the start row, so accepting without turning the wheel takes that row.
    // The row is a valid index into types because the titles were built from that list in the same
    // order.
    auto pending = std::make_shared<int>(start);
    auto *wheel = new WheelPicker(titles, start, [pending](int index) { *pending = index; });
    showCustomCupertinoPickerDialog(
        wheel,
        [guard, types, pending] {
            if (guard)
                guard->chooseProductType(types.at(*pending));
        },
        [guard] {
            if (guard && !guard->isClosed())
                guard->isProductTypePickerOpen = false;
        });
}

// Serves two fields. Any key other than waitingDays is treated as the entry interval, so callers
// should pass only those two keys.
void PppDetailedPage::openDaysPicker(PppFormKey key, QWidget *anchor)
{
    const bool waiting = key == PppFormKey::waitingDays;
    const int count = waiting ? PppDetailedPageController::waitingDaysCount : PppDetailedPageController::entryIntervalCount;
    QProperty<bool> &open = waiting ? _controller.isWaitingDaysPickerOpen : _controller.isEntryIntervalPickerOpen;
    open = true;
    QPointer<PppDetailedPageController> guard(&_controller);
    // Shared by both kinds of dialog, and takes a number of days, not a row; each caller converts
    // first.
    const auto apply = [guard, waiting](int days) {
        if (!guard)
            return;
        if (waiting)
            guard->chooseWaitingDays(days);
        else
            guard->chooseEntryInterval(days);
    };
    // Picks the flag again through the guard and does not capture the reference above, which would
    // dangle if the controller were gone by then.
    const auto dismissed = [guard, waiting] {
        if (!guard || guard->isClosed())
            return;
        (waiting ? guard->isWaitingDaysPickerOpen : guard->isEntryIntervalPickerOpen) = false;
    };
    const std::optional<int> current = waiting ? _controller.waitingDays.value() : _controller.entryInterval.value();
    if (CustomSizeSelection::isMoreThen550(this)) {
        // Rows count from 0 and days from 1, so row i stands for day i + 1: row 0 is 1 day and the
        // last row is count days. The value and its label must use the same shift.
        buildCustomDropdownDialogBuilder<int>(
            anchor, [current](const int &days) { return current == days; }, [](int i) { return i + 1; }, count,
            [](int i) { return QString::number(i + 1); }, [apply](const int &days) { apply(days); },
            DropdownOptions{.dialogWidth = qreal(anchor->width()), .onDismissed = dismissed});
        return;
    }
    QStringList values;
    // Puts day 1 in row 0, the same shift as in the drop-down.
    for (int i = 1; i <= count; ++i)
        values.append(QString::number(i));
    const int start = PppDetailedPageController::dayStartRow(current, count);
    auto pending = std::make_shared<int>(start);
    auto *wheel = new WheelPicker(values, start, [pending](int index) { *pending = index; });
    // Turns the remembered row back into days: row 6 applies 7.
    showCustomCupertinoPickerDialog(wheel, [apply, pending] { apply(*pending + 1); }, dismissed);
}

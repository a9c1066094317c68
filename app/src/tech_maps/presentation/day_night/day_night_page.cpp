/*
 * Builds the day/night form and the page that scrolls it above a pinned button. The controller's
 * draft is the one source of what the form shows: a user's gesture goes through a signal handler
 * to the controller, and `_render`, run by the effect, copies the draft back into the widgets. The
 * handlers listen to signals that Qt emits for user actions and not for values set by code, so
 * this copying does not come back as a new edit. The constructor has to build the widgets before
 * `_render` can fill them, and it calls `_render` itself at its end. The page places the form in a
 * scroll area and takes the button's panel out of it.
 */
#include "tech_maps/presentation/day_night/day_night_page.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "common/widgets/wrappers/enter_submit_scope.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

namespace {

using Slot = DayNightForm::Slot;

// A row's description under its title, indented to the title's text; a press on it acts as a
// press on the title's button. `tail` follows in weight 500.
QWidget *descriptionUnder(QAbstractButton *button, const QString &description, const QString &tail, QWidget *parent)
{
    // The press goes through `click()` and not `setChecked()`, because `click()` also emits
    // `clicked`, the signal the controller handlers are connected to. The button is held by a
    // QPointer, as nothing here ties its lifetime to that of the tap area.
    auto *tap = new TapArea([button = QPointer<QAbstractButton>(button)] {
        if (button && button->isEnabled())
            button->click();
    }, parent);
    auto *row = new QVBoxLayout(tap);
    row->setContentsMargins(28, 0, 40, 0);
    // Both texts are escaped because the label is set to rich text: a "<" or "&" in a translation
    // would otherwise be read as markup. A tail of spaces only adds no span.
    QString html = description.toHtmlEscaped();
    if (!tail.trimmed().isEmpty())
        html += QStringLiteral(" <span style=\"font-weight:500\">") + tail.toHtmlEscaped() + QStringLiteral("</span>");
    QLabel *label = TechmapViewKit::label(QString(), TechmapViewKit::textStyle(TechmapViewKit::grey, 14, 300), true, tap);
    label->setTextFormat(Qt::RichText);
    label->setText(html);
    // The label covers the tap area, so it lets the mouse through; otherwise presses on the text
    // would stop at the label.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    return tap;
}

// The font size is chosen once, when the button is made: 18 on a window over 550 px, else 16.
// Nothing in the form changes it on a later resize.
QRadioButton *typeChoice(const QString &text, QWidget *parent)
{
    auto *choice = new QRadioButton(text, parent);
    choice->setFont(TechmapViewKit::textStyle(Qt::black, CustomSizeSelection::isMoreThen550() ? 18 : 16, 400).font());
    choice->setMinimumHeight(36);
    return choice;
}

// A check box whose text wraps, so a long one never makes the form wider than its place: the
// box stands without text in a row (its parent) with the text beside it, and a tap on the row
// toggles it as a tap on a check box's text does.
QCheckBox *checkRow(const QString &text, QWidget *parent)
{
    // Made without a parent: adding it to the row's layout below makes the row its parent. The
    // form relies on this, as it reaches a row through `parentWidget()` of the box returned here.
    auto *box = new QCheckBox;
    auto *row = new TapArea([box = QPointer<QCheckBox>(box)] {
        if (box && box->isEnabled())
            box->click();
    }, parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // The box itself has no text, so assistive tools would have nothing to read without this name.
    box->setAccessibleName(text);
    box->setMinimumHeight(32);
    line->addWidget(box, 0, Qt::AlignTop);
    QLabel *label = TechmapViewKit::label(text, TechmapViewKit::textStyle(Qt::black, 16, 400), true, row);
    label->setMinimumHeight(32);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label, 1);
    return box;
}

// Fills the chooser with the offsets around the slot's sun event; an offset read from the
// backend that is no whole hour is offered too, so the chooser never shows another one.
void fillOffsets(QComboBox *chooser, DaytimeAnchorKind kind, int current)
{
    // An unlisted `current` is added and sorted into place: 90, if not among the choices, comes
    // before any larger offset and after any smaller one. A listed value is not added twice.
    QList<int> offsets = DayNightForm::offsetChoices();
    if (!offsets.contains(current)) {
        offsets.append(current);
        std::sort(offsets.begin(), offsets.end());
    }
    // Clearing the chooser moves its current index to -1 and the first added row moves it to 0;
    // with signals blocked no listener takes these steps for a choice.
    const QSignalBlocker blocker(chooser);
    chooser->clear();
    // Each row carries its minutes as item data. The handler in the form reads that data and never
    // parses the text, so the wording can change freely.
    for (const int minutes : offsets)
        chooser->addItem(DayNightForm::sunAnchorText(kind, minutes), minutes);
    // The lookup finds a row in any case, since `current` was added above when it was missing; a
    // miss would give -1 and leave the chooser blank.
    chooser->setCurrentIndex(chooser->findData(current));
}

} // namespace

// The controller is kept as a plain reference that `_render` uses, so it must outlive the body;
// the signal handlers go through a QPointer instead. `_effect` is the last member, so it is
// created after the widget pointers have been set to null and destroyed before any of them.
DayNightBody::DayNightBody(DayNightPageController &controller, bool withButton, QWidget *parent, Header header)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] { _render(); })
{
    ItemEditorFields::releaseFocusOnTap(this);
    QPointer<DayNightPageController> guard(&controller);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(TechmapViewKit::label(translate(QStringLiteral("Setting up day and night_header")),
                                            TechmapViewKit::textStyle(Qt::black, 20, 400), true, this));
    const QString headerText = header == Header::wideLightingTab ? QStringLiteral("Setting up day and night_header_description_2")
                                                                : QStringLiteral("Setting up day and night_header_description_1");
    column->addWidget(TechmapViewKit::label(translate(headerText), TechmapViewKit::textStyle(TechmapViewKit::grey, 14), true, this));
    column->addSpacing(8);
    _sunriseSunset = typeChoice(translate(QStringLiteral("based_on_sunrise_sunset_header")), this);
    _flexible = typeChoice(translate(QStringLiteral("flexible_configuration_header")), this);
    // `clicked` comes from a user's press or from `click()`, as the description below the title
    // uses, but not from `setChecked()`. With `toggled`, a change made by code could reach the
    // controller as a choice.
    connect(_sunriseSunset, &QRadioButton::clicked, this, [guard] {
        if (guard)
            guard->setType(DaytimeIntervalType::sunriseSunset);
    });
    connect(_flexible, &QRadioButton::clicked, this, [guard] {
        if (guard)
            guard->setType(DaytimeIntervalType::flexible);
    });
    column->addWidget(_sunriseSunset);
    column->addWidget(descriptionUnder(_sunriseSunset, translate(QStringLiteral("based_on_sunrise_sunset_description_second_part")),
                                       translate(QStringLiteral("based_on_sunrise_sunset_description_first_part")), this));
    column->addWidget(_flexible);
    column->addWidget(descriptionUnder(_flexible, translate(QStringLiteral("flexible_configuration_description_first_part")),
                                       translate(QStringLiteral("flexible_configuration_description_second_part")), this));

    _flexibleBox = new QWidget(this);
    auto *flexible = new QVBoxLayout(_flexibleBox);
    flexible->setContentsMargins(28, 4, 0, 0);
    flexible->setSpacing(8);
    // Checks the shape only and must let unfinished input through: an empty field, "7", "07:" and
    // "0730" all pass, while "1:234" does not. "99:99" passes too; whether a text counts as a
    // valid time is asked of `DayNightForm` in `_render`.
    static const QRegularExpression timeShape(QStringLiteral("^\\d{0,2}:?\\d{0,2}$"));
    // Each slot gets both a time field and an offset chooser in one row. `_render` shows one of
    // the two, by the slot's kind in the draft, so switching kinds builds no new widgets.
    for (const Slot slot : {Slot::start, Slot::end}) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *caption = TechmapViewKit::label(translate(slot == Slot::start ? QStringLiteral("from") : QStringLiteral("to")),
                                              TechmapViewKit::textStyle(TechmapViewKit::grey, 14), false, _flexibleBox);
        caption->setFixedWidth(40);
        row->addWidget(caption);
        QLineEdit *fixed = ItemEditorFields::lineEdit(QString(), 40, _flexibleBox);
        fixed->setFixedWidth(90);
        fixed->setPlaceholderText(QStringLiteral("00:00"));
        fixed->setValidator(new QRegularExpressionValidator(timeShape, fixed));
        // `textEdited` is emitted for typing but not for `setText()`, so the text `_render` writes
        // is not sent back to the controller.
        connect(fixed, &QLineEdit::textEdited, this, [guard, slot](const QString &text) {
            if (guard)
                guard->setUiFixed(slot, text);
        });
        QComboBox *offset = ItemEditorFields::chooser(40, _flexibleBox, ItemEditorFields::WheelChoice::whileTurning);
        offset->setMinimumWidth(220);
        // `activated` is emitted when the user picks a row, not when `fillOffsets` sets the
        // current index. The raw `offset` pointer holds here, as the chooser is itself the sender.
        connect(offset, &QComboBox::activated, this, [guard, slot, offset](int index) {
            if (guard)
                guard->setUiOffsetMin(slot, offset->itemData(index).toInt());
        });
        row->addWidget(fixed);
        row->addWidget(offset);
        row->addStretch(1);
        flexible->addLayout(row);
        (slot == Slot::start ? _startFixed : _endFixed) = fixed;
        (slot == Slot::start ? _startOffset : _endOffset) = offset;
    }
    _sunrise = checkRow(translate(QStringLiteral("beginning_of_the_day_from_sunrise_header")), _flexibleBox);
    _sunset = checkRow(translate(QStringLiteral("ending_of_the_day_from_sunset_header")), _flexibleBox);
    _swap = checkRow(translate(QStringLiteral("swap_night_day_header")), _flexibleBox);
    auto *later = checkRow(translate(QStringLiteral("zelv_datetime_settings_header")), _flexibleBox);
    // Disabling the row disables its box and label together. The loop below then finds
    // `isEnabled()` false on the box and disables the description as well.
    later->parentWidget()->setEnabled(false);
    connect(_sunrise, &QCheckBox::clicked, this, [guard](bool checked) {
        if (guard)
            guard->toggleUseSunrise(checked);
    });
    connect(_sunset, &QCheckBox::clicked, this, [guard](bool checked) {
        if (guard)
            guard->toggleUseSunset(checked);
    });
    // The box's new state is not passed on: the controller is told only to toggle, and the mark
    // shown comes from `isReverseChecked` at the next `_render`.
    connect(_swap, &QCheckBox::clicked, this, [guard] {
        if (guard)
            guard->toggleReverse();
    });
    // Each string serves twice, as the translation key of the description and as the object name
    // of its widget, so renaming one changes both.
    const std::array<std::pair<QCheckBox *, const char *>, 4> rows{{
        {_sunrise, "beginning_of_the_day_from_sunrise_description"},
        {_sunset, "ending_of_the_day_from_sunset_description"},
        {_swap, "swap_night_day_description"},
        {later, "zelv_datetime_settings_description"},
    }};
    for (const auto &[box, description] : rows) {
        // The row is added, not the box: the box's parent is the tap area that also holds its
        // text.
        flexible->addWidget(box->parentWidget());
        QWidget *text = descriptionUnder(box, translate(QString::fromLatin1(description)), {}, _flexibleBox);
        text->setObjectName(QString::fromLatin1(description));
        // The disabled row is shown at half strength, its description with it.
        text->setEnabled(box->isEnabled());
        flexible->addWidget(text);
    }
    column->addWidget(_flexibleBox);
    column->addStretch(1);

    if (withButton) {
        const bool create = controller.isCreateMode();
        ButtonOptions options{.onPressed = [guard] {
                                  if (guard)
                                      launch(guard->saveDaytimeInterval(), QStringLiteral("day/night save"));
                              },
                              .label = translate(create ? QStringLiteral("next_warmhouse_iteration") : QStringLiteral("save"))};
        // The wizard's step goes on with black "Next"; the settings page saves with purple "Save".
        _save = create ? static_cast<KitButton *>(new BlackButton(std::move(options)))
                       : static_cast<KitButton *>(new PurpleButton(std::move(options)));
        // Its owner pins it under the scrolling form; it goes with the form.
        _bottomPanel = new BottomContainer(_save, 0, 10);
        // The panel is made without a parent, so this ties its life to the form's. With the panel
        // as the receiver, the connection ends if the panel is destroyed first, and it is not
        // deleted twice.
        connect(this, &QObject::destroyed, _bottomPanel, &QObject::deleteLater);
    }
    // Fills the widgets now that all of them exist; a run of the effect before this point would
    // have returned at the `_flexibleBox` test.
    _render();
}

// Copies the draft into the widgets. Without a type neither radio button is checked and the
// flexible part is hidden; with `sunriseSunset` the first is checked and the part stays hidden;
// any other type checks the second and shows it.
void DayNightBody::_render()
{
    (void)_controller.revision.value();
    // Read before the early return, like the revision above, so that the effect depends on both
    // even in a run that finds no widgets yet.
    const bool saving = _controller.isSaving.value();
    if (!_flexibleBox)
        return;
    const DaytimeIntervalDraft &draft = _controller.draft();
    const bool hasType = draft.type.has_value();
    const bool sunriseSunset = hasType && *draft.type == DaytimeIntervalType::sunriseSunset;
    {
        const QSignalBlocker first(_sunriseSunset);
        const QSignalBlocker second(_flexible);
        // Qt does not let the checked button of an auto-exclusive group be unchecked by
        // `setChecked(false)`. Exclusivity is lifted while both are set, or a draft without a type
        // would leave the old choice marked, and it is restored afterwards for the user's clicks.
        _sunriseSunset->setAutoExclusive(false);
        _flexible->setAutoExclusive(false);
        _sunriseSunset->setChecked(sunriseSunset);
        _flexible->setChecked(hasType && !sunriseSunset);
        _sunriseSunset->setAutoExclusive(true);
        _flexible->setAutoExclusive(true);
    }
    _flexibleBox->setVisible(hasType && !sunriseSunset);
    for (const Slot slot : {Slot::start, Slot::end}) {
        QLineEdit *fixed = slot == Slot::start ? _startFixed : _endFixed;
        QString &shown = slot == Slot::start ? _startShown : _endShown;
        QComboBox *offset = slot == Slot::start ? _startOffset : _endOffset;
        const DaytimeAnchorKind kind = DayNightForm::kind(draft, slot);
        const bool isFixed = kind == DaytimeAnchorKind::fixedTime;
        fixed->setVisible(isFixed);
        offset->setVisible(!isFixed);
        if (isFixed) {
            const QString text = DayNightForm::fixedTime(draft, slot);
            // A field typed into keeps its text; one that still shows what the form gave it last
            // follows the form, focused or not.
            if ((!isBeingTypedIn(fixed) || fixed->text() == shown) && fixed->text() != text)
                fixed->setText(text);
            shown = fixed->text();
            // The error mark judges the text in the field, not the draft's, so it matches what the
            // user sees.
            ItemEditorFields::setFieldError(fixed, !DayNightForm::isValidFixedTime(fixed->text()));
        } else {
            // Refilled on each run, because the row texts depend on the kind: the same number of
            // minutes reads differently for sunrise and for sunset.
            fillOffsets(offset, kind, DayNightForm::offsetMin(draft, slot));
        }
    }
    const QSignalBlocker a(_sunrise);
    const QSignalBlocker b(_sunset);
    const QSignalBlocker c(_swap);
    // The three marks are taken from the draft each time, overwriting whatever state a click left
    // in the box.
    _sunrise->setChecked(DayNightForm::usesSun(draft, DaytimeAnchorKind::sunriseOffset));
    _sunset->setChecked(DayNightForm::usesSun(draft, DaytimeAnchorKind::sunsetOffset));
    _swap->setChecked(DayNightForm::isReverseChecked(draft));
    // Null when the form was made without a button.
    if (_save) {
        _save->setActive(_controller.isValid() && _controller.isEnable());
        _save->setLoading(saving);
    }
}

DayNightPage::DayNightPage(DayNightPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    // The form scrolls between the app bar and the pinned button: its texts keep their whole
    // height however small the window or the card.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _scroll = new QScrollArea(content);
    _scroll->setFrameShape(QFrame::NoFrame);
    // The form takes the viewport's width, so its texts wrap there, and it grows past the
    // viewport's height when it needs to; only then is there something to scroll.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // `withButton` must be true here: without it `bottomPanel()` is null, and the page uses it
    // below without a test.
    _body = new DayNightBody(controller, true);
    _body->setContentsMargins(20, 16, 20, 20);
    _scroll->setWidget(_body);
    column->addWidget(_scroll, 1);
    QWidget *bottom = _body->bottomPanel();
    // Placed beside the scroll area and not inside the form, so the button stays in view while the
    // form scrolls. The scroll area has the stretch, so the panel takes only its own height.
    bottom->setParent(content);
    bottom->setContentsMargins(20, 0, 20, 0);
    column->addWidget(bottom);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageWrapperOptions options;
    options.showBackButton = true;
    layout->addWidget(new PageWrapper(content, options, this));
    // Enter or numpad Enter anywhere on the page saves while the form can be saved and no
    // offset chooser is open (its own Enter picks a row).
    QPointer<DayNightPageController> guard(&controller);
    // The `isSaving` test keeps a repeated Enter from starting another save while one is running.
    _enter = new EnterSubmitScope(this, [guard] {
        if (guard && guard->isEnable() && !guard->isSaving.value()
            && guard->openedPicker.value() == DayNightPageController::OpenedPicker::none)
            launch(guard->saveDaytimeInterval(), QStringLiteral("day/night save on Enter"));
    });
}

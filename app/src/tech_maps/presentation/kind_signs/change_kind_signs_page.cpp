/*
 * Edits a lower and an upper yield value and their unit, in a form shared by a side sheet and a
 * full page. User edits go from the fields to the controller; controller values come back through
 * the form's effect into _render, which writes a field just when its text has to change. The sheet
 * has a header with save state and retry, while the page has a save button that starts the save
 * itself. Callbacks that can outlive the controller hold a guarded pointer to it.
 */
#include "tech_maps/presentation/kind_signs/change_kind_signs_page.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/kind_signs/change_kind_signs_page_controller.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Sets the order of the units in the chooser. The enum value is stored as item data, so reordering
// this list does not change what is sent to the controller.
constexpr std::array yieldUnits{YieldUnit::kgM, YieldUnit::unM, YieldUnit::kgBr, YieldUnit::unBr};

// A yield field: what is typed keeps digits and one point; the controller gets every edit.
QLineEdit *yieldField(ChangeKindSignsPageController &controller, bool upper, int height, QWidget *parent)
{
    QLineEdit *field = ItemEditorFields::lineEdit(upper ? controller.maxText.value() : controller.minText.value(), height, parent);
    field->setPlaceholderText(translate(upper ? QStringLiteral("to_2") : QStringLiteral("from_2")));
    // Remembers the last accepted text, which filterInput needs beside the new one to judge an
    // edit. Whatever sets the field's text from outside must update this property too, as _render
    // does.
    field->setProperty("lastText", field->text());
    QPointer<ChangeKindSignsPageController> guard(&controller);
    // textEdited is emitted for user input and not for setText, so neither the correction below
    // nor a refill from _render comes back here as a new edit.
    QObject::connect(field, &QLineEdit::textEdited, parent, [field, guard, upper](const QString &typed) {
        const QString kept = ChangeKindSignsPageController::filterInput(field->property("lastText").toString(), typed);
        // The text is replaced just when the filter changed it, because setText moves the caret to
        // the end. If \"5.2.\" is typed after \"5.2\" and the filter keeps \"5.2\", the field is
        // set back to \"5.2\".
        if (kept != typed)
            field->setText(kept);
        field->setProperty("lastText", kept);
        if (!guard)
            return;
        if (upper)
            guard->setMaxText(kept);
        else
            guard->setMinText(kept);
    });
    return field;
}

} // namespace

ChangeKindSignsForm::ChangeKindSignsForm(ChangeKindSignsPageController &controller, int fieldHeight, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] { _render(); })
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout is chosen once, when the form is built; a later change of size does not rearrange
    // it.
    column->setSpacing(12);
    // Wide: one row of the labelled picture, the two 110 px fields and the unit; narrow: the
    // label above the two fields sharing the width, then the unit.
    const bool wide = CustomSizeSelection::isMoreThen550();
    _min = yieldField(controller, false, fieldHeight, this);
    _max = yieldField(controller, true, fieldHeight, this);
    _unit = ItemEditorFields::chooser(fieldHeight, this);
    for (const YieldUnit unit : yieldUnits)
        _unit->addItem(YieldUnitX::title(unit), int(unit));
    _unit->setFixedWidth(110);
    QPointer<ChangeKindSignsPageController> guard(&controller);
    // activated reports a choice made by the user, so the setCurrentIndex call in _render does not
    // send the unit back to the controller.
    connect(_unit, &QComboBox::activated, this, [this, guard](int index) {
        if (guard)
            guard->setUnit(YieldUnit(_unit->itemData(index).toInt()));
    });
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    if (wide) {
        // The labelled picture keeps its whole label; the two fields give way to it (down to
        // 60 px) where the row is narrow, as in the side sheet of the map editor.
        QWidget *title = TechmapViewKit::iconTitle(translate(QStringLiteral("productivity")), TechmapViewKit::yieldIcon(), {}, this);
        // The size hint becomes the minimum width, so the layout has to take missing space from
        // the fields, which may shrink from 110 to 60 px.
        title->setMinimumWidth(title->sizeHint().width());
        row->addWidget(title, 1);
        for (QLineEdit *field : {_min, _max}) {
            field->setMinimumWidth(60);
            field->setMaximumWidth(110);
        }
    } else {
        column->addWidget(TechmapViewKit::label(translate(QStringLiteral("productivity")), TechmapViewKit::textStyle(Qt::black, 16, 400), true, this));
    }
    // In the wide form the title holds the stretch and the fields have none; in the narrow form
    // both fields have stretch 1 and share the free width equally.
    row->addWidget(_min, wide ? 0 : 1);
    row->addWidget(TechmapViewKit::label(QStringLiteral("—"), TechmapViewKit::textStyle(TechmapViewKit::grey, 14), false, this));
    row->addWidget(_max, wide ? 0 : 1);
    row->addSpacing(wide ? 16 : 0);
    row->addWidget(_unit);
    column->addLayout(row);
    // The effect is constructed before the widgets exist, and a run at that point leaves _render
    // early. This call fills in the controller's values once everything is built.
    _render();
}

void ChangeKindSignsForm::_render()
{
    // All three values are read before the check for missing fields, so that even a run without
    // widgets reads everything the form depends on.
    const QString min = _controller.minText.value();
    const QString max = _controller.maxText.value();
    const YieldUnit unit = _controller.unit.value();
    if (!_min)
        return;
    // The controller refills the fields only from a reply that nothing was typed after; a
    // field being typed into keeps its text (and caret) when the reply holds the same number
    // in another form ("5" and "5.0").
    const auto refill = [](QLineEdit *field, const QString &text) {
        if (field->text() == text)
            return;
        // Equal numbers are left alone just while the user is typing. With \"5\" in the field and
        // \"5.0\" from the controller, a focused field keeps \"5\" and an idle one becomes
        // \"5.0\"; a different number such as \"6\" replaces the text in both cases.
        if (isBeingTypedIn(field)
            && ChangeKindSignsPageController::parseNullableDouble(field->text())
                   == ChangeKindSignsPageController::parseNullableDouble(text))
            return;
        field->setText(text);
        // Keeps the filter's starting point equal to the text now shown; otherwise the next
        // keystroke would be compared with the text from before the refill.
        field->setProperty("lastText", text);
    };
    refill(_min, min);
    refill(_max, max);
    // findData gives -1 for a unit that is not in the chooser, which leaves the box with no
    // selection.
    _unit->setCurrentIndex(_unit->findData(int(unit)));
    // A failed save shows in the header and its notice; the fields never turn red.
}

ChangeKindSignsSheetContent::ChangeKindSignsSheetContent(ChangeKindSignsPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _effect(this, [this, &controller] { _failed = controller.isErrorVisible.value(); })
{
    ItemEditorFields::releaseFocusOnTap(this);
    setMinimumWidth(480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<ChangeKindSignsPageController> guard(&controller);
    column->addWidget(new StageRedactorAdditionalAppBar(translate(QStringLiteral("yield_changing")),
                                                        [guard] {
                                                            // The header gets addresses of the state properties
                                                            // instead of their current values, so it can follow
                                                            // a save while the sheet is open.
                                                            if (guard)
                                                                guard->back();
                                                        },
                                                        SaveStatusFlags{.saving = &controller.isSaving,
                                                                        .saved = &controller.isSavedVisible,
                                                                        .failed = &_failed,
                                                                        .onRetry =
                                                                            [guard] {
                                                                                if (guard)
                                                                                    guard->retrySave();
                                                                            }},
                                                        nullptr, 24, this));
    auto *body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 16, 24, 24);
    _form = new ChangeKindSignsForm(controller, 34, body);
    bodyColumn->addWidget(_form);
    bodyColumn->addStretch(1);
    column->addWidget(body, 1);
}

ChangeKindSignsPage::ChangeKindSignsPage(ChangeKindSignsPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] {
        const bool saving = _controller.isSaving.value();
        // _save is still null while the effect is being constructed, since the button is made at
        // the end of the constructor body.
        if (_save)
            _save->setLoading(saving);
    })
{
    QPointer<ChangeKindSignsPageController> guard(&controller);
    const ItemEditorFields::ItemPageContent page = ItemEditorFields::startPage(translate(QStringLiteral("kind_sign_settings")));
    _form = new ChangeKindSignsForm(controller, 44, page.content);
    page.column->addWidget(_form);
    page.column->addStretch(1);
    _save = ItemEditorFields::finishPage(*this, page,
                                         new BlackButton(ButtonOptions{.onPressed = [guard] {
                                                                           // The controller is checked at the moment of the
                                                                           // click, and the save runs as a launched task, so
                                                                           // the click handler does not wait for it.
                                                                           if (guard)
                                                                               launch(guard->save(), QStringLiteral("kind signs save"));
                                                                       },
                                                                       .label = translate(QStringLiteral("save")),
                                                                       .isActive = controller.isValid()}),
                                         [guard] {
                                             if (guard)
                                                 guard->back();
                                         },
                                         400);
}

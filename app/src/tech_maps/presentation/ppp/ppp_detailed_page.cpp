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
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/flow_page_frame.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/growing_text_edit.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/text_fields/picker_field.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

QString tr_(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// A field's title with the information mark after it (the mark shows nothing yet).
QWidget *informationText(const QString &title)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new StyledLabel(title, KitText::style(KitColors::black, 14, 300), box));
    auto *mark = new QLabel(box);
    mark->setPixmap(KitIcon{QStringLiteral(":/assets/icons/info-circle.svg"), KitColors::secondaryText}.pixmap(QSize(14, 14)));
    row->addWidget(mark);
    row->addStretch(1);
    return box;
}

QWidget *titled(const QString &title, QWidget *field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(informationText(title));
    column->addWidget(field);
    return box;
}

// Fields side by side with the given shares of the row.
QWidget *fieldRow(const QList<QPair<QWidget *, int>> &fields)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const auto &[field, share] : fields)
        row->addWidget(field, share);
    return box;
}

// A section title that cannot be opened: grey, with a lock.
QWidget *lockedSectionTitle(const QString &title, bool wide)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new StyledLabel(title, KitText::style(KitColors::secondaryText, wide ? 20 : 18, 400), box));
    auto *lock = new StyledLabel(QStringLiteral("\U0001F512"), KitText::style(KitColors::secondaryText, wide ? 18 : 16, 400), box);
    row->addWidget(lock);
    row->addStretch(1);
    return box;
}

} // namespace

PppDetailedPage::PppDetailedPage(PppDetailedPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    QPointer<PppDetailedPageController> guard(&controller);
    _content = new QWidget;
    _form = new QVBoxLayout(_content);
    _form->setContentsMargins(20, 8, 20, 16);
    _form->setSpacing(24);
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
    _effect = std::make_unique<Effect>(this, [this] {
        _save->setActive(_controller.canSave.value() && !_controller.isSaving.value());
        _save->setLoading(_controller.isSaving.value());
        const std::array<std::pair<PppFormKey, bool>, 3> open{{
            {PppFormKey::productType, _controller.isProductTypePickerOpen.value()},
            {PppFormKey::waitingDays, _controller.isWaitingDaysPickerOpen.value()},
            {PppFormKey::entryInterval, _controller.isEntryIntervalPickerOpen.value()},
        }};
        for (const auto &[key, isOpen] : open) {
            const QString value = _controller.textProperty(key).value();
            if (PickerField *field = _pickers.value(key)) {
                field->setOpen(isOpen);
                field->setValue(value);
            }
        }
    });
    // Opening or closing a section builds the form again (the texts live in the controller).
    _sectionsEffect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isObjectAndProductExpanded.value();
        (void)_controller.isSafetyExpanded.value();
        (void)_controller.isAdditionalExpanded.value();
        if (_built)
            QMetaObject::invokeMethod(this, &PppDetailedPage::_buildForm, Qt::QueuedConnection);
    });
    _built = true;
}

void PppDetailedPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = CustomSizeSelection::isMoreThen550(this);
    const bool three = wide && _content->width() - 40 >= 500;
    if (wide != _wide || three != _threeInRow) {
        _wide = wide;
        _buildForm();
    }
}

QWidget *PppDetailedPage::_inputField(PppFormKey key, const char *title, const char *hint)
{
    TextEditingController *text = _texts.value(key);
    if (!text) {
        text = new TextEditingController(this);
        _texts.insert(key, text);
    }
    text->setText(_controller.text(key));
    QPointer<PppDetailedPageController> guard(&_controller);
    auto *field = new InputField(InputFieldOptions{.controller = text,
                                                   .onChanged = [guard, key](const QString &value) {
                                                       if (guard)
                                                           guard->setText(key, value);
                                                   },
                                                   .hint = tr_(hint)});
    return titled(tr_(title), field);
}

QWidget *PppDetailedPage::_pickerFieldFor(PppFormKey key, const char *title, const char *hint)
{
    auto *field = new PickerField(tr_(hint), 44, [this, key](QWidget *anchor) {
        if (key == PppFormKey::productType)
            openProductTypePicker(anchor);
        else
            openDaysPicker(key, anchor);
    });
    field->setValue(_controller.text(key));
    _pickers.insert(key, field);
    return titled(tr_(title), field);
}

void PppDetailedPage::_buildForm()
{
    KitLayout::clear(_form);
    _pickers.clear();
    _threeInRow = _wide && _content->width() - 40 >= 500;
    QPointer<PppDetailedPageController> guard(&_controller);
    const auto section = [this, guard](const char *title, bool expanded, std::function<void()> toggle, QWidget *fields) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto *header = new TapArea(std::move(toggle), box);
        header->setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new StyledLabel(tr_(title), KitText::style(KitColors::black, _wide ? 20 : 18, 400), header));
        row->addStretch(1);
        auto *arrow = new CupertinoSelectionFieldIcon(expanded, 18, KitColors::black, header);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(arrow);
        column->addWidget(header);
        if (expanded)
            column->addWidget(fields);
        else
            fields->deleteLater();
        return box;
    };

    auto *notice = new GrayContainer(tr_("template_fill_notice"), {});
    _form->addWidget(notice);
    _form->addWidget(lockedSectionTitle(tr_("general_data"), _wide));

    // The pest, the product and its type, the active ingredient, the rates.
    auto *objectFields = new QWidget;
    auto *objectColumn = new QVBoxLayout(objectFields);
    objectColumn->setContentsMargins(0, 0, 0, 0);
    objectColumn->setSpacing(12);
    objectColumn->addWidget(_inputField(PppFormKey::harmfulObject, "harmful_object", "harmful_object_example_spider_mite"));
    QWidget *type = _pickerFieldFor(PppFormKey::productType, "ppp_type", "choose_type");
    QWidget *product = _inputField(PppFormKey::product, "product", "enter_name");
    objectColumn->addWidget(_wide ? fieldRow({{type, 1}, {product, 2}}) : fieldRow({{product, 1}, {type, 1}}));
    objectColumn->addWidget(_inputField(PppFormKey::activeIngredient, "active_ingredient", "active_ingredient_example"));
    QWidget *reg = _inputField(PppFormKey::regNumber, "registration_number_or_id", "registration_number_example");
    QWidget *rate = _inputField(PppFormKey::applicationRate, "application_rate", "application_rate_example");
    QWidget *consumption = _inputField(PppFormKey::productConsumption, "product_consumption", "product_consumption_example");
    QWidget *actual = _inputField(PppFormKey::actualApplicationRate, "actual_application_rate", "actual_application_rate_example");
    QWidget *solution = _inputField(PppFormKey::workingSolutionConsumption, "working_solution_consumption",
                                    "working_solution_consumption_example");
    if (_threeInRow) {
        objectColumn->addWidget(fieldRow({{reg, 1}, {rate, 1}, {consumption, 1}}));
    } else {
        objectColumn->addWidget(fieldRow({{reg, 1}, {rate, 1}}));
        objectColumn->addWidget(consumption);
    }
    if (_wide) {
        objectColumn->addWidget(fieldRow({{actual, 1}, {solution, 1}}));
    } else {
        objectColumn->addWidget(actual);
        objectColumn->addWidget(solution);
    }
    _form->addWidget(section("harmful_object_and_product", _controller.isObjectAndProductExpanded.value(),
                             [guard] {
                                 if (guard)
                                     guard->toggleObjectAndProduct();
                             },
                             objectFields));
    _form->addWidget(lockedSectionTitle(tr_("conditions_and_equipment"), _wide));
    _form->addWidget(lockedSectionTitle(tr_("executors_and_control"), _wide));

    auto *safetyFields = new QWidget;
    auto *safetyColumn = new QVBoxLayout(safetyFields);
    safetyColumn->setContentsMargins(0, 0, 0, 0);
    safetyColumn->setSpacing(12);
    QWidget *waiting = _pickerFieldFor(PppFormKey::waitingDays, "harvest_waiting_period", "number_of_days");
    QWidget *entry = _pickerFieldFor(PppFormKey::entryInterval, "workers_reentry_interval", "after_what_time");
    QWidget *risk = _inputField(PppFormKey::pollinatorRisk, "pollinator_risk_assessment", "pollinator_risk_example");
    QWidget *disposal = _inputField(PppFormKey::disposalMethod, "disposal_method", "specify_method");
    if (_wide) {
        safetyColumn->addWidget(fieldRow({{waiting, 1}, {entry, 1}}));
        safetyColumn->addWidget(fieldRow({{risk, 1}, {disposal, 1}}));
    } else {
        for (QWidget *field : {waiting, entry, risk, disposal})
            safetyColumn->addWidget(field);
    }
    _form->addWidget(section("safety_and_regulations", _controller.isSafetyExpanded.value(),
                             [guard] {
                                 if (guard)
                                     guard->toggleSafety();
                             },
                             safetyFields));
    _form->addWidget(lockedSectionTitle(tr_("traceability"), _wide));

    auto *additionalFields = new QWidget;
    auto *additionalColumn = new QVBoxLayout(additionalFields);
    additionalColumn->setContentsMargins(0, 0, 0, 0);
    additionalColumn->setSpacing(8);
    TextEditingController *notes = _texts.value(PppFormKey::additionalNotes);
    if (!notes) {
        notes = new TextEditingController(this);
        _texts.insert(PppFormKey::additionalNotes, notes);
        notes->setText(_controller.text(PppFormKey::additionalNotes));
        connect(notes, &TextEditingController::textChanged, this, [guard](const QString &value) {
            if (guard)
                guard->setText(PppFormKey::additionalNotes, value);
        });
    }
    auto *notesEdit = new GrowingTextEdit(notes, KitText::style(KitColors::black, 14, 300), _wide ? 1 : 3);
    notesEdit->setPlaceholderText(tr_("treatment_type_example"));
    notesEdit->setMaximumHeight(160);
    notesEdit->setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid #828282; border-radius: 8px; background: white; }"));
    additionalColumn->addWidget(titled(tr_("notes"), notesEdit));
    _form->addWidget(section("additional", _controller.isAdditionalExpanded.value(),
                             [guard] {
                                 if (guard)
                                     guard->toggleAdditional();
                             },
                             additionalFields));
    _form->addStretch(1);
}

void PppDetailedPage::openProductTypePicker(QWidget *anchor)
{
    _controller.isProductTypePickerOpen = true;
    QPointer<PppDetailedPageController> guard(&_controller);
    const QList<PppProductTypeId> types = PppProductType::all();
    if (CustomSizeSelection::isMoreThen550(this)) {
        const std::optional<PppProductTypeId> current = _controller.selectedProductType.value();
        buildCustomDropdownDialogBuilder<PppProductTypeId>(
            anchor, [current](const PppProductTypeId &id) { return current == id; }, [types](int i) { return types.at(i); },
            int(types.size()), [types](int i) { return PppProductType::title(types.at(i)); },
            [guard](const PppProductTypeId &id) {
                if (guard)
                    guard->chooseProductType(id);
            },
            DropdownOptions{.dialogWidth = qreal(std::max(anchor->width(), 260)), .onDismissed = [guard] {
                                if (guard && !guard->isClosed())
                                    guard->isProductTypePickerOpen = false;
                            }});
        return;
    }
    QStringList titles;
    for (PppProductTypeId id : types)
        titles.append(PppProductType::title(id));
    const int start = _controller.productTypeStartRow();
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

void PppDetailedPage::openDaysPicker(PppFormKey key, QWidget *anchor)
{
    const bool waiting = key == PppFormKey::waitingDays;
    const int count = waiting ? PppDetailedPageController::waitingDaysCount : PppDetailedPageController::entryIntervalCount;
    QProperty<bool> &open = waiting ? _controller.isWaitingDaysPickerOpen : _controller.isEntryIntervalPickerOpen;
    open = true;
    QPointer<PppDetailedPageController> guard(&_controller);
    const auto apply = [guard, waiting](int days) {
        if (!guard)
            return;
        if (waiting)
            guard->chooseWaitingDays(days);
        else
            guard->chooseEntryInterval(days);
    };
    const auto dismissed = [guard, waiting] {
        if (!guard || guard->isClosed())
            return;
        (waiting ? guard->isWaitingDaysPickerOpen : guard->isEntryIntervalPickerOpen) = false;
    };
    const std::optional<int> current = waiting ? _controller.waitingDays.value() : _controller.entryInterval.value();
    if (CustomSizeSelection::isMoreThen550(this)) {
        buildCustomDropdownDialogBuilder<int>(
            anchor, [current](const int &days) { return current == days; }, [](int i) { return i + 1; }, count,
            [](int i) { return QString::number(i + 1); }, [apply](const int &days) { apply(days); },
            DropdownOptions{.dialogWidth = qreal(anchor->width()), .onDismissed = dismissed});
        return;
    }
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values.append(QString::number(i));
    const int start = PppDetailedPageController::dayStartRow(current, count);
    auto pending = std::make_shared<int>(start);
    auto *wheel = new WheelPicker(values, start, [pending](int index) { *pending = index; });
    showCustomCupertinoPickerDialog(wheel, [apply, pending] { apply(*pending + 1); }, dismissed);
}

#include "tech_maps/presentation/stage_editor/change_step_page.h"

#include "common/models/indicator.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/line_edit_formatting.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/application/stage_editor/step_duration_controller.h"
#include "tech_maps/application/stage_texts.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString limitUnit(const QString &key)
{
    const std::optional<IndicatorMeta> meta = IndicatorRegistry::meta(key);
    if (meta && meta->group == TechmapIndicatorGroup::watering)
        return StageLimitText::wateringMeasure(key);
    return StageLimitText::markSymbol(key);
}

QString limitTitle(const QString &key)
{
    const std::optional<IndicatorMeta> meta = IndicatorRegistry::meta(key);
    QString title = meta ? meta->title() : key;
    const QString unit = limitUnit(key);
    if (!unit.isEmpty())
        title += QStringLiteral(", ") + unit;
    return title;
}

// A multi-line field that grows with its text from 68 px (three lines) to 160 px, then scrolls.
QPlainTextEdit *textArea(const QString &text, QWidget *parent)
{
    static constexpr int minHeight = 68;
    static constexpr int maxHeight = 160;
    auto *area = new QPlainTextEdit(text, parent);
    area->setFont(TechmapViewKit::textStyle(Qt::black, 14, 300).font());
    ItemEditorFields::setFieldError(area, false);
    const auto fit = [area] {
        const int lines = int(area->document()->size().height());
        const QMargins margins = area->contentsMargins();
        const int content = lines * area->fontMetrics().lineSpacing() + int(2 * area->document()->documentMargin())
                          + margins.top() + margins.bottom();
        area->setFixedHeight(std::clamp(content, minHeight, maxHeight));
    };
    QObject::connect(area->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, area, fit);
    fit();
    return area;
}

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    return TechmapViewKit::label(text, TechmapViewKit::textStyle(Qt::black, 16, 400), true, parent);
}

} // namespace

ChangeStepForm::ChangeStepForm(ChangeStepController &controller, int fieldHeight, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] { _render(); })
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (!controller.isValid()) {
        column->addWidget(TechmapViewKit::label(translate(QStringLiteral("not_saved")), TechmapViewKit::textStyle(TechmapViewKit::grey, 14), true, this));
        return;
    }
    QPointer<ChangeStepController> guard(&controller);
    const StageFormValues &form = controller.form();

    _name = ItemEditorFields::lineEdit(form.name, fieldHeight);
    connect(_name, &QLineEdit::textEdited, this, [guard](const QString &text) {
        if (guard)
            guard->setName(text);
    });
    column->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("the_name_of_step")), _name, this));

    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    _duration = ItemEditorFields::chooser(fieldHeight);
    for (int days = 0; days <= StageLimitForm::maxDurationDays; ++days)
        _duration->addItem(StepDurationController::getStepDurationName(QString::number(days)), days);
    connect(_duration, &QComboBox::activated, this, [this, guard](int index) {
        if (guard)
            guard->setDurationDays(_duration->itemData(index).toInt());
    });
    pickers->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("select_time_span")), _duration, this), 1);
    _lightHours = ItemEditorFields::chooser(fieldHeight);
    for (int hours = 0; hours <= StageLimitForm::maxLightHours; ++hours)
        _lightHours->addItem(QString::number(hours) + u' ' + HourSelection::getHourForm(hours), hours);
    connect(_lightHours, &QComboBox::activated, this, [this, guard](int index) {
        if (guard)
            guard->setLightHours(_lightHours->itemData(index).toInt());
    });
    pickers->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("daylight_length")), _lightHours, this), 1);
    column->addLayout(pickers);

    QPlainTextEdit *description = textArea(form.description, this);
    connect(description, &QPlainTextEdit::textChanged, this, [description, guard] {
        if (guard)
            guard->setDescription(description->toPlainText());
    });
    column->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("description")), description, this));

    auto *indicatorsHeader = new QVBoxLayout;
    indicatorsHeader->setSpacing(4);
    indicatorsHeader->addWidget(sectionTitle(translate(QStringLiteral("indicators_and_management")), this));
    indicatorsHeader->addWidget(TechmapViewKit::label(
        translate(QStringLiteral("description_of_the_process_and_recommendations_description")),
        TechmapViewKit::textStyle(TechmapViewKit::grey, 14, 300), true, this));
    column->addLayout(indicatorsHeader);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    int row = 0;
    for (const QString &key : StageLimitForm::editableKeys()) {
        auto *title = TechmapViewKit::label(limitTitle(key), TechmapViewKit::textStyle(Qt::black, 14, 300), true, this);
        grid->addWidget(title, row, 0);
        for (const bool upper : {false, true}) {
            const StageLimitTexts texts = form.limits.value(key);
            QLineEdit *field = ItemEditorFields::lineEdit(upper ? texts.max : texts.min, fieldHeight, this);
            field->setFixedWidth(72);
            field->setPlaceholderText(translate(upper ? QStringLiteral("to_2") : QStringLiteral("from_2")));
            field->setObjectName(key + (upper ? QStringLiteral(".max") : QStringLiteral(".min")));
            // A decimal field: a comma is the point, and an edit that would turn the limit into
            // another number ("1e309" pasted) is refused. The formatting runs first, so the
            // controller gets the text as the field shows it.
            LineEditFormatting::attach(field, LineEditFormatting::decimalFormatters());
            connect(field, &QLineEdit::textEdited, this, [field, guard, key, upper] {
                if (guard)
                    guard->setLimitText(key, upper, field->text());
            });
            (upper ? _upper : _lower).insert(key, field);
            grid->addWidget(field, row, upper ? 2 : 1);
        }
        ++row;
    }
    column->addLayout(grid);

    column->addWidget(sectionTitle(translate(QStringLiteral("irrigation_data_header")), this));
    QPlainTextEdit *watering = textArea(form.wateringDescription, this);
    watering->setPlaceholderText(translate(QStringLiteral("watering_description_hint")));
    connect(watering, &QPlainTextEdit::textChanged, this, [watering, guard] {
        if (guard)
            guard->setWateringDescription(watering->toPlainText());
    });
    column->addWidget(ItemEditorFields::captioned(translate(QStringLiteral("description")), watering, this));
    _render();
}

QLineEdit *ChangeStepForm::limitField(const QString &key, bool upper) const
{
    return (upper ? _upper : _lower).value(key);
}

void ChangeStepForm::_render()
{
    // Read before anything else: the effect follows what its first run read.
    const QStringList invalid = _controller.invalidLimitKeys.value();
    const int days = _controller.durationDays.value();
    const std::optional<int> hours = _controller.lightHours.value();
    if (!_duration)
        return;
    _duration->setCurrentIndex(days);
    _lightHours->setCurrentIndex(hours ? *hours : -1);
    for (auto it = _lower.cbegin(); it != _lower.cend(); ++it) {
        const bool error = invalid.contains(it.key());
        if (it.value()->property("hasError").toBool() != error) {
            ItemEditorFields::setFieldError(it.value(), error);
            ItemEditorFields::setFieldError(_upper.value(it.key()), error);
        }
    }
}

ChangeStepSheetContent::ChangeStepSheetContent(ChangeStepController &controller, QWidget *parent)
    : QWidget(parent)
{
    ItemEditorFields::releaseFocusOnTap(this);
    setMinimumWidth(520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    QPointer<ChangeStepController> guard(&controller);
    auto *header = new StageRedactorAdditionalAppBar(
        translate(QStringLiteral("changing_stage")),
        [guard] {
            if (guard)
                guard->back();
        },
        SaveStatusFlags{.saving = &controller.isAutoSaving,
                        .saved = &controller.isSavedVisible,
                        .failed = &controller.isSaveFailed,
                        .onRetry = [guard] {
                            if (guard)
                                guard->retrySave();
                        }},
        scroll, 24, this);
    column->addWidget(header);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 16, 24, 32);
    _form = new ChangeStepForm(controller, 34, body);
    bodyColumn->addWidget(_form);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

ChangeTechmapStepPage::ChangeTechmapStepPage(ChangeStepController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] {
        const bool loading = _controller.isLoading.value();
        if (_save)
            _save->setLoading(loading);
    })
{
    QPointer<ChangeStepController> guard(&controller);
    const ItemEditorFields::ItemPageContent page = ItemEditorFields::startPage(translate(QStringLiteral("changing_stage")));
    auto *scroll = new QScrollArea(page.content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 8, 16);
    _form = new ChangeStepForm(controller, 44, body);
    bodyColumn->addWidget(_form);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    page.column->addWidget(scroll, 1);
    _save = ItemEditorFields::finishPage(*this, page,
                                         {.onPressed = [guard] {
                                              if (guard)
                                                  launch(guard->checkChanges(), QStringLiteral("stage save"));
                                          },
                                          .label = translate(QStringLiteral("save")),
                                          .isActive = controller.isValid()},
                                         [guard] {
                                             if (guard)
                                                 guard->back();
                                         });
}

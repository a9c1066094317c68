#include "tech_maps/presentation/day_night/day_night_page.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using Slot = DayNightForm::Slot;

QRadioButton *typeChoice(const QString &text, QWidget *parent)
{
    auto *choice = new QRadioButton(text, parent);
    choice->setFont(TechmapViewKit::textStyle(Qt::black, 16, 300).font());
    choice->setMinimumHeight(36);
    return choice;
}

QCheckBox *checkRow(const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setFont(TechmapViewKit::textStyle(Qt::black, 14, 300).font());
    box->setMinimumHeight(32);
    return box;
}

// Fills the chooser with the offsets around the slot's sun event; an offset read from the
// backend that is no whole hour is offered too, so the chooser never shows another one.
void fillOffsets(QComboBox *chooser, DaytimeAnchorKind kind, int current)
{
    QList<int> offsets = DayNightForm::offsetChoices();
    if (!offsets.contains(current)) {
        offsets.append(current);
        std::sort(offsets.begin(), offsets.end());
    }
    const QSignalBlocker blocker(chooser);
    chooser->clear();
    for (const int minutes : offsets)
        chooser->addItem(DayNightForm::sunAnchorText(kind, minutes), minutes);
    chooser->setCurrentIndex(chooser->findData(current));
}

} // namespace

DayNightBody::DayNightBody(DayNightPageController &controller, bool withButton, QWidget *parent)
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
    column->addWidget(TechmapViewKit::label(translate(QStringLiteral("Setting up day and night_header_description_2")),
                                            TechmapViewKit::textStyle(TechmapViewKit::grey, 14), true, this));
    column->addSpacing(8);
    _sunriseSunset = typeChoice(translate(QStringLiteral("based_on_sunrise_sunset_header")), this);
    _flexible = typeChoice(translate(QStringLiteral("flexible_configuration_header")), this);
    connect(_sunriseSunset, &QRadioButton::clicked, this, [guard] {
        if (guard)
            guard->setType(DaytimeIntervalType::sunriseSunset);
    });
    connect(_flexible, &QRadioButton::clicked, this, [guard] {
        if (guard)
            guard->setType(DaytimeIntervalType::flexible);
    });
    column->addWidget(_sunriseSunset);
    column->addWidget(_flexible);

    _flexibleBox = new QWidget(this);
    auto *flexible = new QVBoxLayout(_flexibleBox);
    flexible->setContentsMargins(28, 4, 0, 0);
    flexible->setSpacing(8);
    static const QRegularExpression timeShape(QStringLiteral("^\\d{0,2}:?\\d{0,2}$"));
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
        connect(fixed, &QLineEdit::textEdited, this, [guard, slot](const QString &text) {
            if (guard)
                guard->setUiFixed(slot, text);
        });
        QComboBox *offset = ItemEditorFields::chooser(40, _flexibleBox, ItemEditorFields::WheelChoice::whileTurning);
        offset->setMinimumWidth(220);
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
    later->setEnabled(false);
    connect(_sunrise, &QCheckBox::clicked, this, [guard](bool checked) {
        if (guard)
            guard->toggleUseSunrise(checked);
    });
    connect(_sunset, &QCheckBox::clicked, this, [guard](bool checked) {
        if (guard)
            guard->toggleUseSunset(checked);
    });
    connect(_swap, &QCheckBox::clicked, this, [guard] {
        if (guard)
            guard->toggleReverse();
    });
    for (QCheckBox *box : {_sunrise, _sunset, _swap, later})
        flexible->addWidget(box);
    column->addWidget(_flexibleBox);
    column->addStretch(1);

    if (withButton) {
        const bool create = controller.isCreateMode();
        _save = new BlackButton({.onPressed = [guard] {
                                     if (guard)
                                         launch(guard->saveDaytimeInterval(), QStringLiteral("day/night save"));
                                 },
                                 .label = translate(create ? QStringLiteral("next_warmhouse_iteration") : QStringLiteral("save"))});
        column->addWidget(new BottomContainer(_save, 0, 10, this));
    }
    _render();
}

void DayNightBody::_render()
{
    (void)_controller.revision.value();
    const bool saving = _controller.isSaving.value();
    if (!_flexibleBox)
        return;
    const DaytimeIntervalDraft &draft = _controller.draft();
    const bool hasType = draft.type.has_value();
    const bool sunriseSunset = hasType && *draft.type == DaytimeIntervalType::sunriseSunset;
    {
        const QSignalBlocker first(_sunriseSunset);
        const QSignalBlocker second(_flexible);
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
        QComboBox *offset = slot == Slot::start ? _startOffset : _endOffset;
        const DaytimeAnchorKind kind = DayNightForm::kind(draft, slot);
        const bool isFixed = kind == DaytimeAnchorKind::fixedTime;
        fixed->setVisible(isFixed);
        offset->setVisible(!isFixed);
        if (isFixed) {
            const QString text = DayNightForm::fixedTime(draft, slot);
            if (!isBeingTypedIn(fixed) && fixed->text() != text)
                fixed->setText(text);
            ItemEditorFields::setFieldError(fixed, !DayNightForm::isValidFixedTime(fixed->text()));
        } else {
            fillOffsets(offset, kind, DayNightForm::offsetMin(draft, slot));
        }
    }
    const QSignalBlocker a(_sunrise);
    const QSignalBlocker b(_sunset);
    const QSignalBlocker c(_swap);
    _sunrise->setChecked(DayNightForm::usesSun(draft, DaytimeAnchorKind::sunriseOffset));
    _sunset->setChecked(DayNightForm::usesSun(draft, DaytimeAnchorKind::sunsetOffset));
    _swap->setChecked(DayNightForm::isReverseChecked(draft));
    if (_save) {
        _save->setActive(_controller.isValid() && _controller.isEnable());
        _save->setLoading(saving);
    }
}

DayNightPage::DayNightPage(DayNightPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    _body = new DayNightBody(controller, true, content);
    column->addWidget(_body, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageWrapperOptions options;
    options.showBackButton = true;
    layout->addWidget(new PageWrapper(content, options, this));
}

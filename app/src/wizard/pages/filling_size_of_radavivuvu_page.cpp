/*
 * Builds the page where the sizes of an object are entered, and the group of four number fields
 * inside it. Typed text and focus changes go from the fields to the controller, which owns the
 * text controllers and can ask for the focus to move. The main button hands the values over for
 * submission and shows the loading state while the controller is saving.
 */
#include "wizard/pages/filling_size_of_radavivuvu_page.h"

#include "analytics/analytics_events.h"
#include "common/utils/line_edit_formatting.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/text_fields/input_field.h"
#include "platform/translations/translations.h"
#include "wizard/pages/wizard_step_frame.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Translation keys, not display text; they are looked up when the fields are built.
struct FieldTexts {
    const char *label;
    const char *hint;
};

// A row's position is turned into a SizeFillController::Field by a cast, so the rows must keep the
// order of that enum. Swapping two of them would put one field's label over another's value.
constexpr std::array<FieldTexts, 4> texts{{{"length", "enter_length_hint"},
                                           {"weight", "enter_width_hint"},
                                           {"height", "enter_height_hint"},
                                           {"area", "enter_object_area_hint"}}};

} // namespace

RadavivuvUizeFields::RadavivuvUizeFields(SizeFillController &controller, std::optional<double> sidePadding,
                                         QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    // The caller's padding wins over the screen's; a fraction is cut off.
    const int side = int(sidePadding.value_or(ScreenPadding::getScreenPadding()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(side, 0, side, 0);
    layout->setSpacing(10);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto which = SizeFillController::Field(i);
        auto *field = new InputField(InputFieldOptions{
            .title = translate(QString::fromLatin1(texts[i].label)),
            .controller = &controller.textController(which),
            .keyboardType = KeyboardType::numberWithDecimal,
            .onChanged =
                [&controller, which](const QString &text) {
                    // The field is captured by value as the loop makes it, so each input reports
                    // to the handler of its own quantity.
                    switch (which) {
                    case SizeFillController::Field::length: controller.onLengthChanged(text); break;
                    case SizeFillController::Field::width: controller.onWidthChanged(text); break;
                    case SizeFillController::Field::height: controller.onHeightChanged(text); break;
                    case SizeFillController::Field::area: controller.onAreaChanged(text); break;
                    }
                },
            .inputFormatters = LineEditFormatting::decimalFormatters(),
            .hint = translate(QString::fromLatin1(texts[i].hint))});
        // The focus goes to the line edit inside the input and not to the input itself, so the
        // filter has to sit on the editor.
        field->editor()->installEventFilter(this);
        _fields[i] = field;
        layout->addWidget(field);
    }
    // A field in the signal moves the focus there; an empty value takes the focus away from
    // whichever field of this group has it. With the tab reason QLineEdit selects its whole text,
    // so typing replaces the old number. The move raises focus events in turn, which reach the
    // controller through eventFilter().
    connect(&controller, &SizeFillController::focusRequested, this, [this](std::optional<SizeFillController::Field> which) {
        if (which)
            _fields[std::size_t(*which)]->editor()->setFocus(Qt::TabFocusReason);
        else if (QWidget *focused = focusWidget())
            focused->clearFocus();
    });
}

// Only watches: the event goes on to the base class and then to the editor, which still needs it
// for its cursor and selection. Moving from one field to another reports twice, once for the field
// left and once for the one entered.
bool RadavivuvUizeFields::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (std::size_t i = 0; i < _fields.size(); ++i)
            if (watched == _fields[i]->editor())
                _controller.focusChanged(SizeFillController::Field(i), event->type() == QEvent::FocusIn);
    }
    return QWidget::eventFilter(watched, event);
}

// The fields and the button are made in the initialisers because the effect, last in line, uses
// the button; they get their parents further down, from the layout and the step frame.
FillingSizeOfRadavivuvuPage::FillingSizeOfRadavivuvuPage(SizeFillController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _fields(new RadavivuvUizeFields(controller))
    , _next(new DonePurpleButton({}))
    , _effect(this, [this] {
        _next->setLabel(translate(QStringLiteral("next_warmhouse_iteration")));
        _next->setLoading(_controller.isSaving.value());
    })
{
    AnalyticsFillingSizeRepository::send(AnalyticsFillingSizeRepository::pageOpen);
    _next->setOnPressed([this] {
        // Sent before the submission, so a press is counted whatever trySubmit() then makes of the
        // values.
        AnalyticsFillingSizeRepository::send(AnalyticsFillingSizeRepository::sendRegButtonClickEvent);
        _controller.trySubmit();
    });
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 10, 0, 20);
    layout->setSpacing(24);
    auto *header = new HeaderWithDescriptionText(translate(QStringLiteral("warmhouse_size_header")),
                                                 translate(QStringLiteral("write_down_sizes")));
    layout->addWidget(header);
    layout->addWidget(_fields);
    // The stretch takes up the spare height, which keeps the heading and the fields together at
    // the top of the card.
    layout->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WizardStepFrame(content, _next, {.cardWidth = 550, .cardHeight = 640, .rootRouteRule = true}));
}

/*
 * Joins the coordinates input to its controller and shows the error line below it. Typed text
 * passes through the formatter, which reports a refused edit to the controller; the controller's
 * two flags then come back through the effect as the line's text, its visibility and the input's
 * error state.
 */
#include "wizard/pages/coordinates_field.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/input_field.h"
#include "platform/translations/translations.h"
#include "wizard/pages/coordinates_input_formatter.h"
#include "wizard/warmhouse_location_controller.h"

#include <QPointer>
#include <QVBoxLayout>

CoordinatesField::CoordinatesField(WarmhouseLocationController &controller, std::optional<QString> title,
                                   std::optional<QString> hint, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _input(new InputField(InputFieldOptions{
          .title = std::move(title),
          .controller = &controller.locationTextController(),
          .inputFormatters = {std::make_shared<CoordinatesInputFormatter>([owner = QPointer(&controller)] {
              if (owner)
                  owner->refuseLocationInput();
          })},
          .hint = std::move(hint)}))
    , _message(new StyledLabel(QString(), KitText::style(KitColors::errorRed, 12, 400)))
    , _effect(this, [this] {
        const bool outOfRange = _controller.isLocationOutOfRange.value();
        const bool refused = _controller.isLocationInputRefused.value();
        // Out of range wins when both flags are set. With neither set the example text is still
        // put in, but the label is hidden.
        _message->setText(translate(outOfRange ? QStringLiteral("location_out_of_range") : QStringLiteral("location_of_object_example")));
        _message->setVisible(outOfRange || refused);
        _input->setHasError(outOfRange || refused);
    })
{
    _message->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_input);
    column->addWidget(_message);
}

QString CoordinatesField::message() const
{
    // The label keeps its text while hidden, so the text alone does not tell whether there is an
    // error. isHidden() looks only at the label's own flag and so gives the right answer even
    // before the window is shown.
    return _message->isHidden() ? QString() : _message->text();
}

/*
 * Asks whether the object has shelving and, if it does, how many tiers. The radio rows only write
 * hasShelving to the controller; the effect reads it back to mark the rows and to show or hide the
 * tiers part, so the controller holds the answer. The main button starts the controller's move to
 * the next step.
 */
#include "wizard/pages/shelving_page.h"

#include "analytics/analytics_events.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "wizard/pages/additional_settings_texts.h"
#include "wizard/shelving_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// "What is shelving", grey with the info sign; a tap explains it in a dialog.
class WhatIsShelvingLabel : public QWidget {
public:
    WhatIsShelvingLabel()
    {
        setCursor(Qt::PointingHandCursor);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto *icon = new QLabel;
        icon->setPixmap(KitIcon{QStringLiteral(":/assets/images/inner_warmhouse_page/grey_info_icon.svg"),
                                KitColors::secondaryText}
                            .pixmap(QSize(16, 16), devicePixelRatioF()));
        layout->addWidget(icon);
        layout->addWidget(new StyledLabel(translate(QStringLiteral("what_is_shelving_header")),
                                          KitText::style(KitColors::secondaryText, 14, 400)));
        layout->addStretch(1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The widget that got the press also gets the release, even outside its bounds, so sliding
        // off before letting go cancels the tap.
        if (!rect().contains(event->position().toPoint()))
            return;
        showKitDialog([] {
            return new OneButtonCustomDialogWithBlackButton(
                {.onPressed = [] { DialogFrame::closeTopmostRoute(); }, .buttonLabel = translate(QStringLiteral("go"))},
                translate(QStringLiteral("what_is_shelving_header")),
                translate(QStringLiteral("what_is_shelving_description")));
        });
    }
};

} // namespace

// The callbacks hold the controller by reference, so it must outlive the page. The tiers field
// shows the number from tiers, while a number being picked goes to pendingCount until apply calls
// updateAmountOfTiers.
ShelvingPage::ShelvingPage(ShelvingController &controller, QWidget *parent)
    : EquipmentStepPage(controller, QStringLiteral("warmhouse_shelving_header"),
                        QStringLiteral("warmhouse_shelving_description"), false, true, parent)
    , _no(new WizardRadioRow(new RatioOneLineTextAdditionalSettings(translate(QStringLiteral("no_shelving"))),
                        [&controller] { controller.hasShelving = false; }))
    , _yes(new WizardRadioRow(new RatioOneLineTextAdditionalSettings(translate(QStringLiteral("have_shelving"))),
                         [&controller] { controller.hasShelving = true; }))
    , _span(new QWidget)
    , _field(new CountPickerField(QStringLiteral("number_of_tiers_selection_text"),
                                  {.count = [&controller] { return controller.tiers.value(); },
                                   .beginSelection = [&controller] { controller.beginCountSelection(); },
                                   .setPending = [&controller](int value) { controller.pendingCount = value; },
                                   .apply = [&controller](bool isCupertino) { controller.updateAmountOfTiers(isCupertino); }}))
    , _effect(this, [this, &controller] {
        // Both rows are compared separately: for an empty optional both tests are false, so
        // neither row is marked and the tiers stay hidden. With true, _yes is marked and the tiers
        // part appears.
        const auto chosen = controller.hasShelving.value();
        _no->setChosen(chosen == false);
        _yes->setChosen(chosen == true);
        _span->setVisible(chosen == true);
        // The value is read only to tie this effect to tiers. The field fetches the number through
        // its own count callback, so without this read a new number would not bring a repaint.
        controller.tiers.value();
        _field->update();
    })
{
    AnalyticsShelvingRepository::send(AnalyticsShelvingRepository::openPage);
    choices()->addWidget(new WhatIsShelvingLabel);
    choices()->addWidget(_no);
    choices()->addWidget(_yes);
    auto *span = new QVBoxLayout(_span);
    // The gap of 8 above the tiers belongs to _span itself, so it goes away together with the
    // hidden part.
    span->setContentsMargins(0, 8, 0, 0);
    span->setSpacing(8);
    span->addWidget(new StyledLabel(translate(QStringLiteral("number_of_tiers")), KitText::style(KitColors::black, 14, 400)));
    span->addWidget(_field);
    choices()->addWidget(_span);
    setOnMainButton([&controller] { launch(controller.moveToWaterContainerPage(), QStringLiteral("shelving step")); });
}

/*
 * Shows a bordered, translated text link at the right end of its row, and a tap on it opens the
 * WhatsApp help.
 */
#include "common/widgets/buttons/support_appbar_button.h"

#include "common/utils/links/link_openers.h"
#include "common/widgets/additional_containers/gray_bordered_text_container.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>

SupportAppbarButton::SupportAppbarButton(QWidget *parent)
    : QWidget(parent)
    , _link(new GrayBorderedTextContainer({.text = translate(QStringLiteral("write_to_support")),
                                           .onTap = [] { WhatsAppLink::openWhatsAppHelp(); },
                                           .horizontalPadding = 16,
                                           .verticalPadding = 8,
                                           .textStyle = KitText::style(KitColors::black, 14, 300)}))
{
    // The layout is installed on this widget, so addWidget() makes it the parent, and thereby the
    // owner, of _link, which was created without one.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch takes up the spare width on the left, pushing the link to the right edge.
    row->addStretch(1);
    row->addWidget(_link, 0, Qt::AlignVCenter);
}

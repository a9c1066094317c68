/*
 * Places a bordered link at the right end of its row and starts the help-chat opener when it is
 * tapped. The handler captures nothing, so it does not depend on this widget's lifetime.
 */
#include "common/pop_ups/support/support_appbar_button.h"

#include "common/pop_ups/support/link_openers.h"
#include "common/widgets/containers/text_containers.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>

SupportAppbarButton::SupportAppbarButton(QWidget *parent)
    : QWidget(parent)
    , _link(new GrayBorderedTextContainer(translate(QStringLiteral("write_to_support")),
                                          [] {
                                              launch(WhatsAppLink::openWhatsAppHelp(),
                                                     QStringLiteral("open the help chat"));
                                          }))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width, which keeps the link at the right.
    row->addStretch(1);
    row->addWidget(_link, 0, Qt::AlignVCenter);
}

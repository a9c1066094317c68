/*
 * Builds two app bar titles that share one right-aligned layout but differ in container and
 * opener: the first starts openWhatsApp, the second openWhatsAppHelp. Each creates its button
 * without a parent in the initialiser list, and alignRight then makes it a child of the title.
 */
#include "common/pop_ups/support/support_titles.h"

#include "common/pop_ups/support/link_openers.h"
#include "common/widgets/containers/text_containers.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>

namespace {

// Installs a new layout on owner, so it must run once per widget: Qt refuses a second layout while
// one is set.
void alignRight(QWidget *owner, QWidget *content)
{
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(content, 0, Qt::AlignVCenter);
}

} // namespace

ReconnectionAppBarTitle::ReconnectionAppBarTitle(QWidget *parent)
    : QWidget(parent)
    , _button(new GrayContainer(translate(QStringLiteral("write_to_support")), [] {
        launch(WhatsAppLink::openWhatsApp(), QStringLiteral("open the support chat"));
    }))
{
    alignRight(this, _button);
}

AppBarWebTitleAskSupportForHelp::AppBarWebTitleAskSupportForHelp(QWidget *parent)
    : QWidget(parent)
    , _button(new GrayBorderedTextContainer(translate(QStringLiteral("write_to_support")),
                                            [] {
                                                launch(WhatsAppLink::openWhatsAppHelp(),
                                                       QStringLiteral("open the help chat"));
                                            }))
{
    alignRight(this, _button);
}

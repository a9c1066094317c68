/*
 * Lays out the support chooser's two cards under a header and wraps them in a pop-up. Each card
 * holds its own copy of its link, because the constructor's references may be gone by the time of
 * a tap.
 */
#include "common/pop_ups/support/messenger_show_dialog.h"

#include "common/pop_ups/support/link_openers.h"
#include "common/widgets/links/messenger_text_card.h"
#include "platform/translations/translations.h"

#include <QVBoxLayout>

MessengerShowBottomSheetBody::MessengerShowBottomSheetBody(const QString &chatLink, const QString &botLink,
                                                           QWidget *parent)
    : QWidget(parent)
{
    // The layout is installed on this widget, so the header and cards added to it become its
    // children and are deleted with it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MessengersBottomSheetHeader);
    column->addSpacing(24);
    // tryOpen rather than open: an exception must not escape from a tap handler into Qt's event
    // handling.
    column->addWidget(new MessengerTextCard({KitIcons::telegram, QColor(0xFF229ED9u)},
                                            translate(QStringLiteral("write_in_telegram")),
                                            [botLink] { LinkOpener::tryOpen(botLink); }));
    column->addSpacing(12);
    column->addWidget(new MessengerTextCard({KitIcons::whatsApp, QColor(0xFF25D366u)},
                                            translate(QStringLiteral("write_in_whats_app")),
                                            [chatLink] { LinkOpener::tryOpen(chatLink); }));
}

// Both links are plain strings, so swapping them compiles and sends each card to the other's
// address.
MessengerShowDialog::MessengerShowDialog(const QString &chatLink, const QString &botLink,
                                         std::function<void()> onClose, QWidget *parent)
    : EmptyPopUp(new MessengerShowBottomSheetBody(chatLink, botLink), std::move(onClose), parent)
{
}

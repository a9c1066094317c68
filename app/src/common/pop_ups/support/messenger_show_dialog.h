#pragma once

#include "common/pop_ups/empty_pop_up.h"

// The support chooser's content: the header, a Telegram card that opens the support bot
// and a WhatsApp card that opens the chat link. Opening does not close the chooser, and a
// failure to open is not reported.
class MessengerShowBottomSheetBody : public QWidget {
    Q_OBJECT
public:
    MessengerShowBottomSheetBody(const QString &chatLink, const QString &botLink, QWidget *parent = nullptr);
};

// The support chooser in the framed pop-up.
class MessengerShowDialog : public EmptyPopUp {
    Q_OBJECT
public:
    MessengerShowDialog(const QString &chatLink, const QString &botLink, std::function<void()> onClose = {},
                        QWidget *parent = nullptr);
};

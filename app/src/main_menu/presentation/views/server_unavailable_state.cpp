/*
 * Builds a centred column of title, two-line message and retry button, shown in place of the
 * menu's content. Equal stretches above and below keep the column in the middle at any height, and
 * the caller's callback goes straight into the button, so nothing here knows how a retry is made.
 */
#include "main_menu/presentation/views/server_unavailable_state.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QVBoxLayout>

ServerUnavailableState::ServerUnavailableState(std::function<void()> onUpdate, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto *column = new QWidget(this);
    // A maximum, not a fixed width: on narrower windows the column shrinks and the word-wrapped
    // labels take more lines.
    column->setMaximumWidth(420);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(0);
    auto *title = new StyledLabel(translate(QStringLiteral("no_server_connection")), TextStyleSelector::heading24(), column);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addSpacing(12);
    auto *message = new StyledLabel(translate(QStringLiteral("data_temporarily_unavailable")) + u'\n'
                                        + translate(QStringLiteral("refresh_page_for_retry")),
                                    TextStyleSelector::description16(), column);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    layout->addWidget(message);
    layout->addSpacing(24);
    // The callback is moved into the button, so onUpdate must not be used after this line.
    _update = new BlackButton({.onPressed = std::move(onUpdate), .label = translate(QStringLiteral("update"))}, column);
    _update->setFixedHeight(48);
    layout->addWidget(_update);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

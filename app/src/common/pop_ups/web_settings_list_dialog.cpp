/*
 * Builds a fixed-height card in which the title and the opener's content share one scroll area,
 * while a divider and the support link stay put below it. The scroll bar's value drives the
 * divider through _handleScroll. A tap on the link goes to _openSupport, which prefers the
 * opener's action and otherwise closes the dialog before it starts the help chat.
 */
#include "common/pop_ups/web_settings_list_dialog.h"

#include "common/pop_ups/dialog_card.h"
#include "common/styles/text_style_selector.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/wrappers/transparent_scroll_area.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

WebSettingsListDialog::WebSettingsListDialog(Params params, QWidget *parent)
    : DialogFrame({.width = params.width, .closeGap = 6, .onClose = params.onClose}, parent)
    , _onSupport(std::move(params.onSupport))
    , _divider(new CustomDivider(0, 1, KitColors::border))
    , _support(new GrayBorderedTextContainer(translate(QStringLiteral("write_to_support")), [this] { _openSupport(); }))
{
    card()->setFixedHeight(460);
    QVBoxLayout *body = card()->body();
    body->addSpacing(18);

    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(18, 0, 18, 0);
    column->setSpacing(0);
    auto *title = new StyledLabel(params.title, TextStyleSelector::getHeaderInnerPageStyle(this));
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("webSettingsListTitle"));
    column->addWidget(title);
    column->addSpacing(12);
    if (params.content)
        column->addWidget(params.content);
    // Takes up the spare height, so short content stays at the top instead of spreading out.
    column->addStretch(1);
    _scroll = transparentScrollArea(inner);
    body->addWidget(_scroll, 1);

    // Hidden explicitly to match the initial _showDivider; otherwise the line would appear
    // together with the dialog.
    _divider->setVisible(false);
    body->addWidget(_divider);
    body->addSpacing(20);
    auto *linkRow = new QHBoxLayout;
    linkRow->setContentsMargins(18, 0, 18, 18);
    linkRow->addStretch(1);
    linkRow->addWidget(_support);
    linkRow->addStretch(1);
    body->addLayout(linkRow);

    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { _handleScroll(); });
}

void WebSettingsListDialog::_handleScroll()
{
    // The signal comes with each scroll step, but only crossing the top matters: going from 0 to 5
    // shows the line, going on from 5 to 40 returns early.
    const bool scrolled = _scroll->verticalScrollBar()->value() > 0;
    if (scrolled == _showDivider)
        return;
    _showDivider = scrolled;
    _divider->setVisible(scrolled);
}

void WebSettingsListDialog::_openSupport()
{
    if (_onSupport) {
        // A local copy keeps the action alive if it deletes the dialog, and the member with it,
        // while it runs.
        const auto onSupport = _onSupport;
        onSupport();
        return;
    }
    close(); // may delete this dialog
    // Must not touch a member, since the dialog may be gone by now.
    launch(WhatsAppLink::openWhatsAppHelp(), QStringLiteral("open the help chat"));
}

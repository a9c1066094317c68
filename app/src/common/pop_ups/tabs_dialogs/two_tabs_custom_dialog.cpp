/*
 * Shows one of two tab contents under a pair of chips, with the opener's integer property holding
 * the selection. A tapped chip only writes 0 or 1 to that property; the notifier registered in the
 * constructor then calls _showTab, which updates the chips, builds the new content and removes the
 * old one. A change written by the opener takes the same path.
 */
#include "common/pop_ups/tabs_dialogs/two_tabs_custom_dialog.h"

#include "common/animations/opacity_fade.h"
#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/tabs_dialogs/dialog_tab_chip.h"
#include "platform/navigation/navigator.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// A missing property counts as tab 0 and a value other than 0 as tab 1, so 2 or -1 also gives 1.
int tabOf(const QProperty<int> *selected)
{
    return selected && selected->value() != 0 ? 1 : 0;
}

} // namespace

TwoTabsCustomDialog::TwoTabsCustomDialog(Params params, QWidget *parent)
    : DialogFrame({.width = 640, .closeGap = 6, .fillsHeight = false}, parent)
    , _params(std::move(params))
    , _first(new DialogTabChip(_params.firstTabLabel, tabOf(_params.selectedTab) == 0, [this] {
        if (_params.selectedTab)
            _params.selectedTab->setValue(0);
    }))
    , _second(new DialogTabChip(_params.secondTabLabel, tabOf(_params.selectedTab) == 1, [this] {
        if (_params.selectedTab)
            _params.selectedTab->setValue(1);
    }))
    , _content(new DialogCard)
    , _stack(new QStackedLayout)
{
    // The frame's card is the tab block: it swallows taps and draws nothing itself.
    card()->setFilled(false);
    auto *chips = new QHBoxLayout;
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    chips->addWidget(_first);
    chips->addWidget(_second);
    chips->addStretch(1);
    card()->body()->addLayout(chips);

    _content->setSquareTopLeft(true);
    _content->setObjectName(QStringLiteral("tabContentCard"));
    // The cross-fade needs both contents visible at once; the default mode would hide the outgoing
    // one as soon as the current widget changes.
    _stack->setStackingMode(QStackedLayout::StackAll);
    _content->body()->addLayout(_stack);
    card()->body()->addWidget(_content);

    // _shownTab is still -1 here, so the early return in _showTab cannot apply and the first
    // content is built, without a fade.
    _showTab(tabOf(_params.selectedTab), false);
    // The handle is a member, so the callback is unregistered when the dialog is destroyed, even
    // if the property lives on.
    if (_params.selectedTab)
        _tabNotifier = _params.selectedTab->addNotifier([this] { _showTab(tabOf(_params.selectedTab), true); });
}

void TwoTabsCustomDialog::closeDialog()
{
    if (Navigator *navigator = Navigator::instance(); navigator && navigator->canPop())
        navigator->back();
}

void TwoTabsCustomDialog::_showTab(int tab, bool animated)
{
    _first->setSelected(tab == 0);
    _second->setSelected(tab == 1);
    if (tab == _shownTab)
        return;
    _shownTab = tab;
    const TabBuilder &build = tab == 0 ? _params.firstTab : _params.secondTab;
    QWidget *incoming = build ? build() : new QWidget;
    QPointer<QWidget> outgoing = _shown;
    _shown = incoming;
    _stack->addWidget(incoming);
    _stack->setCurrentWidget(incoming);
    if (!outgoing)
        return;
    if (animated) {
        using namespace std::chrono_literals;
        fadeOpacity(incoming, 0, 1, 150ms, QEasingCurve::OutCubic);
        // The guarded pointer is checked again at the end because the widget may be deleted while
        // the fade runs.
        fadeOpacity(outgoing, 1, 0, 150ms, QEasingCurve::InCubic, [outgoing] {
            if (outgoing) {
                outgoing->hide();
                outgoing->deleteLater();
            }
        });
    } else {
        outgoing->deleteLater();
    }
}

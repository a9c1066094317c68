#pragma once

#include "common/pop_ups/dialog_frame.h"

#include <QPointer>
#include <QProperty>

class DialogCard;
class DialogTabChip;
class QStackedLayout;

// A 640-wide dialog with two tab chips over a white card that shows the selected tab. The
// selected tab is the opener's value, so it survives a rebuild of the dialog; a tab's
// content is built afresh each time it is shown, and a change cross-fades over 150 ms. The
// cross and a tap beside the tab block close the topmost route.
class TwoTabsCustomDialog : public DialogFrame {
    Q_OBJECT
public:
    using TabBuilder = std::function<QWidget *()>;

    struct Params {
        QString firstTabLabel;
        QString secondTabLabel;
        TabBuilder firstTab;
        TabBuilder secondTab;
        QProperty<int> *selectedTab = nullptr;
    };

    explicit TwoTabsCustomDialog(Params params, QWidget *parent = nullptr);

    DialogTabChip *chip(int index) const { return index == 0 ? _first : _second; }
    // The content of the shown tab (the incoming one while a change fades).
    QWidget *shownContent() const { return _shown; }
    int shownTab() const { return _shownTab; }

    // Closes the topmost route, with no result.
    static void closeDialog();

private:
    void _showTab(int tab, bool fade);

    Params _params;
    DialogTabChip *_first;
    DialogTabChip *_second;
    DialogCard *_content;
    QStackedLayout *_stack;
    QPointer<QWidget> _shown;
    int _shownTab = -1;
    QPropertyNotifier _tabNotifier;
};

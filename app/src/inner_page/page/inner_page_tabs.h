#pragma once

#include <QList>
#include <QString>

#include <functional>

class QStackedWidget;
class QWidget;

// The tab table of the inner page: which view each tab index shows, per layout and role.
// The stored tab index means the same in both layouts; an index beyond a table shows its
// fallback entry (1 for an employee, else 0) without changing the index. The owners of the
// tab views fill their entries through install() from the composition root; an entry not
// installed shows a placeholder naming the tab.
class InnerPageTabs {
public:
    enum class Layout { wide, narrow };
    using Builder = std::function<QWidget *()>;

    struct Entry {
        QString viewName; // the view the entry stands for ("TechmapLayout")
        QString titleKey; // the translation key of its title
    };

    InnerPageTabs() = delete;

    static const QList<Entry> &table(Layout layout, bool employee);
    // The entry an index shows in a table of `count` entries.
    static int resolveIndex(int tabIndex, int count, bool employee);
    // Installs the view of an entry; replaces an earlier builder of the same entry.
    static void install(Layout layout, bool employee, int index, Builder builder);
    static void uninstallAll();
    // A new view of the entry: the installed builder's, else the placeholder.
    static QWidget *build(Layout layout, bool employee, int index);
    static bool isInstalled(Layout layout, bool employee, int index);
    // Whether a frame built now uses the employee's tables; the employee's day-task tab has
    // its controller registered first.
    static bool prepareRole();
    // Shows the tab's page in the frame's stack. While the stack is on screen, on the next
    // turn: the tab change has then reached every watcher, so a tab whose controller is made
    // when its page first shows (and loads at its start) does not also hear the change that
    // showed it and load again.
    static void show(QStackedWidget &stack, int index);
};

#pragma once

#include "platform/controllers/controller.h"

#include <QProperty>
#include <QString>

// The selected tab of the inner page and the techmap guide hint, for the whole application:
// registered at start by the initial binding and not tied to the page's route, so the main
// menu and other areas can choose a tab before or while the page is open (docs/inner-page.md
// has the tab tables). Tabs are chosen through onTabClick; the two openers of the main menu
// (setDefaultObjectPage, setSecondPage) are the only other writers of tabIndex.
class InnerPageController : public Controller {
    Q_OBJECT
public:
    static inline const QString techmapGuideHintHiddenKey = QStringLiteral("techmap_guide_hint_hidden_v1");
    static inline const QString clearCachesReason = QStringLiteral("InnerPageController.clearTaskRelatedCaches");

    // Tab numbers (the same in both layouts; the employee's tasks are 1).
    enum Tab { indicators = 0, techmap = 1, journal = 2, control = 3, equipment = 4, climate = 5, registry = 6,
               analytics = 7, monitoring = 8 };

    QProperty<int> tabIndex{0};
    QProperty<bool> isTechmapGuideHintVisible{true};

    // 1 for an employee of the selected company, else 0 (also without a main menu).
    int defaultObjectPageIndex() const;
    void setDefaultObjectPage();
    void setSecondPage() { tabIndex = 1; }
    // The journal's tasks on wide windows for a non-employee.
    void setThirdPage();
    // Closes the chart overlay, records the tab's event and selects it (unbounded).
    void onTabClick(int index);
    void clearTaskRelatedCaches();
    // The side menu's "main_page": closes the chart overlay, clears the task caches and
    // leaves the page.
    void back();

protected:
    void onInit() override;
};

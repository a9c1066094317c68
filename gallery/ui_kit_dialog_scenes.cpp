/*
 * Builds the gallery's scenes for the settings list dialog, the two-tab dialog and the support
 * button. Each dialog scene pairs the caller's backdrop page with a callback that the gallery runs
 * once that page is shown, so the dialog opens over it. The tab scenes share one property for the
 * selected tab, written just before the dialog is created.
 */
#include "ui_kit_dialog_scenes.h"

#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/tabs_dialogs/two_tabs_custom_dialog.h"
#include "common/pop_ups/web_overlay_dialog_barrier.h"
#include "common/pop_ups/web_settings_list_dialog.h"
#include "common/styles/text_style_selector.h"
#include "common/pop_ups/support/support_appbar_button.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text/styled_label.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Zones repeat 1, 2, 3 while units count up: i = 3 gives unit 4 in zone 1. Sixteen rows need 16 ×
// 36 + 15 × 12 = 756 pixels, three rows only 132.
QWidget *controlUnits(int count)
{
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (int i = 0; i < count; ++i) {
        auto *row = new StyledLabel(QStringLiteral("Control unit %1 · zone %2 · online").arg(i + 1).arg(i % 3 + 1),
                                    TextStyleSelector::description14());
        row->setFixedHeight(36);
        column->addWidget(row);
    }
    return list;
}

void showList(bool scrolled)
{
    WebOverlayDialogBarrier::show([scrolled](std::function<void()> remove) {
        auto *dialog = new WebSettingsListDialog(
            {.onClose = remove, .title = "Control unit. Greenhouse North", .content = controlUnits(scrolled ? 16 : 3)});
        // The scroll waits for the event loop because a scrollbar clamps its value to the range,
        // which is known only after layout. With the dialog as context, the call is dropped if the
        // dialog is destroyed first.
        if (scrolled)
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->scrollArea()->verticalScrollBar()->setValue(120);
            });
        return dialog;
    });
}

// A function-local static, because the dialog receives its address and outlives the call that
// opens it.
QProperty<int> &selectedTab()
{
    static QProperty<int> tab(0);
    return tab;
}

QWidget *tabText(const QString &title, const QString &text)
{
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(new StyledLabel(title, TextStyleSelector::heading20()));
    auto *body = new StyledLabel(text, TextStyleSelector::description14());
    body->setWordWrap(true);
    column->addWidget(body);
    return tab;
}

void showTabs(int tab)
{
    selectedTab() = tab;
    showKitDialog([] {
        return new TwoTabsCustomDialog(
            {.firstTabLabel = "Stage",
             .secondTabLabel = "Object registry data",
             .firstTab = [] { return tabText("Vegetative growth", "Day 12 of 30. Targets: 24 °C by day, 19 °C by night."); },
             .secondTab = [] { return tabText("Row 4", "Area 120 m², 3 sections, planted on 2 March."); },
             .selectedTab = &selectedTab()});
    });
}

QWidget *linksPage()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(24);
    column->addWidget(new SupportAppbarButton);
    column->addStretch(1);
    // Without this the palette's window colour would not be painted behind the button.
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    content->setPalette(palette);
    return content;
}

} // namespace

QList<GalleryScene> listAndTabDialogScenes(std::function<QWidget *()> backdrop)
{
    return {
        {"settings-list-dialog", backdrop, [] { showList(false); }},
        {"settings-list-dialog-scrolled", backdrop, [] { showList(true); }},
        {"two-tabs-dialog", backdrop, [] { showTabs(0); }},
        {"two-tabs-dialog-second", backdrop, [] { showTabs(1); }},
        {"support-app-bar-button", linksPage},
    };
}

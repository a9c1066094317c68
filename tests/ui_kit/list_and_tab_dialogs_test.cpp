/*
 * Opens the settings-list dialog and the two-tab dialog in a fixture window and drives them by
 * taps and scroll positions. The tests read the outcome from the dialogs' accessors, from the
 * layer count of the navigator and from logs and build counters that their callbacks fill. Each
 * dialog is created by a builder passed to a show function, and the layout must settle before
 * sizes, scroll ranges or tap points mean anything. The launcher is replaced for each test, so a
 * link opened by a dialog stays inside the process.
 */
#include "async_test.h"
#include "kit_fixture.h"
#include "test_main.h"

#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/messenger_show_dialog.h"
#include "common/pop_ups/tabs_dialogs/dialog_tab_chip.h"
#include "common/pop_ups/tabs_dialogs/two_tabs_custom_dialog.h"
#include "common/pop_ups/web_overlay_dialog_barrier.h"
#include "common/pop_ups/web_settings_list_dialog.h"
#include "common/utils/links/url_launcher.h"
#include "common/widgets/containers/text_containers.h"
#include "common/pop_ups/support/support_appbar_button.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace list_and_tab_dialogs_test {

using namespace std::chrono_literals;

namespace {

// Agrees to everything and opens nothing. It keeps no log because these tests look at dialogs, not
// at addresses.
class NullLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl &) override { return true; }
    bool launch(const QUrl &, LaunchMode) override { return true; }
};

// A list of `rows` labelled rows, as the dialogs' openers put in.
QWidget *rowsOf(int rows)
{
    // Returned without a parent, so the dialog that receives it has to take it over.
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    for (int i = 0; i < rows; ++i) {
        auto *row = new QLabel(QStringLiteral("Control unit %1").arg(i + 1));
        // The fixed height makes the two data rows certain: 30 rows need at least 1200 pixels and
        // overflow the 460 pixel card, while 2 rows need 80 plus spacing and margins.
        row->setFixedHeight(40);
        column->addWidget(row);
    }
    return list;
}

// Each call counts as one build, and the object name lets a test tell which tab is shown.
QWidget *namedTab(const QString &name, int *builds)
{
    ++*builds;
    auto *tab = new QLabel(name);
    tab->setObjectName(name);
    return tab;
}

} // namespace

class ListAndTabDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { UrlLauncher::install(std::make_unique<NullLauncher>()); }
    void cleanup() { UrlLauncher::install(nullptr); }

    // The line above the support link shows only while the content is scrolled away from
    // its top; content that fits never shows it.
    void theDividerFollowsTheScrollOffset_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("short content") << 2 << false;
        QTest::newRow("long content") << 30 << true;
    }

    void theDividerFollowsTheScrollOffset()
    {
        QFETCH(int, rows);
        QFETCH(bool, scrolls);
        KitFixture f;
        showKitDialog([&] { return new WebSettingsListDialog({.onClose = [] {}, .title = "Control unit. North", .content = rowsOf(rows)}); });
        widget_helpers::settle();
        auto *dialog = f.find<WebSettingsListDialog>();
        QVERIFY(dialog);
        // The same height is expected for 2 rows and for 30, so the card doesn't shrink or grow
        // with its content.
        QCOMPARE(dialog->card()->height(), 460);
        QVERIFY(!dialog->showDivider());
        QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
        QCOMPARE(bar->maximum() > 0, scrolls);
        // For short content the maximum is 0, so this moves nothing and the divider must stay
        // hidden; for long content it jumps to the end.
        bar->setValue(bar->maximum());
        QCOMPARE(dialog->showDivider(), scrolls);
        // Both the flag and the widget are checked, since the flag could change without the line
        // being shown or hidden.
        QCOMPARE(dialog->divider()->isVisibleTo(dialog), scrolls);
        bar->setValue(0);
        QVERIFY(!dialog->showDivider());
        QVERIFY(!dialog->divider()->isVisibleTo(dialog));
    }

    // Without onSupport the link closes the dialog first and then opens the chooser; with
    // it only onSupport runs.
    void theSupportLink_data()
    {
        QTest::addColumn<bool>("withOnSupport");
        QTest::newRow("no onSupport") << false;
        QTest::newRow("onSupport") << true;
    }

    void theSupportLink()
    {
        QFETCH(bool, withOnSupport);
        KitFixture f;
        QStringList calls;
        // The QPointer becomes null when the entry is destroyed, which is how the test sees below
        // whether the dialog was closed.
        QPointer<OverlayEntry> entry = WebOverlayDialogBarrier::show([&](std::function<void()> remove) {
            WebSettingsListDialog::Params params{.onClose =
                                                     [&calls, remove] {
                                                         // Logged before the removal. The callback holds its
                                                         // own copy of remove, because the builder's
                                                         // parameter is gone by the time the link is tapped.
                                                         calls << "close";
                                                         remove();
                                                     },
                                                 .title = "Sensor settings",
                                                 .content = rowsOf(1)};
            // Set only for the second data row, because the dialog's behaviour depends on whether
            // the callback is present.
            if (withOnSupport)
                params.onSupport = [&calls] { calls << "support"; };
            return new WebSettingsListDialog(params);
        });
        widget_helpers::settle();
        f.tap(f.find<WebSettingsListDialog>()->supportLink());
        if (withOnSupport) {
            // No close entry, a live barrier entry and no chooser: the callback replaces the whole
            // default action, and closing is left to whoever supplied it.
            QCOMPARE(calls, QStringList{"support"});
            QVERIFY(entry);
            QVERIFY(!f.find<MessengerShowDialog>());
        } else {
            // The dialog's own entry is gone while the chooser is visible, so the chooser doesn't
            // depend on the dialog that led to it.
            QCOMPARE(calls, QStringList{"close"});
            QVERIFY(!entry);
            QVERIFY(f.find<MessengerShowDialog>());
        }
    }

    void theAppBarSupportButtonOpensTheChooserOverAnyPage()
    {
        KitFixture f;
        f.navigator.toPage({.name = "/controlUnitSettings", .page = [] { return new SupportAppbarButton; }});
        widget_helpers::settle();
        auto *button = f.find<SupportAppbarButton>();
        QVERIFY(button);
        QCOMPARE(button->link()->text(), QString("write_to_support")); // no tables in this test
        // The tap goes to the link inside the button, as the link is the widget that a user hits.
        f.tap(button->link());
        QVERIFY(f.overlay().isDialogOpen());
        QVERIFY(f.find<MessengerShowDialog>());
    }

    // The opener's value decides the tab; each showing builds the tab afresh, a tap on the
    // selected chip changes nothing and the cross closes the dialog.
    void theTabsFollowTheOpenersValue()
    {
        KitFixture f;
        // Starts at 1 so that the dialog has to read the property; a dialog that opened on its
        // first tab regardless would fail the checks below.
        QProperty<int> selected(1);
        int firstBuilds = 0;
        int secondBuilds = 0;
        showKitDialog([&] {
            return new TwoTabsCustomDialog({.firstTabLabel = "Stage",
                                            .secondTabLabel = "Object registry data",
                                            .firstTab = [&] { return namedTab("stageTab", &firstBuilds); },
                                            .secondTab = [&] { return namedTab("registryTab", &secondBuilds); },
                                            .selectedTab = &selected});
        });
        widget_helpers::settle();
        auto *dialog = f.find<TwoTabsCustomDialog>();
        QVERIFY(dialog);
        // That is 540 pixels in a window 1280 wide, so the dialog keeps its own width instead of
        // filling the window.
        QCOMPARE(dialog->width(), 640 - 2 * 50);
        QVERIFY(!dialog->chip(0)->isSelected());
        QVERIFY(dialog->chip(1)->isSelected());
        QCOMPARE(dialog->shownContent()->objectName(), QString("registryTab"));

        f.tap(dialog->chip(1));
        // Still the one build made on opening, so tapping the selected chip neither rebuilds the
        // tab nor writes another value.
        QCOMPARE(secondBuilds, 1);
        QCOMPARE(selected.value(), 1);

        f.tap(dialog->chip(0));
        // The dialog writes the tapped index back into the opener's property, so the link between
        // them works in both directions.
        QCOMPARE(selected.value(), 0);
        QVERIFY(dialog->chip(0)->isSelected());
        QCOMPARE(dialog->shownContent()->objectName(), QString("stageTab"));
        selected = 1; // the opener may switch it too
        // Read straight after the assignment without settling, so the content must be switched
        // while the property changes.
        QCOMPARE(dialog->shownContent()->objectName(), QString("registryTab"));
        // One build on opening and one on this return: a tab that was left is not kept for reuse.
        // The first tab was shown once and stays at 1.
        QCOMPARE(secondBuilds, 2);
        QCOMPARE(firstBuilds, 1);
        // The outgoing tab fades out and goes.
        QTRY_COMPARE(dialog->findChildren<QLabel *>().size(), 1);

        f.tap(dialog->closeButton());
        QCOMPARE(f.layerCount(), 0);
    }

    // Three taps go from the tab row through the content card to the empty column; only the last
    // may close the dialog.
    void tapsBesideTheTabBlockCloseButOnItDoNot()
    {
        KitFixture f;
        QProperty<int> selected(0);
        showKitDialog([&] {
            return new TwoTabsCustomDialog(
                {.firstTabLabel = "A", .secondTabLabel = "B", .firstTab = [] { return new QLabel("a"); },
                 .secondTab = [] { return new QLabel("b"); }, .selectedTab = &selected});
        });
        widget_helpers::settle();
        auto *dialog = f.find<TwoTabsCustomDialog>();
        // Beside the chips, on the tab row: part of the tab block.
        f.tap(dialog->card(), QPoint(dialog->card()->width() - 4, 4));
        QCOMPARE(f.layerCount(), 1);
        f.tap(dialog->card()->findChild<DialogCard *>("tabContentCard"));
        QCOMPARE(f.layerCount(), 1);
        // In the column, between the cross and the tab block.
        f.tap(dialog, QPoint(4, dialog->card()->y() - 3));
        // The point is 3 pixels above the card's top edge, so it lies within the dialog widget but
        // outside the tab block.
        QCOMPARE(f.layerCount(), 0);
    }
};

// The macro takes the test class, and the moc include at the end is needed because a Q_OBJECT
// class is declared in a source file.
ZELVANE_TEST_MAIN(ListAndTabDialogsTest)

} // namespace list_and_tab_dialogs_test

#include "list_and_tab_dialogs_test.moc"

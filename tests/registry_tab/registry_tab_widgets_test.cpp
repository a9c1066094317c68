// The registry tab's screens offscreen: one view per state, the settings page in both modes
// and at the width where the grouping inputs go side by side, the type list scrolling to a
// block, the area picker's name, and the fake table behind the blur.

#include "registry_tab_fixture.h"
#include "test_main.h"
#include "temp_app_dir.h"
#include "widget_helpers.h"

#include "household_registry/application/household_registry_base_settings_page_controller.h"
#include "household_registry/application/household_registry_settings_page_controller.h"
#include "household_registry/presentation/household_registry_base_settings_page.h"
#include "household_registry/presentation/household_registry_page.h"
#include "household_registry/presentation/household_registry_settings_page.h"
#include "household_registry/presentation/registry_placeholders.h"

#include "common/database/data_repository.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/text_fields/input_field.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace registry_tab_widgets_test {

using Settings = HouseholdRegistrySettingsPageController;

// Each test, and each row of a data-driven one, gets a new RegistryTabSession from init(). The
// test puts its controllers through that session and builds its page on the stack over them, so
// the page is destroyed when the test function returns, before cleanup() resets the session and
// clears the controllers the page refers to. A page kept in a member would break that order.
class RegistryTabWidgetsTest : public QObject {
    Q_OBJECT

    TempAppDir _appDir;
    std::unique_ptr<RegistryTabSession> _session;
    ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    // Pictures are an extra output: with the variable unset or empty the same checks run and no
    // file is written.
    static bool pictures() { return !qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"); }

    // The tab over a bound registry of 10 rows, its settings opened in the given mode.
    HouseholdRegistryPageController *tabWithSettings(bool edit)
    {
        _session->put<HouseholdRegistryTablePageController>();
        HouseholdRegistryPageController *tab = _session->putTab();
        _session->put<Settings>();
        // Only edit mode applies a registry. Create mode opens the settings with none applied, so
        // a test must not count on the ten rows there.
        if (edit) {
            runTask(tab->applyExternalRegistryUpdate(RegistryModel::fromJson(RegistryTabSession::registryJson("r1", 10))));
            tab->openSettingsFromTable();
        } else {
            tab->openCreateSettings();
        }
        return tab;
    }

private slots:
    void initTestCase()
    {
        // The result is dropped. The first use of DataRepository falls here, ahead of the tests,
        // instead of inside whichever test comes first.
        runTask(DataRepository::getColumnWidths(QStringLiteral("none")));
        Language().installInto(Translations::instance());
        // One fixed language for the whole class, so the label widths measured in
        // settingsPageInBothModes are those of the same texts on every machine.
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    // The inner page stays loading, so the tab sends no request unless a test lets it.
    void init() { _session = std::make_unique<RegistryTabSession>(); }

    void cleanup()
    {
        // Work still queued by the test runs here while its session, backend and hooks exist;
        // after the reset it would find them gone.
        widget_helpers::settle();
        _session.reset();
    }

    void createPromptOpensTheSettingsInCreateMode()
    {
        // An area without a registry is answered with status 200 and an empty object, not with an
        // error. The tab has to read that as the empty state.
        _session->backend.backend.on("GET", RegistryTabSession::registryPath("area-1"), FakeReply::json(200, QJsonObject{}));
        _session->put<Settings>();
        // Set before the tab is put, so the tab finds the inner page loaded from its first look
        // and goes on to request the registry.
        _session->indicatorsLoading = false;
        HouseholdRegistryPageController *tab = _session->putTab();
        HouseholdRegistryPage page(*tab);
        QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
        QVERIFY(waitUntil([tab] { return tab->uiState.value() == RegistryUiState::empty; }));
        auto *prompt = page.currentView()->findChild<RegistryEmptyPopup *>();
        QVERIFY(prompt);
        if (pictures())
            widget_helpers::grabPng(page, QStringLiteral("registry-create-prompt-1280x800"));
        // Searched inside the prompt rather than the page, so that another KitButton of the page
        // cannot be clicked by mistake.
        auto *button = prompt->findChild<KitButton *>();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        widget_helpers::settle();
        QCOMPARE(tab->uiState.value(), RegistryUiState::notCreated);
        auto *settings = qobject_cast<HouseholdRegistrySettingsPage *>(page.currentView());
        QVERIFY(settings);
        // The back button tells the two modes apart: settingsPageInBothModes expects one in edit
        // mode only. Its absence here shows that the prompt led to create mode.
        QVERIFY(!settings->backButton());
    }

    // The grouping inputs go side by side from 1020 px; the list of types stands beside the
    // fields from 720 px and under them, as wide as they are, below that. Either way every
    // field name has room for its longest word.
    void settingsPageInBothModes_data()
    {
        // The pairs 1019/1020 and 719/720 stand on both sides of each limit, so moving a limit by
        // one pixel fails a row. "create" at 1280 expects no side-by-side inputs although it is
        // wide enough, because create mode has no grouping inputs at all.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<bool>("panelBeside");
        QTest::newRow("create") << false << 1280 << false << true;
        QTest::newRow("edit 1019") << true << 1019 << false << true;
        QTest::newRow("edit 1020") << true << 1020 << true << true;
        QTest::newRow("create 720") << false << 720 << false << true;
        QTest::newRow("create 719") << false << 719 << false << false;
        QTest::newRow("create 500") << false << 500 << false << false;
        QTest::newRow("edit 500") << true << 500 << false << false;
    }

    void settingsPageInBothModes()
    {
        QFETCH(bool, edit);
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        QFETCH(bool, panelBeside);
        tabWithSettings(edit);
        // find() is dereferenced unchecked; it relies on tabWithSettings() having put the settings
        // controller just before.
        HouseholdRegistrySettingsPage page(*registry().find<Settings>());
        QVERIFY(widget_helpers::showOffscreen(page, QSize(width, 800)));
        QCOMPARE(page.backButton() != nullptr, edit);
        QCOMPARE(page.groupingInputs() != nullptr, edit);
        QCOMPARE(page.panelBesideList(), panelBeside);
        QCOMPARE(page.panelSpacing(), panelBeside ? (edit ? 198 : 150) : 0);
        QCOMPARE(page.groupingSideBySide(), sideBySide);
        // The list's corner is mapped to the page, since its own position is relative to its
        // direct parent and could not be compared with the panel's.
        const QRect list(page.typeList()->mapTo(&page, QPoint()), page.typeList()->size());
        const QRect panel = page.typePanel()->geometry();
        if (panelBeside) {
            QCOMPARE(panel.width(), HouseholdRegistrySettingsPage::panelWidth);
            // QRect::right() is the last pixel inside: a list 100 px wide from 0 ends at 99, and a
            // panel touching it starts at 100.
            QVERIFY(panel.left() >= list.right());
        } else {
            QVERIFY2(panel.top() >= list.bottom(), qPrintable(QStringLiteral("panel %1, list bottom %2").arg(panel.top()).arg(list.bottom())));
            QVERIFY(panel.width() >= list.width());
        }
        QCOMPARE(page.width(), width); // it fits the window rather than forcing it wider
        const QWidget *viewport = page.typeList()->viewport();
        int names = 0;
        for (const QLabel *name : page.typeList()->widget()->findChildren<QLabel *>()) {
            // isVisibleTo() asks only whether a label would show with the page, not whether it is
            // scrolled into view, so names far down the list are measured too. Labels without word
            // wrap are passed over.
            if (!name->wordWrap() || !name->isVisibleTo(&page))
                continue;
            ++names;
            int longestWord = 0;
            // Wrapping breaks a text between words, so the widest single word sets the least width
            // a label needs. For "Planned total yield" that is the widest of the three words, not
            // the whole text.
            for (const QString &word : name->text().split(u' ', Qt::SkipEmptyParts))
                longestWord = std::max(longestWord, name->fontMetrics().horizontalAdvance(word));
            // The right edge is taken in the viewport's coordinates, because a label can be wide
            // enough in itself and still run out of the part that shows.
            const int shownRight = name->mapTo(viewport, name->contentsRect().topRight()).x();
            QVERIFY2(name->contentsRect().width() >= longestWord && shownRight < viewport->width(),
                     qPrintable(QStringLiteral("\"%1\": %2 px wide for a longest word of %3, ends at %4 of %5")
                                    .arg(name->text())
                                    .arg(name->contentsRect().width())
                                    .arg(longestWord)
                                    .arg(shownRight)
                                    .arg(viewport->width())));
        }
        // Without this the loop would also pass when it finds no labels to measure.
        QVERIFY(names > 10);
        if (pictures() && (width == 1280 || width == 1020 || width == 500))
            widget_helpers::grabPng(page, QStringLiteral("registry-settings-%1-%2x800")
                                              .arg(edit ? QStringLiteral("edit") : QStringLiteral("create"))
                                              .arg(width));
    }

    void typeEntryScrollsItsBlockToTheTop()
    {
        tabWithSettings(false);
        Settings *settings = registry().find<Settings>();
        HouseholdRegistrySettingsPage page(*settings);
        QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
        QCOMPARE(settings->activeTypeIndex.value(), 0);
        QTest::mouseClick(page.typeEntry(2), Qt::LeftButton);
        QScrollBar *bar = page.typeList()->verticalScrollBar();
        // A block near the end cannot reach the top, as the bar stops at its maximum: a block at y
        // 900 with a maximum of 700 gives a target of 700. The check for a target above 0 makes
        // sure the click has something to scroll.
        const int target = std::min(page.typeBlock(2)->y(), bar->maximum());
        QVERIFY(target > 0);
        QVERIFY(waitUntil([bar, target] { return bar->value() == target; }, zelvane_tests::patientWaitMs));
        // Read only after the bar has arrived, so an index that follows the scroll position on the
        // way has to end on the clicked entry.
        QCOMPARE(settings->activeTypeIndex.value(), 2);
    }

    // A column that another block gains leaves the own column being named in the first block
    // as it is: the same field, with its focus, caret and text, and nothing committed.
    void aDraftBeingTypedSurvivesAChangeInAnotherBlock()
    {
        tabWithSettings(false);
        Settings *settings = registry().find<Settings>();
        HouseholdRegistrySettingsPage page(*settings);
        QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
        // QApplication::focusWidget() stays null while none of the application's windows is
        // active, and the search for the draft below goes by focus.
        page.activateWindow();
        settings->startAddCustomParamForType(0);
        QLineEdit *draft = nullptr;
        QVERIFY(waitUntil([&] {
            draft = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return draft != nullptr;
        }, zelvane_tests::patientWaitMs));
        // The QPointer turns null when the field is destroyed, so a rebuilt block fails the check
        // below instead of leading to a dangling pointer.
        const QPointer<QLineEdit> typing = draft;
        QTest::keyClicks(typing, QStringLiteral("Half"));
        // Moves the caret from 4 to 2, inside the word. A field refilled through setText() would
        // have its caret at the end, which the later check for 2 would notice.
        typing->setCursorPosition(2);

        // The property notifies on assignment, so the hash is copied, changed and then stored as a
        // whole. Block 3 gains a column while the draft belongs to block 0.
        QHash<int, QStringList> keys = settings->customKeysByType.value();
        keys[3].append(QStringLiteral("user_added_elsewhere"));
        settings->customKeysByType = keys;
        widget_helpers::settle();

        QVERIFY(typing);
        QVERIFY(typing->hasFocus());
        QCOMPARE(typing->text(), QStringLiteral("Half"));
        QCOMPARE(typing->cursorPosition(), 2);
        QVERIFY(settings->hasDraft(0));
        QVERIFY(settings->customKeysForType(0).isEmpty());
    }

    void groupingStepIsRegisteredWhileItShows()
    {
        HouseholdRegistryPageController *tab = tabWithSettings(false);
        {
            // The page has a scope of its own so that the last check of the test runs after its
            // destruction. The step is still open at that moment, and its controller has to leave
            // the registry with the page.
            HouseholdRegistryPage page(*tab);
            QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
            tab->openBaseSettingsForCreate({"berry_batch", "staff"}, {});
            QVERIFY(registry().isRegistered<HouseholdRegistryBaseSettingsPageController>());
            auto *step = qobject_cast<HouseholdRegistryBaseSettingsPage *>(page.currentView());
            QVERIFY(step);
            if (pictures()) {
                widget_helpers::grabPng(page, QStringLiteral("registry-base-settings-1280x800"));
                page.resize(500, 800);
                widget_helpers::settle();
                widget_helpers::grabPng(page, QStringLiteral("registry-base-settings-500x800"));
                page.resize(1280, 800);
                widget_helpers::settle();
            }
            QTest::keyClicks(step->countField()->editor(), QStringLiteral("2500"));
            // 2500 ends as 1000 and not as 250, so a count that grows too large is capped rather
            // than losing its last digit.
            QCOMPARE(step->countField()->editor()->text(), QStringLiteral("1000"));
            tab->backToCreateSettings();
            QVERIFY(!registry().isRegistered<HouseholdRegistryBaseSettingsPageController>());
            tab->openBaseSettingsForCreate({"staff"}, {});
            // The view is fetched again because the earlier pointer belongs to the step that was
            // closed. The empty field shows that the 1000 was not carried over to the new step.
            step = qobject_cast<HouseholdRegistryBaseSettingsPage *>(page.currentView());
            QVERIFY(step->countField()->editor()->text().isEmpty());
        }
        QVERIFY(!registry().isRegistered<HouseholdRegistryBaseSettingsPageController>());
    }

    void tableLayoutFollowsTheWidth_data()
    {
        // The two widths follow different rules. In the wide layout either flag brings the
        // placeholder; in the narrow one only the inner page's flag does, so a loading table shows
        // itself there.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("innerPageLoading");
        QTest::addColumn<bool>("tableLoading");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("wide, the table loads") << 1280 << false << true << true;
        QTest::newRow("wide, loaded") << 1280 << false << false << false;
        QTest::newRow("narrow, the table loads: the table shows") << 500 << false << true << false;
        QTest::newRow("narrow, the inner page loads") << 500 << true << false << true;
    }

    void tableLayoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, innerPageLoading);
        QFETCH(bool, tableLoading);
        QFETCH(bool, placeholder);
        _session->areaId.clear(); // the flags alone: the tab loads nothing
        auto *table = _session->put<HouseholdRegistryTablePageController>();
        HouseholdRegistryPageController *tab = _session->putTab();
        runTask(tab->applyExternalRegistryUpdate(RegistryModel::fromJson(RegistryTabSession::registryJson("r1", 10))));
        // The flags are written after the registry has been applied, so that whatever applying it
        // does to them is over and the row's own combination holds.
        _session->indicatorsLoading = innerPageLoading;
        table->isPageLoading = tableLoading;
        HouseholdRegistryLayoutWithLoading layout(*tab, *table);
        QVERIFY(widget_helpers::showOffscreen(layout, QSize(width, 800)));
        widget_helpers::settle(); // the narrow form lays itself out after the resize
        if (pictures() && (width <= 550 || !tableLoading))
            widget_helpers::grabPng(layout, QStringLiteral("registry-table-%1-%2x800")
                                                .arg(placeholder ? QStringLiteral("loading") : QStringLiteral("rows"))
                                                .arg(width));
        QCOMPARE(layout.isNarrow(), width <= 550);
        QCOMPARE(layout.showsPlaceholder(), placeholder);
        // Widening the window brings the wide rule back.
        if (width <= 550) {
            layout.resize(1280, 800);
            widget_helpers::settle();
            QVERIFY(!layout.isNarrow());
            // For "narrow, the table loads" the resize alone turns the answer from no placeholder
            // to a placeholder, with no flag written in between.
            QCOMPARE(layout.showsPlaceholder(), innerPageLoading || tableLoading);
        }
    }

    // A registry whose key list holds a number comes from the backend and shows its rows.
    void aNumberAmongTheKeyNamesShowsTheRegistry_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 500;
    }

    void aNumberAmongTheKeyNamesShowsTheRegistry()
    {
        QFETCH(int, width);
        // The key list becomes [1, "index"]: a number where a column name is expected, followed by
        // a valid name.
        const QJsonObject registry =
            RegistryTabSession::withPrimaryKey(RegistryTabSession::registryJson("r1", 10), {1, "index"});
        _session->backend.backend.on("GET", RegistryTabSession::registryPath("area-1"),
                                     FakeReply::json(200, RegistryTabSession::wrapped(registry)));
        _session->indicatorsLoading = false;
        auto *table = _session->put<HouseholdRegistryTablePageController>();
        HouseholdRegistryPageController *tab = _session->putTab();
        // Waits for the tab and the table together, since either alone could be done before the
        // other. The condition accepts any state but loading, so an error state fails the next
        // comparison at once instead of using up the whole wait.
        QVERIFY(waitUntil([tab, table] {
            return tab->uiState.value() != RegistryUiState::loading && table->registryId() == QStringLiteral("r1")
                && !table->isPageLoading.value();
        }));
        QCOMPARE(tab->uiState.value(), RegistryUiState::ready);
        QVERIFY(!table->rows().isEmpty());

        HouseholdRegistryLayoutWithLoading layout(*tab, *table);
        QVERIFY(widget_helpers::showOffscreen(layout, QSize(width, 800)));
        widget_helpers::settle();
        QVERIFY(!layout.showsPlaceholder());
        if (pictures())
            widget_helpers::grabPng(layout, QStringLiteral("registry-numeric-key-%1x800").arg(width));
    }

    void areaPickerName_data()
    {
        // The cut keeps 25 characters and adds three points, so 30 letters become 28 characters,
        // while a name of exactly 25 stays whole. Blanks around a name are taken off and do not
        // show.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("30 characters") << QString(30, u'a') << QString(25, u'a') + QStringLiteral("...");
        QTest::newRow("25 characters") << QString(25, u'b') << QString(25, u'b');
        QTest::newRow("blanks around") << QStringLiteral("  North  ") << QStringLiteral("North");
    }

    void areaPickerName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(RegistryGrowingAreaPicker::shownName(name), shown);
    }

    void fakeTable()
    {
        // These texts are expected in Russian although initTestCase() sets en_US: the fake rows do
        // not go through the translations.
        QCOMPARE(RegistryFakeBlurTableBody::rowTexts(7),
                 QStringList({"", "2.3", "Баклажан ранний", "169", "Гибрид F1", "3", "1", "7", "Импульс"}));
        QCOMPARE(RegistryFakeBlurTableBody::rowTexts(0).at(1), QStringLiteral("Загрузка секции поток 1"));
        const QList<double> wide = RegistryFakeBlurTableBody::columnWidths(1500);
        QCOMPARE(wide.first(), 50.0);
        QCOMPARE(wide.at(1), 275.0);
        // The name column goes from 275 to 220 and does not shrink in proportion to the width,
        // which would give about 128 at 700.
        QCOMPARE(RegistryFakeBlurTableBody::columnWidths(700).at(1), 220.0);
    }
};

ZELVANE_TEST_MAIN(RegistryTabWidgetsTest)

} // namespace registry_tab_widgets_test

#include "registry_tab_widgets_test.moc"

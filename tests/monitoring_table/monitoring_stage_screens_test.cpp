#include "../models/record_fixtures.h"
#include "accessible_walk.h"
#include "async_test.h"
#include "backend_fixture.h"
#include "log_capture.h"
#include "monitoring_fixtures.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "app/inner_page_wiring.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/utils/translation_lookup.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/tabs_dialogs/dialog_tab_chip.h"
#include "common/pop_ups/tabs_dialogs/two_tabs_custom_dialog.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/underline_text_field.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_controller.h"
#include "inner_page/monitoring_table/all_stages_table/presentation/all_stages_table_page.h"
#include "inner_page/monitoring_table/dialogs/register_data_tab.h"
#include "inner_page/monitoring_table/dialogs/stage_with_register_dialog.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/header/monitoring_header.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/settings/monitoring_settings_page.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "localisation/language.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

namespace monitoring_stage_screens_test {

using namespace monitoring_fixtures;
using namespace monitoring_fixtures::weekLoad;

namespace {

SimpleStage simpleStage(const QString &id, const QString &name, StageType type = StageType::ordinary)
{
    SimpleStage stage;
    stage.id = id;
    stage.name = name;
    stage.type = type;
    return stage;
}

DateTime day(int month, int dayOfMonth)
{
    return DateTime::utc(2025, month, dayOfMonth, 6);
}

// A section with a done, a running and a planned stage around 5 March, or, when `overdue`,
// one whose current stage ended on 2 March.
SectionModel stagedSection(const QString &id, const QString &name, bool overdue, bool initial = false)
{
    SectionModel section;
    section.id = id;
    section.name = name;
    section.variety.title = u"Tomato"_qs;
    section.techmap.id = u"m-"_qs + id;
    section.techmap.stages = {simpleStage(u"i"_qs, u"Preparation"_qs, StageType::initial),
                              simpleStage(u"a"_qs, u"Seedlings"_qs), simpleStage(u"b"_qs, u"Flowering"_qs),
                              simpleStage(u"c"_qs, u"Fruiting"_qs)};
    if (initial) {
        section.stage = section.techmap.stages[0];
        return section;
    }
    section.stageIntervals.insert(u"a"_qs, {day(2, 24), day(3, overdue ? 2 : 1)});
    section.stageIntervals.insert(u"b"_qs, {day(3, overdue ? 3 : 2), day(3, 8)});
    section.stageIntervals.insert(u"c"_qs, {day(3, 9), day(3, 14)});
    if (overdue) {
        section.stage = section.techmap.stages[1];
        section.stageTransitions = {{u"a"_qs, u"Seedlings"_qs, day(2, 24), std::nullopt}};
    } else {
        section.stage = section.techmap.stages[2];
        section.stageTransitions = {{u"a"_qs, u"Seedlings"_qs, day(2, 24), day(3, 2)},
                                    {u"b"_qs, u"Flowering"_qs, day(3, 2), std::nullopt}};
    }
    return section;
}

void hover(QWidget *target, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

} // namespace

class MonitoringStageScreensTest : public BackendTestCase {
    Q_OBJECT

public:
    MonitoringStageScreensTest()
        : BackendTestCase(true)
    {
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        TranslationLookup::install([](const QString &key) { return translate(key); });
    }

private:
    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    MonitoringTableController *startMonitoring()
    {
        DateTime::setFixedCurrentTime(DateTime::utc(2025, 3, 5, 10));
        registry().put(std::make_unique<InnerPageController>());
        auto *inner = registry().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        inner->sections = QList<SectionModel>{stagedSection(u"s1"_qs, u"Tomatoes"_qs, false)};
        inner->selectedSection = inner->sections.value().first();
        return registry().put(std::make_unique<MonitoringTableController>(once()));
    }

    // The dialog of the first row's running bar ("Flowering"), with a next stage to go to.
    static StageDialogContext runningStageContext(AllStagesTableController &stages)
    {
        StageDialogContext context;
        context.row = stages.rows().first();
        context.segment = stages.getSegmentsForSection(context.row.section).value(1);
        context.segmentStage.id = context.segment.stageId;
        context.segmentStage.name = context.segment.label;
        context.currentStage = context.segmentStage;
        StageModel next;
        next.id = u"c"_qs;
        context.nextStage = next;
        return context;
    }

    AllStagesTableController *startStages()
    {
        DateTime::setFixedCurrentTime(DateTime::utc(2025, 3, 5, 10));
        SectionModel split = stagedSection(u"s2"_qs, u"Cucumbers"_qs, true);
        split.sectors = {{u"e1"_qs, u"Bed 4"_qs}, {u"e2"_qs, u"Bed 5"_qs}};
        const QList<SectionModel> sections{stagedSection(u"s1"_qs, u"Tomatoes"_qs, false), split,
                                           stagedSection(u"s3"_qs, u"Basil"_qs, false, true)};
        // The growing area holds the same sections, as when the page opens from the tab.
        registry().put(std::make_unique<InnerPageController>());
        auto *inner = registry().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        inner->sections = sections;
        return registry().put(std::make_unique<AllStagesTableController>(sections, 300, once()));
    }

    // The all-stages page filling a 1280 × 800 window; none when the window did not show.
    static AllStagesTablePage *showStagesPage(QWidget &window, AllStagesTableController &stages)
    {
        auto *page = new AllStagesTablePage(stages, [] {}, &window);
        page->setGeometry(0, 0, 1280, 800);
        if (!widget_helpers::showOffscreen(window, QSize(1280, 800)))
            return nullptr;
        widget_helpers::settle();
        return page;
    }

    // The settings page of a new table, alone in a window of 1280 x 800.
    static MonitoringSettingsPage *showSettingsPage(MonitoringTableController &monitoring, QWidget &window)
    {
        monitoring.openCreateSettings();
        auto *page = new MonitoringSettingsPage(monitoring, *registry().find<InnerGrowingAreaPageController>(), &window);
        page->setGeometry(0, 0, 1280, 800);
        if (!widget_helpers::showOffscreen(window, QSize(1280, 800)))
            return nullptr;
        QApplication::setActiveWindow(&window);
        widget_helpers::settle();
        return page;
    }

private slots:
    void cleanup()
    {
        QTest::qWait(20);
        registry().clear();
        QCoreApplication::processEvents();
        DateTime::setFixedCurrentTime(std::nullopt);
        _fixture.reset();
    }

    // Opening the all-stages table at the width it was made for keeps its controller; at
    // another width a new one replaces it.
    void allStagesControllerFollowsTheWidth()
    {
        MonitoringTableController *monitoring = startMonitoring();
        AllStagesTableController &first = monitoring->resolveAllStagesTableController(400, true);
        QCOMPARE(&monitoring->resolveAllStagesTableController(400, true), &first);
        QPointer<AllStagesTableController> old(&first);
        AllStagesTableController &wider = monitoring->resolveAllStagesTableController(320, true);
        QVERIFY(&wider != old.data() || !old);
        QTRY_VERIFY(!old);
        QCOMPARE(wider.leftColumnWidth(), 320.0);
        // Without the width check the registered one serves, whatever its width.
        QCOMPARE(&monitoring->resolveAllStagesTableController(), &wider);
        monitoring->backToMonitoring();
        QVERIFY(!registry().isRegistered<AllStagesTableController>());
    }

    // The grid shows a row per sector, starts scrolled to today, and one offset moves the
    // names and the bars together.
    void allStagesGrid()
    {
        AllStagesTableController *stages = startStages();
        QCOMPARE(stages->rows().size(), 4);
        GrowingAreaModel area;
        area.id = u"a1"_qs;
        area.name = u"North greenhouse"_qs;
        registry().find<InnerGrowingAreaPageController>()->currentGrowingAreaModel = area;
        QWidget window;
        AllStagesTablePage *page = showStagesPage(window, *stages);
        QVERIFY(page);
        StagesTable *table = page->table();
        QVERIFY(table);
        // Overdue cucumbers: the red days from 3 March to today, with the next-stage button.
        const QList<StageBarGeometry> &cucumbers = table->bars()[1];
        QVERIFY(std::any_of(cucumbers.begin(), cucumbers.end(),
                            [](const StageBarGeometry &bar) { return bar.overdueButton.has_value(); }));
        QVERIFY(page->picker() && page->pickerBesideTitle());
        widget_helpers::grabPng(window, u"all-stages-grid-1280x800"_qs);

        // The hint follows the pointer along a bar with the bar's text, and goes when the
        // pointer leaves the bar or the grid.
        const StageBarGeometry &flowering = table->bars()[0].value(1);
        QVERIFY(flowering.hasBar());
        const QPointF onBar(flowering.hitArea.left() + 10 + table->leftWidth() - table->horizontalOffset(),
                            StagesTable::headerRowHeight * 2 + flowering.hitArea.center().y() - table->verticalOffset());
        hover(table, onBar);
        QCOMPARE(table->shownHint(), MonitoringStageRow::hoverText(flowering.segment.label));
        QVERIFY(table->shownHint().startsWith(u"Flowering. "_qs));
        hover(table, onBar + QPointF(40, 0)); // along the same bar
        QCOMPARE(table->shownHint(), MonitoringStageRow::hoverText(flowering.segment.label));
        hover(table, QPointF(onBar.x(), 20)); // the dates row
        QVERIFY(table->shownHint().isEmpty());
        hover(table, onBar);
        QVERIFY(!table->shownHint().isEmpty());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(table, &leave);
        QVERIFY(table->shownHint().isEmpty());
        hover(table, onBar);
        QVERIFY(!table->shownHint().isEmpty());
        // Scrolling sideways hides it too: another day lies under the pointer.
        const double offsetBefore = table->horizontalOffset();
        QWheelEvent wheel(onBar, table->mapToGlobal(onBar), QPoint(), QPoint(offsetBefore > 0 ? 120 : -120, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(table, &wheel);
        QVERIFY(table->horizontalOffset() != offsetBefore);
        QVERIFY(table->shownHint().isEmpty());
        window.resize(500, 800);
        page->setGeometry(0, 0, 500, 800);
        widget_helpers::settle();
        QVERIFY(page->table()->horizontalOffset() > 0);
        QVERIFY(!page->pickerBesideTitle()); // below the title
        widget_helpers::grabPng(window, u"all-stages-grid-500x800"_qs);

        // A rebuild of the controller builds a fresh grid.
        const QPointer<StagesTable> before(page->table());
        stages->updateSection(stages->sections.value().first());
        QTRY_VERIFY(page->table() != before.data());
    }

    // A screen reader finds a row per section or sector by its name, holding a button per
    // stage bar spoken as the bar's action text, the overdue stage's way to the next one, or
    // "Select stage"; a press does what a click on the place the button reports does.
    void aScreenReaderReadsAndPressesTheStages()
    {
        installMonitoringTableAccessibility();
        AllStagesTableController *stages = startStages();
        registry().put(std::make_unique<MonitoringTableController>(once()));
        QWidget window;
        AllStagesTablePage *page = showStagesPage(window, *stages);
        QVERIFY(page);
        StagesTable *table = page->table();
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(table);
        QVERIFY(root);
        QCOMPARE(root->role(), QAccessible::Table);

        const QString next = translate(u"overdue_next_step_button_dialog"_qs);
        const QString seedlings = MonitoringStageRow::actionText(u"Seedlings"_qs);
        const QString flowering = MonitoringStageRow::actionText(u"Flowering"_qs);
        const QString fruiting = MonitoringStageRow::actionText(u"Fruiting"_qs);
        const struct
        {
            QString row;
            QStringList buttons;
        } expected[] = {
            {u"Tomatoes"_qs, {seedlings, flowering, fruiting}},
            {stages->rows()[1].displayName, {seedlings, next, flowering, fruiting}},
            {stages->rows()[2].displayName, {seedlings, next, flowering, fruiting}},
            {u"Basil"_qs, {u"Select stage"_qs}},
        };
        QList<QAccessibleInterface *> rows;
        for (const auto &row : expected) {
            QAccessibleInterface *found = accessible_walk::find(root, QAccessible::Row, row.row);
            QVERIFY2(found, qPrintable(row.row));
            QStringList spoken;
            for (int i = 0; i < found->childCount(); ++i) {
                QCOMPARE(found->child(i)->role(), QAccessible::Button);
                spoken << found->child(i)->text(QAccessible::Name);
            }
            QCOMPARE(spoken, row.buttons);
            rows << found;
        }

        // What a click or a press sets going: the requests it sends (the bar's map), the stage
        // it looks for on the map (which has none here) and the tab the inner page turns to (the
        // map's, for a section without a stage).
        InnerPageController *tabs = registry().find<InnerPageController>();
        const auto effectOf = [&](const std::function<void()> &act) {
            tabs->tabIndex = 0;
            const qsizetype before = _fixture->backend.requests().size();
            const LogCapture log({.category = "zelvane.monitoring", .allZelvaneLines = true});
            act();
            // What the act sets going may come after a busy machine's moment; what follows
            // it is let come too.
            (void)QTest::qWaitFor([&] {
                return _fixture->backend.requests().size() > before || tabs->tabIndex.value() != 0
                    || std::ranges::any_of(log.lines(), [](const QString &line) { return line.contains(u"not on the map"_qs); });
            }, zelvane_tests::patientWaitMs);
            QTest::qWait(200);
            widget_helpers::settle();
            QStringList effect{QString::number(tabs->tabIndex.value())};
            for (const RecordedRequest &request : _fixture->backend.requests().mid(before))
                effect << QString::fromLatin1(request.method) + u' ' + request.path;
            for (const QString &line : log.lines())
                if (line.contains(u"not on the map"_qs))
                    effect << line;
            return effect;
        };
        for (QAccessibleInterface *row : rows) {
            for (int i = 0; i < row->childCount(); ++i) {
                QAccessibleInterface *button = row->child(i);
                const QString name = row->text(QAccessible::Name) + u" / "_qs + button->text(QAccessible::Name);
                QVERIFY2(accessible_walk::canPress(button), qPrintable(name));
                if (button->state().offscreen) {
                    // Scrolled out of sight sideways: the wheel brings its left end in.
                    const int shift = table->mapFromGlobal(button->rect().topLeft()).x() - int(table->leftWidth()) - 8;
                    const QPointF at(table->leftWidth() + 10, StagesTable::headerRowHeight * 2 + 10);
                    QWheelEvent wheel(at, table->mapToGlobal(at), QPoint(), QPoint(-2 * shift, 0), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(table, &wheel);
                    widget_helpers::settle();
                }
                QVERIFY2(!button->state().offscreen, qPrintable(name));
                const QStringList clicked = effectOf([&] {
                    QTest::mouseClick(table, Qt::LeftButton, {}, table->mapFromGlobal(button->rect().center()));
                });
                QVERIFY2(clicked.size() > 1 || clicked.first() != u"0"_qs, qPrintable(name));
                const QStringList pressed = effectOf([&] { accessible_walk::press(button); });
                QVERIFY2(pressed == clicked,
                         qPrintable(name + u": "_qs + pressed.join(u", "_qs) + u" / "_qs + clicked.join(u", "_qs)));
            }
        }
    }

    // The stage dialog's duration tab for a bar from the 3rd to the 9th of a stage without a
    // planned duration, and its registry tab without a registry.
    void stageDialogTabs()
    {
        AllStagesTableController *stages = startStages();
        const StageDialogContext context = runningStageContext(*stages);
        QWidget window;
        auto *tab = new StageDurationTab(*stages, context, &window);
        QVERIFY(widget_helpers::showOffscreen(window, QSize(640, 420)));
        QCOMPARE(tab->selectedDurationDays(), int(context.segment.fromDate.daysTo(context.segment.toDate)) + 1);
        tab->selectDuration(0);
        QCOMPARE(tab->selectedDurationDays(), 1);
        tab->selectDuration(10);
        QCOMPARE(tab->displayEndDate(), context.segment.fromDate.addDays(9));
        QVERIFY(tab->transitionButton()->isActive());
        widget_helpers::grabPng(window, u"stage-dialog-duration-tab"_qs);

        QWidget registryWindow;
        auto *registryTab = new RegisterDataTab({.title = translate(u"register_data_title"_qs),
                                                 .stageLabel = context.segment.label,
                                                 .section = context.row.section,
                                                 .sector = std::nullopt,
                                                 .durationLabel = u"02.03-08.03"_qs},
                                                &registryWindow);
        QVERIFY(widget_helpers::showOffscreen(registryWindow, QSize(560, 420)));
        // No open growing area: the tab says so instead of showing fields.
        QCOMPARE(registryTab->state(), RegisterDataTab::State::error);
        QVERIFY(!registryTab->canSave());
        // ... in the screen's language.
        QStringList shownTexts;
        for (const QLabel *label : registryTab->findChildren<QLabel *>())
            if (label->isVisibleTo(registryTab))
                shownTexts << label->text();
        QVERIFY2(shownTexts.contains(translate(u"registry_growing_area_unknown"_qs)), qPrintable(shownTexts.join(u" | "_qs)));
        widget_helpers::grabPng(registryWindow, u"stage-dialog-registry-tab"_qs);
    }

    // The whole dialog as the overlay shows it, both tabs, in a narrow and a wide window.
    void stageDialogPictures()
    {
        AllStagesTableController *stages = startStages();
        QWidget host;
        Navigator navigator(&host, registry());
        navigator.toPage({.name = "/", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        for (const QSize size : {QSize(500, 800), QSize(800, 800), QSize(1280, 800), QSize(1400, 800)}) {
            QVERIFY(widget_helpers::showOffscreen(host, size));
            OverlayEntry *entry = openStageWithRegisterDialog(*stages, runningStageContext(*stages));
            QVERIFY(entry);
            QTest::qWait(300); // the dialog's entrance
            auto *dialog = host.findChild<TwoTabsCustomDialog *>();
            QVERIFY(dialog);
            // Nothing of the tab reaches past the window, whose card is narrower than 640 here.
            const KitButton *save = dialog->findChild<StageDurationTab *>()->saveButton();
            QVERIFY(save->mapTo(&host, QPoint(save->width(), 0)).x() <= size.width());
            const QString suffix = u"-%1x%2"_qs.arg(size.width()).arg(size.height());
            widget_helpers::grabPng(host, u"stage-dialog"_qs + suffix);
            const QList<DialogTabChip *> chips = dialog->findChildren<DialogTabChip *>();
            QCOMPARE(chips.size(), 2);
            QTest::mouseClick(chips[1], Qt::LeftButton, {}, chips[1]->rect().center());
            QTRY_VERIFY(dialog->findChild<RegisterDataTab *>());
            QTest::qWait(300); // the tabs' cross-fade
            widget_helpers::grabPng(host, u"stage-dialog-registry"_qs + suffix);
            entry->close();
            QTRY_VERIFY(!host.findChild<TwoTabsCustomDialog *>());
        }
    }

    // The dialog reads its section from the table while it is open: a rename shows on the tab
    // in view and is the name a change then asks about; the section's deletion closes it.
    void stageDialogFollowsItsSection()
    {
        AllStagesTableController *stages = startStages();
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        QWidget host;
        Navigator navigator(&host, registry());
        navigator.toPage({.name = "/", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        QVERIFY(widget_helpers::showOffscreen(host, QSize(1280, 800)));
        const auto rename = [inner](const QString &name) {
            QList<SectionModel> list = inner->sections.value();
            list[0].name = name;
            inner->sections = list;
            widget_helpers::settle();
            return list[0];
        };
        stages->openStageDialog(runningStageContext(*stages));
        QTRY_VERIFY(host.findChild<StageDurationTab *>());
        auto *dialog = host.findChild<TwoTabsCustomDialog *>();
        QVERIFY(dialog);
        const SectionModel roma = rename(u"Roma tomatoes"_qs);
        QCOMPARE(dialog->findChild<StageDurationTab *>()->sectionLabel()->text(), roma.displayName());

        QList<DialogTabChip *> chips = dialog->findChildren<DialogTabChip *>();
        QTest::mouseClick(chips[1], Qt::LeftButton, {}, chips[1]->rect().center());
        QTRY_VERIFY(dialog->findChild<RegisterDataTab *>());
        const SectionModel cherry = rename(u"Cherry tomatoes"_qs);
        QCOMPARE(dialog->findChild<ClampedText *>(u"registerDataCulture"_qs)->text(),
                 RegisterDataTab::cultureAndRowLabel(cherry));

        // A new duration asks about the section by the name it has now.
        QTest::mouseClick(chips[0], Qt::LeftButton, {}, chips[0]->rect().center());
        QTRY_VERIFY(dialog->findChild<StageDurationTab *>());
        StageDurationTab *tab = dialog->findChild<StageDurationTab *>();
        tab->selectDuration(10);
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton, {}, tab->saveButton()->rect().center());
        QTRY_VERIFY(host.findChild<CustomDialogDoneAndWhite *>());
        auto *question = host.findChild<CustomDialogDoneAndWhite *>();
        const QList<QLabel *> labels = question->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                            [&](const QLabel *label) { return label->text().contains(cherry.displayName()); }));
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton, {}, question->cancelButton()->rect().center());
        QTRY_VERIFY(!host.findChild<CustomDialogDoneAndWhite *>());

        // The section deleted while its dialog is open: the dialog goes with it.
        stages->openStageDialog(runningStageContext(*stages));
        QTRY_VERIFY(host.findChild<TwoTabsCustomDialog *>());
        QList<SectionModel> rest = inner->sections.value();
        rest.removeFirst();
        inner->sections = rest;
        QTRY_VERIFY(!host.findChild<TwoTabsCustomDialog *>());
    }

    // Submit is off until something is chosen; a custom parameter takes its own key, and a
    // draft whose box was cleared adds its item unselected.
    void settingsPage()
    {
        MonitoringTableController *monitoring = startMonitoring();
        QWidget window;
        MonitoringSettingsPage *page = showSettingsPage(*monitoring, window);
        QVERIFY(page);
        QVERIFY(!page->submitButton()->isActive());
        // The header's pickers stand beside the titles; the sector selector only for a
        // section with sectors.
        QVERIFY(page->pickersBesideTitle());
        auto *sector = page->pickers()->findChild<MonitoringSectorSelector *>();
        QVERIFY(sector && !sector->isVisible());
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        SectionModel withSectors = *inner->selectedSection.value();
        withSectors.sectors = {{u"e1"_qs, u"Bed 4"_qs}, {u"e2"_qs, u"Bed 5"_qs}};
        inner->selectedSection = withSectors;
        widget_helpers::settle();
        QVERIFY(sector->isVisible());
        QCOMPARE(sector->width(), 115);
        QCOMPARE(sector->shownText(), u"All rows"_qs);
        QCOMPARE(sector->y(), page->pickers()->findChild<SectionDropdownField *>()->y()); // one line
        monitoring->toggleParameterSelection(u"leaf_length_cm"_qs, true);
        widget_helpers::settle();
        QVERIFY(page->submitButton()->isActive());

        monitoring->startCustomParameterDraft();
        widget_helpers::settle();
        QVERIFY(page->customParameterField());
        QTest::keyClicks(page->customParameterField(), u"Leaf colour"_qs);
        QTest::keyClick(page->customParameterField(), Qt::Key_Return);
        widget_helpers::settle();
        QCOMPARE(monitoring->customParameterKeys.value(), QStringList{u"custom_parameters__Leaf colour"_qs});
        QVERIFY(monitoring->isParameterSelected(u"custom_parameters__Leaf colour"_qs));

        monitoring->startCustomParameterDraft();
        monitoring->customParameterDraftSelected = false;
        monitoring->customParameterDraftText().setText(u"Stem colour"_qs);
        monitoring->commitCustomParameterDraft();
        widget_helpers::settle();
        QVERIFY(monitoring->customParameterKeys.value().contains(u"custom_parameters__Stem colour"_qs));
        QVERIFY(!monitoring->isParameterSelected(u"custom_parameters__Stem colour"_qs));
        widget_helpers::grabPng(window, u"monitoring-settings-1280x800"_qs);

        page->scrollToSettingsCategory(3);
        QCOMPARE(monitoring->activeSettingsCategoryIndex.value(), 3);
        QTest::qWait(MonitoringSettingsPage::scrollDurationMs + 100);
        QVERIFY(page->list()->verticalScrollBar()->value() > 0);
        window.resize(500, 800);
        page->setGeometry(0, 0, 500, 800);
        widget_helpers::settle();
        // Narrow: the pickers wrap below the titles.
        QVERIFY(!page->pickersBesideTitle());
        const QWidget *back = page->findChild<QWidget *>(u"monitoringSettingsBack"_qs);
        QVERIFY(page->pickers()->mapTo(page, QPoint()).y() >= back->mapTo(page, QPoint(0, back->height())).y());
        // The categories leave the list its width: they stand below it as a strip, the
        // submit button with them, and a tap on one still scrolls the list.
        QVERIFY(!page->panelBesideList());
        QVERIFY(page->list()->width() > 400);
        QVERIFY(page->panel()->mapTo(page, QPoint()).y() >= page->list()->mapTo(page, QPoint(0, page->list()->height())).y());
        QVERIFY(page->submitButton()->isVisible());
        QCOMPARE(page->submitButton()->parentWidget(), page->panel());
        auto *entry = page->panel()->findChild<QWidget *>(u"monitoringSettingsEntry-5"_qs);
        QVERIFY(entry);
        const int scrolledTo = page->list()->verticalScrollBar()->value();
        QTest::mouseClick(entry, Qt::LeftButton);
        QCOMPARE(monitoring->activeSettingsCategoryIndex.value(), 5);
        QTest::qWait(MonitoringSettingsPage::scrollDurationMs + 100);
        QVERIFY(page->list()->verticalScrollBar()->value() > scrolledTo);
        widget_helpers::grabPng(window, u"monitoring-settings-500x800"_qs);
        for (const int width : {800, 1400}) {
            window.resize(width, 800);
            page->setGeometry(0, 0, width, 800);
            widget_helpers::settle();
            widget_helpers::grabPng(window, u"monitoring-settings-%1x800"_qs.arg(width));
        }
    }

    // A half-typed own parameter stays in its field, uncommitted, while the grower ticks a
    // catalogue row or unticks the draft's own box: the sections change in place, so the
    // field keeps its focus, text and caret.
    void aTickKeepsTheHalfTypedParameter_data()
    {
        QTest::addColumn<bool>("draftBox");
        QTest::newRow("a catalogue row") << false;
        QTest::newRow("the draft's own box") << true;
    }

    void aTickKeepsTheHalfTypedParameter()
    {
        QFETCH(bool, draftBox);
        MonitoringTableController *monitoring = startMonitoring();
        QWidget window;
        MonitoringSettingsPage *page = showSettingsPage(*monitoring, window);
        QVERIFY(page);
        monitoring->startCustomParameterDraft();
        widget_helpers::settle();
        QPointer<UnderlineTextField> field = page->customParameterField();
        QTRY_VERIFY(field && field->hasFocus());
        QTest::keyClicks(field, u"Leaf col"_qs);

        QWidget *tick = draftBox ? static_cast<QWidget *>(field->parentWidget()->findChild<CustomCheckBox *>())
                                 : page->findChild<QWidget *>(u"monitoringSettingRow-leaf_length_cm"_qs);
        QVERIFY(tick);
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(6, tick->height() / 2));
        widget_helpers::settle();
        QCOMPARE(draftBox ? !monitoring->customParameterDraftSelected.value()
                          : monitoring->isParameterSelected(u"leaf_length_cm"_qs),
                 true);
        QVERIFY2(field, "the draft's field was made again");
        QVERIFY(field->hasFocus());
        QCOMPARE(field->text(), u"Leaf col"_qs);
        QCOMPARE(field->cursorPosition(), 8);
        QVERIFY(monitoring->isCustomParameterDraftOpen.value());
        QVERIFY(monitoring->customParameterKeys.value().isEmpty());
        QTest::keyClicks(field, u"our"_qs);
        QCOMPARE(field->text(), u"Leaf colour"_qs);
    }
};

ZELVANE_TEST_MAIN(MonitoringStageScreensTest)

} // namespace monitoring_stage_screens_test

#include "monitoring_stage_screens_test.moc"

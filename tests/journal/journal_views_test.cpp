// The journal's screens in a window: the action buttons at the widths where they change,
// the tabs of each role, the executor dialog's cancel and confirm, and the pictures of the
// table, the list, the calendar and the notes (written when ZELVANE_SCREENSHOT_DIR is set).

#include "journal_fixture.h"
#include "test_main.h"

#include "common/database/data_repository.h"
#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/avatars/avatar_with_name.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/swipe_pager.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/staff/select_executor_dialog_body.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_task_list.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_task_rows.h"
#include "inner_page/page/tasks_for_employee/presentation/tasks_layout.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace journal_views_test {

using namespace std::chrono_literals;
using namespace journal_records;

class JournalViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalFixture> _f;
    std::unique_ptr<TempAppDir> _boxesDir;
    QPointer<QWidget> _layout;

    // The journal of two sections with a few tasks, in a window of that size.
    void open(QSize window, bool employee = false)
    {
        _f = std::make_unique<JournalFixture>(window);
        _f->employee = employee;
        _f->inner->isIndicatorsLoading = false;
        auto *journal = _f->openJournal({section("s1", "st2", {"st1", "st2", "st3"}, false, "Tomato bed"),
                                         section("s2", "st5", {"st4", "st5"}, true, "Basil row")});
        // Deadlines around today, so that the calendar shows its dots.
        const auto day = [](int fromToday) {
            return GrowingAreaTimeConverter::now().date().addDays(fromToday).toString(Qt::ISODate);
        };
        runTask(journal->applyRefreshedTasksFromServer(
            {task("t1", {}, {}, {{day(-2), "u1", true}}, "Check the drip lines"),
             task("t2", "s1", "st2", {{day(1), "u2"}, {day(3)}, {day(-3)}}, "Tie up the tomatoes"),
             task("t3", "s2", "st5", {}, "Pinch the basil tips")}));
        journal->addNote(note("Leaves look pale on the east side", DateTime::wallClock(2026, 12, 14, 9, 30), QStringLiteral("s1"),
                              QStringLiteral("t2")));
        // Over the navigator's pages, as the inner page's tab would stand.
        _layout = CustomSizeSelection::isMoreThen550(&_f->host) ? static_cast<QWidget *>(new TaskLargeScreenLayout)
                                                                : new TasksLayout;
        _layout->setParent(&_f->host);
        _layout->setAutoFillBackground(true);
        _layout->setGeometry(QRect(QPoint(0, 0), window));
        _layout->show();
        _layout->raise();
        settleViews();
    }

    static void settleViews()
    {
        for (int i = 0; i < 4; ++i)
            widget_helpers::settle();
    }

    JournalButton *button(const char *name) const
    {
        return _f->host.findChild<JournalButton *>(QString::fromLatin1(name));
    }

    QList<int> visibleTabs() const
    {
        QList<int> tabs;
        for (int i = 0; i < 3; ++i) {
            if (auto *tab = _f->host.findChild<QWidget *>(QStringLiteral("journalTab") + QString::number(i)); tab && tab->isVisibleTo(&_f->host))
                tabs.append(i);
        }
        return tabs;
    }

    // The painted rows shown now, and the ids of their tasks in order.
    JournalTaskList *taskList() const
    {
        for (auto *list : _f->host.findChildren<JournalTaskList *>())
            if (list->isVisibleTo(&_f->host))
                return list;
        return nullptr;
    }
    QStringList shownTaskIds() const
    {
        QStringList shown;
        if (const JournalTaskList *list = taskList())
            for (int row = 0; row < list->rowCount(); ++row)
                shown.append(list->taskAt(row).id);
        return shown;
    }
    int rowOf(const QString &taskId) const { return int(shownTaskIds().indexOf(taskId)); }

    void picture(const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            return;
        settleViews();
        QTest::qWait(100);
        widget_helpers::grabPng(_f->host, name);
    }

private slots:
    void initTestCase()
    {
        _boxesDir = std::make_unique<TempAppDir>();
        (void)runTask(DataRepository::getLastSelectedTaskExecutor(QStringLiteral("-")));
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase() { _boxesDir.reset(); }
    void cleanup() { _f.reset(); }

    void buttonsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("generate");
        QTest::addColumn<bool>("addLabelled");
        QTest::addColumn<bool>("refreshLabelled");
        QTest::newRow("768") << 768 << false << false << false;
        QTest::newRow("769") << 769 << true << false << false;
        QTest::newRow("1080") << 1080 << true << false << false;
        QTest::newRow("1081") << 1081 << true << true << false;
        QTest::newRow("1240") << 1240 << true << true << false;
        QTest::newRow("1241") << 1241 << true << true << true;
    }
    void buttonsByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, generate);
        QFETCH(bool, addLabelled);
        QFETCH(bool, refreshLabelled);
        open(QSize(width, 800));
        QCOMPARE(button("journalGenerateButton") != nullptr, generate);
        QVERIFY(button("journalAddButton"));
        QCOMPARE(!button("journalAddButton")->isCompact(), addLabelled);
        QCOMPARE(!button("journalRefreshButton")->isCompact(), refreshLabelled);
        // At 768 and below the generate button stands over the table instead.
        QCOMPARE(_f->host.findChild<QWidget *>(QStringLiteral("AddTaskDoneWidget")) != nullptr, !generate);
        if (width == 1241)
            picture(QStringLiteral("journal-table-1280x800"));
    }

    // One generate button at every width while a wide window is resized across 768: in the
    // title line above it, over the table at or below it.
    void oneGenerateButtonAcross768()
    {
        open(QSize(1000, 800));
        const auto shown = [this] {
            QStringList names;
            for (QWidget *widget : _f->host.findChildren<QWidget *>())
                if ((widget->objectName() == u"journalGenerateButton" || widget->objectName() == u"AddTaskDoneWidget")
                    && widget->isVisibleTo(&_f->host))
                    names.append(widget->objectName());
            return names;
        };
        QCOMPARE(shown(), QStringList{u"journalGenerateButton"_qs});
        // (width, the one button shown)
        const QList<std::pair<int, QString>> steps{
            {700, u"AddTaskDoneWidget"_qs}, {1000, u"journalGenerateButton"_qs}, {768, u"AddTaskDoneWidget"_qs},
            {769, u"journalGenerateButton"_qs}};
        for (const auto &[width, button] : steps) {
            _f->host.resize(width, 800);
            _layout->setGeometry(0, 0, width, 800);
            settleViews();
            QCOMPARE(shown(), QStringList{button});
            if (width == 700 || width == 1000)
                picture(QStringLiteral("journal-generate-%1x800").arg(width));
        }
    }

    void tabsOfEachRole_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("employee");
        QTest::addColumn<QList<int>>("tabs");
        QTest::newRow("wide owner") << QSize(1280, 800) << false << QList<int>{0, 1, 2};
        QTest::newRow("wide employee") << QSize(1280, 800) << true << QList<int>{2};
        QTest::newRow("narrow owner") << QSize(500, 800) << false << QList<int>{0, 1};
    }
    void tabsOfEachRole()
    {
        QFETCH(QSize, window);
        QFETCH(bool, employee);
        QFETCH(QList<int>, tabs);
        open(window, employee);
        QCOMPARE(visibleTabs(), tabs);
        // An employee neither adds nor generates.
        QCOMPARE(button("journalAddButton") != nullptr || button("TaskPageAppBarAction") != nullptr, !employee);
        QVERIFY(!employee || !_f->host.findChild<QWidget *>(QStringLiteral("AddTaskWidget")));
        if (!employee && window.width() < 550) {
            QVERIFY(shownTaskIds().contains(u"t2"_qs));
            picture(QStringLiteral("journal-list-500x800"));
        }
    }

    // The pieces as they are drawn: each tab's icon beside its title, the narrow date line's
    // grey calendar, the section title of an open task in black (grey once it is closed),
    // and the note card's author with a 20 px avatar and the author id.
    void piecesAsDrawn_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("piece");
        QTest::newRow("wide tabs") << QSize(1280, 800) << "tabs";
        QTest::newRow("narrow tabs") << QSize(500, 800) << "tabs";
        QTest::newRow("narrow date line") << QSize(500, 800) << "date line";
        QTest::newRow("narrow section title") << QSize(500, 800) << "section title";
        QTest::newRow("note card") << QSize(1280, 800) << "note card";
    }
    void piecesAsDrawn()
    {
        QFETCH(QSize, window);
        QFETCH(QString, piece);
        open(window);
        if (piece == u"tabs") {
            const QStringList icons{"main_task.svg", "calendar.svg", "day_task_icon.svg"};
            for (int tab : visibleTabs()) {
                auto *icon = _f->host.findChild<QWidget *>(QStringLiteral("journalTab") + QString::number(tab))
                                 ->findChild<QLabel *>(QStringLiteral("journalTabIcon"));
                QVERIFY(icon);
                QVERIFY(icon->property("iconPath").toString().endsWith(icons.at(tab)));
                QVERIFY(!icon->pixmap().isNull());
            }
        } else if (piece == u"date line") {
            QWidget *row = taskList()->stampFor(rowOf(QStringLiteral("t2")));
            QVERIFY(row);
            auto *icon = row->findChild<QLabel *>(QStringLiteral("journalDatesIcon"));
            QVERIFY(icon && icon->isVisibleTo(row));
            QCOMPARE(icon->pixmap().deviceIndependentSize().toSize(), QSize(20, 20));
            QCOMPARE(icon->mapTo(row, QPoint(0, 0)).x(), int(journalInnerPadding(row)));
        } else if (piece == u"section title") {
            const auto sectionColour = [this] {
                const QWidget *row = taskList() ? taskList()->stampFor(rowOf(QStringLiteral("t2"))) : nullptr;
                for (auto *label : row ? row->findChildren<QLabel *>() : QList<QLabel *>())
                    if (label->text() == u"Tomato bed")
                        return label->palette().color(QPalette::WindowText);
                return QColor();
            };
            QCOMPARE(sectionColour(), QColor(Qt::black));
            Task closed;
            for (const Task &each : _f->journal->tasks.value())
                if (each.id == u"t2")
                    closed = each;
            for (TaskDeadline &deadline : closed.schedule)
                deadline.closedAt = DateTime::wallClock(2026, 12, 14, 9, 30);
            _f->journal->updateTask(closed);
            settleViews();
            QCOMPARE(sectionColour(), QColor(0xFF828282u));
        } else {
            _f->journal->currentPage = JournalPageController::notesPage;
            settleViews();
            auto *author = _f->host.findChild<QWidget *>(QStringLiteral("NoteWidget"))->findChild<AvatarWithName *>(QStringLiteral("noteAuthor"));
            QVERIFY(author);
            QCOMPARE(author->shownName(), QStringLiteral("Alex"));
            QCOMPARE(author->avatar()->options().size, 20.0);
        }
    }

    // The painted rows take the taps the row widgets took: the row opens its task, its dates
    // the schedule editor, the last narrow element's button the task editor; each row is read
    // out with its texts and buttons, which press as the taps do.
    void paintedRowsTapAndSpeak_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }
    void paintedRowsTapAndSpeak()
    {
        QFETCH(QSize, window);
        const bool wide = window.width() > 550;
        open(window);
        // Narrow windows open pages: any page stands for them, told apart by their arguments.
        _f->navigator.setUnknownRoute({.name = QStringLiteral("/opened"), .page = [] { return new QWidget; },
                                       .transition = RouteTransition::None});
        JournalTaskList *list = taskList();
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 3);
        const int row = rowOf(QStringLiteral("t2"));
        const auto opened = [this, wide](const QString &sheet, const QString &argument) {
            settleViews();
            if (wide)
                return openSideSheet(sheet) != nullptr;
            return _f->navigator.currentRoute() == u"/opened" && _f->navigator.arguments().contains(argument);
        };
        const auto close = [this] {
            _f->navigator.back();
            settleViews();
        };
        QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(row).topLeft() + QPoint(list->rowRect(row).width() / 3, 14));
        QVERIFY(opened(TaskSheets::detailTaskId, QStringLiteral("task")));
        close();
        QTest::mouseClick(list, Qt::LeftButton, {}, list->targetRect(row, JournalTaskList::Target::dates).center());
        QVERIFY(opened(TaskSheets::calendarId, QStringLiteral("taskCreate")));
        close();
        QCOMPARE(list->targetRect(row, JournalTaskList::Target::add).isEmpty(), true);
        const int last = list->rowCount() - 1;
        QCOMPARE(list->targetRect(last, JournalTaskList::Target::add).isEmpty(), wide);

        // The hints and the pointer follow the same hit test: the priority mark names the
        // priority as the mark's widget does, and a row shows the pointing hand. The row is laid
        // out at its own height although the taller last element was laid out just before.
        QVERIFY(!list->targetRect(last, JournalTaskList::Target::dates).isEmpty());
        JournalTaskRow *stamp = list->stampFor(row);
        auto *mark = stamp->findChild<PriorityIconBadge *>();
        QVERIFY(mark);
        const QPoint markCentre = mark->mapTo(stamp, mark->rect().center()) + QPoint(0, list->rowRect(row).top());
        QCOMPARE(list->hintAt(markCentre), u"Medium task priority"_qs);
        QCOMPARE(mark->toolTip(), u"Medium task priority"_qs);
        QCOMPARE(list->cursorAt(markCentre), Qt::PointingHandCursor);
        QCOMPARE(list->cursorAt(list->targetRect(row, JournalTaskList::Target::dates).center()), Qt::PointingHandCursor);
        QTest::mouseMove(list, markCentre);
        QCOMPARE(list->cursor().shape(), Qt::PointingHandCursor);
        QHelpEvent help(QEvent::ToolTip, markCentre, list->mapToGlobal(markCentre));
        QApplication::sendEvent(list, &help);
        QTRY_COMPARE(QToolTip::text(), u"Medium task priority"_qs);
        QToolTip::hideText();

        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
        QVERIFY(face);
        QCOMPARE(face->childCount(), 3);
        QAccessibleInterface *line = face->child(row);
        QVERIFY(line);
        QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Tie up the tomatoes"));
        QStringList names;
        QAccessibleInterface *dates = nullptr;
        for (int i = 0; i < line->childCount(); ++i) {
            names.append(line->child(i)->text(QAccessible::Name));
            if (line->child(i)->role() == QAccessible::Button)
                dates = line->child(i);
        }
        QVERIFY2(names.contains(u"Tomato bed"_qs), qPrintable(names.join(u", ")));
        QVERIFY(names.contains(u"Tie up the tomatoes"_qs));
        QVERIFY(dates && dates->actionInterface());
        dates->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(opened(TaskSheets::calendarId, QStringLiteral("taskCreate")));
    }

    void narrowTabsMoveThePager()
    {
        open(QSize(500, 800));
        auto *pager = _f->host.findChild<SwipePager *>();
        QVERIFY(pager);
        QTest::mouseClick(_f->host.findChild<QWidget *>(QStringLiteral("journalTab1")), Qt::LeftButton);
        settleViews();
        QCOMPARE(pager->currentIndex(), 1);
        QCOMPARE(_f->journal->currentPage.value(), 1);
        picture(QStringLiteral("journal-calendar-500x800"));
    }

    void wideCalendarAndNotes()
    {
        open(QSize(1280, 800));
        QTest::mouseClick(_f->host.findChild<QWidget *>(QStringLiteral("journalTab1")), Qt::LeftButton);
        settleViews();
        QVERIFY(_f->host.findChild<QWidget *>(QStringLiteral("CalendarPageContent"))->isVisibleTo(&_f->host));
        picture(QStringLiteral("journal-calendar-1280x800"));
        // No tab reaches the notes on wide windows; the sub-page shows them all the same.
        _f->journal->currentPage = JournalPageController::notesPage;
        settleViews();
        QVERIFY(_f->host.findChild<QWidget *>(QStringLiteral("NoteWidget"))->isVisibleTo(&_f->host));
        picture(QStringLiteral("journal-notes-1280x800"));
    }

    // Typing in the wide search: every key lands in the same field, which keeps the focus and
    // the caret at the end while the rows below follow; a reset of the filters empties it.
    void searchKeepsTheFieldWhileTheRowsFollow()
    {
        open(QSize(1280, 800));
        auto *search = _f->host.findChild<QLineEdit *>(QStringLiteral("taskSearch"));
        QVERIFY(search && search->isVisibleTo(&_f->host));
        QApplication::setActiveWindow(&_f->host);
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(search->hasFocus());
        QString typed;
        for (const QChar key : QStringLiteral("tie u")) {
            QTest::keyClick(search, key.toLatin1());
            typed.append(key);
            settleViews();
            QCOMPARE(QApplication::focusWidget(), search);
            QCOMPARE(search->text(), typed);
            QCOMPARE(search->cursorPosition(), int(typed.size()));
        }
        QCOMPARE(_f->journal->taskSearchText.value(), QStringLiteral("tie u"));
        QCOMPARE(ids(_f->journal->filteredTasks.value()), QStringList{"t2"});
        QCOMPARE(shownTaskIds(), QStringList{"t2"});
        picture(QStringLiteral("journal-search-1280x800"));
        runTask(_f->journal->applyRefreshedTasksFromServer(_f->journal->tasks.value()));
        settleViews();
        QCOMPARE(search->text(), QString());
        QCOMPARE(shownTaskIds().size(), 3);
    }

    // A section chip tapped filters the rows and marks itself; the chips and the filter fields
    // stand as they were (on the task list and the notes alike), and a new list of sections
    // makes the chips again.
    void sectionChipMarksItselfInPlace()
    {
        open(QSize(500, 800));
        const auto chips = [this] {
            QList<QPointer<TapArea>> shown;
            for (auto *chip : _f->host.findChildren<TapArea *>(QStringLiteral("varietyChip")))
                shown.append(chip);
            return shown;
        };
        const auto marks = [](const QList<QPointer<TapArea>> &shown) {
            QList<bool> selected;
            for (const QPointer<TapArea> &chip : shown)
                selected.append(chip && chip->property("selected").toBool() && chip->styleSheet().contains(u"#000000"));
            return selected;
        };
        const QList<QPointer<TapArea>> before = chips();
        QCOMPARE(before.size(), 4); // two sections, over the tasks and over the notes
        QPointer<QWidget> stageField = _f->host.findChild<QWidget *>(QStringLiteral("stageField"));
        QVERIFY(stageField);
        QApplication::setActiveWindow(&_f->host);
        QTest::mouseClick(before.first(), Qt::LeftButton);
        settleViews();
        QCOMPARE(ids(_f->journal->filteredTasks.value()), QStringList{"t2"});
        QCOMPARE(shownTaskIds(), QStringList{"t2"});
        QVERIFY(chips() == before);
        QCOMPARE(marks(before), (QList<bool>{true, false, true, false}));
        QCOMPARE(_f->host.findChild<QWidget *>(QStringLiteral("stageField")), stageField.data());
        picture(QStringLiteral("journal-section-chip-500x800"));
        QTest::mouseClick(before.first(), Qt::LeftButton);
        settleViews();
        QCOMPARE(shownTaskIds().size(), 3);
        QCOMPARE(marks(before), (QList<bool>{false, false, false, false}));
        QCOMPARE(_f->host.findChild<QWidget *>(QStringLiteral("stageField")), stageField.data());

        QList<SectionModel> grown = _f->inner->sections.value();
        grown.append(section("s3", "st1", {"st1"}, false, "Pepper row"));
        _f->inner->sections = grown;
        settleViews();
        QCOMPARE(chips().size(), 6);
        QVERIFY(!before.first());
    }

    // The painted rows' heights follow the list's width, stay right while the width goes back
    // and forth (the page's scroll bar coming and going) or to a third, and a changed text is
    // measured again at a width already laid out.
    void rowHeightsFollowTheWidthBackAndForth()
    {
        open(QSize(500, 800));
        JournalTaskList list(*_f->journal, false, 16);
        list.setAttribute(Qt::WA_DontShowOnScreen);
        list.show();
        QList<Task> tasks = _f->journal->tasks.value();
        QVERIFY(tasks.size() >= 2);
        tasks.first().description = QStringLiteral("Tie up the tomatoes along the second row and check every clip on the wire");
        list.setTasks(tasks);
        const auto heightsAt = [&list](int width) {
            list.resize(width, list.height());
            QList<int> heights;
            for (int row = 0; row < list.rowCount(); ++row)
                heights.append(list.rowRect(row).height());
            return heights;
        };
        const QList<int> wide = heightsAt(480);
        const QList<int> narrow = heightsAt(200);
        QVERIFY(narrow.first() > wide.first());
        QCOMPARE(heightsAt(480), wide);
        QCOMPARE(heightsAt(200), narrow);
        const QList<int> between = heightsAt(320);
        QCOMPARE(heightsAt(480), wide);
        QCOMPARE(heightsAt(320), between);

        tasks.first().description = QStringLiteral("Tie up");
        list.setTasks(tasks);
        QVERIFY(heightsAt(320).first() < between.first());
        QVERIFY(heightsAt(200).first() < narrow.first());
        QCOMPARE(heightsAt(200).mid(1), narrow.mid(1));
    }

    // The narrow title: the area's name, then 12 px and the button that switches the area.
    void narrowTitleCarriesTheAreaSwitch()
    {
        open(QSize(500, 800));
        auto *title = _f->host.findChild<QLabel *>(QStringLiteral("TaskTitleMobile"));
        auto *switcher = _f->host.findChild<GrowingAreaSwitcherButton *>();
        QVERIFY(title && switcher && switcher->isVisibleTo(&_f->host));
        QCOMPARE(switcher->parentWidget(), title->parentWidget());
        QCOMPARE(switcher->x() - (title->x() + title->width()), 12);
        picture(QStringLiteral("journal-title-500x800"));
        // The notes and the history pages of the pager, with the add button and the
        // history's own text.
        auto *pager = _f->host.findChild<SwipePager *>();
        pager->jumpTo(2);
        QVERIFY(_f->host.findChild<QWidget *>(QStringLiteral("AddNoteButton"))->isVisibleTo(&_f->host));
        picture(QStringLiteral("journal-notes-500x800"));
        pager->jumpTo(3);
        picture(QStringLiteral("journal-history-500x800"));
    }

    void executorDialogCancelOrConfirm_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel") << false;
        QTest::newRow("confirm") << true;
    }
    void executorDialogCancelOrConfirm()
    {
        QFETCH(bool, confirm);
        open(QSize(1280, 800));
        const QJsonObject staff{{"items", QJsonArray{QJsonObject{{"user", QJsonObject{{"id", "u2"}, {"email", "sam@farm.test"}, {"name", "Sam"}}},
                                                                {"role", "employee"}}}}};
        _f->backend.backend.on("GET", "/auth/api/v1/companies/c1/staff", reply(200, staff));
        QTest::mouseClick(_f->host.findChild<QWidget *>(QStringLiteral("executorField")), Qt::LeftButton);
        QTRY_VERIFY(_f->host.findChild<SelectExecutorDialogBody *>());
        auto *body = _f->host.findChild<SelectExecutorDialogBody *>();
        QTRY_COMPARE(body->shownMembers(), QStringList{"Sam"});
        QTest::mouseClick(body->findChildren<TapArea *>().first(), Qt::LeftButton);
        QCOMPARE(_f->journal->executorPicker.pendingExecutors.value().size(), 1);
        const QList<KitButton *> buttons = body->findChildren<KitButton *>();
        QTest::mouseClick(buttons.at(confirm ? 1 : 0), Qt::LeftButton);
        QTRY_VERIFY(!_f->host.findChild<SelectExecutorDialogBody *>());
        QVERIFY(!_f->journal->executorPicker.isExecutorPickerOpen.value());
        QCOMPARE(_f->journal->taskFilter.selectedExecutors().size(), confirm ? 1 : 0);
        QCOMPARE(ids(_f->journal->filteredTasks.value()), confirm ? QStringList{"t2"} : (QStringList{"t1", "t2", "t3"}));
    }
};

ZELVANE_TEST_MAIN(JournalViewsTest)

} // namespace journal_views_test

#include "journal_views_test.moc"

// The task editor's screens offscreen at a wide and a narrow size: the save button follows
// the description, the delete action belongs to the template editor only, the photo tiles
// ask the host for as many pictures as there are free slots, and the pictures of the screens.

#include "task_editor_fixture.h"
#include "test_main.h"

#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/text_fields/growing_text_edit.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/add_task_author_widget.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/task_form_fields.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/user_skeleton.h"
#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/host/engine.h"
#include "platform/translations/translations.h"
#include "platform/host/method_channel.h"

#include <QApplication>
#include <QSignalSpy>

namespace task_editor_views_test {

using namespace std::chrono_literals;
using namespace editor_records;


// Each test makes its own fixture at the window size it needs, opens an editor through it and
// builds the page on that editor. The page holds on to the editor it was built with, so a test
// that opens a second one deletes the page first and removes the controller after it.
class TaskEditorViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TaskEditorFixture> _f;

    // Two sections at different stages: "s1" stands at the middle one of three, "s2" at the last
    // of two. The stage ids do not overlap, so a stage tells which section it belongs to.
    static QList<SectionModel> sections()
    {
        return {section("s1", "st2", {"st1", "st2", "st3"}, false, "Tomatoes, bed 1"), section("s2", "st5", {"st4", "st5"}, false, "Cucumbers")};
    }

    // Lays the page over the whole host, so the window size given to the fixture decides between
    // the wide and the narrow layout. The editor's values that should be there from the start have
    // to be set before this call.
    AddTaskPageContent *build(AddTaskPageController *editor)
    {
        auto *content = new AddTaskPageContent(*editor, &_f->host);
        content->setGeometry(_f->host.rect());
        content->show();
        widget_helpers::settle();
        return content;
    }

    // Opens the editor on template "tp1" of an unpublished map. As a side sheet it gets a result
    // callback that drops what it is given; as a page it gets an empty one.
    AddTaskPageController *templateEditor(bool sheet)
    {
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up the stems", "Use soft string")})});
        return _f->open({.source = AddTaskSource::editFromTechmapPage,
                         .taskCreate = map.stages->first().taskTemplates.first().toTaskCreate(GrowingAreaTarget{"a1"}),
                         .techmap = map, .stage = map.stages->first(), .sideSheet = sheet,
                         .onResult = sheet ? std::function<void(const QVariantMap &)>([](const QVariantMap &) {}) : nullptr});
    }

private slots:
    void initTestCase()
    {
        // The translations are filled before the lookup is pointed at them, and the locale is
        // fixed to English so that labels such as "Delete task" can be compared as literals on
        // every machine.
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    // Runs after each data row, so no controller, hook or window of one row reaches the next.
    void cleanup() { _f.reset(); }

    // The rows shared by the tests that run at both sizes. Their data functions forward here,
    // because Qt Test looks for rows under the test's own name with "_data" added.
    void widths_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("wide");
        QTest::newRow("1280x800") << QSize(1280, 800) << true;
        QTest::newRow("500x800") << QSize(500, 800) << false;
    }

    void saveFollowsTheDescription_data() { widths_data(); }
    void saveFollowsTheDescription()
    {
        QFETCH(QSize, window);
        QFETCH(bool, wide);
        _f = std::make_unique<TaskEditorFixture>(window);
        auto *content = build(_f->open({.source = AddTaskSource::create, .sections = sections()}));
        QCOMPARE(content->isWideLayout(), wide);
        QVERIFY(content->saveButton());
        QVERIFY(!content->saveButton()->isActive());
        auto *description = content->findChild<GrowingTextEdit *>();
        // Three spaces make the text non-empty but still blank, and the button has to stay
        // inactive for it.
        QTest::keyClicks(description, QStringLiteral("   "));
        QVERIFY(!content->saveButton()->isActive());
        QTest::keyClicks(description, QStringLiteral("Water"));
        QTRY_VERIFY(content->saveButton()->isActive());
        // The spaces count for nothing in the button's check, yet they are kept in the editor's
        // value: nothing trims the text while it is typed.
        QCOMPARE(_f->editor->description.value(), QStringLiteral("   Water"));
    }

    void deleteOnlyForTheTemplateEditor_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("templateEdit");
        QTest::newRow("wide template") << QSize(1280, 800) << true;
        QTest::newRow("narrow template") << QSize(500, 800) << true;
        QTest::newRow("wide task") << QSize(1280, 800) << false;
        QTest::newRow("narrow task") << QSize(500, 800) << false;
    }
    void deleteOnlyForTheTemplateEditor()
    {
        QFETCH(QSize, window);
        QFETCH(bool, templateEdit);
        _f = std::make_unique<TaskEditorFixture>(window);
        // The limit of 550 sorts the two widths: 1280 opens the template as a side sheet, 500 as a
        // page. The task rows use the same widths without a sheet.
        auto *editor = templateEdit ? templateEditor(window.width() > 550) : _f->open({.source = AddTaskSource::edit, .sections = sections()});
        auto *content = build(editor);
        // Holds both ways: a template editor without the action fails, and so does a task editor
        // that has one.
        QCOMPARE(content->deleteAction() != nullptr, templateEdit);
        // The wide template sheet saves by itself: no save button there.
        QCOMPARE(content->saveButton() == nullptr, templateEdit && content->isWideLayout());
    }

    // The wide footer of the template editor: the grey delete button with its red icon and
    // "Delete task".
    void templateFooterDeletesWithItsIcon()
    {
        _f = std::make_unique<TaskEditorFixture>(QSize(1280, 800));
        auto *content = build(templateEditor(true));
        // The action is handed out as a more general type. The cast proves which button stands in
        // the wide footer and gives access to its label.
        auto *remove = qobject_cast<DeleteButton *>(content->deleteAction());
        QVERIFY(remove);
        QCOMPARE(remove->label(), QStringLiteral("Delete task"));
    }

    // The section box cuts a long name in the middle, the stage and dates boxes at the end;
    // the narrow dates are a lavender chip in purple.
    void boxesCutTheirTexts_data() { widths_data(); }
    void boxesCutTheirTexts()
    {
        QFETCH(QSize, window);
        QFETCH(bool, wide);
        _f = std::make_unique<TaskEditorFixture>(window);
        auto *editor = _f->open({.source = AddTaskSource::create, .sections = sections()});
        // Set before the page is built, so the dates field is made with two dates in it.
        editor->schedule = {dueOn(5, 3), dueOn(5, 7)};
        auto *content = build(editor);
        QCOMPARE(content->findChild<ChoiceBox *>(QStringLiteral("sectionField"))->cut(), Qt::ElideMiddle);
        QCOMPARE(content->findChild<ChoiceBox *>(QStringLiteral("stageField"))->cut(), Qt::ElideRight);
        // Both layouts name the field "datesField" but use different widget types, so each branch
        // looks it up under its own type. The wide branch ends here, as the checks below are about
        // the chip.
        if (wide) {
            QCOMPARE(content->findChild<ChoiceBox *>(QStringLiteral("datesField"))->cut(), Qt::ElideRight);
            return;
        }
        auto *chip = content->findChild<DatesChip *>(QStringLiteral("datesField"));
        QVERIFY(chip);
        // Each date is shown as day and month with two digits: dueOn(5, 3) becomes "03.05" and
        // dueOn(5, 7) becomes "07.05". The year and the time of day are left out.
        QCOMPARE(chip->text(), QStringLiteral("03.05, 07.05"));
        QCOMPARE(DatesChip::background(), QColor(0xFFF4F4FDu));
        QCOMPARE(DatesChip::textColor(), QColor(0xFF6865FFu));
        QVERIFY(chip->width() < content->width() / 2); // as wide as its dates
    }

    // The wide form's author row shows who the save sends: the signed-in user for a new task,
    // the task's own author for an edit. A cached user shows at once and asks nothing; another
    // shows the placeholder until the cache has it. The map's template form has no author.
    void authorRowShowsWhoTheSaveSends()
    {
        _f = std::make_unique<TaskEditorFixture>(QSize(1280, 800));
        const QString usersPath = QStringLiteral("/auth/api/v1/users");
        // The 100 ms delay leaves a moment in which the author is not known yet; an immediate
        // reply could fill the row before the placeholder is checked.
        _f->backend.backend.on("GET", usersPath,
                               FakeReply::json(200, QJsonObject{{"users", QJsonArray{QJsonObject{{"id", "author-t1"}, {"name", "Nora Lind"}}}}})
                                   .delayed(100ms));
        // One attempt keeps a failed request from being repeated behind the test's back.
        RetryOptions once;
        once.maxAttempts = 1;
        auto *cache = _f->registry().put(std::make_unique<AdditionalUserDataCacheController>(once));
        // Just the signed-in user is put in the cache. The author of the edited task is missing
        // from it, so the same test covers a hit and a miss.
        cache->usersById = {{QStringLiteral("me-1"), AdditionalUserDataShort{QStringLiteral("me-1"), QStringLiteral("Alex Morgan"), std::nullopt}}};

        auto *created = build(_f->open({.source = AddTaskSource::create, .sections = sections()}));
        auto *author = created->findChild<AddTaskAuthorWidget *>();
        QVERIFY(author);
        QVERIFY(!author->isLoading());
        QCOMPARE(author->shownName(), QStringLiteral("Alex Morgan"));
        QCOMPARE(_f->requestsTo(usersPath).size(), 0);
        // The page goes before its controller, because it was built on a reference to it. Removing
        // the controller then clears the registry for the next open, and settling lets the pending
        // work of both finish.
        delete created;
        _f->registry().remove<AddTaskPageController>();
        widget_helpers::settle();

        TaskCreate edited = Task::fromJson(taskJson("t1", "s1", "st2")).toCreateObject();
        auto *edit = build(_f->open({.source = AddTaskSource::edit, .sections = sections(), .taskCreate = edited}));
        author = edit->findChild<AddTaskAuthorWidget *>();
        QVERIFY(author);
        // The page was built before the delayed reply arrived, so the row is still in its loading
        // state with the skeleton inside.
        QVERIFY(author->isLoading());
        QVERIFY(author->findChild<UserSkeleton *>());
        QTRY_COMPARE(author->shownName(), QStringLiteral("Nora Lind"));
        // The placeholder has to be gone from the widget tree, not just covered by the name.
        QVERIFY(!author->findChild<UserSkeleton *>());
        delete edit;
        _f->registry().remove<AddTaskPageController>();
        widget_helpers::settle();

        auto *templateForm = build(templateEditor(true));
        QVERIFY(!templateForm->findChild<AddTaskAuthorWidget *>());
    }

    void twoPhotosAskTheHostForOne()
    {
        _f = std::make_unique<TaskEditorFixture>(QSize(1280, 800));
        Engine engine;
        QList<int> limits;
        const QString path = _f->photoPath;
        engine.messenger().setHandler(QStringLiteral("zelvane/macos_file_picker"), [&limits, path](const MethodCall &call, MethodReply reply) {
            limits.append(call.arguments.toMap().value(QStringLiteral("limit")).toInt());
            // The host answers with three pictures although it was asked for one. With two already
            // held that would make five; the editor stops at three, so it does not rely on the
            // host keeping to the limit.
            reply(MethodResult::success(QStringList{path, path, path}));
        });
        auto *editor = _f->open({.source = AddTaskSource::create});
        // Two pictures taken before the page is built leave one free slot, which is where the
        // limit of 1 below comes from.
        editor->addPhotos({_f->localPhoto(), _f->localPhoto()});
        auto *content = build(editor);
        auto *add = content->findChild<QWidget *>(QStringLiteral("addPhoto"));
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_COMPARE(editor->photos.value().size(), 3);
        QCOMPARE(limits, QList<int>{1});
        // No add tile is left, and a pick is ignored.
        widget_helpers::settle();
        QVERIFY(!content->findChild<QWidget *>(QStringLiteral("addPhoto")));
        // Calls the editor directly, since there is no tile left to click. With three pictures
        // held it finishes without asking the host, and the list of limits stays at one entry.
        runTask(editor->pickPhotos());
        QCOMPARE(limits.size(), 1);
    }

    // Sets the editor's state by hand instead of running saves, and reads what the header makes of
    // it. The failure is left on when saving starts, so the last check sees both flags at once.
    void templateHeaderShowsTheSaveState()
    {
        _f = std::make_unique<TaskEditorFixture>(QSize(1280, 800));
        auto *editor = templateEditor(true);
        auto *content = build(editor);
        auto *header = content->findChild<StageRedactorAdditionalAppBar *>();
        QVERIFY(header);
        QCOMPARE(header->status(), StageRedactorAdditionalAppBar::Status::none);
        editor->hasSaveError = true;
        QCOMPARE(header->status(), StageRedactorAdditionalAppBar::Status::failed);
        QVERIFY(header->retryButton()->isVisibleTo(header));
        editor->isSaving = true; // saving wins over a failure
        QCOMPARE(header->status(), StageRedactorAdditionalAppBar::Status::saving);
    }

    // Save's request on its way (and the photos after it): the form takes no input, so what the
    // editor closes with once the save is stored is what was sent. A refused save gives the form
    // back as it was, to type on.
    void formTakesNoInputWhileSaveRuns_data()
    {
        QTest::addColumn<QSize>("window");
        // The source travels as a plain int and is cast back to AddTaskSource in the test.
        QTest::addColumn<int>("source");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        const QSize wide(1280, 800);
        const QSize narrow(500, 800);
        const auto create = int(AddTaskSource::create);
        // Each row gives the window, the source and the one request its save should make, with the
        // status of the reply. Creations are a POST to the root, edits a PUT to the record, and
        // the two rows with 400 cover a refusal.
        QTest::newRow("journal's new task, side sheet") << wide << create << QByteArray("POST") << tasksRoot << 201;
        QTest::newRow("journal's new task, page") << narrow << create << QByteArray("POST") << tasksRoot << 201;
        QTest::newRow("day's new task") << narrow << int(AddTaskSource::dayTasks) << QByteArray("POST") << tasksRoot << 201;
        QTest::newRow("task edited") << narrow << int(AddTaskSource::edit) << QByteArray("PUT") << tasksRoot + "/t1" << 200;
        QTest::newRow("new template, side sheet") << wide << int(AddTaskSource::createFromTechmapPage) << QByteArray("POST")
                                                  << templatesRoot << 201;
        QTest::newRow("template edited, page") << narrow << int(AddTaskSource::editFromTechmapPage) << QByteArray("PUT")
                                               << templatesRoot + "/tp1" << 200;
        QTest::newRow("journal's new task refused") << wide << create << QByteArray("POST") << tasksRoot << 400;
        QTest::newRow("task edit refused") << narrow << int(AddTaskSource::edit) << QByteArray("PUT") << tasksRoot + "/t1" << 400;
    }
    void formTakesNoInputWhileSaveRuns()
    {
        QFETCH(QSize, window);
        QFETCH(int, source);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        // Statuses 200 and 201 count as stored, 400 as refused. The test splits on this after the
        // checks that hold for both.
        const bool stored = status < 300;
        const auto from = AddTaskSource(source);
        _f = std::make_unique<TaskEditorFixture>(window);
        FakeBackend &backend = _f->backend.backend;
        const QString sent = QStringLiteral("Water the beds");
        const bool templated = from == AddTaskSource::createFromTechmapPage || from == AddTaskSource::editFromTechmapPage;
        // The stored reply has the shape that belongs to the source: a template for the two map
        // sources, a task for the rest. Either carries the sent text.
        const QJsonObject saved = templated ? templateJson("tp1", "st1", sent) : taskJson("t1", "s1", "st2", {}, sent);
        // The delay of 400 ms keeps the save open while the test types and clicks. A quick reply
        // would close the form or free it again before the input was tried.
        backend.on(method, path, reply(status, stored ? saved : QJsonObject{}).delayed(400ms));
        // A refused creation looks for the record it may have made: there is none.
        backend.on("GET", "/farm/api/v1/growing-areas/a1/tasks", reply(200, QJsonObject{{"tasks", QJsonArray{}}}));
        const TechmapModel map = techmap("m1", false, {stageJson("st1", "Growth", {templateJson("tp1", "st1", "Tie up")})});
        AddTaskArguments arguments{.source = from, .sections = sections(), .sideSheet = window.width() > 550};
        // An edit starts from a record with a text of its own, "Prune", so the sent text shows
        // that the field was overwritten.
        if (from == AddTaskSource::edit)
            arguments.taskCreate = Task::fromJson(taskJson("t1", "s1", "st2", {}, "Prune")).toCreateObject();
        if (templated) {
            arguments.techmap = map;
            arguments.stage = map.stages->first();
            if (from == AddTaskSource::editFromTechmapPage)
                arguments.taskCreate = map.stages->first().taskTemplates.first().toTaskCreate(GrowingAreaTarget{"a1"});
        }
        // Rows that create from the journal run with the journal open, and it has to be there
        // before the editor.
        if (from == AddTaskSource::create)
            _f->openJournal(sections());
        auto *editor = _f->open(std::move(arguments));
        auto *content = build(editor);
        auto *description = content->findChild<GrowingTextEdit *>();
        QVERIFY(description && content->saveButton());
        // A widget gets the keyboard focus only in an active window, which an offscreen host is
        // not by itself.
        QApplication::setActiveWindow(&_f->host);
        description->setFocus();
        // Typing over the selection replaces a text such as "Prune" or "Tie up"; without it the
        // new text would be joined to the old one.
        description->selectAll();
        QTest::keyClicks(description, sent);
        QCOMPARE(editor->description.value(), sent);
        QSignalSpy closed(editor, &AddTaskPageController::closeRequested);

        QTest::mouseClick(content->saveButton(), Qt::LeftButton);
        // Waits until the request has been recorded. From here to the delayed reply the save is
        // running, and the input below falls into that gap.
        QTRY_COMPARE(countOf(backend, method, path), 1);
        QTest::keyClicks(description, QStringLiteral(" twice"));
        // Not every form has this button, and the pointer is then null. Where it is shown, the
        // click has to leave the priority at medium.
        const QPointer<QWidget> priority = content->findChild<PriorityButton *>();
        if (priority && priority->isVisible())
            QTest::mouseClick(priority, Qt::LeftButton);
        QCOMPARE(editor->description.value(), sent);
        QCOMPARE(editor->priority.value(), TaskPriority::medium);
        QVERIFY(!description->isEnabled());

        if (stored) {
            QTRY_VERIFY(editor->isViewClosing.value());
            // Compares the three places the text passes through: what was sent, what the editor
            // holds while closing, and what was typed before the click. The extra " twice" is in
            // none of them.
            QCOMPARE(requestsOf(backend, method, path).first().value("description").toString(), sent);
            QCOMPARE(editor->description.value(), sent);
            return;
        }
        // A refusal ends with the button's loading state cleared and the editor still open. The
        // field must then accept typing again, continuing after the text that was kept.
        QTRY_VERIFY(!editor->isButtonLoading.value());
        QVERIFY(!editor->isViewClosing.value());
        QVERIFY(description->isEnabled());
        QTest::keyClicks(description, QStringLiteral(" twice"));
        QCOMPARE(editor->description.value(), sent + QStringLiteral(" twice"));
        QCOMPARE(closed.size(), 0);
    }

    void pictures_data() { widths_data(); }
    void pictures()
    {
        QFETCH(QSize, window);
        QFETCH(bool, wide);
        // Skipped in ordinary runs, since the pictures are output for people to look at and the
        // test compares nothing.
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            QSKIP("pictures only when ZELVANE_SCREENSHOT_DIR is set");
        _f = std::make_unique<TaskEditorFixture>(window);
        const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
        const QList<TaskDeadline> dates{dueOn(5, 3), dueOn(5, 7)};
        auto *editor = _f->open({.source = AddTaskSource::create, .sections = sections()});
        // Fills the editor before the page is built, so the first layout already has its text,
        // section, dates, priority and one photo.
        editor->description = QStringLiteral("Tie up the tomato stems before the weekend");
        editor->updateSelectedSection(sections().first());
        editor->schedule = dates;
        editor->priority = TaskPriority::high;
        editor->addPhotos({_f->localPhoto()});
        auto *content = build(editor);
        QTest::qWait(100);
        widget_helpers::grabPng(*content, QStringLiteral("task-editor-") + size);
        // The template editor is pictured at the wide size alone. The first page and its
        // controller are taken away first, so that the template's controller can take the place in
        // the registry.
        if (wide) {
            delete content;
            _f->registry().remove<AddTaskPageController>({}, Removal::Forced);
            auto *templ = templateEditor(true);
            // Switched on by hand, because no save runs here that would show it.
            templ->isSavedVisible = true;
            auto *templateContent = build(templ);
            QTest::qWait(100);
            widget_helpers::grabPng(*templateContent, QStringLiteral("template-editor-") + size);
        }
    }
};

ZELVANE_TEST_MAIN(TaskEditorViewsTest)

} // namespace task_editor_views_test

#include "task_editor_views_test.moc"

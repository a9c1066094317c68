// The quick note, opened from the journal over the real route: the first note written from
// the empty notes page, what a save hands to the journal, what happens with no journal to take it, the section list it follows, the photo
// row, and the pictures of the page.

#include "task_editor_fixture.h"
#include "test_main.h"

#include "common/utils/routes/route_names.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/text_fields/growing_text_edit.h"
#include "inner_page/page/tasks_for_employee/add_task/application/fast_note_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/fast_note_page.h"
#include "inner_page/page/tasks_for_employee/presentation/notes_page_content.h"
#include "localisation/language.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "routes.h"

namespace fast_note_test {

using namespace std::chrono_literals;
using namespace editor_records;

class FastNoteTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TaskEditorFixture> _f;

    static QList<SectionModel> twoSections()
    {
        return {section("s1", "st1", {"st1"}, false, "Tomatoes, bed 1"), section("s2", "st4", {"st4"}, false, "Cucumbers")};
    }

    // The app's own route, on the fixture's navigator.
    void useTheRoute()
    {
        for (const AppRoute &route : getRadavivuvuPages()) {
            if (route.name == RouteName::fastNotePage)
                _f->navigator.setRoutes({route.definition(_f->registry())});
        }
    }

    // Opens the quick note the way the journal's notes do.
    FastNotePage *openFromJournal()
    {
        useTheRoute();
        launch(_f->journal->toNoteInnerPage(), QStringLiteral("open quick note"));
        widget_helpers::settle();
        if (_f->navigator.currentRoute() != RouteName::fastNotePage)
            return nullptr;
        return _f->host.findChild<FastNotePage *>();
    }

    FastNotePageController *note() { return _f->registry().find<FastNotePageController>(); }

private slots:
    void initTestCase()
    {
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanup()
    {
        Clock::setInstance(nullptr);
        _f.reset();
    }

    // Two saves make two notes, the newer first; each keeps the text as typed, the chosen
    // section and the signed-in user, and closes the page.
    void savesGoToTheJournalNewestFirst()
    {
        _f = std::make_unique<TaskEditorFixture>(QSize(500, 800));
        ManualClock clock;
        Clock::setInstance(&clock);
        _f->openJournal(twoSections());
        for (const QString &text : {QStringLiteral("  first look "), QStringLiteral("second")}) {
            FastNotePage *page = openFromJournal();
            QVERIFY(page);
            QCOMPARE(note()->source, AddNoteSource::fastCreate);
            QTest::keyClicks(page->findChild<GrowingTextEdit *>(), text);
            QCOMPARE(note()->description.value(), text);
            if (text == u"second")
                note()->updateSelectedSection(twoSections().at(1));
            QTest::mouseClick(page->saveButton(), Qt::LeftButton);
            widget_helpers::settle();
            QCOMPARE(_f->navigator.currentRoute(), QStringLiteral("/"));
            clock.advance(60s);
        }
        const QList<NoteModel> notes = _f->journal->notes.value();
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes.at(0).description, QStringLiteral("second"));
        QCOMPARE(notes.at(0).sectionId, std::optional<QString>(QStringLiteral("s2")));
        QCOMPARE(notes.at(1).description, QStringLiteral("  first look "));
        QVERIFY(!notes.at(1).sectionId);
        QCOMPARE(notes.at(1).authorId, QStringLiteral("me-1"));
        QVERIFY(!notes.at(1).id);
        // The computer's own time, a minute apart.
        QCOMPARE(notes.at(0).updatedAt.microsecondsSince(notes.at(1).updatedAt), 60 * DateTime::microsecondsPerSecond);
        const QDateTime saved = clock.now().addSecs(-60).toLocalTime();
        QCOMPARE(notes.at(0).updatedAt.isUtc(), false);
        QCOMPARE(notes.at(0).updatedAt.time().hour(), saved.time().hour());
    }

    // An empty journal offers the notes page's add button: the first note is written there
    // and its card replaces the empty message.
    void firstNoteFromTheEmptyNotesPage()
    {
        _f = std::make_unique<TaskEditorFixture>(QSize(1280, 800));
        useTheRoute();
        _f->openJournal(twoSections());
        auto *notesPage = new NotesPageContent(*_f->journal, *_f->inner, &_f->host);
        notesPage->setGeometry(0, 0, 1280, 800);
        notesPage->show();
        widget_helpers::settle();
        QVERIFY(notesPage->findChild<QWidget *>(QStringLiteral("NoNotesWidget")));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(*notesPage, QStringLiteral("journal-notes-empty-1280x800"));
        QTest::mouseClick(notesPage->findChild<QWidget *>(QStringLiteral("AddNoteButton")), Qt::LeftButton);
        widget_helpers::settle();
        QCOMPARE(_f->navigator.currentRoute(), RouteName::fastNotePage);
        auto *page = _f->host.findChild<FastNotePage *>();
        QVERIFY(page);
        QTest::keyClicks(page->findChild<GrowingTextEdit *>(), QStringLiteral("Whitefly on the yellow traps"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        widget_helpers::settle();
        QCOMPARE(_f->navigator.currentRoute(), QStringLiteral("/"));
        QTRY_COMPARE(notesPage->findChildren<QWidget *>(QStringLiteral("NoteWidget")).size(), 1);
        QVERIFY(!notesPage->findChild<QWidget *>(QStringLiteral("NoNotesWidget")));
        delete notesPage;
    }

    // With no journal to take it, the note is not dropped behind the user's back: the page
    // stays with the text, and the failure box says the save did not happen.
    void withoutAJournalThePageStays()
    {
        _f = std::make_unique<TaskEditorFixture>(QSize(500, 800));
        _f->openJournal(twoSections());
        FastNotePage *page = openFromJournal();
        QVERIFY(page);
        _f->registry().remove<JournalPageController>();
        widget_helpers::settle();
        note()->description = QStringLiteral("kept");
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        widget_helpers::settle();
        QCOMPARE(_f->navigator.currentRoute(), RouteName::fastNotePage);
        QCOMPARE(note()->description.value(), QStringLiteral("kept"));
        QVERIFY(!note()->buttonLoader.value());
        QTRY_COMPARE(_f->resultOverlays(), 1);
    }

    // The picker offers the inner page's sections as they are now, not as they were when
    // the note opened.
    void followsTheInnerPageSections()
    {
        _f = std::make_unique<TaskEditorFixture>(QSize(500, 800));
        _f->openJournal(twoSections());
        QVERIFY(openFromJournal());
        QCOMPARE(note()->sections.value().size(), 2);
        _f->inner->sections = {twoSections().at(1)};
        QCOMPARE(note()->sections.value().size(), 1);
        QCOMPARE(note()->sections.value().first().id, QStringLiteral("s2"));
    }

    // Three tiles: the photos, then add tiles; a third photo leaves none, and removing the
    // first moves the others forward and brings one back.
    void photoRowKeepsThreeTiles()
    {
        _f = std::make_unique<TaskEditorFixture>(QSize(500, 800));
        _f->openJournal(twoSections());
        FastNotePage *page = openFromJournal();
        QVERIFY(page);
        const auto addTiles = [page] { return page->findChildren<QWidget *>(QStringLiteral("addPhoto")).size(); };
        QCOMPARE(addTiles(), 3);
        note()->addPhotos({_f->localPhoto(), _f->localPhoto()});
        TaskPhoto third = _f->localPhoto();
        third.originalUrl = QStringLiteral("https://example.test/third.jpg");
        note()->addPhotos({third, _f->localPhoto(), _f->localPhoto()});
        QCOMPARE(note()->photos.value().size(), 3);
        widget_helpers::settle();
        QCOMPARE(addTiles(), 0);
        note()->removePhoto(0);
        note()->removePhoto(7);
        QCOMPARE(note()->photos.value().size(), 2);
        QCOMPARE(note()->photos.value().at(1).originalUrl, third.originalUrl);
        widget_helpers::settle();
        QCOMPARE(addTiles(), 1);
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("500x800") << QSize(500, 800);
    }
    void screenshots()
    {
        QFETCH(QSize, window);
        _f = std::make_unique<TaskEditorFixture>(window);
        _f->openJournal(twoSections());
        FastNotePage *page = openFromJournal();
        QVERIFY(page);
        note()->description = QStringLiteral("Leaves of the second row curl at the edges");
        note()->updateSelectedSection(twoSections().at(0));
        note()->addPhotos({_f->localPhoto()});
        // The page slides in from the right.
        QTRY_COMPARE(page->mapTo(&_f->host, QPoint(0, 0)).x(), 0);
        widget_helpers::settle();
        const QString name = QStringLiteral("quick_note_") + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!widget_helpers::grabPng(_f->host, name).isEmpty());
    }
};

ZELVANE_TEST_MAIN(FastNoteTest)

} // namespace fast_note_test

#include "fast_note_test.moc"

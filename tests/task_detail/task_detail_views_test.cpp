// The task detail and the schedule date picker in a window: the read view's second part and
// closed state, the photo tiles, the sheet's header in its save states, its choosers on a
// narrow window, a tap on a calendar day, and the pictures (written when
// ZELVANE_SCREENSHOT_DIR is set).

#include "../day_tasks/day_tasks_fixture.h"
#include "test_main.h"

#include "common/domain/support/image_cache.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/side_sheets/side_sheet_widget.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/expanding_input_fields.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page_controller.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/month_calendar.h"
#include "common/widgets/containers/base_containers.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/task_form_fields.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_state_badges.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_large.h"
#include "inner_page/page/tasks_for_employee/date_picker/calendar_header.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_photo_tile.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace task_detail_views_test {

using namespace journal_records;

namespace {

Task sample(bool closed, bool secondPart)
{
    QJsonObject json = taskJson("t1", "s1", "st1", {{"2024-05-06", "me-1", closed}, {"2024-05-09", "me-1"}},
                                "Tie up the tomato stems along the north wall");
    if (secondPart)
        json.insert("instruction", "Use the soft twine; leave a finger's width of slack.");
    if (closed)
        json.insert("closed_at", "2024-05-06T13:00:00Z");
    return Task::fromJson(json);
}

// A picture cache that answers every web address with a picture of its own and notes what
// was asked for.
class PicturesByAddress final : public ImageCache {
public:
    QStringList asked;

    QCoro::Task<QImage> image(QString address) override
    {
        asked.append(address);
        QImage picture(180, 120, QImage::Format_ARGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 180, 120);
        gradient.setColorAt(0, QColor::fromHsv(int(qHash(address) % 360), 120, 220));
        gradient.setColorAt(1, QColor(0xFF3C7A3Cu));
        painter.fillRect(picture.rect(), gradient);
        co_return picture;
    }
    QCoro::Task<> removeFile(QString) override { co_return; }
};

QJsonObject photoJson(const QString &original, const QJsonValue &thumbnail)
{
    return {{"original_url", original}, {"thumbnail_url", thumbnail}};
}

// A task with three photos: one with a thumbnail, one with only its full-size address and one
// whose address is not a web address (never fetched).
Task withPhotos()
{
    QJsonObject json = taskJson("t1", "s1", "st1", {{"2024-05-06", "me-1"}}, "Tie up the tomato stems along the north wall");
    json.insert("instruction", "Use the soft twine; leave a finger's width of slack.");
    json.insert("images", QJsonArray{photoJson("https://pics.example/1.png", "https://pics.example/1-small.png"),
                                     photoJson("https://pics.example/2.png", ""),
                                     photoJson("/media/elsewhere", QJsonValue::Null)});
    return Task::fromJson(json);
}

void turnWheel(WheelPicker *wheel, int rows)
{
    QWheelEvent turn(QPointF(10, 10), wheel->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    for (int i = 0; i < rows; ++i)
        QApplication::sendEvent(wheel, &turn);
}

} // namespace

class TaskDetailViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DayTasksFixture> _f;
    QPointer<QWidget> _content;

    template<typename View, typename Controller>
    View *place(Controller &controller, QSize window, bool sheet, bool left = false)
    {
        auto *view = new View(controller);
        view->setParent(&_f->host);
        const QSize size = sheet ? QSize(520, window.height()) : window;
        view->setGeometry(QRect(QPoint(sheet && !left ? window.width() - size.width() : 0, 0), size));
        view->show();
        view->raise();
        _content = view;
        settleViews();
        return view;
    }

    TaskDetailPageController *openDetail(QSize window, const Task &task, bool sheet)
    {
        _f.reset(); // one fixture at a time: they share the registry and the session hooks
        _f = std::make_unique<DayTasksFixture>(window);
        _f->openJournal({section("s1", "st1", {"st1", "st2"}, false, "Tomato bed")});
        RetryOptions once;
        once.maxAttempts = 1;
        return _f->registry().put(std::make_unique<TaskDetailPageController>(
            TaskDetailArguments{.task = task, .sideSheet = sheet, .journal = _f->journal, .retryOptions = once}));
    }

    static void settleViews()
    {
        for (int i = 0; i < 5; ++i)
            widget_helpers::settle();
    }

    bool shows(const QString &name) const
    {
        const QWidget *widget = _content->findChild<QWidget *>(name);
        return widget && widget->isVisibleTo(_content);
    }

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
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanup()
    {
        if (_f && _f->registry().isRegistered<TaskDetailPageController>())
            _f->registry().remove<TaskDetailPageController>({}, Removal::Forced);
        if (_f && _f->registry().isRegistered<CalendarDatePickerPageController>())
            _f->registry().remove<CalendarDatePickerPageController>({}, Removal::Forced);
        _f.reset();
    }

    // The band with the instruction and photos only when there are any; a closed task has the
    // done badge and grey, struck-through dates.
    void readView_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("secondPart");
        QTest::newRow("wide, open, instruction") << QSize(1280, 800) << false << true;
        QTest::newRow("narrow, closed, nothing more") << QSize(500, 800) << true << false;
    }
    void readView()
    {
        QFETCH(QSize, window);
        QFETCH(bool, closed);
        QFETCH(bool, secondPart);
        auto *detail = openDetail(window, sample(closed, secondPart), false);
        place<TaskDetailPage>(*detail, window, false);
        QCOMPARE(shows("TaskDetailSecondBand"), secondPart);
        QCOMPARE(shows("DoneContainer"), closed);
        auto *dates = _content->findChild<QLabel *>(QStringLiteral("DatesRow"));
        QVERIFY(dates);
        QCOMPARE(dates->font().strikeOut(), closed);
        // The row starts with the 20 px calendar.
        auto *calendar = _content->findChild<QLabel *>(QStringLiteral("DatesRowIcon"));
        QVERIFY(calendar);
        QCOMPARE(calendar->pixmap().deviceIndependentSize().toSize(), QSize(20, 20));
        QVERIFY(calendar->x() < dates->x());
        QVERIFY(shows("EditButton"));
        QVERIFY(shows("DeleteButton") && shows("CopyTaskButton"));
        picture(QStringLiteral("task-detail-read-%1x%2").arg(window.width()).arg(window.height()));
    }

    // What the read view and the sheet leave out or put in for a task of the whole growing
    // area, a task without dates and a closed task.
    void detailTextsByKind_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("sectionBox"); // empty: none
        QTest::addColumn<QString>("datesRow");   // empty: none
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("sheetSection");
        QTest::addColumn<QString>("sheetDates");
        QTest::newRow("whole area") << taskJson("t1", {}, {}, {{"2024-05-06", "me-1"}}) << "" << "06.05" << false << "Select a crop"
                                    << "06.05";
        QTest::newRow("no schedule") << taskJson("t1", "s1", "st1") << "Tomato bed" << "" << false << "Tomato bed"
                                     << "Specify dates";
        // Today is 2024-05-06 here: the sheet of a closed task drops the day before it.
        QJsonObject closed = taskJson("t1", {}, {}, {{"2024-05-03", "me-1", true}, {"2024-05-09", "me-1", true}});
        closed.insert("closed_at", "2024-05-06T13:00:00Z");
        QTest::newRow("closed") << closed << "" << "03.05, 09.05" << true << "Select a crop" << "09.05";
    }
    void detailTextsByKind()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, sectionBox);
        QFETCH(QString, datesRow);
        QFETCH(bool, done);
        QFETCH(QString, sheetSection);
        QFETCH(QString, sheetDates);
        const Task task = Task::fromJson(json);
        auto *detail = openDetail(QSize(500, 800), task, false);
        place<TaskDetailPage>(*detail, QSize(500, 800), false);
        auto *section = _content->findChild<QLabel *>(QStringLiteral("SectionBox"));
        QCOMPARE(section ? section->text() : QString(), sectionBox);
        auto *dates = _content->findChild<QLabel *>(QStringLiteral("DatesRow"));
        QCOMPARE(dates ? dates->text() : QString(), datesRow);
        auto *badge = _content->findChild<QLabel *>(QStringLiteral("DoneContainer"));
        QCOMPARE(badge != nullptr, done);
        if (done) {
            QCOMPARE(badge->text(), QStringLiteral("Completed"));
            QCOMPARE(qobject_cast<StyledLabel *>(badge)->textStyle().color, QColor(0xFF6865FFu));
            QVERIFY(badge->styleSheet().contains(QStringLiteral("#f4f4fd")));
        }
        // The sheet: the placeholders of an empty choice; a closed task's past days are gone.
        auto *sheetDetail = openDetail(QSize(1280, 800), task, true);
        place<TaskDetailPageLarge>(*sheetDetail, QSize(1280, 800), true);
        QCOMPARE(_content->findChild<ChoiceBox *>(QStringLiteral("DetailSectionBox"))->text(), sheetSection);
        QCOMPARE(_content->findChild<ChoiceBox *>(QStringLiteral("DetailDatesBox"))->text(), sheetDates);
    }

    // Each tile shows its photo's thumbnail, else its full-size picture, through the picture
    // cache; an address that is not a web address is never fetched and leaves the tile empty.
    void readViewPhotoTiles_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }
    void readViewPhotoTiles()
    {
        QFETCH(QSize, window);
        auto owned = std::make_unique<PicturesByAddress>();
        PicturesByAddress *cache = owned.get();
        ImageCache::install(std::move(owned));
        auto *detail = openDetail(window, withPhotos(), false);
        place<TaskDetailPage>(*detail, window, false);
        const QList<TaskPhotoTile *> tiles = _content->findChildren<TaskPhotoTile *>();
        QCOMPARE(tiles.size(), 3);
        QVERIFY(QTest::qWaitFor([&] { return tiles.at(0)->showsPicture() && tiles.at(1)->showsPicture(); }, zelvane_tests::patientWaitMs));
        QCOMPARE(tiles.at(2)->showsPicture(), false);
        QCOMPARE(cache->asked, QStringList({"https://pics.example/1-small.png", "https://pics.example/2.png"}));
        QVERIFY(!tiles.at(0)->findChild<QWidget *>(QStringLiteral("removePhoto")));
        picture(QStringLiteral("task-detail-photos-%1x%2").arg(window.width()).arg(window.height()));
        ImageCache::install(nullptr);
    }

    // The sheet's tiles carry a remove cross: a click on it takes that photo out.
    void sheetPhotoTileRemoves()
    {
        ImageCache::install(std::make_unique<PicturesByAddress>());
        auto *detail = openDetail(QSize(1280, 800), withPhotos(), true);
        place<TaskDetailPageLarge>(*detail, QSize(1280, 800), true);
        QList<TaskPhotoTile *> tiles = _content->findChildren<TaskPhotoTile *>();
        QCOMPARE(tiles.size(), 3);
        QVERIFY(QTest::qWaitFor([&] { return tiles.at(0)->showsPicture(); }, zelvane_tests::patientWaitMs));
        picture(QStringLiteral("task-detail-sheet-photos-1280x800"));
        ImageCache::install(nullptr);
        auto *cross = tiles.at(0)->findChild<QWidget *>(QStringLiteral("removePhoto"));
        QVERIFY(cross);
        const QString imagesPath = QStringLiteral("/farm/api/v1/tasks/t1/images");
        _f->backend.backend.on("POST", imagesPath, reply(200, QJsonObject{{"images", QJsonArray{photoJson("https://pics.example/2.png", "")}}}));
        QTest::mouseClick(cross, Qt::LeftButton, {}, cross->rect().center());
        QCOMPARE(detail->photos.value().size(), 2);
        QCOMPARE(detail->photos.value().first().originalUrl, std::optional<QString>("https://pics.example/2.png"));
        settleViews();
        QCOMPARE(_content->findChildren<TaskPhotoTile *>().size(), 2);
        // The change is sent after its pause; the test waits for it rather than leave it running.
        QTRY_COMPARE_WITH_TIMEOUT(_f->backend.backend.requestsTo("POST", imagesPath).size(), 1, zelvane_tests::patientWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!detail->isSaving.value(), zelvane_tests::patientWaitMs);
    }

    // The sheet's fields are the wide twins: a grey label at least 90 wide and 12 px before a
    // box 34 high (at most 200 wide for the section and stage, 200 to 329 for the dates);
    // always three photo tiles, add tiles of 90 x 90 in the places left; texts that grow from
    // three lines in a thin frame, grey while focused.
    void sheetFieldsAreTheWideTwins_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("maxWidth");
        QTest::newRow("section") << "DetailSectionBox" << 200;
        QTest::newRow("stage") << "DetailStageBox" << 200;
        QTest::newRow("dates") << "DetailDatesBox" << 329;
    }
    void sheetFieldsAreTheWideTwins()
    {
        QFETCH(QString, box);
        QFETCH(int, maxWidth);
        ImageCache::install(std::make_unique<PicturesByAddress>());
        auto *detail = openDetail(QSize(1280, 800), withPhotos(), true);
        detail->photos = QList<TaskPhoto>{detail->photos.value().first()};
        auto *sheet = place<TaskDetailPageLarge>(*detail, QSize(1280, 800), true);
        settleViews();
        auto *choice = _content->findChild<ChoiceBox *>(box);
        QVERIFY(choice);
        QCOMPARE(choice->height(), 34);
        QCOMPARE(choice->maximumWidth(), maxWidth);
        QVERIFY(choice->width() >= 200 && choice->width() <= maxWidth);
        const QList<StyledLabel *> labels = choice->parentWidget()->findChildren<StyledLabel *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(labels.size(), 1);
        QVERIFY(labels.first()->width() >= 90);
        QCOMPARE(choice->x() - labels.first()->geometry().right() - 1, 12);
        QCOMPARE(labels.first()->textStyle().color, QColor(0xFF828282u));

        // One photo and two add tiles of 90 x 90.
        QCOMPARE(_content->findChildren<TaskPhotoTile *>().size(), 1);
        const QList<QWidget *> adds = _content->findChildren<QWidget *>(QStringLiteral("AddPhoto"));
        QCOMPARE(adds.size(), 2);
        for (QWidget *add : adds)
            QCOMPARE(add->size(), QSize(90, 90));

        auto *description = sheet->findChild<ExpandingInputFieldNoBorder *>(QStringLiteral("DetailDescription"));
        QVERIFY(description);
        QCOMPARE(description->editor(), sheet->descriptionField());
        QCOMPARE(sheet->descriptionField()->placeholderText(), QStringLiteral("Describe the task"));
        QVERIFY(sheet->findChild<ExpandingInputFieldNoBorder *>(QStringLiteral("DetailInstruction")));
        picture(QStringLiteral("task-detail-sheet-twins-1280x800"));
        ImageCache::install(nullptr);
    }

    // On a narrow window the sheet's choosers are wheels. The section wheel confirmed without
    // a turn changes nothing when no section is chosen; a turned one chooses that section and
    // its current stage; the stage wheel then offers that section's stages.
    void narrowSheetChoosersAreWheels()
    {
        QJsonObject json = taskJson("t1", "", "", {{"2024-05-06", "me-1"}}, "Whole area task");
        const QString taskPath = QStringLiteral("/farm/api/v1/tasks/t1");
        _f.reset();
        _f = std::make_unique<DayTasksFixture>(QSize(500, 800));
        _f->openJournal({section("s1", "st1", {"st1", "st2"}, false, "Tomato bed"),
                         section("s2", "st5", {"st5", "st6"}, false, "Pepper bed")});
        RetryOptions once;
        once.maxAttempts = 1;
        auto *detail = _f->registry().put(std::make_unique<TaskDetailPageController>(
            TaskDetailArguments{.task = Task::fromJson(json), .sideSheet = true, .journal = _f->journal, .retryOptions = once}));
        place<TaskDetailPageLarge>(*detail, QSize(500, 800), false);
        QVERIFY(!detail->selectedSection.value());
        _f->backend.backend.on("PUT", taskPath, reply(200, taskJson("t1", "s2", "st6", {{"2024-05-06", "me-1"}}, "Whole area task")));
        const auto tapBox = [this](const QString &name) {
            auto *box = _content->findChild<QWidget *>(name);
            QVERIFY(box);
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            settleViews();
        };
        // The "Select" button of the wheel's own pop-up.
        const auto confirm = [this](const QString &wheelName) {
            QWidget *layer = _f->host.findChild<WheelPicker *>(wheelName);
            QVERIFY(layer);
            while (layer->parentWidget() && layer->parentWidget() != &_f->host)
                layer = layer->parentWidget();
            auto *select = layer->findChild<BlackButton *>();
            QVERIFY(select);
            QTest::mouseClick(select, Qt::LeftButton, {}, select->rect().center());
            settleViews();
        };

        tapBox(QStringLiteral("DetailSectionBox"));
        QVERIFY(detail->sectionPickerOpen.value());
        confirm(QStringLiteral("DetailSectionWheel"));
        QVERIFY(!detail->sectionPickerOpen.value());
        QVERIFY(!detail->selectedSection.value());

        tapBox(QStringLiteral("DetailSectionBox"));
        auto *sectionWheel = _f->host.findChild<WheelPicker *>(QStringLiteral("DetailSectionWheel"));
        QVERIFY(sectionWheel);
        QCOMPARE(sectionWheel->rowAlignment(), Qt::AlignLeft);
        {
            // The view stands in for the page here: the wheel's layer goes above it.
            QWidget *layer = sectionWheel;
            while (layer->parentWidget() && layer->parentWidget() != &_f->host)
                layer = layer->parentWidget();
            layer->raise();
            picture(QStringLiteral("task-detail-sheet-section-wheel-500x800"));
        }
        turnWheel(sectionWheel, 1);
        confirm(QStringLiteral("DetailSectionWheel"));
        QVERIFY(detail->selectedSection.value());
        QCOMPARE(detail->selectedSection.value()->id, QStringLiteral("s2"));
        QCOMPARE(detail->selectedStage.value()->id, QStringLiteral("st5"));

        tapBox(QStringLiteral("DetailStageBox"));
        auto *stages = _f->host.findChild<WheelPicker *>(QStringLiteral("DetailStageWheel"));
        QVERIFY(stages);
        QCOMPARE(stages->rowAlignment(), Qt::AlignHCenter);
        turnWheel(stages, 1);
        confirm(QStringLiteral("DetailStageWheel"));
        QVERIFY(!detail->stagePickerOpen.value());
        QCOMPARE(detail->selectedStage.value()->id, QStringLiteral("st6"));
        QCOMPARE(detail->selectedSection.value()->id, QStringLiteral("s2"));
        // The choice is saved by the sheet; the test waits for it rather than leave it running.
        QTRY_VERIFY_WITH_TIMEOUT(_f->backend.backend.requestsTo("PUT", taskPath).size() >= 1 && !detail->isSaving.value(), zelvane_tests::patientWaitMs);
    }

    // Opened from the detail's sheet, the date picker fills what a 500 wide sheet on the
    // right leaves; the journal's own opener keeps the plain width.
    void calendarSheetFillsBesideTheDetail()
    {
        auto *detail = openDetail(QSize(1600, 900), sample(false, false), true);
        runTask(detail->addDates());
        settleViews();
        OverlayEntry *entry = openSideSheet(TaskSheets::calendarId);
        QVERIFY(entry);
        auto *sheet = qobject_cast<SideSheetWidget *>(entry->content());
        QVERIFY(sheet);
        QVERIFY2(sheet->target().width() > 1000, qPrintable(QString::number(sheet->target().width())));
        QCOMPARE(sheet->sheetHome().width(), sheet->target().width() - 500);
        entry->close();
        settleViews();
        TaskSheets::showCalendar(sample(false, false).toCreateObject());
        settleViews();
        entry = openSideSheet(TaskSheets::calendarId);
        QVERIFY(entry);
        QCOMPARE(qobject_cast<SideSheetWidget *>(entry->content())->sheetHome().width(), 500);
    }

    // The sheet's header: saving wins over the error, the error over "saved".
    void sheetHeaderPrecedence()
    {
        auto *detail = openDetail(QSize(1280, 800), sample(false, true), true);
        auto *sheet = place<TaskDetailPageLarge>(*detail, QSize(1280, 800), true);
        auto *header = sheet->findChild<StageRedactorAdditionalAppBar *>();
        QVERIFY(header);
        QCOMPARE(sheet->descriptionField()->toPlainText(), detail->task.value().description);
        detail->errorVisible = true;
        detail->isSaving = true;
        settleViews();
        QCOMPARE(header->status(), StageRedactorAdditionalAppBar::Status::saving);
        detail->isSaving = false;
        settleViews();
        QCOMPARE(header->status(), StageRedactorAdditionalAppBar::Status::failed);
        picture(QStringLiteral("task-detail-sheet-error-1280x800"));
    }

    // The sheet's stage box: the chosen stage's name (the section's current one too), the
    // placeholder without a stage, a long name cut at its end with the whole name as the
    // tooltip. The section box keeps the middle cut.
    void sheetStageBox_data()
    {
        QTest::addColumn<QString>("stageName"); // "-": no stage chosen
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cut");
        QTest::newRow("current stage") << "" << "Stage st1" << false;
        QTest::newRow("no stage") << "-" << "Specify stage" << false;
        QTest::newRow("unnamed stage") << "<empty>" << "Preparation for work" << false;
        const QString longName = QStringLiteral("Flowering and the first fruit set under the north wall lamps");
        QTest::newRow("long name") << longName << longName << true;
    }
    void sheetStageBox()
    {
        QFETCH(QString, stageName);
        QFETCH(QString, shown);
        QFETCH(bool, cut);
        auto *detail = openDetail(QSize(1280, 800), sample(false, true), true);
        if (stageName == u"-")
            detail->selectedStage = std::nullopt;
        else if (!stageName.isEmpty()) {
            SimpleStage other;
            other.id = QStringLiteral("st2");
            other.name = stageName == u"<empty>" ? QString() : stageName;
            detail->selectedStage = other;
        }
        place<TaskDetailPageLarge>(*detail, QSize(1280, 800), true);
        auto *stage = _content->findChild<ChoiceBox *>(QStringLiteral("DetailStageBox"));
        QVERIFY(stage);
        QCOMPARE(stage->text(), shown);
        QCOMPARE(stage->cut(), Qt::ElideRight);
        QCOMPARE(stage->isCut(), cut);
        QCOMPARE(stage->toolTip(), cut ? shown : QString());
        QCOMPARE(_content->findChild<ChoiceBox *>(QStringLiteral("DetailSectionBox"))->cut(), Qt::ElideMiddle);
        QCOMPARE(_content->findChild<ChoiceBox *>(QStringLiteral("DetailDatesBox"))->cut(), Qt::ElideRight);
        bool labelled = false;
        for (const QLabel *label : _content->findChildren<QLabel *>())
            labelled = labelled || label->text() == translate(QStringLiteral("step"));
        QVERIFY(labelled);
    }

    // The priority buttons of the editor, wide and narrow, and of the detail's sheet: the
    // priority's icon and its title in its colour; the chosen one bordered in that colour;
    // the others bordered light grey when wide, filled grey without a border when narrow.
    void priorityButtons_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("iconSize");
        QTest::newRow("editor wide") << "editor" << QSize(1280, 800) << true << 14;
        QTest::newRow("editor narrow") << "editor" << QSize(500, 800) << false << 14;
        QTest::newRow("detail") << "detail" << QSize(1280, 800) << true << 18;
    }
    void priorityButtons()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, window);
        QFETCH(bool, wide);
        QFETCH(int, iconSize);
        if (screen == u"detail") {
            auto *detail = openDetail(window, sample(false, true), true);
            place<TaskDetailPageLarge>(*detail, window, true);
        } else {
            openDetail(window, sample(false, true), false); // the fixture only
            auto *editor = _f->registry().put(std::make_unique<AddTaskPageController>(
                AddTaskArguments{.source = AddTaskSource::create,
                                 .growingArea = GrowingAreaModel::fromJson(inner_replies::area(QStringLiteral("a1"), QStringLiteral("North")))}));
            _content = new AddTaskPageContent(*editor, &_f->host);
            _content->setGeometry(_f->host.rect());
            _content->show();
            settleViews();
        }
        const QList<PriorityButton *> buttons = _content->findChildren<PriorityButton *>();
        QCOMPARE(buttons.size(), 3);
        const TaskPriority order[] = {TaskPriority::high, TaskPriority::medium, TaskPriority::low};
        for (int i = 0; i < 3; ++i) {
            const PriorityButton *button = buttons.at(i);
            QCOMPARE(button->value(), order[i]);
            QCOMPARE(button->titleColor(), TaskPriorityLook::color(order[i]));
            QCOMPARE(button->iconSize(), iconSize);
            QVERIFY(button->width() >= 100);
            if (button->isChosen()) {
                QCOMPARE(button->value(), TaskPriority::medium);
                QCOMPARE(button->borderColor(), TaskPriorityLook::color(order[i]));
                QCOMPARE(button->fillColor(), QColor(Qt::transparent));
            } else if (wide) {
                QCOMPARE(button->borderColor(), QColor(0xFFDCDCDCu));
                QCOMPARE(button->fillColor(), QColor(Qt::transparent));
            } else {
                QVERIFY(!button->borderColor().isValid());
                QCOMPARE(button->fillColor(), QColor(0xFFF1F1F1u));
            }
        }
        QCOMPARE(std::count_if(buttons.cbegin(), buttons.cend(), [](const PriorityButton *b) { return b->isChosen(); }), 1);
        if (screen == u"editor")
            _f->registry().remove<AddTaskPageController>({}, Removal::Forced);
    }

    // The read view: the priority in its own box, the grey bordered edit button with its
    // icon, and "Copy" and "Delete" under the scrolled content; the sheet titles its photos
    // "Add a photo".
    void readViewPriorityEditAndActions()
    {
        auto *detail = openDetail(QSize(500, 800), sample(false, true), false);
        place<TaskDetailPage>(*detail, QSize(500, 800), false);
        auto *priority = _content->findChild<PriorityContainer *>();
        QVERIFY(priority);
        QCOMPARE(priority->priority(), detail->task.value().priority);
        QCOMPARE(priority->title(), TaskPriorityX::title(detail->task.value().priority));
        auto *edit = qobject_cast<BaseGrayBorderedContainer *>(_content->findChild<QWidget *>(QStringLiteral("EditButton")));
        QVERIFY(edit);
        QCOMPARE(edit->look().border, QColor(0xFFDCDCDCu));
        QVERIFY(!qobject_cast<QLabel *>(edit->child())->pixmap().isNull());
        QCOMPARE(_content->findChild<DeleteButton *>()->label(), QStringLiteral("Delete"));
        QCOMPARE(_content->findChild<GreyActionButton *>(QStringLiteral("CopyTaskButton"))->label(), QStringLiteral("Copy"));

        auto *sheetDetail = openDetail(QSize(1280, 800), sample(false, true), true);
        place<TaskDetailPageLarge>(*sheetDetail, QSize(1280, 800), true);
        QCOMPARE(_content->findChild<QLabel *>(QStringLiteral("DetailPhotosTitle"))->text(), QStringLiteral("Add a photo"));
        QCOMPARE(_content->findChild<DeleteButton *>()->label(), QStringLiteral("Delete task"));
        QCOMPARE(_content->findChild<GreyActionButton *>(QStringLiteral("CopyTaskButton"))->label(), QStringLiteral("Create copy"));
    }

    // Typing goes into the controller; a text pushed from outside reaches the field unless
    // the user is typing in it.
    void sheetFieldsFollowTheController()
    {
        auto *detail = openDetail(QSize(1280, 800), sample(false, true), true);
        auto *sheet = place<TaskDetailPageLarge>(*detail, QSize(1280, 800), true);
        sheet->instructionField()->setPlainText(QStringLiteral("Typed"));
        QCOMPARE(detail->instruction.value(), QStringLiteral("Typed"));
        detail->description = QStringLiteral("From the backend");
        settleViews();
        QCOMPARE(sheet->descriptionField()->toPlainText(), QStringLiteral("From the backend"));
    }

    // The route page of a narrow window: "Select dates" over the narrow content, the picked
    // days marked and the executor for new days under the calendar.
    void narrowCalendarPage()
    {
        _f.reset();
        _f = std::make_unique<DayTasksFixture>(QSize(500, 800));
        JournalHooks::installed().user = [] {
            Me me;
            me.id = QStringLiteral("me-1");
            me.email = QStringLiteral("anna@farm.test");
            me.name = QStringLiteral("Anna Petrova");
            return me;
        };
        auto *picker = _f->registry().put(std::make_unique<CalendarDatePickerPageController>(sample(false, false).toCreateObject(), false));
        auto *page = new CalendarDatePickerPage(*picker);
        page->setParent(&_f->host);
        page->setGeometry(0, 0, 500, 800);
        page->show();
        _content = page;
        QTRY_VERIFY(picker->isInitialized.value());
        settleViews();
        QVERIFY(shows("CalendarDatePickerPageContentMobile"));
        QVERIFY(!shows("DatePickerInnerAppBar"));
        QVERIFY(shows("SelectedExecutorBox"));
        auto *executor = page->findChild<QLabel *>(QStringLiteral("SelectedExecutorName"));
        QVERIFY(executor);
        QCOMPARE(executor->text(), QStringLiteral("Anna Petrova"));
        auto *calendar = page->findChild<MonthCalendar *>();
        QVERIFY(calendar && calendar->viewport()->rect().contains(calendar->cellRect(QDate(2024, 5, 9)).center()));
        picture(QStringLiteral("calendar-page-500x800"));
    }

    // A tap on a day cell toggles it; the calendar lays out more months as it nears either end.
    void calendarTapTogglesAndExtends()
    {
        _f = std::make_unique<DayTasksFixture>(QSize(1280, 800));
        const Task task = sample(false, false);
        auto *picker = _f->registry().put(std::make_unique<CalendarDatePickerPageController>(task.toCreateObject(), true));
        auto *content = new CalendarDatePickerPageContent(*picker, true);
        content->setParent(&_f->host);
        content->setGeometry(0, 0, 520, 800);
        content->show();
        _content = content;
        settleViews();
        MonthCalendar *calendar = content->calendar();
        const QRect cell = calendar->cellRect(QDate(2024, 5, 14));
        QVERIFY(calendar->viewport()->rect().contains(cell.center()));
        QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(picker->scheduleOn(QDate(2024, 5, 14)).size(), 1);
        QVERIFY(picker->hasScheduleChanges());
        // The day columns stand under their weekdays: nothing narrows the calendar against the
        // weekday row above it.
        auto *weekdays = content->findChild<CalendarHeader *>();
        QVERIFY(weekdays);
        QCOMPARE(calendar->viewport()->width(), weekdays->width());
        QCOMPARE(calendar->cellRect(QDate(2024, 5, 19)).right() + 1, weekdays->width());
        picture(QStringLiteral("calendar-sheet-1280x800"));
        const QDate first = calendar->firstMonth();
        calendar->verticalScrollBar()->setValue(0);
        QVERIFY(calendar->firstMonth() < first);
        QCOMPARE(calendar->cellRect(QDate(2024, 5, 14)).isEmpty(), false);
        picker->showMembersDialog();
        settleViews();
        QWidget *dialog = _f->host.findChild<QWidget *>(QStringLiteral("SelectExecutorDialog"));
        QVERIFY(dialog);
        // The sheet stands in for the overlay layer here: the dialog's layer goes above it.
        QWidget *layer = dialog;
        while (layer->parentWidget() && layer->parentWidget() != &_f->host)
            layer = layer->parentWidget();
        layer->raise();
        // Nobody works here yet: once the members are read, the list says so instead of
        // staying a blank box.
        const auto saysNobody = [dialog] {
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                if (label->isVisibleTo(dialog) && label->text() == translate(QStringLiteral("select_executor_nobody_found")))
                    return true;
            return false;
        };
        QTRY_VERIFY(saysNobody());
        picture(QStringLiteral("executor-dialog-1280x800"));
    }
};

ZELVANE_TEST_MAIN(TaskDetailViewsTest)

} // namespace task_detail_views_test

#include "task_detail_views_test.moc"

/*
 * Shows the wizard's pages and dialogs offscreen, works them with key and mouse events, and checks
 * both the widgets and the controllers behind them; several tests also save a picture. A test
 * builds its own fixture for the window size it needs, gets the controller from the registry or by
 * opening its route, and builds the page over it. Map tiles come from the fixture's local server
 * through one tile provider shared by the tests, so cleanup() lets its loads end before the
 * fixture goes. Video players come from a factory that a test installs and empties again.
 */
#include "wizard_fixture.h"
#include "widget_helpers.h"

#include "analytics/analytics_events.h"
#include "analytics/registration_last_action_text.h"
#include "common/styles/app_theme.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/dropdowns/dropdown_keyboard_scope.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/text_fields/limited_input_field.h"
#include "map/slippy_map_widget.h"
#include "map/tile_consts.h"
#include "map/tile_provider.h"
#include "map/web_mercator.h"
#include "common/widgets/video/qt_video_player_controller.h"
#include "common/widgets/video/video_player_controller.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"
#include "wizard/location_video_guide_dialog.h"
#include "wizard/pages/coordinates_field.h"
#include "wizard/pages/filling_size_of_radavivuvu_page.h"
#include "wizard/video_guide/video_guide_controls.h"
#include "wizard/pages/location_map_view.h"
#include "wizard/pages/shelving_page.h"
#include "wizard/pages/warmhouse_location_page.h"
#include "wizard/pages/warmhouse_name_page.h"
#include "wizard/settings_screens/settings_step_layouts.h"
#include "wizard/shelving_controller.h"
#include "wizard/size_fill_controller.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"

#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// At file scope because a Qt message handler is a plain function and can't capture a test's
// variables.
QStringList analyticsLines;

// While this handler is installed, messages of other categories are dropped and not printed.
void captureAnalytics(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category) == "zelvane.analytics")
        analyticsLines << message;
}

// A tile of a plain drawn map: pale land, a grid of streets and its own address.
QByteArray drawnTile(const TileId &tile)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(0xF2, 0xEF, 0xE9));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 6));
    // Streets run at 32, 96, 160 and 224. The 32 pixels left at either edge make 64 across a tile
    // border, so the grid goes on evenly from tile to tile.
    for (int i = 32; i < 256; i += 64) {
        painter.drawLine(i, 0, i, 256);
        painter.drawLine(0, i, 256, i);
    }
    painter.fillRect(QRect(80, 150, 70, 50), QColor(0xC8, 0xE6, 0xC0));
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    // The tile's address in the picture shows in a screenshot whether the tiles lie in their right
    // places.
    painter.drawText(QRect(0, 0, 256, 20), Qt::AlignCenter, QStringLiteral("%1/%2/%3").arg(tile.zoom).arg(tile.x).arg(tile.y));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A video that loads when told, with a dark picture.
class StillVideo final : public VideoPlayerController {
public:
    bool playing = false;
    // Does nothing, so a dialog stays in its not yet loaded state until the test calls load().
    void initialize() override {}
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void seekTo(Duration) override {}
    VideoPlayerValue value() const override
    {
        // Position and length are fixed, so the controls look the same in each picture. Only the
        // playing flag follows the calls.
        return {.isPlaying = playing, .position = std::chrono::seconds(4), .duration = std::chrono::seconds(75),
                .aspectRatio = 16.0 / 9.0, .buffered = {}};
    }
    QWidget *createView(QWidget *parent) override
    {
        auto *view = new QWidget(parent);
        // A plain child widget does not paint its own background unless told to, and the dark
        // picture would be missing.
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, QColor(0x2E, 0x4A, 0x3A));
        view->setPalette(palette);
        return view;
    }
    void load() { emit initialized(); }
};

} // namespace

class PagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppFonts::load(); } // the pictures show the application's own font

    void cleanup()
    {
        // Tile loads still running end before the clock they may wait on goes.
        if (_fixture)
            QVERIFY(QTest::qWaitFor([this] {
                // A load that waits to try again does so on the fixture's clock, which nothing
                // else moves here. Without advancing it at each check, such a load would never end
                // and the wait would run out.
                _fixture->clock.advance(100ms);
                return TileConsts::buildNetworkTileProvider().isIdle();
            }, zelvane_tests::patientWaitMs));
        _fixture.reset();
    }

    void nameNextFollowsTheName()
    {
        _fixture = std::make_unique<WizardFixture>(QSize(1280, 800));
        auto *step = ControllerRegistry::instance().put(std::make_unique<WarmhouseNameController>());
        WarmhouseNamePage page(*step);
        QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
        QVERIFY(!page.nextButton()->isActive());
        auto *editor = page.findChild<QLineEdit *>();
        // Typed in lower case on purpose: the field makes the first letter a capital, and the
        // controller gets the changed text.
        QTest::keyClicks(editor, u"greenhouse 1"_qs);
        QCOMPARE(step->nameTextController().text(), u"Greenhouse 1"_qs);
        QVERIFY(page.nextButton()->isActive());
        widget_helpers::grabPng(page, u"wizard-name-1280x800"_qs);
    }

    // Every name field (the wizard's page and the settings' object name alike) sends the
    // event each time the name reaches its limit, and the over-long input is the last
    // action until the name is shorter again.
    void nameAtItsLimitSendsTheEvent_data()
    {
        QTest::addColumn<bool>("inSettings");
        QTest::newRow("wizard page") << false;
        QTest::newRow("settings' object name") << true;
    }

    void nameAtItsLimitSendsTheEvent()
    {
        QFETCH(bool, inSettings);
        _fixture = std::make_unique<WizardFixture>(QSize(1280, 800));
        // As the application installs it at start.
        LimitedInputField::installLimitReport(&AnalyticsRegistrationRepository::inputLimitChanged);
        auto *step = ControllerRegistry::instance().put(std::make_unique<WarmhouseNameController>());
        // The two layouts share only QWidget as a base. The test finds the editor by its type, so
        // the same steps serve for both.
        std::unique_ptr<QWidget> shown;
        if (inSettings)
            shown = std::make_unique<ObjectNameLayout>(*step, [] {});
        else
            shown = std::make_unique<WarmhouseNamePage>(*step);
        QWidget &page = *shown;
        QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
        auto *editor = page.findChild<QLineEdit *>();
        page.activateWindow();
        editor->setFocus(Qt::OtherFocusReason);
        // Both are global and may still hold text from earlier input, so they are emptied just
        // before the typing that is judged.
        registrationLastActionText.clear();
        analyticsLines.clear();
        const auto previous = qInstallMessageHandler(captureAnalytics);
        // Two letters more than the field may hold, so the limit is reached and then pushed
        // against. The number of events is left open; at least one must come.
        QTest::keyClicks(editor, QString(WarmhouseNameController::maxNameLength + 2, u'a'));
        // Copied before the Backspace, so that what the Backspace changes can be told apart: it
        // empties the last action and adds no line.
        const QStringList atTheLimit = analyticsLines;
        const QString lastAtTheLimit = registrationLastActionText;
        QTest::keyClick(editor, Qt::Key_Backspace);
        // Put back before the first check, because a failed QVERIFY leaves the function at once
        // and the handler would stay installed.
        qInstallMessageHandler(previous);

        QVERIFY(!atTheLimit.isEmpty());
        for (const QString &line : atTheLimit)
            QVERIFY(line.contains(u"Превышение количества символов"_qs));
        QCOMPARE(lastAtTheLimit, u"Действие: Превышение количества символов"_qs);
        QCOMPARE(analyticsLines, atTheLimit);
        QVERIFY(registrationLastActionText.isEmpty());
        // The report is installed for the field class as a whole, so it is taken out again for the
        // tests that follow.
        LimitedInputField::installLimitReport({});
    }

    // A step's bottom button stands exactly under its field, on wide and narrow windows.
    void nameNextLinesUpWithTheField_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }
    void nameNextLinesUpWithTheField()
    {
        QFETCH(QSize, window);
        _fixture = std::make_unique<WizardFixture>(window);
        auto *step = ControllerRegistry::instance().put(std::make_unique<WarmhouseNameController>());
        WarmhouseNamePage page(*step);
        QVERIFY(widget_helpers::showOffscreen(page, window));
        const auto *field = page.findChild<LimitedInputField *>();
        QVERIFY(field);
        // The field and the button may have different parents, so both boxes are mapped to the
        // page before they are compared.
        const QRect fieldBox(field->mapTo(&page, QPoint(0, 0)), field->size());
        const QRect buttonBox(page.nextButton()->mapTo(&page, QPoint(0, 0)), page.nextButton()->size());
        QCOMPARE(buttonBox.left(), fieldBox.left());
        QCOMPARE(buttonBox.width(), fieldBox.width());
    }

    void locationLayoutFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("cardWidth");
        // The smallest wide window: 551 by 501 gets the large layout, while a width of 550 does
        // not, however high the window is.
        QTest::newRow("551 x 501") << QSize(551, 501) << true << 550.0;
        // The narrow layout's card is not checked, so the width in this row goes unused.
        QTest::newRow("550 x 800") << QSize(550, 800) << false << 0.0;
        QTest::newRow("768 x 800") << QSize(768, 800) << true << 550.0;
        // One pixel more than the row above changes the card from 550 to 746, so the border lies
        // between 768 and 769.
        QTest::newRow("769 x 800") << QSize(769, 800) << true << 746.0;
    }

    void locationLayoutFollowsTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(bool, wide);
        QFETCH(double, cardWidth);
        _fixture = std::make_unique<WizardFixture>(window);
        auto *step = openLocation(storedDraft());
        WarmhouseLocationPage page(*step);
        QVERIFY(widget_helpers::showOffscreen(page, window));
        // The cast gives null for the other layout, so the pointer itself tells which one the page
        // chose.
        auto *large = qobject_cast<WarmhouseLocationLargeLayout *>(page.layoutWidget());
        QCOMPARE(large != nullptr, wide);
        if (wide)
            QCOMPARE(page.findChild<PageWrapper *>()->cardWidth(), cardWidth);
    }

    void tappingTheMapSelectsThePoint()
    {
        _fixture = std::make_unique<WizardFixture>(QSize(1280, 800));
        // The answers must be in place before the page is shown, because the map then starts to
        // ask for its tiles.
        serveTiles({55.0, 37.0}, 13);
        auto *step = openLocation(storedDraft());
        WarmhouseLocationPage page(*step);
        QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
        auto *layout = qobject_cast<WarmhouseLocationLargeLayout *>(page.layoutWidget());
        SlippyMapWidget &map = layout->mapView()->map();
        QVERIFY(QTest::qWaitFor([&] { return map.isReady(); }));
        QVERIFY(!layout->mapView()->isHintDismissed());

        // Away from the middle, so that the map has to move; a click at the centre would pass the
        // last checks even if it did not.
        const QPoint at(map.width() / 2 + 40, map.height() / 2 - 30);
        // Taken before the click, since the click moves the camera and the same pixel then means
        // another place.
        const MapPoint expected = map.pointAt(at);
        QTest::mouseClick(&map, Qt::LeftButton, {}, at);
        QVERIFY(layout->mapView()->isHintDismissed());
        const auto selected = step->selectedLocation.value();
        QVERIFY(selected);
        // The point may differ by up to a millionth of a degree, about 11 cm, which matches the
        // six decimals shown in the text field.
        QVERIFY(std::abs(selected->lat - expected.latitude) < 1e-6);
        QCOMPARE(step->locationTextController().text(), LocationTextFormat(*selected));
        // The map ends centred on the point at zoom 13.
        QVERIFY(QTest::qWaitFor([&] { return std::abs(map.center().latitude - selected->lat) < 1e-6; }));
        QCOMPARE(map.zoom(), 13.0);
    }

    // A key or a paste the coordinates field does not take (a letter, a degree sign) leaves the
    // field as it was, and the line under it shows what the field takes until its text
    // changes: "55.7 S, 37.6 W" is never kept as 55.7, 37.6.
    void coordinatesFieldRefusesWhatItDoesNotTake_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("a letter typed") << u"N"_qs << false;
        QTest::newRow("hemispheres pasted") << u"55.7 S, 37.6 W"_qs << true;
        QTest::newRow("degrees pasted") << u"55.7°, 37.6°"_qs << true;
    }

    void coordinatesFieldRefusesWhatItDoesNotTake()
    {
        QFETCH(QString, edit);
        QFETCH(bool, pasted);
        _fixture = std::make_unique<WizardFixture>(QSize(1280, 800));
        auto *step = openLocation(storedDraft());
        WarmhouseLocationPage page(*step);
        QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
        // This window is wide enough for the large layout; with a narrow one the cast would give
        // null here.
        CoordinatesField *field = qobject_cast<WarmhouseLocationLargeLayout *>(page.layoutWidget())->form()->field;
        QLineEdit *editor = field->input()->editor();
        const QString before = editor->text();
        QCOMPARE(field->message(), QString());

        editor->setFocus();
        if (pasted) {
            // Inserting over the selection replaces the whole text, as a paste would. When the
            // result is refused, the replaced text has to come back.
            editor->selectAll();
            editor->insert(edit);
        } else {
            // Puts the cursor at the end without selecting, so the letter would be added to the
            // text and not replace it.
            editor->end(false);
            QTest::keyClicks(editor, edit);
        }
        QCOMPARE(editor->text(), before);
        QCOMPARE(step->locationTextController().text(), before);
        QCOMPARE(field->message(), translate(u"location_of_object_example"_qs));
        if (pasted)
            widget_helpers::grabPng(page, u"wizard-location-refused-1280x800"_qs);

        // After the paste case the text may still be selected, and Backspace would then delete all
        // of it. Moving to the end drops the selection, so one character goes.
        editor->end(false);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(editor->text(), before.chopped(1));
        // Any accepted change of the text takes the message away, even one that leaves the
        // coordinates incomplete.
        QCOMPARE(field->message(), QString());
    }

    void locationScreenshots_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("500x800") << QSize(500, 800);
    }

    void locationScreenshots()
    {
        QFETCH(QSize, window);
        _fixture = std::make_unique<WizardFixture>(window);
        serveTiles({55.0, 37.0}, 13);
        auto *step = openLocation(storedDraft());
        WarmhouseLocationPage page(*step);
        QVERIFY(widget_helpers::showOffscreen(page, window));
        auto *map = page.findChild<SlippyMapWidget *>();
        // Being ready is not enough for a good picture: a failed tile would leave a hole in the
        // map.
        QVERIFY(QTest::qWaitFor([&] { return map->isReady() && map->failedTiles().isEmpty(); }));
        QTest::qWait(300); // the tiles arrive and are drawn
        QVERIFY(QTest::qWaitFor([&] {
            // Only the tiles in view matter; others may still be loading when the picture is
            // taken.
            for (const TileId &tile : map->visibleTiles())
                if (TileConsts::buildNetworkTileProvider().isLoading(tile))
                    return false;
            return true;
        }));
        QTest::qWait(100);
        widget_helpers::grabPng(page, u"wizard-location-%1x%2"_qs.arg(window.width()).arg(window.height()));
    }

    void sizesPageShowsStoredSizes()
    {
        _fixture = std::make_unique<WizardFixture>(QSize(500, 800));
        _fixture->navigator->toNamed(u"/radavivuvUettingsPage"_qs);
        _fixture->navigator->toNamed(u"/fillSizes"_qs, WizardArguments::of(storedDraft(), WarmhouseNavigation::fromInnerPage));
        // This controller is registered under a tag, and a search without the same tag would not
        // find it.
        auto *step = ControllerRegistry::instance().find<SizeFillController>(QString::fromLatin1(SizeFillController::routeTag));
        FillingSizeOfRadavivuvuPage page(*step);
        QVERIFY(widget_helpers::showOffscreen(page, QSize(500, 800)));
        QCOMPARE(page.fields()->field(SizeFillController::Field::length)->editor()->text(), u"12.0"_qs);
        // Typing a side recomputes the area in its field.
        QLineEdit *width = page.fields()->field(SizeFillController::Field::width)->editor();
        width->selectAll();
        // The comma is turned into a point while typing. With the stored length of 12.0 the area
        // becomes 12.0 * 2.5, shown as 30.00.
        QTest::keyClicks(width, u"2,5"_qs);
        QCOMPARE(width->text(), u"2.5"_qs);
        QCOMPARE(page.fields()->field(SizeFillController::Field::area)->editor()->text(), u"30.00"_qs);
        widget_helpers::grabPng(page, u"wizard-sizes-500x800"_qs);
    }

    void shelvingPageShowsTheTierCount()
    {
        _fixture = std::make_unique<WizardFixture>(QSize(1280, 800));
        _fixture->navigator->toNamed(u"/shelvingPage"_qs, WizardArguments::of(storedDraft(), WarmhouseNavigation::fromInnerPage));
        auto *step = ControllerRegistry::instance().find<ShelvingController>();
        ShelvingPage page(*step);
        QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
        // The stored draft has shelving, so the tier count is visible at first; choosing no
        // shelving must hide it.
        QVERIFY(page.shelvingRow()->isChosen());
        QVERIFY(page.tiersSpan()->isVisible());
        QTest::mouseClick(page.noShelvingRow(), Qt::LeftButton);
        QVERIFY(!page.tiersSpan()->isVisible());
        QCOMPARE(page.mainButton()->label(), u"Save"_qs);
        QTest::qWait(400); // the radios' switch animation
        widget_helpers::grabPng(page, u"wizard-shelving-1280x800"_qs);
    }

    // On a wide window the tier count opens as a list that is never narrower than its field.
    void tierListIsAtLeastAsWideAsItsField()
    {
        _fixture = std::make_unique<WizardFixture>(QSize(1280, 800));
        // The list opens in the host's overlay and not inside the page, so the host has to be
        // shown and laid out as well.
        widget_helpers::showOffscreen(_fixture->host, QSize(1280, 800));
        _fixture->navigator->toNamed(u"/shelvingPage"_qs, WizardArguments::of(storedDraft(), WarmhouseNavigation::fromInnerPage));
        auto *step = ControllerRegistry::instance().find<ShelvingController>();
        ShelvingPage page(*step);
        QVERIFY(widget_helpers::showOffscreen(page, QSize(1280, 800)));
        QVERIFY(page.tiersSpan()->isVisible());
        CountPickerField *field = page.tiersField();
        QVERIFY(field->width() > 300);
        field->openDialog();
        widget_helpers::settle();
        auto *list = _fixture->host.findChild<DropdownKeyboardScope *>();
        QVERIFY(list);
        QCOMPARE(list->width(), field->width());
        // Gives false when nothing was open, so this also confirms that the list was a real
        // overlay entry. It is closed before the page and its field go.
        QVERIFY(_fixture->navigator->overlay().closeTopmost());
    }

    void videoGuideDialogSizesItsFrameAndCloses()
    {
        _fixture = std::make_unique<WizardFixture>(QSize(1440, 900));
        // The dialog's side owns the player that the factory returns. The guarded pointer only
        // watches it and turns null when the player is destroyed.
        QPointer<StillVideo> video;
        VideoPlayerFactory::install([&video](const QString &address) {
            auto player = std::make_unique<StillVideo>();
            video = player.get();
            Q_UNUSED(address);
            return player;
        });
        _fixture->host.resize(1440, 900);
        QVERIFY(widget_helpers::showOffscreen(_fixture->host, QSize(1440, 900)));
        QPointer<OverlayEntry> entry = LocationVideoGuideDialog::show(QString::fromLatin1(WarmhouseLocationController::videoGuideAsset));
        QVERIFY(entry);
        auto *dialog = _fixture->host.findChild<LocationVideoGuideDialog *>();
        QVERIFY(dialog);
        widget_helpers::settle();
        // Before the video has loaded, the frame has a size of its own. Once the 16:9 shape is
        // known, the width stays and the height goes from 676 to 672.75.
        QCOMPARE(dialog->frameSize(), QSizeF(1168, 676));
        video->load();
        // Loading alone starts the playback; the test has not pressed anything.
        QVERIFY(video->playing);
        QCOMPARE(dialog->frameSize(), QSizeF(1168, 672.75));
        widget_helpers::grabPng(_fixture->host, u"wizard-video-guide-1440x900"_qs);
        // The controls hide on the fixture's clock, so three seconds pass here without a real
        // wait.
        _fixture->advance(3s);
        QVERIFY(!dialog->controls().controlsVisible.value());

        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10)); // beside the card
        widget_helpers::settle();
        // The pointer is guarded, so null means that the overlay entry was really destroyed and
        // not merely hidden.
        QVERIFY(!entry);
        // The installed function refers to a local variable of this test and must not be called
        // after it ends.
        VideoPlayerFactory::install({});
    }

    // The guide's video ships with the application and plays in the dialog with the
    // platform's own player.
    void guideVideoShipsAndPlays_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }
    void guideVideoShipsAndPlays()
    {
        QFETCH(QSize, window);
        const QString asset = QString::fromLatin1(WarmhouseLocationController::videoGuideAsset);
        // Checked first, so that a file missing from the resources fails here and not as a long
        // wait for playback.
        QVERIFY(QFile::exists(u":/"_qs + asset));
        _fixture = std::make_unique<WizardFixture>(window);
        QPointer<VideoPlayerController> video;
        VideoPlayerFactory::install([&video](const QString &address) {
            auto player = std::make_unique<QtVideoPlayerController>(address);
            video = player.get();
            return player;
        });
        QVERIFY(widget_helpers::showOffscreen(_fixture->host, window));
        QPointer<OverlayEntry> entry = LocationVideoGuideDialog::show(asset);
        QVERIFY(entry);
        auto *dialog = _fixture->host.findChild<LocationVideoGuideDialog *>();
        QVERIFY(dialog && video);
        // A position past two seconds shows that the player really advances; the playing flag
        // alone would not prove it.
        QVERIFY(QTest::qWaitFor([&] { return video->value().isPlaying && video->value().position > 2s; }, zelvane_tests::patientWaitMs));
        QVERIFY(video->value().duration >= 15s);
        QVERIFY(std::abs(video->value().aspectRatio - 16.0 / 9.0) < 0.01);
        // Still visible although the video has played for over two real seconds, because the
        // fixture's clock has not been advanced in this test.
        QVERIFY(dialog->controls().controlsVisible.value());
        widget_helpers::grabPng(_fixture->host, u"wizard-location-guide-%1x%2"_qs.arg(window.width()).arg(window.height()));
        entry->close();
        widget_helpers::settle();
        VideoPlayerFactory::install({});
    }

private:
    // Six decimals with a point, whatever the system's language: 55 and 37 give "55.000000,
    // 37.000000".
    static QString LocationTextFormat(const GrowingAreaLocation &location)
    {
        return QString::number(location.lat, 'f', 6) + u", "_qs + QString::number(location.lon, 'f', 6);
    }

    // Opening the route registers the controller, which the registry keeps; the caller only
    // borrows it. The fixture must already be built.
    WarmhouseLocationController *openLocation(const GrowingAreaDraftModel &draft)
    {
        _fixture->navigator->toNamed(u"/warmhouseLocation"_qs, WizardArguments::of(draft, WarmhouseNavigation::fromInnerPage));
        return ControllerRegistry::instance().find<WarmhouseLocationController>();
    }

    // Tiles around the point at the zoom, from the fixture's local server.
    void serveTiles(MapPoint around, int zoom)
    {
        FakeBackend &server = _fixture->backend->backend;
        const TileId centre = WebMercator::tileAt(around, zoom);
        // Nine by nine tiles: the four on either side of the centre tile reach 1024 pixels beyond
        // it, more than half of the widest window used with them, 640.
        for (int dx = -4; dx <= 4; ++dx)
            for (int dy = -4; dy <= 4; ++dy) {
                const TileId tile{zoom, centre.x + dx, centre.y + dy};
                server.on("GET", u"/tiles/%1/%2/%3.png"_qs.arg(tile.zoom).arg(tile.x).arg(tile.y),
                          FakeReply::raw(200, drawnTile(tile), "image/png"));
            }
        // The provider outlives a single test, so tiles it remembers from an earlier one are
        // dropped and asked for anew.
        TileConsts::buildNetworkTileProvider().clearMemory();
    }

    // Built in the tests and not in an init(), because the window size differs from test to test.
    // It is null until then, which cleanup() allows for.
    std::unique_ptr<WizardFixture> _fixture;
};

int runPagesTest(int argc, char **argv)
{
    PagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pages_test.moc"

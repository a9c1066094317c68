/*
 * Checks the sensor issue texts and views, the guide video addresses and the guide sheet's layout.
 * Most tests choose an interface language first, turn a status into issue data, then build a view
 * from it and read back its text, size or reaction. The language lives in the process-wide
 * Translations store, so it is set before any text is produced and cleared when the test ends.
 * Tests that need a window build it through KitFixture and call settle before they look at the
 * result.
 */
#include "../ui_kit/kit_fixture.h"
#include "test_main.h"

#include "common/pop_ups/support/messenger_show_dialog.h"
#include "common/widgets/guide_sheets/guide_bottom_sheet_layout.h"
#include "common/widgets/guide_sheets/guide_video_player_url_const.h"
#include "common/widgets/guide_sheets/light_gray_custom_small_ignore_pointer.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/video/video_player_guides.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

namespace sheets_test {

namespace {

// The application's tables in the application's store, in one language for the test.
struct LanguageScope {
    // Has to be created before the issue data, labels or addresses of a test, because those take
    // their texts from the store's current locale.
    explicit LanguageScope(const QString &locale)
    {
        // The static runs the lambda on first use only, so the tables go into the store once per
        // process however many scopes are made.
        static const bool installed = [] {
            Language().installInto(Translations::instance());
            return true;
        }();
        Q_UNUSED(installed);
        Translations::instance().setFallbackLocale(QLocale("en_US"));
        Translations::instance().setLocale(QLocale(locale));
    }
    // Clears the chosen locale only; the tables and the fallback stay for the following tests.
    ~LanguageScope() { Translations::instance().clearLocale(); }
};

// Gives the text a reader would see: tags are dropped and entities decoded, so tests can compare
// wording without depending on the markup.
QString plainTextOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

class SheetsTest : public QObject {
    Q_OBJECT

private slots:
    void issueOfEachStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("support");
        QTest::addColumn<QRgb>("color");
        // Blanks around the status and its letter case make no difference: this row and the next
        // expect the same issue.
        QTest::newRow("Warning, spaced") << " Warning " << "Partial sensor malfunction" << "write to support" << 0xFFEA9920u;
        QTest::newRow("WARNING") << "WARNING" << "Partial sensor malfunction" << "write to support" << 0xFFEA9920u;
        // The link text here is a full sentence in upper case, while the other rows end in the
        // words "write to support" that continue the description.
        QTest::newRow("invalid_value") << "invalid_value" << "Incorrect value format"
                                       << "Contact support so we can check the sensor." << 0xFFFF5A5Au;
        QTest::newRow("error") << "error" << "No connection to the control unit" << "write to support" << 0xFFFF5A5Au;
    }

    void issueOfEachStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, support);
        QFETCH(QRgb, color);
        LanguageScope english("en_US");
        // The result is optional, so it is checked before the fields are read.
        const auto issue = sensorIssueFromStatus(status);
        QVERIFY(issue);
        QCOMPARE(issue->label, label);
        QCOMPARE(issue->title, label);
        QCOMPARE(issue->style.color, QColor::fromRgba(color));
        QCOMPARE(normalizedIssueSupportText(*issue), support);
        // The description view ends in the link's text, with nothing put between.
        SensorIssueDescription description(*issue, 300);
        // The comparison is exact, so the space before the link has to come from the end of the
        // description itself.
        QCOMPARE(plainTextOf(description.text()), issue->description + support);
    }

    void noIssueForOtherStatuses_data()
    {
        // QTest has no simple column for a missing value, so this flag says whether the status is
        // passed at all. With false the status column is ignored and std::nullopt goes in, which
        // is a different case from an empty text.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("status");
        QTest::newRow("ok") << true << "ok";
        QTest::newRow("empty") << true << "";
        QTest::newRow("blank") << true << "  ";
        QTest::newRow("none") << false << "";
    }

    void noIssueForOtherStatuses()
    {
        QFETCH(bool, present);
        QFETCH(QString, status);
        QVERIFY(!sensorIssueFromStatus(present ? std::optional<QString>(status) : std::nullopt));
    }

    void invalidValueTooltipHasTwoLines()
    {
        LanguageScope english("en_US");
        const auto issue = sensorIssueFromStatus("invalid_value");
        // The blank before the line break is part of the expected text.
        QCOMPARE(issue->tooltip, QStringLiteral("The sensor sends values in a format the system cannot read. \n"
                                                "Contact support so we can check the sensor."));
    }

    // The description and its link stand in one sentence flow: a space before the link, and
    // before a link that starts in lower case a lead-in rather than the end of a sentence.
    void descriptionReadsOnIntoItsLink_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("status");
        // Six locales by three statuses make 18 rows, so a translation that breaks the sentence
        // flow is reported by its own locale and status.
        for (const char *locale : {"en_US", "es_ES", "fr_FR", "id_ID", "pt_BR", "ru_RU"})
            for (const char *status : {"warning", "invalid_value", "error"})
                QTest::addRow("%s %s", locale, status) << QString::fromLatin1(locale) << QString::fromLatin1(status);
    }

    void descriptionReadsOnIntoItsLink()
    {
        QFETCH(QString, locale);
        QFETCH(QString, status);
        LanguageScope language(locale);
        const SensorIssueData issue = *sensorIssueFromStatus(status);
        const QString link = normalizedIssueSupportText(issue);
        const QString shown = plainTextOf(SensorIssueDescription(issue, 300).text());
        QVERIFY2(shown.endsWith(link), qPrintable(shown));
        // For "write to support" this cuts the last 16 characters and leaves the description with
        // its trailing blank.
        const QString before = shown.chopped(link.size());
        // Exactly one blank is wanted: none would glue the link to the last word, and two would
        // show as a gap.
        QVERIFY2(before.endsWith(u' ') && !before.endsWith(QStringLiteral("  ")), qPrintable(shown));
        // The first letter decides the rule. "write to support" must follow on from words without
        // a full stop, while "Contact support so we can check the sensor." needs the sentence
        // before it to be closed. The text is trimmed first because the blank would hide the full
        // stop.
        if (link.at(0).isLower())
            QVERIFY2(!before.trimmed().endsWith(u'.'), qPrintable(shown));
        else
            QVERIFY2(before.trimmed().endsWith(u'.'), qPrintable(shown));
    }

    // The three issues as a sensor list shows them: the title in the issue's colour, the
    // description running on into its link.
    void issuesPicture_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("window");
        QTest::newRow("en wide") << "en_US" << QSize(1280, 800);
        QTest::newRow("en narrow") << "en_US" << QSize(500, 800);
        QTest::newRow("ru narrow") << "ru_RU" << QSize(500, 800);
    }
    void issuesPicture()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, window);
        KitFixture kit(window);
        // Set before the labels are built, since the issues below take their texts at that moment.
        LanguageScope language(locale);
        auto *column = new QVBoxLayout(kit.page);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(6);
        for (const char *status : {"warning", "invalid_value", "error"}) {
            const SensorIssueData issue = *sensorIssueFromStatus(QString::fromLatin1(status));
            // The layout gives the new widgets to kit.page as children, so they are deleted with
            // it and need no owner here.
            column->addWidget(new StyledLabel(issue.title, issue.style));
            column->addWidget(new SensorIssueDescription(issue, 300), 0, Qt::AlignLeft);
            column->addSpacing(16);
        }
        column->addStretch(1);
        widget_helpers::settle();
        // Locale and window size go into the name so that the rows do not overwrite each other,
        // for example sensor-issues-en_US-1280x800.
        widget_helpers::grabPng(kit.host, QStringLiteral("sensor-issues-%1-%2x%3").arg(locale).arg(window.width()).arg(window.height()));
    }

    void descriptionTextIsNotMarkup()
    {
        // The issue is filled in by hand because the description has to contain characters that
        // mean something in HTML.
        SensorIssueData issue{.label = "x", .title = "x", .tooltip = "", .description = "<b>bold</b> & <a href='x'>",
                              .style = {}};
        SensorIssueDescription description(issue, 300);
        // If the description were put in unescaped, the tags would vanish and the plain text would
        // start with "bold" instead.
        QVERIFY(plainTextOf(description.text()).startsWith("<b>bold</b> & <a href='x'>"));
    }

    // In a wider column the text still wraps at maxWidth and keeps every line.
    void descriptionWrapsWithinItsMaximumWidth()
    {
        LanguageScope english("en_US");
        QWidget column;
        auto *layout = new QVBoxLayout(&column);
        auto *description = new SensorIssueDescription(*sensorIssueFromStatus("error"), 180);
        // AlignLeft keeps the layout from stretching the widget across the 460 wide column, so its
        // width is its own choice.
        layout->addWidget(description, 0, Qt::AlignLeft);
        layout->addStretch(1);
        column.resize(460, 400);
        widget_helpers::showOffscreen(column, QSize(460, 400));
        QVERIFY(description->width() <= 180);
        // A widget lower than its wrapped text needs would cut off the last lines.
        QVERIFY(description->height() >= description->heightForWidth(180));
        // Being offered more room must not change the height, since the text is wrapped at 180 in
        // both cases.
        QCOMPARE(description->heightForWidth(460), description->heightForWidth(180));
    }

    // The chart settings pass their own support dialog; everywhere else the link opens the
    // messenger chooser.
    void supportLinkRunsTheCallersActionElseTheChooser()
    {
        KitFixture kit;
        LanguageScope english("en_US");
        int taps = 0;
        // The lambda writes to taps by reference, which works because taps is declared first and
        // so outlives the widget.
        SensorIssueDescription own(*sensorIssueFromStatus("error"), 300, [&] { ++taps; });
        // The signal is emitted directly in place of a click, so the test does not need to know
        // where the link is drawn.
        emit own.linkActivated("support");
        widget_helpers::settle();
        QCOMPARE(taps, 1);
        // This has to be checked before the second description is used, because that one opens the
        // chooser in the same window.
        QVERIFY(!kit.find<MessengerShowDialog>());

        SensorIssueDescription plain(*sensorIssueFromStatus("error"), 300);
        emit plain.linkActivated("support");
        widget_helpers::settle();
        QVERIFY(kit.find<MessengerShowDialog>());
    }

    void labelTooltipShowsOnHoverAndTapOnlyWhenThereIsOne()
    {
        KitFixture kit;
        LanguageScope english("en_US");
        auto *label = new SensorIssueLabel(*sensorIssueFromStatus("warning"), kit.page);
        // The tooltip is two blanks, not empty, and has to count as no tooltip.
        auto *plain = new SensorIssueLabel({.label = "x", .title = "x", .tooltip = "  ", .description = "", .style = {}},
                                           kit.page);
        label->move(20, 20);
        plain->move(20, 60);
        label->show();
        plain->show();
        widget_helpers::settle();
        kit.tap(label);
        QVERIFY(label->showsTooltip());
        QCOMPARE(kit.find<TooltipBubble>()->message(), QStringLiteral("The sensor is not sending some of its data."));
        QVERIFY(!plain->hasTooltip());
        // With nothing to show, the label lets mouse events pass to the widget beneath it instead
        // of taking them.
        QVERIFY(plain->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void videoAddressFollowsTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        // Russian has its own recording; each of the other listed languages gets the English one.
        QTest::newRow("Russian") << "ru_RU" << "ru";
        for (const char *other : {"en_US", "es_ES", "pt_BR", "fr_FR", "id_ID"})
            QTest::newRow(other) << other << "en";
    }

    void videoAddressFollowsTheInterfaceLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        LanguageScope scope(locale);
        // Matching the underscore and the extension as well pins the language to the end of the
        // file name.
        QVERIFY(GuideVideoPlayerUrlConst::controlUnitConnectionVideoUrl().endsWith("_" + language + ".mp4"));
        QVERIFY(GuideVideoPlayerUrlConst::deviceConnectionVideoUrl().endsWith("_" + language + ".mp4"));
        // Both addresses end alike, so this makes sure they are not the same video.
        QVERIFY(GuideVideoPlayerUrlConst::controlUnitConnectionVideoUrl() !=
                GuideVideoPlayerUrlConst::deviceConnectionVideoUrl());
    }

    void withoutInterfaceLocaleTheDeviceDecides()
    {
        Translations::instance().clearLocale();
        // A default-constructed QLocale takes the current default, so this keeps the original for
        // restoring.
        const QLocale device;
        QLocale::setDefault(QLocale("ru_RU"));
        const QString russian = GuideVideoPlayerUrlConst::deviceConnectionVideoUrl();
        // Ukrainian stands for a device language other than Russian, which has to fall back to the
        // English video.
        QLocale::setDefault(QLocale("uk_UA"));
        const QString other = GuideVideoPlayerUrlConst::deviceConnectionVideoUrl();
        // Restored before the checks: a failing QVERIFY returns from the function at once, and the
        // changed default would then reach the tests that follow.
        QLocale::setDefault(device);
        QVERIFY(russian.endsWith("_ru.mp4"));
        QVERIFY(other.endsWith("_en.mp4"));
    }

    // Crossing the breakpoint moves the same header and preview between the dialog's column
    // and the sheet's scrolling panel.
    void layoutSwitchesPresentationWithTheWindow()
    {
        KitFixture kit(QSize(1280, 800));
        // The pointer is kept because the test later checks that this very object is moved, not
        // replaced by a copy.
        auto *header = new StyledLabel("How to connect the control unit", {});
        auto *layout = new GuideBottomSheetLayout("https://v.example/a.mp4", "https://v.example/a.mp4", {}, header,
                                                  new LightGrayCustomSmallIgnorePointer, kit.page);
        layout->resize(kit.page->size());
        layout->show();
        widget_helpers::settle();
        QVERIFY(layout->isWidePresentation());
        QCOMPARE(layout->video()->width(), 570);
        // isVisibleTo asks whether the widget would show if the layout did, so the answer does not
        // depend on the window being on screen.
        QVERIFY(!layout->scrollArea()->isVisibleTo(layout));

        kit.host.resize(400, 800);
        widget_helpers::settle();
        QVERIFY(!layout->isWidePresentation());
        QCOMPARE(layout->header(), header);
        // Ancestry shows where the widgets were moved to: in the narrow form both belong to the
        // widget that scrolls.
        QVERIFY(layout->scrollArea()->widget()->isAncestorOf(header));
        QVERIFY(layout->scrollArea()->widget()->isAncestorOf(layout->video()));
        // The video gives up its 570 for a width that fits: 360 is 40 less than the 400 of the
        // window.
        QCOMPARE(layout->video()->width(), 360);

        kit.host.resize(1280, 800);
        widget_helpers::settle();
        QVERIFY(layout->isWidePresentation());
        QVERIFY(!layout->scrollArea()->widget()->isAncestorOf(header));
        // Qt hides a widget when its parent changes, so after the way back the header has to have
        // been shown again.
        QVERIFY(header->isVisibleTo(layout));
    }
};

ZELVANE_TEST_MAIN(SheetsTest)

} // namespace sheets_test

#include "sheets_test.moc"

/*
 * Checks the text field widgets by driving them as a user would, in a window shown offscreen, and
 * reading back the frame's look, the text and the callbacks. Text goes from the editor through
 * formatters and limits into a TextEditingController, while setText on that controller travels the
 * other way. The field tests create the controller before the FieldWindow, so that the window, and
 * the field in it, is destroyed while the controller still exists. Focus needs a shown and active
 * window, which is why a field goes into its window before any key is sent.
 */
#include "test_main.h"

#include "../ui_kit/kit_fixture.h"

#include "common/widgets/side_sheets/side_sheet_style_scope.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/expanding_input_fields.h"
#include "common/widgets/text_fields/field_frame.h"
#include "common/widgets/text_fields/growing_text_edit.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/text_fields/limited_input_field.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "common/widgets/text/styled_label.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace text_fields_test {

namespace {

// A window holding one widget, inside a side-sheet scope when asked.
struct FieldWindow {
    QWidget window;
    // The layout makes the window the parent of what it holds, so a test allocates its field with
    // new and leaves the deletion to this object.
    explicit FieldWindow(QWidget *field, bool inSideSheet = false)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(inSideSheet ? new SideSheetStyleScope(field) : field);
        // The stretch takes the spare part of the 300 pixels, so the heights read later are the
        // field's own and not those of a stretched one.
        layout->addStretch(1);
        widget_helpers::showOffscreen(window, QSize(400, 300));
    }
};

// The window is activated first because a widget in an inactive window is only remembered as the
// next one to focus. Call this after the widget is in a shown window.
void focus(QWidget *widget)
{
    widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    widget_helpers::settle();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for its namesake, which then runs once per row.
class TextFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AppFonts::load(); }

    // An error wins over focus: both error rows give errorRed. Inside a side sheet the idle and
    // focused colours are different from those outside, so a change to one pair must leave the
    // other alone.
    void frameColourFollowsState_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("hasError");
        QTest::addColumn<bool>("inSideSheet");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QColor>("border");
        QTest::newRow("idle") << false << false << false << false << false << KitColors::secondaryText;
        QTest::newRow("focused") << true << false << false << false << false << KitColors::black;
        QTest::newRow("error idle") << false << true << false << false << false << KitColors::errorRed;
        QTest::newRow("error focused") << true << true << false << false << false << KitColors::errorRed;
        QTest::newRow("sheet idle") << false << false << true << false << false << KitColors::border;
        QTest::newRow("sheet focused") << true << false << true << false << false << KitColors::secondaryText;
        QTest::newRow("read-only") << false << false << false << true << false << QColor(Qt::transparent);
        // Locked brings the border back only together with read-only; read-only alone has a
        // transparent one.
        QTest::newRow("locked") << false << false << false << true << true << KitColors::border;
        // The lock has no effect by itself: the border is the black of the plain focused row, and
        // the editor stays enabled because isEnabled is compared with readOnly alone.
        QTest::newRow("locked without read-only is editable") << true << false << false << false << true
                                                              << KitColors::black;
    }

    void frameColourFollowsState()
    {
        QFETCH(bool, focused);
        QFETCH(bool, hasError);
        QFETCH(bool, inSideSheet);
        QFETCH(bool, readOnly);
        QFETCH(bool, locked);
        QFETCH(QColor, border);
        TextEditingController text;
        auto *field = new InputField({.controller = &text, .isReadOnly = readOnly, .isLocked = locked, .hasError = hasError});
        FieldWindow window(field, inSideSheet);
        if (focused)
            focus(field->editor());
        else
            field->editor()->clearFocus();
        // Confirms the precondition before the colour is judged. The idle rows clear the focus
        // explicitly, since showing a window may give it to the editor.
        QCOMPARE(field->editor()->hasFocus(), focused);
        QCOMPARE(field->frame()->currentLook().border, border);
        QCOMPARE(field->editor()->isEnabled(), !readOnly);
    }

    // Read-only disables the editor, yet a click on it must still reach onLockedTap, just as a
    // click on the title does. One click on each makes 2 taps, and neither may leave the editor
    // focused.
    void lockedFieldIsOneTapArea()
    {
        TextEditingController text;
        int taps = 0;
        auto *field = new InputField({.title = "Company name", .controller = &text, .isReadOnly = true, .isLocked = true,
                                      .onLockedTap = [&] { ++taps; }});
        FieldWindow window(field);
        auto *title = field->findChild<StyledLabel *>();
        QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
        QTest::mouseClick(field->editor(), Qt::LeftButton, {}, field->editor()->rect().center());
        widget_helpers::settle();
        QCOMPARE(taps, 2);
        QVERIFY(!field->editor()->hasFocus());
        QCOMPARE(field->frame()->currentLook().fill, KitColors::page);
    }

    // Typing reports to onChanged, but setText on the controller does not, so a caller can write
    // to the controller from its own code without being told of its own change.
    void editsReachCallerButControllerChangesDoNot()
    {
        TextEditingController text;
        QStringList changes;
        std::optional<QString> validated;
        auto *field = new InputField({.maxLength = 4,
                                      .controller = &text,
                                      .validator = [&](const QString &value) -> std::optional<QString> {
                                          validated = value;
                                          return value.size() < 4 ? std::optional<QString>("Enter the code") : std::nullopt;
                                      },
                                      .onChanged = [&](const QString &value) { changes << value; }});
        FieldWindow window(field);
        // Validating an untouched field runs the validator on the empty text. Since validated
        // starts without a value, finding an empty string in it proves that the call took place;
        // size 0 is below 4, so the result is an error.
        QVERIFY(!field->validate());
        QCOMPARE(validated, QString(""));
        QCOMPARE(field->frame()->currentLook().border, KitColors::errorRed);

        focus(field->editor());
        QTest::keyClicks(field->editor(), "12345");
        QCOMPARE(text.text(), QString("1234"));
        // The fifth key is dropped by maxLength and makes no callback: "12345" gives four entries
        // ending in "1234".
        QCOMPARE(changes, QStringList({"1", "12", "123", "1234"}));
        QVERIFY(field->validate());
        // With four characters the validator returns nullopt, which removes the red; black is the
        // focused colour, as the editor still has the focus.
        QCOMPARE(field->frame()->currentLook().border, KitColors::black);

        text.setText("9");
        QCOMPARE(field->editor()->text(), QString("9"));
        QCOMPARE(changes.size(), 4);
    }

    // The title's space is kept without a title. With titleGap 8 the frame starts at 16, twice the
    // gap, so a change that drops the gaps would move the frame up.
    void withoutTitleBothGapsStay()
    {
        TextEditingController text;
        auto *field = new InputField({.controller = &text, .titleGap = 8});
        FieldWindow window(field);
        QCOMPARE(field->frame()->y(), 16);
        QCOMPARE(field->frame()->height(), 44);
    }

    // Being over the limit here means that the field is focused and full, not that it holds too
    // much: 5 of 5 counts. The signal marks changes of that state and not single keys.
    void limitedFieldCountsAndReportsReachingTheLimit()
    {
        TextEditingController text;
        auto *field = new LimitedInputField({.controller = &text, .maxLength = 5});
        FieldWindow window(field);
        auto *other = new QLineEdit(&window.window);
        // The window is already visible when this second editor is added, so it stays hidden until
        // shown, and a hidden widget can't take the focus away from the field.
        other->show();
        QSignalSpy changes(field, &LimitedInputField::overLimitChanged);
        focus(field->editor());
        QTest::keyClicks(field->editor(), "abcdefg");
        // The fifth letter gives the one signal; "f" and "g" are refused and leave the state as it
        // was.
        QCOMPARE(changes.size(), 1);
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
        QTest::keyClicks(field->editor(), "x");

        QCOMPARE(text.text(), QString("abcdx"));
        QCOMPARE(field->counter()->text(), QString("5/5"));
        QVERIFY(field->isOverLimit());

        focus(other);
        QVERIFY(!field->counter()->isVisible());
        QVERIFY(!field->isOverLimit());
        QList<bool> seen;
        for (const auto &change : changes)
            seen << change.at(0).toBool();
        // In order: "e" fills the field, Backspace leaves 4 characters, "x" fills it again, and
        // losing the focus ends the state although the text is still 5 long.
        QCOMPARE(seen, (QList<bool>{true, false, true, false}));
    }

    void limitedFieldRunsCallerFormattersFirst()
    {
        TextEditingController text;
        auto *field = new LimitedInputField(
            {.inputFormatters = {std::make_shared<NoSpacesInputFormatter>()}, .controller = &text, .maxLength = 3});
        FieldWindow window(field);
        focus(field->editor());
        // The blanks go before the limit counts, so all three letters fit.
        field->editor()->insert(" a b");
        QTest::keyClicks(field->editor(), "cd");
        // " a b" becomes "ab", "c" fills the third place and "d" is refused. Clipping first would
        // have kept " a ", and the result would be "acd".
        QCOMPARE(text.text(), QString("abc"));

        auto *unlimited = new LimitedInputField({.controller = &text});
        QVERIFY(!unlimited->counter());
        // This field never entered a window, so nothing else would delete it. Without a maxLength
        // there is no counter, and callers must expect null from counter().
        delete unlimited;
    }

    // Pasted text over the limit keeps what fits, and never half of a character: an emoji
    // is two text units, and its first one alone would reach the backend as a broken one.
    void pastedTextIsClippedAtTheLimit_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ten thousand letters") << QString(10000, u'x') << QString(5, u'x');
        // "abcd" leaves one unit free and the emoji needs two, so it is left out whole. The "z"
        // after it is not moved up into the gap: what is kept is always the beginning of the
        // paste.
        QTest::newRow("emoji across the limit") << (u"abcd"_qs + QString::fromUtf8("🌱") + u"z"_qs) << u"abcd"_qs;
        QTest::newRow("emoji inside the limit") << (u"abc"_qs + QString::fromUtf8("🌱") + u"z"_qs)
                                                << (u"abc"_qs + QString::fromUtf8("🌱"));
        // Invisible characters are neither removed nor free. The letter, the two marks, "b" and
        // "c" make five units, so "d" is cut.
        QTest::newRow("control characters and a right-to-left mark")
            << (u"a"_qs + QChar(0x07) + QChar(0x200F) + u"bcd"_qs) << (u"a"_qs + QChar(0x07) + QChar(0x200F) + u"bc"_qs);
    }

    void pastedTextIsClippedAtTheLimit()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        TextEditingController text;
        auto *field = new LimitedInputField({.controller = &text, .maxLength = 5});
        FieldWindow window(field);
        focus(field->editor());
        // insert() brings the whole string in one edit, as a paste does, so the limit has to clip
        // it rather than refuse a single key.
        field->editor()->insert(pasted);
        QCOMPARE(text.text(), kept);
        QCOMPARE(field->editor()->text(), kept);
    }

    void expandingFieldStopsGrowingAndScrolls()
    {
        TextEditingController text;
        auto *field = new ExpandingInputFieldNoController({.controller = &text});
        FieldWindow window(field);
        // The frame is 26 taller than its content but at least 68: content of 30 gives 68, content
        // of 50 gives 76.
        QCOMPARE(field->frame()->height(), 68 > field->editor()->contentHeight() + 26 ? 68
                                                                                     : field->editor()->contentHeight() + 26);
        text.setText(QString("A line of the watering description.\n").repeated(20));
        widget_helpers::settle();
        // Twenty lines would need more than 160, so growth stops there and the scroll bar has to
        // give access to the rest.
        QCOMPARE(field->frame()->height(), 160);
        QVERIFY(field->editor()->verticalScrollBar()->isVisible());
    }

    void noBorderFieldGrowsOnFocus()
    {
        TextEditingController text;
        QList<bool> focusChanges;
        auto *field = new ExpandingInputFieldNoBorder(
            {.controller = &text, .onFocusChanged = [&](bool focused) { focusChanges << focused; }, .expandOnFocus = true});
        FieldWindow window(field);
        auto *other = new QLineEdit(&window.window);
        other->show();
        // Measured before the focus moves in, as the value the frame must come back to.
        const int idle = field->frame()->height();
        focus(field->editor());
        QTest::qWait(260);
        // Growing on focus is a minimum and not a fixed size: an idle height of 50 would become
        // 68, one of 80 would stay 80. The wait before it gives a gradual change time to end.
        QCOMPARE(field->frame()->height(), std::max(idle, 68));
        QCOMPARE(field->frame()->currentLook().borderWidth, 1.2);
        focus(other);
        QTest::qWait(260);
        QCOMPARE(field->frame()->height(), idle);
        QCOMPARE(focusChanges, QList<bool>({true, false}));
    }

    // The second call arrives 100 ms after the first, and the icon must end at exactly 0, so
    // closing has to lead back to the start and not add another turn.
    void iconToggledTwiceEndsUpright()
    {
        CupertinoSelectionFieldIconUpDown icon(false);
        icon.setOpen(true);
        QTest::qWait(100);
        icon.setOpen(false);
        QTest::qWait(350);
        QCOMPARE(icon.angle(), 0.0);
        CupertinoSelectionFieldIcon turning(true);
        // An icon created open stands at its final angle at once, with no wait, so a field that
        // starts open shows no turning.
        QCOMPARE(turning.angle(), 90.0);
    }
};

ZELVANE_TEST_MAIN(TextFieldsTest)

} // namespace text_fields_test

#include "text_fields_test.moc"

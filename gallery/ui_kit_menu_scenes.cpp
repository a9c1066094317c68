/*
 * Builds gallery scenes for input fields, dropdown menus, side and bottom sheets and the picker
 * dialog. uiKitMenuScenes() pairs a page builder with an optional step that opens something over
 * that page. The two menu scenes depend on this order: menuPage() stores its field's frame in
 * menuAnchor, and the openers then read it. Field texts live in controllers owned by the
 * application, so they do not go away with a page.
 */
#include "gallery_scenes.h"

#include "common/styles/text_style_selector.h"
#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/expanding_input_fields.h"
#include "common/widgets/text_fields/field_frame.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/text_fields/input_field_no_controller.h"
#include "common/widgets/text_fields/limited_input_field.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The texts of the fields outlive the pages, as their openers' controllers do.
TextEditingController *text(const QString &value = {})
{
    // Each call makes a new controller with the application as parent, so it stays until the
    // application object is destroyed. Two fields never share a text unless they are given the
    // same controller.
    auto *controller = new TextEditingController(qApp);
    controller->setText(value);
    return controller;
}

StyledLabel *menuNote(const QString &value)
{
    return new StyledLabel(value, TextStyleSelector::description14());
}

// The layout makes the page the parent of the content. The page adds no margins, so the spacing at
// the edges is what the content sets for itself.
QWidget *plainPage(QWidget *content)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return page;
}

// Lets the sheets finish sliding in before the picture is taken.
void waitForSlides()
{
    // A nested loop keeps timers, animations and repaints running while this function waits; a
    // plain sleep would freeze the slide.
    QEventLoop loop;
    // The extra 100 ms leave room for the last frames after the nominal slide time.
    QTimer::singleShot(SideSheetWidget::slideMs + 100, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows the field variants side by side: single-line fields and icons in the left column, limited
// and expanding fields in the right. An empty controller lets a field show its hint, while a
// filled one shows its value.
QWidget *fieldsPage()
{
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(20, 10, 20, 20);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(4);
    // Top alignment keeps each widget at its own height when its neighbour in the same row is
    // taller, as can happen beside the long description.
    const auto add = [&](int row, int column, QWidget *widget) { grid->addWidget(widget, row, column, Qt::AlignTop); };
    add(0, 0, new InputField({.title = "Growing area name", .controller = text(), .hint = "Enter the name"}));
    add(1, 0, new InputField({.title = "Code", .controller = text("12"), .hasError = true}));
    add(2, 0, new InputField({.title = "Wi-Fi network", .controller = text("Unit-4F2A"), .isReadOnly = true,
                              .fillColor = QColor(0xFFF6F6F6u)}));
    add(3, 0, new InputField({.title = "Company (owner only)", .controller = text("Green Valley"), .isReadOnly = true,
                              .isLocked = true}));
    add(4, 0, new InputFieldNoController({.controller = text("3"), .hint = "Quantity"}));
    auto *icons = new QWidget;
    auto *row = new QHBoxLayout(icons);
    row->setContentsMargins(0, 12, 0, 0);
    row->addWidget(menuNote("Icons closed / open:"));
    // Each icon design comes as a pair, false for closed and then true for open, in the order the
    // note gives.
    row->addWidget(new CupertinoSelectionFieldIcon(false));
    row->addWidget(new CupertinoSelectionFieldIcon(true));
    row->addWidget(new CupertinoSelectionFieldIconNoColor(false));
    row->addWidget(new CupertinoSelectionFieldIconNoColor(true));
    row->addWidget(new CupertinoSelectionFieldIconUpDown(false));
    row->addWidget(new CupertinoSelectionFieldIconUpDown(true));
    row->addStretch(1);
    add(5, 0, icons);
    add(0, 1, new LimitedInputField({.title = "Object name", .hint = "Up to 40 characters", .controller = text(),
                                     .maxLength = 40}));
    // The sentence has 58 characters with its final space, so eight copies make 464, enough to
    // show how the field deals with long text.
    auto *description = new ExpandingInputFieldNoController(
        {.controller = text(QString("Water the seedlings before noon and check the drip lines. ").repeated(8)),
         .hint = "Description"});
    add(1, 1, menuNote("ExpandingInputFieldNoController, long text:"));
    add(2, 1, description);
    add(3, 1, menuNote("ExpandingInputFieldNoBorder:"));
    add(4, 1, new ExpandingInputFieldNoBorder({.controller = text("Instruction for the task"), .hint = "Instruction"}));
    // Row 6 holds no widget. It takes the spare height, so rows 0 to 5 stay packed at the top.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return plainPage(content);
}

// Set by menuPage() and read by both menu openers, so the page must be built first. If menuPage()
// runs again, the newer frame replaces the older one. The pointer turns null by itself when the
// frame is deleted with its page.
QPointer<QWidget> menuAnchor;

QWidget *menuPage()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    // The suffix icon is drawn in its open state, to match the menu that the scene opens next.
    auto *field = new InputField({.title = "Stage duration", .controller = text("Day 4"), .isReadOnly = true,
                                  .suffix = new CupertinoSelectionFieldIconUpDown(true)});
    field->setMaximumWidth(360);
    column->addWidget(field, 0, Qt::AlignRight);
    column->addStretch(1);
    menuAnchor = field->frame();
    return plainPage(content);
}

// Eight names of very different length, so the menu has to cope with a long entry among short
// ones.
QStringList stages()
{
    return {"Germination", "Seedling", "Vegetative growth", "Budding", "Flowering",
            "Fruit set", "Ripening of the first cluster and harvest", "Rest"};
}

void openSingleMenu()
{
    // The menu's values are the indices 0 to 7 themselves, and the label function turns an index
    // into a name. The predicate marks item 3, which is "Budding". Choosing an item has no effect
    // beyond the menu, as the last callback is empty.
    buildCustomDropdownDialogBuilder<int>(
        menuAnchor, [](const int &item) { return item == 3; }, [](int i) { return i; }, int(stages().size()),
        [](int i) { return stages()[i]; }, [](const int &) {});
}

void openMultiMenu()
{
    // Four items with the values 0 to 3 are labelled from 1, so the preselected values 0 and 2
    // appear as "Section 1" and "Section 3".
    buildCustomMultiSelectDropdownDialogBuilder<int>(
        menuAnchor, [](int i) { return i; }, 4, [](int i) { return QString("Section %1").arg(i + 1); }, [] {},
        [](const QList<int> &) {}, QList<int>{0, 2});
}

QWidget *sheetContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(new StyledLabel("New task", TextStyleSelector::heading20()));
    column->addWidget(new InputField({.title = "Task name", .controller = text("Check the drip lines")}));
    column->addWidget(new InputField({.title = "Assignee", .controller = text(), .hint = "Choose a person"}));
    column->addStretch(1);
    return content;
}

// The common background of the side sheet, bottom sheet and picker scenes, with some text to show
// how the page looks beneath them.
QWidget *backdropPage()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(280, 40, 40, 40);
    column->addWidget(new StyledLabel("Greenhouse North", TextStyleSelector::heading24()));
    column->addWidget(menuNote("The page below the sheet."));
    column->addStretch(1);
    return plainPage(content);
}

QWidget *infoPanel()
{
    auto *label = new StyledLabel(QString("Vapour pressure deficit shows how dry the air feels to the plants. ").repeated(6),
                                  TextStyleSelector::description14());
    label->setWordWrap(true);
    label->setContentsMargins(20, 10, 20, 10);
    // A QLabel centres its text vertically by default; in a panel taller than the text this keeps
    // it at the top.
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

} // namespace

QList<GalleryScene> uiKitMenuScenes()
{
    return {
        {"input-fields", fieldsPage},
        {"dropdown-menu", menuPage, openSingleMenu},
        {"dropdown-multi-select", menuPage, openMultiMenu},
        {"side-sheet", backdropPage,
         [] {
             // The returned object is kept in a local, so it lives until the wait below is over.
             // Nothing here uses its result.
             auto task = showCustomSideSheetWithControllerDeleteEvent(sheetContent(), [] {}, "addTask");
             Q_UNUSED(task);
             waitForSlides();
         }},
        {"bottom-sheet", backdropPage, [] { showCustomBottomSheet(infoPanel(), 0.64); }},
        {"picker-dialog", backdropPage,
         [] {
             // The button looks its label up, so the English table is needed here.
             Language().installInto(Translations::instance());
             Translations::instance().setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
             showCustomCupertinoPickerDialog(new WheelPicker({"1", "2", "3", "4", "5", "6", "7", "8"}, 2, {}), [] {});
         }},
    };
}

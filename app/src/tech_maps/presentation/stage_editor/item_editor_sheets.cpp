/*
 * Opens the stage and kind-signs editors and builds the styled fields and page frame they use. On
 * a wide window an opener creates the editor's controller, hands it to the registry and shows a
 * content widget that works on it. On a narrow one it only asks the navigator for a route and
 * passes the models as arguments. The field helpers return ordinary Qt widgets whose look comes
 * from style sheets set here. A page is built in two steps: startPage gives a column to fill, then
 * finishPage or finishPageWith closes that column and puts it into the page.
 */
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/text_fields/auto_width_text_field.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/kind_signs/change_kind_signs_page_controller.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/presentation/kind_signs/change_kind_signs_page.h"
#include "tech_maps/presentation/stage_editor/change_step_page.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Registers the sheet's editor (first deleting one an older sheet left) and shows the
// sheet; closing the sheet deletes that editor unless a newer one has replaced it.
template<typename Editor, typename Content>
void showEditorSheet(std::unique_ptr<Editor> made, const QString &sheetId, SideSheetOptions options)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    // The sheet open under the id goes first, with its editor.
    requestSideSheetClose(sheetId);
    if (registry.isRegistered<Editor>())
        registry.remove<Editor>({}, Removal::Forced);
    // The registry takes over the unique_ptr, so the content below and the close callback merely
    // borrow the editor. Neither of them may delete it directly.
    Editor *editor = registry.put(std::move(made));
    // The QPointer turns null when its editor is destroyed. The close callback therefore cannot
    // mistake a newer editor for its own, even if the new one was allocated at the same address.
    const QPointer<Editor> owner(editor);
    auto *content = new Content(*editor);
    launch(showCustomSideSheetWithControllerDeleteEvent(
               content,
               [owner] {
                   ControllerRegistry &controllers = ControllerRegistry::instance();
                   // The registry holds the editor by type, so a replacement sits under the same
                   // key. Comparing the pointers keeps a late close of the old sheet from removing
                   // the editor of the sheet that followed it.
                   if (owner && controllers.isRegistered<Editor>() && controllers.find<Editor>() == owner.data())
                       controllers.remove<Editor>({}, Removal::Forced);
               },
               sheetId, std::move(options)),
           QStringLiteral("item editor sheet"));
}

// The drop-down on wide windows; on narrow ones a tap on the field opens the wheel instead of
// the list, as the other choosers of small windows do.
class WheelOrListChooser final : public QComboBox {
public:
    WheelOrListChooser(ItemEditorFields::WheelChoice wheel, QWidget *parent)
        : QComboBox(parent)
        , _wheel(wheel)
    {
    }

    void showPopup() override
    {
        // An empty chooser also takes the standard path, as the wheel would have no row to start
        // on.
        if (CustomSizeSelection::isMoreThen550() || count() == 0) {
            QComboBox::showPopup();
            return;
        }
        // The rows as they are now: a chooser refilled while the wheel is open (the field
        // following the wheel) is matched by the row's value, not its place.
        QStringList rows;
        QVariantList values;
        for (int i = 0; i < count(); ++i) {
            rows.append(itemText(i));
            values.append(itemData(i));
        }
        // currentIndex() is -1 while nothing is chosen, and the wheel then starts on row 0.
        // Pressing Select without a turn in that case chooses row 0.
        const int start = std::max(0, currentIndex());
        // The turning and Select callbacks share this row number, and both outlive this call, so
        // it lives on the heap. It begins at the start row, which gives Select a valid answer even
        // if the wheel never moved.
        auto pending = std::make_shared<int>(start);
        const QPointer<QComboBox> self(this);
        const bool live = _wheel == ItemEditorFields::WheelChoice::whileTurning;
        auto *wheel = new WheelPicker(rows, start, [self, pending, live, values](int index) {
            *pending = index;
            // The chooser may be destroyed while the wheel is still showing, hence the check of
            // the QPointer in each callback.
            if (live && self)
                choose(*self, values.value(index), index);
        });
        showCustomCupertinoPickerDialog(
            wheel,
            [self, pending, values] {
                if (self)
                    choose(*self, values.value(*pending), *pending);
            },
            [self] {
                if (self)
                    self->clearFocus();
            });
    }

private:
    static void choose(QComboBox &box, const QVariant &value, int row)
    {
        // A row with data is looked up by that data, a row without any by its old position. If the
        // value 30 stood in row 2 and a refill moved it to row 4, findData gives 4. If the value
        // is gone, findData gives -1 and the choice is dropped.
        const int index = value.isValid() ? box.findData(value) : row;
        if (index < 0 || index >= box.count())
            return;
        box.setCurrentIndex(index);
        // Qt emits activated for a user's choice in its own list but not for setCurrentIndex, so
        // it is sent by hand. It comes after the index is set, so listeners already read the new
        // row, and it is sent even when the row did not change.
        emit box.activated(index);
    }

    ItemEditorFields::WheelChoice _wheel;
};

// Hears the presses that reach its widget (a child that takes a press keeps it).
class FocusReleaseOnTap final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter watches its own parent, so the parent check limits it to the widget it was
        // created for. Focus held outside that widget is left alone.
        if (event->type() == QEvent::MouseButtonPress && watched == parent()) {
            auto *root = static_cast<QWidget *>(parent());
            if (QWidget *focused = QApplication::focusWidget(); focused && root->isAncestorOf(focused))
                focused->clearFocus();
        }
        // Returning false lets the press go on to the widget as usual; the filter only listens.
        return false;
    }
};

} // namespace

void ItemEditorSheets::openStageEditor(const StageModel &stage, const TechmapModel &map, bool fullScreen)
{
    // No controller is created on this path. The models travel inside QVariants as route
    // arguments, and without a navigator the call does nothing.
    if (!CustomSizeSelection::isMoreThen550()) {
        if (Navigator *navigator = Navigator::instance())
            navigator->toNamed(RouteName::changeStepTechMapPage,
                               {{QStringLiteral("stage"), QVariant::fromValue(stage)}, {QStringLiteral("techmap"), QVariant::fromValue(map)}});
        return;
    }
    SideSheetOptions options;
    options.barrierDismissible = false;
    options.widthOffset = 20;
    options.isFullScreen = fullScreen;
    showEditorSheet<ChangeStepController, ChangeStepSheetContent>(std::make_unique<ChangeStepController>(stage, map),
                                                                  ChangeStepController::sheetId, options);
}

void ItemEditorSheets::openKindSignsEditor(const TechmapModel &map, bool fullScreen)
{
    if (!CustomSizeSelection::isMoreThen550()) {
        if (Navigator *navigator = Navigator::instance())
            navigator->toNamed(RouteName::changeKindSignsPage, {{QStringLiteral("techmap"), QVariant::fromValue(map)}});
        return;
    }
    SideSheetOptions options;
    options.isFullScreen = fullScreen;
    showEditorSheet<ChangeKindSignsPageController, ChangeKindSignsSheetContent>(
        std::make_unique<ChangeKindSignsPageController>(map, true), ChangeKindSignsPageController::sheetId, options);
}

namespace {

QLineEdit *styledLineEdit(QLineEdit *edit, const QString &text, int height)
{
    edit->setText(text);
    edit->setFixedHeight(height);
    edit->setFont(TechmapViewKit::textStyle(Qt::black, 14, 300).font());
    // This call is what gives the field its normal border, so it is needed even though there is no
    // error yet.
    ItemEditorFields::setFieldError(edit, false);
    return edit;
}

} // namespace

QLineEdit *ItemEditorFields::lineEdit(const QString &text, int height, QWidget *parent)
{
    return styledLineEdit(new QLineEdit(parent), text, height);
}

QLineEdit *ItemEditorFields::limitLineEdit(const QString &text, int width, QWidget *parent)
{
    return styledLineEdit(new AutoWidthTextField(width, width, parent), text, 34);
}

QComboBox *ItemEditorFields::chooser(int height, QWidget *parent, WheelChoice wheel)
{
    auto *box = new WheelOrListChooser(wheel, parent);
    box->setFixedHeight(height);
    box->setFont(TechmapViewKit::textStyle(Qt::black, 14, 300).font());
    box->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid #DCDCDC; border-radius: 8px; padding: 0 10px; background: white; }"
                                      "QComboBox::drop-down { border: none; width: 20px; }"));
    return box;
}

void ItemEditorFields::releaseFocusOnTap(QWidget *root)
{
    root->installEventFilter(new FocusReleaseOnTap(root));
}

void ItemEditorFields::setFieldError(QWidget *field, bool error)
{
    const QString border = error ? QStringLiteral("#DD3434") : QStringLiteral("#DCDCDC");
    // The whole style sheet is replaced on each call, so any other style set on the field itself
    // is lost. With an error the focus border takes the same red, so the mark stays visible while
    // the user types.
    field->setStyleSheet(QStringLiteral("QLineEdit, QPlainTextEdit { border: 1px solid %1; border-radius: 8px; padding: 0 10px; "
                                        "background: white; } QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid %2; }")
                             .arg(border, error ? border : QStringLiteral("#6865FF")));
    // The state is also kept as a property, which lets other code ask for it without reading the
    // style sheet.
    field->setProperty("hasError", error);
}

QPlainTextEdit *ItemEditorFields::growingTextArea(const QString &text, QWidget *parent)
{
    static constexpr int minHeight = 68;
    static constexpr int maxHeight = 160;
    auto *area = new QPlainTextEdit(text, parent);
    area->setFont(TechmapViewKit::textStyle(Qt::black, 14, 300).font());
    setFieldError(area, false);
    const auto fit = [area] {
        // The layout of a QPlainTextEdit reports the document height in lines, not pixels, which
        // is why it is multiplied by the line spacing below.
        const int lines = int(area->document()->size().height());
        const QMargins margins = area->contentsMargins();
        const int content = lines * area->fontMetrics().lineSpacing() + int(2 * area->document()->documentMargin())
                          + margins.top() + margins.bottom();
        // With a 17 px line spacing and a 4 px document margin, leaving the widget's margins
        // aside, 2 lines need 42 px and get 68, while 10 lines need 178 px and get 160.
        area->setFixedHeight(std::clamp(content, minHeight, maxHeight));
    };
    // The signal also covers a change of width that wraps the text into more or fewer lines. The
    // direct call after it sets the height for the initial text.
    QObject::connect(area->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, area, fit);
    fit();
    return area;
}

QWidget *ItemEditorFields::captioned(const QString &caption, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(TechmapViewKit::label(caption, TechmapViewKit::textStyle(TechmapViewKit::grey, 14), true, box));
    field->setParent(box);
    column->addWidget(field);
    return box;
}

ItemEditorFields::ItemPageContent ItemEditorFields::startPage(const QString &title)
{
    // The content has no parent until the page is finished, so each started page has to be passed
    // on to finishPage or finishPageWith.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    column->addWidget(new StyledLabel(title, TextStyleSelector::heading20(), content));
    column->addSpacing(16);
    return {content, column};
}

KitButton *ItemEditorFields::finishPage(QWidget &page, const ItemPageContent &content, KitButton *button,
                                        std::function<void()> onBack, double height)
{
    finishPageWith(page, content, button, std::move(onBack), height);
    return button;
}

// Call this once, after the fields have been added: the bottom control goes to the end of the
// column as it stands now. The page must not have a layout yet, because Qt does not replace an
// existing one.
void ItemEditorFields::finishPageWith(QWidget &page, const ItemPageContent &content, QWidget *bottom,
                                      std::function<void()> onBack, double height)
{
    releaseFocusOnTap(content.content);
    content.column->addWidget(new BottomContainer(bottom, 0, 10, content.content));
    content.column->addSpacing(20);
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    PageWrapperOptions options;
    options.showBackButton = true;
    options.onBack = std::move(onBack);
    options.height = height;
    layout->addWidget(new PageWrapper(content.content, options, &page));
}

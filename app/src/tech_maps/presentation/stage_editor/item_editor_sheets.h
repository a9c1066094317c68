#pragma once

#include "common/models/stage_model.h"
#include "common/models/techmap_model.h"
#include "common/widgets/buttons/kit_button.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

// Opening the map's item editors: on a wide window as side sheets beside the map (the
// sheet's editor is registered for the sheet and deleted with it; one sheet per editor,
// a new opening replaces the old one), else their own pages. While a section is being
// created the sheets cover the whole window.
namespace ItemEditorSheets {

// The stage editor: sheet "stageRedactor" (a tap beside it does not close it), else the page
// "/changeStepTechMapPage".
void openStageEditor(const StageModel &stage, const TechmapModel &map, bool fullScreen);
// The kind-signs editor: sheet "kindRedactor" (a tap beside it closes it), else the page
// "/changeKindSignsPage".
void openKindSignsEditor(const TechmapModel &map, bool fullScreen);

} // namespace ItemEditorSheets

// The fields the item editors share.
namespace ItemEditorFields {

// A one-line field, `height` high, with the kit's border.
QLineEdit *lineEdit(const QString &text, int height, QWidget *parent = nullptr);
// A 34 px limit field of a fixed width with the same border: a focus that selects the whole
// text (a Tab into it) leaves the caret at its end instead, so a digit typed adds to the number.
QLineEdit *limitLineEdit(const QString &text, int width, QWidget *parent = nullptr);
// When a turn of the narrow windows' wheel counts: only with its Select button, or at once
// (the field follows the wheel; Select keeps the row it rests on).
enum class WheelChoice { onSelect, whileTurning };
// A small chooser, `height` high, with the kit's border: a drop-down list on wide windows, the
// wheel pop-up from the bottom edge on narrow ones. Either way a choice is reported by
// QComboBox::activated; the wheel starts on the current row, so Select without a turn keeps it.
QComboBox *chooser(int height, QWidget *parent = nullptr, WheelChoice wheel = WheelChoice::onSelect);
// Marks a field as holding something that cannot be sent.
void setFieldError(QWidget *field, bool error);
// A press on `root` itself or on what inside it does not take presses (captions, gaps) takes
// the keyboard focus from the field in it that has it.
void releaseFocusOnTap(QWidget *root);
// A grey caption above a field.
QWidget *captioned(const QString &caption, QWidget *field, QWidget *parent = nullptr);
// A multi-line field that grows with its text from 68 px (three lines) to 160 px, then scrolls.
QPlainTextEdit *growingTextArea(const QString &text, QWidget *parent = nullptr);

// An item editor's own page: a column under its title, then the page's control at the bottom
// (a purple or black button, or the tank page's red-tinted delete), all in the page frame (a
// 550 x `height` card with a back button on wide windows).
struct ItemPageContent {
    QWidget *content = nullptr;
    QVBoxLayout *column = nullptr;
};
ItemPageContent startPage(const QString &title);
KitButton *finishPage(QWidget &page, const ItemPageContent &content, KitButton *button, std::function<void()> onBack,
                      double height = 640);
void finishPageWith(QWidget &page, const ItemPageContent &content, QWidget *bottom, std::function<void()> onBack,
                    double height = 640);

} // namespace ItemEditorFields

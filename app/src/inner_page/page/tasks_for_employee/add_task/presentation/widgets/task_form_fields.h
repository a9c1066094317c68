#pragma once

#include "common/models/section_model.h"
#include "common/models/task_model.h"
#include "common/widgets/containers/release_tap_area.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class AddTaskPageController;
class TaskFormController;
class QLabel;
class QScrollArea;
class TextEditingController;

// The fields of the task form. Each reads the form's observables and writes them back;
// `wide` picks the framed box with a label beside it, else the tall narrow box. The section
// field and the photo row serve the quick note too.
namespace TaskFormFields {

// Runs the render now and whenever an observable it read changes, for as long as the
// owner lives.
void renderWith(QWidget *owner, std::function<void()> render);

// A growing text field (the description, the instruction, the note), bound both ways to the
// form's text.
QWidget *textField(QProperty<QString> &text, const QString &labelKey,
                   const QString &hintKey, bool wide, QWidget *parent);
// Hidden when the form has no sections.
QWidget *sectionField(TaskFormController &controller, bool wide, QWidget *parent);
QWidget *stageField(AddTaskPageController &controller, bool wide, QWidget *parent);
// What a stage box shows: the stage's name ("Preparation for work" for a stage without
// one), or "Specify stage" when none is chosen.
QString stageChoiceText(const std::optional<SimpleStage> &stage);
// Hidden for the map's templates (no dates, no priority there).
QWidget *datesField(AddTaskPageController &controller, bool wide, QWidget *parent);
QWidget *prioritySelector(AddTaskPageController &controller, bool wide, QWidget *parent);
QWidget *photoSelector(TaskFormController &controller, QWidget *parent);

// A wide field's row: the grey label, at least 90 wide, a 12 px gap and the box; a narrow
// one's: the box alone, 18 px below the field above.
QWidget *labelled(const QString &labelKey, QWidget *box, bool wide, QWidget *parent);
// The 90 × 90 add tile of a photo row: a grey plus over "Add photo" in two lines.
QWidget *addPhotoTile(std::function<void()> onTap, QWidget *parent);

// The form's frame: its column in a vertical scroll and a subtitle over a group of fields.
// The thin line over the footer is the kit's CustomDivider in the border colour.
QScrollArea *scrollOver(QWidget *body, QWidget *parent);
QWidget *subtitle(const QString &key, QWidget *parent);

// Opens the section or stage chooser under the anchor: a menu 350 wide on a wide window,
// a wheel at the bottom otherwise. Nothing opens when there is nothing to offer.
void openSectionChooser(TaskFormController &controller, QWidget *anchor);
void openStageChooser(AddTaskPageController &controller, QWidget *anchor);

// A chooser over rows given by their labels: on a wide window a menu 350 wide under the anchor,
// every row `isChosen` tells carrying the mark; otherwise a wheel at the bottom, starting on the
// first such row. `apply` gets the row chosen; `closed` runs whenever the chooser closes.
struct RowChooser {
    QWidget *anchor = nullptr;
    bool wide = true;
    QStringList labels = {};
    std::function<bool(int)> isChosen = {};
    std::function<void(int)> apply = {};
    std::function<void()> closed = {};
    QString wheelName = {};
};
void openRowChooser(RowChooser chooser);
// The rows of a section chooser: the sections' display names, the chosen one marked, `apply`
// given the section of the row chosen. The caller adds the anchor, the width and `closed`.
RowChooser sectionRows(const QList<SectionModel> &sections, const std::optional<SectionModel> &chosen,
                       std::function<void(const SectionModel &)> apply);

} // namespace TaskFormFields

// A box that shows one choice and opens its chooser on a tap; its border darkens while
// the chooser is open. A text too long for one line is cut at its end (a section's name,
// `setCut`, in the middle), and with `setTooltipWhenCut` shows whole as the tooltip.
class ChoiceBox : public ReleaseTapArea {
    Q_OBJECT
public:
    ChoiceBox(int height, int maxWidth, std::function<void()> onTap, QWidget *parent = nullptr);

    void showChoice(const QString &text, bool placeholder, bool open);
    void setCut(Qt::TextElideMode cut);
    void setTooltipWhenCut(bool on);
    QString text() const { return _text; }
    Qt::TextElideMode cut() const { return _cut; }
    // The text does not fit in the box's one line.
    bool isCut() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect textRect() const;
    QFont textFont() const;
    void updateTooltip();

    QString _text;
    bool _placeholder = true;
    bool _open = false;
    Qt::TextElideMode _cut = Qt::ElideRight;
    bool _tooltipWhenCut = false;
};

// The dates of the narrow form: a lavender chip with a purple calendar and the dates in
// purple on one line, cut at the end.
class DatesChip : public ReleaseTapArea {
    Q_OBJECT
public:
    explicit DatesChip(std::function<void()> onTap, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return _text; }
    static QColor background() { return QColor(0xFFF4F4FDu); }
    static QColor textColor() { return QColor(0xFF6865FFu); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
};

// One choice of a priority selector, in the task editor and in the task detail: the
// priority's icon, an 8 px gap and its title in the priority's colour. The chosen one has a
// border in that colour; the others a light grey border on a wide form, and on a narrow one
// a grey fill without a border.
class PriorityButton : public ReleaseTapArea {
    Q_OBJECT
public:
    enum class Layout { wide, narrow };

    PriorityButton(TaskPriority value, Layout layout, int iconSize, std::function<void()> onTap, QWidget *parent = nullptr);

    TaskPriority value() const { return _value; }
    bool isChosen() const { return _chosen; }
    void setChosen(bool chosen);

    // What the button paints now; an invalid border colour means no border.
    QColor borderColor() const;
    QColor fillColor() const;
    QColor titleColor() const;
    int iconSize() const { return _iconSize; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TaskPriority _value;
    Layout _layout;
    int _iconSize;
    bool _chosen = false;
};

// The three choices, high, medium and low, in a row that wraps with 8 px gaps. The editor's
// selector and the detail's are this row; `choose` gets the tapped value (a tap on the chosen
// one chooses it again).
class PriorityButtonsRow : public QWidget {
    Q_OBJECT
public:
    PriorityButtonsRow(PriorityButton::Layout layout, int iconSize, std::function<void(TaskPriority)> choose,
                       QWidget *parent = nullptr);

    void setChosen(TaskPriority chosen);
    const QList<PriorityButton *> &buttons() const { return _buttons; }

private:
    QList<PriorityButton *> _buttons;
};

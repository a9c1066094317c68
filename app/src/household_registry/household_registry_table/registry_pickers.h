#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class HouseholdRegistryTablePageController;
class OverlayEntry;

// The dialogs, menus and bubbles the registry table opens from its cells: the add-rows count,
// the sections menu, the staff picker, the bubble that copies a row's sections to the rows
// without any, and the one-time guide under the first culture cell.
namespace RegistryPickers {

// The count dialog; its text stays in the controller between openings.
OverlayEntry *showAddRowsDialog(HouseholdRegistryTablePageController &controller);

// The sections menu under `anchor`, right edges aligned; each toggle is stored at once.
OverlayEntry *openSectionPicker(QWidget *anchor, HouseholdRegistryTablePageController &controller, int row);

// The company's staff with a search field; several may be picked; confirm stores them.
OverlayEntry *showStaffPicker(HouseholdRegistryTablePageController &controller, int row);

// The copy bubble 48 px right of the box's left and 6 px under it (`box` in `view`). A tap on
// it runs onDuplicate; a tap elsewhere closes it and runs onDismiss (and reaches what lies
// under it).
OverlayEntry *showDuplicateBubble(QWidget *view, QRect box, const QString &label, std::function<void()> onDuplicate,
                                  std::function<void()> onDismiss);

// The guide bubble 36 px right of the cell's left and 6 px under it; any tap closes it.
OverlayEntry *showCultureGuide(QWidget *view, QRect cell, const QString &text);
// The text of a shown guide (empty for another entry).
QString guideText(const OverlayEntry *guide);

} // namespace RegistryPickers

// The copy bubble's pill: the add icon and the label.
class RegistryDuplicateBubble : public QWidget {
    Q_OBJECT
public:
    RegistryDuplicateBubble(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override;

// Left alike in the painted widgets that take taps: any button's release copies here, only the left in ReleaseTapArea.
protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString _label;
    std::function<void()> _onTap;
};

// The guide's bubble: a pointer at its top left over a lavender box with the text and a close
// cross.
class RegistryInlineGuide : public QWidget {
    Q_OBJECT
public:
    static constexpr int guideWidth = 310;
    RegistryInlineGuide(const QString &text, std::function<void()> onClose, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QString text() const { return _text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF closeBox() const;
    QString _text;
    std::function<void()> _onClose;
};

#pragma once

#include "common/widgets/containers/release_tap_area.h"
#include "common/widgets/keyed_rows.h"

#include "platform/state/effect.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CupertinoSelectionFieldIconUpDown;
class InnerGrowingAreaPageController;
class MiddleEllipsisText;
class QHBoxLayout;
class QLabel;
struct SectionModel;

// The selectors of the open growing area and its sections. They hold no state: each reads
// the registered InnerGrowingAreaPageController and re-renders when what it read changes.

// The frame the selectors share: a rounded 1-px border, black while the selector's menu is open.
void paintSelectorBorder(QWidget &widget, bool open);

// What the two selector fields share: a row of the name and the up-down icon, the border
// (black while the field's menu is open), a tap that opens the menu and a render whenever
// what it read changes.
class SelectorField : public ReleaseTapArea {
    Q_OBJECT
protected:
    SelectorField(InnerGrowingAreaPageController &controller, QMargins padding, QWidget *parent);
    // Puts the name, then the icon, into the row and renders from then on; a field's
    // constructor calls it last.
    void finishRow(QWidget *name);
    void showOpen(bool open);
    void paintEvent(QPaintEvent *event) override;

    InnerGrowingAreaPageController &_controller;

private:
    virtual void render() = 0;
    virtual void tapped() = 0;

    QHBoxLayout *_row;
    CupertinoSelectionFieldIconUpDown *_icon = nullptr;
    bool _open = false;
    std::unique_ptr<Effect> _effect;
};

// The field naming the open growing area; a tap opens the growing-area menu once an area
// is loaded. Its border is black while the menu is open.
class GrowingAreaPicker : public SelectorField {
    Q_OBJECT
public:
    GrowingAreaPicker(InnerGrowingAreaPageController &controller, int width, std::optional<int> minHeight,
                      QMargins padding, QWidget *parent = nullptr);

    // The name trimmed; beyond 25 characters its first 25 and "...".
    static QString buildDisplay(const QString &name);
    QString shownText() const;

private:
    void render() override;
    void tapped() override;

    QLabel *_name;
};

// The drop-down field of the selected section, 200 wide; nothing while there are no
// sections. A tap opens the section menu.
class SectionDropdownField : public SelectorField {
    Q_OBJECT
public:
    SectionDropdownField(InnerGrowingAreaPageController &controller, std::optional<int> minHeight,
                         QWidget *parent = nullptr);

    QString shownText() const;

private:
    void render() override;
    void tapped() override;

    std::optional<int> _minHeight;
    MiddleEllipsisText *_name;
};

// One section chip: its display name, a black border when selected.
class HousekindSelectorElement : public QWidget {
    Q_OBJECT
public:
    HousekindSelectorElement(InnerGrowingAreaPageController &controller, const SectionModel &section, bool selected,
                             QWidget *parent = nullptr);

    bool isSelected() const { return _selected; }
    const QString &sectionId() const { return _sectionId; }
    // The chip of the same section after a change of its name or of the selection.
    void show(const SectionModel &section, bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    InnerGrowingAreaPageController &_controller;
    QString _sectionId;
    bool _selected;
    class MiddleEllipsisText *_name;
};

// The row of section chips (a skeleton while the page switches growing area), scrolling
// sideways on its own when the chips are wider than the page. A chip is selected when it is
// the selected section, compared by id: the list and the selection are separate copies. The
// chips follow the sections in place, so the row keeps its scroll position.
class SectionChips : public QWidget {
    Q_OBJECT
public:
    explicit SectionChips(InnerGrowingAreaPageController &controller, QWidget *parent = nullptr);
    ~SectionChips() override;

    QList<HousekindSelectorElement *> chips() const;
    class QScrollArea *scrollArea() const { return _scroll; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    // Brings the selected section's chip whole into view once the row is laid out; left
    // waiting while it is not.
    void scrollToSelected();
    void scheduleScrollToSelected();

    InnerGrowingAreaPageController &_controller;
    class QScrollArea *_scroll;
    QHBoxLayout *_row;
    QPointer<QWidget> _skeleton;
    std::unique_ptr<KeyedRows<SectionModel>> _chips;
    // The section whose chip was last brought into view; a new selection brings its own.
    QString _scrolledToId;
    bool _scrollPending = false;
    std::unique_ptr<Effect> _effect;
};

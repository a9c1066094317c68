#pragma once

#include "common/models/variety_model.h"
#include "common/widgets/keyed_rows.h"
#include "platform/state/effect.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

class BlackButton;
class CupertinoLoader;
class FlowPageFrame;
class InputField;
class KindsSearchController;
class QScrollArea;
class StyledLabel;
class TextEditingController;

// The floating results list of the wide search page: a card under the field, rows of 42 px,
// at most 243 px high; it asks for the next page when scrolled to within 100 px of its end,
// and again only after it was more than 180 px away.
class VarietyDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 42;
    static constexpr int maxHeight = 243;

    VarietyDropdown(KindsSearchController &controller, QWidget *window);
    ~VarietyDropdown() override;

    // Where the list stands for a field at `field` (window coordinates) in a window of `window`.
    static QRect geometryFor(const QRect &field, const QSize &window);
    void showRows(const QList<VarietyModel> &rows, const QRect &field);
    bool isArmed() const { return _armed; }
    QScrollArea *scrollArea() const { return _scroll; }
    int rowCount() const { return int(_rows.size()); }
    void disarm() { _armed = false; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _onScrolled();

    KindsSearchController &_controller;
    QList<VarietyModel> _rows;
    QScrollArea *_scroll;
    QWidget *_body;
    std::unique_ptr<KeyedRows<VarietyModel>> _list;
    bool _armed = false;
};

// The page "/searchCrops".
class SelectCropPage : public QWidget {
    Q_OBJECT
public:
    explicit SelectCropPage(KindsSearchController &controller, QWidget *parent = nullptr);
    ~SelectCropPage() override;

    InputField *searchField() const { return _field; }
    BlackButton *nextButton() const { return _next; }
    // The wide layout's floating list (null until it first showed, or on narrow windows).
    VarietyDropdown *dropdown() const { return _dropdown; }
    bool isDropdownShown() const;
    // The rows of the narrow list.
    int inlineRowCount() const;
    QScrollArea *pageScroll() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _rebuild();
    void _syncDropdown();
    void _onPageScrolled();

    KindsSearchController &_controller;
    TextEditingController *_text;
    InputField *_field = nullptr;
    CupertinoLoader *_loader = nullptr;
    StyledLabel *_hint = nullptr;
    QWidget *_inline = nullptr;
    std::unique_ptr<KeyedRows<VarietyModel>> _inlineRows;
    BlackButton *_next = nullptr;
    FlowPageFrame *_frame = nullptr;
    QPointer<VarietyDropdown> _dropdown;
    std::unique_ptr<Effect> _effect;
};

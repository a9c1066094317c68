#pragma once

#include "platform/state/effect.h"
#include "tech_maps/application/ppp/ppp_detailed_page_controller.h"

#include <QMap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CupertinoSelectionFieldIcon;
class GrowingTextEdit;
class KitButton;
class PickerField;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class StyledLabel;

// The page "/pppDetailedPage": the treatment template form — a notice, four locked section
// titles and three expandable sections with the fields. The form is built once: closing a
// section hides its fields (what was typed stays in them and in the controller), and a width
// change moves the same field widgets into other rows.
class PppDetailedPage : public QWidget {
    Q_OBJECT
public:
    explicit PppDetailedPage(PppDetailedPageController &controller, QWidget *parent = nullptr);

    KitButton *saveButton() const { return _save; }
    PickerField *pickerField(PppFormKey key) const { return _pickers.value(key); }
    // A field with its title (the notes excepted).
    QWidget *fieldBox(PppFormKey key) const { return _fields.value(key); }
    // Whether the form puts three fields in the registration row (form column ≥ 500 px).
    bool usesThreeFieldRow() const { return _threeInRow; }

    // The openers of the three pickers (a drop-down on wide windows, else a wheel).
    void openProductTypePicker(QWidget *anchor);
    void openDaysPicker(PppFormKey key, QWidget *anchor);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // One expandable section: its header (title and arrow) and the content it shows or hides.
    struct Section {
        StyledLabel *title = nullptr;
        CupertinoSelectionFieldIcon *arrow = nullptr;
        QWidget *content = nullptr;
        QGridLayout *grid = nullptr;
    };
    struct LockedTitle {
        StyledLabel *title = nullptr;
        QLabel *lock = nullptr;
    };

    void _buildForm();
    Section _section(const char *title, std::function<void()> toggle);
    void _addLockedTitle(const char *title);
    QWidget *_inputField(PppFormKey key, QWidget *parent, const char *title, const char *hint);
    QWidget *_pickerFieldFor(PppFormKey key, QWidget *parent, const char *title, const char *hint);
    // Puts the fields into their rows for the current width; the widgets stay the same.
    void _arrange();
    void _applyWidthStyles();

    PppDetailedPageController &_controller;
    QMap<PppFormKey, QWidget *> _fields; // each field with its title, made once
    QMap<PppFormKey, PickerField *> _pickers;
    std::array<Section, 3> _sections;
    QList<LockedTitle> _lockedTitles;
    GrowingTextEdit *_notes = nullptr;
    QVBoxLayout *_form = nullptr;
    QWidget *_content = nullptr;
    KitButton *_save = nullptr;
    bool _wide = false;
    bool _threeInRow = false;
    bool _arranged = false;
    std::unique_ptr<Effect> _sectionsEffect;
    std::vector<std::unique_ptr<Effect>> _effects;
};

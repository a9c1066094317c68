#pragma once

#include "platform/state/effect.h"
#include "tech_maps/application/ppp/ppp_detailed_page_controller.h"

#include <QMap>
#include <QWidget>

#include <memory>

class KitButton;
class PickerField;
class QVBoxLayout;
class TextEditingController;

// The page "/pppDetailedPage": the treatment template form — a notice, four locked section
// titles and three expandable sections with the fields.
class PppDetailedPage : public QWidget {
    Q_OBJECT
public:
    explicit PppDetailedPage(PppDetailedPageController &controller, QWidget *parent = nullptr);

    KitButton *saveButton() const { return _save; }
    PickerField *pickerField(PppFormKey key) const { return _pickers.value(key); }
    // Whether the form puts three fields in the registration row (form column ≥ 500 px).
    bool usesThreeFieldRow() const { return _threeInRow; }

    // The openers of the three pickers (a drop-down on wide windows, else a wheel).
    void openProductTypePicker(QWidget *anchor);
    void openDaysPicker(PppFormKey key, QWidget *anchor);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _buildForm();
    QWidget *_inputField(PppFormKey key, const char *title, const char *hint);
    QWidget *_pickerFieldFor(PppFormKey key, const char *title, const char *hint);

    PppDetailedPageController &_controller;
    QMap<PppFormKey, TextEditingController *> _texts;
    QMap<PppFormKey, PickerField *> _pickers;
    QVBoxLayout *_form = nullptr;
    QWidget *_content = nullptr;
    KitButton *_save = nullptr;
    bool _wide = false;
    bool _threeInRow = false;
    bool _built = false;
    std::unique_ptr<Effect> _sectionsEffect;
    std::unique_ptr<Effect> _effect;
};

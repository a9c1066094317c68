#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>

class ChooseStepController;
class Effect;
class ClampedText;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class KitButton;
class SaveStateLine;

// Back from the editor: the inner page leaves its editor sub-page when it shows one; else
// the topmost route closes. Never leaves the grower stuck.
void techmapEditorBack(const char *tag);

// The map's title at the top of the editor. Wide: the title with its change button, turned
// into the in-place field while the title is edited, with the save status beside it, and a
// back button when embedded for an existing section. Narrow: the title and a change button
// that opens the title page.
class TechmapBigHeader : public QWidget {
    Q_OBJECT
public:
    TechmapBigHeader(ChooseStepController &controller, bool wide, bool showBackButton, QWidget *parent = nullptr);
    ~TechmapBigHeader() override;

    QLineEdit *titleField() const { return _field; }
    ClampedText *titleLabel() const { return _title; }
    KitButton *changeButton() const { return _change; }
    // The status text shown now ("" when none).
    QString statusText() const;
    SaveStateLine *status() const { return _status; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int statusSlotWidth = 245;

    void render();
    // Shows or hides the status beside the title; beside the in-place field it slides open.
    void setStatusSlotOpen(bool open, bool animated);

    QPointer<ChooseStepController> _controller;
    bool _wide;
    ClampedText *_title = nullptr;
    QLineEdit *_field = nullptr;
    KitButton *_change = nullptr;
    SaveStateLine *_status = nullptr;
    QWidget *_statusSlot = nullptr;
    QHBoxLayout *_row = nullptr;
    int _trailingStretch = -1;
    bool _slotOpen = false;
    QVariantAnimation _slotAnimation;
    std::unique_ptr<Effect> _effect;
};

// The app bar of the narrow editor and of its loading placeholder: a centred title and the
// back arrow; during the creation of a growing area no title.
QWidget *makeAppBarSelect(const ChooseStepController &controller, const QString &title);

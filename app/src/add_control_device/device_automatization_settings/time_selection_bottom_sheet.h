#pragma once

#include "common/widgets/containers/release_tap_area.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class BlackButton;
class StyledLabel;
class QVBoxLayout;
class TimeAndDurationSelectionPageController;

// A 52-high field of the sheet: its text (grey for a placeholder), a chevron, a purple
// border while its own wheel is open; a tap opens the wheel.
class TimeSelectionField : public ReleaseTapArea {
    Q_OBJECT
public:
    TimeSelectionField(QString text, bool placeholder, bool open, std::function<void()> onTap, QWidget *parent = nullptr);

    const QString &text() const { return _text; }
    bool isOpen() const { return _open; }
    void setText(const QString &text, bool placeholder);
    void setOpen(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    bool _placeholder;
    bool _open;
};

// The sheet that fills one slot: the title, the time (or sunrise offset) and duration
// fields, and at the bottom the open wheel with "Select", or "Done" once a duration is set.
// Built once and fed the controller's values: the next slot, a wheel opening or closing and a
// turn of the wheel change the widgets in place; only the wheel itself is made anew when
// another one opens.
class TimeSelectionBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit TimeSelectionBottomSheet(TimeAndDurationSelectionPageController &controller, QWidget *parent = nullptr);

    // The texts the three fields show now (time or sunrise, then duration).
    QStringList fieldTexts() const;

    static QString sunriseFieldText(int offsetMinutes);
    static QString durationFieldText(std::optional<int> minutes, const QString &deviceType);
    // Labels of the wheels.
    static QStringList sunriseWheelLabels();
    static QStringList durationWheelLabels();
    static QStringList timeWheelLabels();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Wheel { none, time, sunrise, duration };

    void build();
    // The slot, the regime and the open wheel, shown on the next turn: a tap on "Select"
    // closes the wheel under its own handler.
    void showStructure();
    // The texts of the fields and "Done", set at once, so a turning wheel is never remade
    // under the pointer.
    void showValues();
    Wheel openWheel() const;
    // Shows the wheel that is open; `anew` makes it again even when the same one stays open.
    void showWheel(Wheel wheel, bool anew);

    TimeAndDurationSelectionPageController &_controller;
    // The sheet may outlive its controller by a turn (the route releases it first).
    QPointer<TimeAndDurationSelectionPageController> _alive;
    QVBoxLayout *_column;
    StyledLabel *_title = nullptr;
    QWidget *_deleteRow = nullptr;
    TimeSelectionField *_timeField = nullptr;
    TimeSelectionField *_durationField = nullptr;
    // While a wheel is open: "Select", the line and the wheel; else the line and "Done".
    QWidget *_wheelPanel = nullptr;
    QVBoxLayout *_wheelSlot = nullptr;
    QPointer<QWidget> _wheel;
    Wheel _shownWheel = Wheel::none;
    int _shownRevision = 0;
    QWidget *_donePanel = nullptr;
    BlackButton *_done = nullptr;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _structure;
    std::unique_ptr<Effect> _values;
};

#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class BlackButton;
class QVBoxLayout;
class TimeAndDurationSelectionPageController;

// A 52-high field of the sheet: its text (grey for a placeholder), a chevron, a purple
// border while its own wheel is open; a tap opens the wheel.
class TimeSelectionField : public QWidget {
    Q_OBJECT
public:
    TimeSelectionField(QString text, bool placeholder, bool open, std::function<void()> onTap, QWidget *parent = nullptr);

    const QString &text() const { return _text; }
    bool isOpen() const { return _open; }
    void setText(const QString &text, bool placeholder);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString _text;
    bool _placeholder;
    bool _open;
    std::function<void()> _onTap;
};

// The sheet that fills one slot: the title, the time (or sunrise offset) and duration
// fields, and at the bottom the open wheel with "Select", or "Done" once a duration is set.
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
    // The structure (regime, open wheel, slot) is rebuilt on the next turn; the texts of the
    // fields follow the values in place, so a turning wheel is never rebuilt under the pointer.
    void build();
    void showValues();

    TimeAndDurationSelectionPageController &_controller;
    // The sheet may outlive its controller by a turn (the route releases it first).
    QPointer<TimeAndDurationSelectionPageController> _alive;
    QVBoxLayout *_column;
    QPointer<TimeSelectionField> _timeField;
    QPointer<TimeSelectionField> _durationField;
    QPointer<BlackButton> _done;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _structure;
    std::unique_ptr<Effect> _values;
};

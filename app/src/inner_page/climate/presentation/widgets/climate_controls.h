#pragma once

#include "common/models/automation_zone_model.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

// Value texts of the climate tab's number fields and cards.
namespace ClimateFormat {

// A field's text: none gives "", a whole number its integer text (22), any other its
// shortest decimal text (22.5).
QString fieldValue(std::optional<double> value);
// The trimmed text as a number after "," became "."; none when empty or unparsable.
std::optional<double> parseField(const QString &text);
// A plan card's target: "-" without one, whole numbers without decimals, others with one.
QString target(std::optional<double> value);
// The indicator's title ("CO₂" for CO₂) and its unit, trimmed.
QString indicatorTitle(AutomationZoneIndicatorType type);
QString unit(AutomationZoneIndicatorType type);
// 100 for temperature and humidity, 100000 for CO₂.
double maxTargetValue(AutomationZoneIndicatorType type);

} // namespace ClimateFormat

// The grey 18 px info icon; a tap runs its action.
class ClimateHintButton : public QWidget {
    Q_OBJECT
public:
    explicit ClimateHintButton(std::function<void()> onTap, QWidget *parent = nullptr, int size = 18);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onTap;
};

// A number field of the climate tab: a 34 px box (black border while focused) with the unit
// after the input. It takes unsigned decimals only (a typed comma becomes a point) and,
// with a maximum, turns a larger value into the maximum at once.
class ClimateNumberField : public QWidget {
    Q_OBJECT
public:
    ClimateNumberField(const QString &unit, std::optional<double> maxValue, int width, QWidget *parent = nullptr);

    QLineEdit *editor() const { return _editor; }
    QString text() const;
    // A refill from the model: the text, caret at the end; the user's edits only are signalled.
    void setText(const QString &text);
    // The grower is typing in it (also while the window is inactive).
    bool isTypedIn() const;
    // The model's value: shown at once, or, while the grower types (the field focused and its
    // text changed since the last refill), as soon as the focus leaves the field (a save the
    // backend refused then shows what it holds).
    void showModelText(const QString &text);
    bool holdsModelText() const { return _heldModelText.has_value(); }

signals:
    // After each edit by the user, formatted and clamped.
    void edited();
    void focusChanged();
    void submitted();
    // The held model value replaced the typing as the focus left; sent before focusChanged.
    void modelTextShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *_editor;
    std::optional<double> _maxValue;
    std::optional<QString> _heldModelText;
    // The text of the last refill: a field that got the focus back without an edit holds
    // nothing the grower typed.
    QString _refilledText;
};

// "change_plan_button" with a purple arrow; the filled form on a light purple box.
class ChangePlanButton : public QWidget {
    Q_OBJECT
public:
    ChangePlanButton(std::function<void()> onTap, bool filled, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onTap;
    bool _filled;
};

// A warning row: an orange info mark and the text; `boxed` puts it on a light orange box
// (the plan's "no targets" warning), else it stands bare (the card's empty-targets hint).
class ClimateWarning : public QWidget {
    Q_OBJECT
public:
    ClimateWarning(const QString &text, bool boxed, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _boxed;
};

// The field of a target or rate with its title row (label and hint button, or the arrow
// mark and label of a rate) above it and an optional error text below.
class ClimateTitledField : public QWidget {
    Q_OBJECT
public:
    ClimateTitledField(QWidget *titleRow, ClimateNumberField *field, QWidget *parent = nullptr);

    ClimateNumberField *field() const { return _field; }
    void setErrorText(const QString &text);
    QString errorText() const;

private:
    ClimateNumberField *_field;
    QLabel *_error;
};

// A row of a label and an optional hint button.
QWidget *climateTitleRow(const QString &text, double size, int weight, std::function<void()> onHint,
                         QWidget *extra = nullptr);

// The purple mark of values filled in automatically; its tooltip says so.
QWidget *climateAutoFieldMark();

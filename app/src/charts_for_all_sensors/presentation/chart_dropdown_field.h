#pragma once

#include "common/widgets/containers/tap_area.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ChartForAllSensorsPageController;

// A framed field with a label and an up or down arrow; a tap hands the field to `onTap`.
class ChartDropdownField : public TapArea {
public:
    ChartDropdownField(const QString &label, std::function<void(QWidget *)> onTap, QWidget *parent = nullptr);

    void setOpen(bool open);
    void setLabel(const QString &label);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _label;
    bool _open = false;
};

// A single-choice menu under `field` whose open flag follows the menu: set once it has
// opened, cleared when it is dismissed.
void openFieldMenu(ChartDropdownField *field, const QStringList &items, const std::function<QString(int)> &labelAt,
                   const QString &current, std::function<void(const QString &)> onSelected);
// The ranges of the mark in the field's menu; a choice selects one.
void openRangeMenu(ChartDropdownField *field, QPointer<ChartForAllSensorsPageController> owner, const QString &mark);

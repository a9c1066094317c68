#pragma once

#include "common/widgets/containers/release_tap_area.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPropertyAnimation;

// A white 34 px field with a label and a down arrow; while its menu is open the border is
// black and the arrow has turned half a turn (in 180 ms). Without a width it is as wide as
// its label and arrow.
class AirSelectorField : public ReleaseTapArea {
    Q_OBJECT
    Q_PROPERTY(qreal arrowTurn READ arrowTurn WRITE setArrowTurn)
public:
    AirSelectorField(const QString &label, std::optional<int> width, std::function<void(AirSelectorField *)> onTap,
                     QWidget *parent = nullptr);

    QString label() const { return _label; }
    bool isOpen() const { return _open; }
    void setOpen(bool open);
    qreal arrowTurn() const { return _turn; }
    void setArrowTurn(qreal turn);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _label;
    std::optional<int> _width;
    bool _open = false;
    qreal _turn = 0;
    QPropertyAnimation *_animation;
};

// The list of options a selector offers, shown as a drop-down under (or above) the field
// when `owner` is wider than 550 px and as a wheel otherwise; the wheel's choice counts only
// when confirmed. Nothing is handed on once `owner` has gone.
void openAirSelector(QWidget *owner, QWidget *field, const QStringList &labels, int selectedIndex,
                     std::function<void(bool)> onOpenChanged, std::function<void(int)> onSelected,
                     int dialogWidth = 220);

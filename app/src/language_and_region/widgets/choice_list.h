#pragma once

#include "common/widgets/containers/tap_area.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ZelvRadio;

// One row of a choice list: an optional 20 x 20 picture, the name, and a radio at the end.
// A tap on the row or on its radio runs the row's action.
class ChoiceRow : public TapArea {
    Q_OBJECT
public:
    ChoiceRow(const QString &name, const QString &picturePath, std::function<void()> onTap, QWidget *parent = nullptr);

    const QString &name() const { return _name; }
    ZelvRadio *radio() const { return _radio; }
    void setSelected(bool selected);
    bool isSelected() const;

private:
    QString _name;
    ZelvRadio *_radio;
};

// The rows of a choice, with a thin divider between two rows. The list never rebuilds its
// rows: the caller marks the selected one, so a tap never deletes the row it came from.
class ChoiceList : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString name;
        QString picturePath = {};
    };

    ChoiceList(const QList<Item> &items, std::function<void(int index)> onChosen, QWidget *parent = nullptr);

    void setSelectedIndex(std::optional<int> index);
    QList<ChoiceRow *> rows() const { return _rows; }

private:
    QList<ChoiceRow *> _rows;
};

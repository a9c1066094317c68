#pragma once

#include "common/models/growing_area_model.h"

#include <QList>
#include <QWidget>

#include <functional>

// The rows of the growing-area switcher the inner page shows over its header: one name a
// row, a thin divider between rows; a tap picks that growing area.
class WarmhouseList : public QWidget {
    Q_OBJECT
public:
    WarmhouseList(const QList<SimpleGrowingAreaModel> &areas, std::function<void(const QString &id)> onPick,
                  QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

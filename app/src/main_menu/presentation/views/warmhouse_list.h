#pragma once

#include "common/models/growing_area_model.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "platform/state/effect.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

// The rows of the growing-area switcher the inner page shows over its header: one name a
// row, a thin divider between rows; a tap picks that growing area. The list is read from its
// owner while it shows and follows each change in place, by the area's id.
class WarmhouseList : public QWidget {
    Q_OBJECT
public:
    using Areas = std::function<QList<SimpleGrowingAreaModel>()>;

    WarmhouseList(Areas areas, std::function<void(const QString &id)> onPick, QWidget *parent = nullptr);
    ~WarmhouseList() override;

    // The row of an area, or nullptr.
    QWidget *row(const QString &id) const { return _rows->row(id); }
    int rowCount() const { return _rows->size(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();

    Areas _areas;
    std::function<void(const QString &id)> _onPick;
    std::unique_ptr<KeyedRows<SimpleGrowingAreaModel>> _rows;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

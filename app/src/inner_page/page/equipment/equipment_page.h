#pragma once

#include "common/models/control_unit_model.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class ClampedText;
class FlowLayout;
class InnerGrowingAreaPageController;
class QVBoxLayout;
class StyledLabel;

// One equipment name in a bordered box, at most two lines.
class EquipmentCard : public QWidget {
    Q_OBJECT
public:
    EquipmentCard(const QString &title, bool wide, QWidget *parent = nullptr);

    QString title() const;
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ClampedText *_text;
};

// The names as cards: 260 x 120 on wide windows, two a line on narrow ones; nothing for none.
// A card per name is kept while the names change.
class EquipmentGrid : public QWidget {
    Q_OBJECT
public:
    EquipmentGrid(const QStringList &names, bool wide, QWidget *parent = nullptr);
    ~EquipmentGrid() override;

    void setNames(const QStringList &names);
    QList<EquipmentCard *> cards() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sizeCards(int width);

    bool _wide;
    QSize _cardSize;
    FlowLayout *_flow;
    std::unique_ptr<KeyedRows<QString>> _cards;
};

// What the tab shows under its header, from the inner page's flags, unit and channels. Each
// part is made again only when what it shows changes; the cards follow the names in place.
class EquipmentContent : public QWidget {
    Q_OBJECT
public:
    EquipmentContent(InnerGrowingAreaPageController &inner, bool wide, QWidget *parent = nullptr);

    EquipmentGrid *grid() const { return _grid; }

private:
    // What stands above the cards: the unit's block or the invitation to attach one.
    enum class BlockKind { none, unit, noUnit };
    struct Block {
        BlockKind kind = BlockKind::none;
        // What the block shows of the connected unit: whether there is one and whether it is
        // offline (its other fields change nothing the block draws).
        bool hasUnit = false;
        bool unitOffline = false;
        int width = 0;
        bool operator==(const Block &) const = default;
    };

    void render();
    void buildFrame(bool loading);
    Block blockNow() const;

    InnerGrowingAreaPageController &_inner;
    // The controller may go before the tab does (the route releases it first).
    QPointer<InnerGrowingAreaPageController> _alive;
    bool _wide;
    QVBoxLayout *_column;
    std::optional<bool> _shownLoading;
    std::optional<Block> _shownBlock;
    QVBoxLayout *_blockSlot = nullptr;
    StyledLabel *_areaName = nullptr;
    QWidget *_channelsLoader = nullptr;
    EquipmentGrid *_grid = nullptr;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// Tab 4: the wide page above 550, the narrow one otherwise.
class EquipmentPage : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentPage(InnerGrowingAreaPageController &inner, QWidget *parent = nullptr);

    bool isWide() const { return _wide; }
    EquipmentContent *content() const { return _content; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();

    InnerGrowingAreaPageController &_inner;
    bool _wide = false;
    bool _built = false;
    QWidget *_page = nullptr;
    EquipmentContent *_content = nullptr;
};

#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class ClampedText;
class FlowLayout;
class InnerGrowingAreaPageController;
class QVBoxLayout;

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
class EquipmentGrid : public QWidget {
    Q_OBJECT
public:
    EquipmentGrid(const QStringList &names, bool wide, QWidget *parent = nullptr);

    QList<EquipmentCard *> cards() const { return _cards; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sizeCards(int width);

    bool _wide;
    FlowLayout *_flow;
    QList<EquipmentCard *> _cards;
};

// What the tab shows under its header, from the inner page's flags, unit and channels.
class EquipmentContent : public QWidget {
    Q_OBJECT
public:
    EquipmentContent(InnerGrowingAreaPageController &inner, bool wide, QWidget *parent = nullptr);

    EquipmentGrid *grid() const;

private:
    void render();

    InnerGrowingAreaPageController &_inner;
    // The controller may go before the tab does (the route releases it first).
    QPointer<InnerGrowingAreaPageController> _alive;
    bool _wide;
    QVBoxLayout *_column;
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

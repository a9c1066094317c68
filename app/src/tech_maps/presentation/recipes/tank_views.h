#pragma once

#include "common/models/solution_model.h"
#include "common/models/stage_model.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>

class RecipeStore;
class QScrollArea;

// The widgets of a recipe's tanks. Field names are stageId::recipeId::… keys, so a rebuild
// can give the focus back to the field that had it.

// The minus that deletes a hovered row of a wide tank table: a black circle with a light bar.
class TankRowMinus : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 12;

    TankRowMinus(std::function<void()> onTap, std::function<void()> onLeave, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::function<void()> _onTap;
    std::function<void()> _onLeave;
};

// The name cell of a wide tank row: while the pointer is over it (or over the minus), the
// minus shows centred on the row, half outside the table's left border.
class HoverDeleteNameCell : public QWidget {
    Q_OBJECT
public:
    HoverDeleteNameCell(QWidget *field, std::function<void()> onDelete, QWidget *parent = nullptr);
    ~HoverDeleteNameCell() override;

    bool showsMinus() const;
    QWidget *minus() const { return _minus; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showMinus();
    void checkHoverLater();

    std::function<void()> _onDelete;
    QPointer<TankRowMinus> _minus;
    bool _hovered = false;
};

// The table of one tank: a header, a row per component (name and amount, kg), and on wide
// screens a footer that adds a row and a minus on a hovered row that deletes it. Each edit
// goes to the store at once.
class TankTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 34;

    TankTable(RecipeStore &store, const QString &stageId, const QString &recipeId, const SolutionTankModel &tank,
              bool wide, QWidget *parent = nullptr);

    void setTank(const SolutionTankModel &tank);
    // Column 0 the name, 1 the amount.
    QLineEdit *cell(int row, int column) const;
    int rowCount() const { return int(_fields.size()); }

    static QString nameKey(const QString &prefix, const QString &tankId, const QString &itemId);
    static QString amountKey(const QString &prefix, const QString &tankId, const QString &itemId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _wide;
    QWidget *_footer = nullptr;
    std::function<void()> _footerAction;
    QList<std::pair<QLineEdit *, QLineEdit *>> _fields;
    QList<QString> _itemIds;
};

// "Add tank" beside the last tank on wide screens: as high as that tank's table (its rows,
// the header and the footer).
class AddTankCardLarge : public QWidget {
    Q_OBJECT
public:
    AddTankCardLarge(int lastTankRows, std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onTap;
};

// "Add tank" of a recipe without tanks: a full-width box.
class AddTankBottomButton : public QWidget {
    Q_OBJECT
public:
    AddTankBottomButton(bool wide, std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onTap;
};

// Opens the detail page of one tank.
QWidget *makeEditTankButton(const StageModel &stage, const QString &recipeId, const SolutionTankModel &tank);

// The tanks panel of a recipe: the litres of stock solution and its dilution, then the
// tanks (a sideways row on wide screens, stacked on narrow ones), or only "add tank".
class SolutionTanksBlock : public QWidget {
    Q_OBJECT
public:
    SolutionTanksBlock(RecipeStore &store, const StageModel &stage, const SolutionModel &recipe, bool wide,
                       QWidget *parent = nullptr);

    void setRecipe(const SolutionModel &recipe);
    QScrollArea *tankRow() const { return _row; }
    QList<TankTable *> tables() const { return _tables; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *_litres = nullptr;
    QLineEdit *_dilution = nullptr;
    QScrollArea *_row = nullptr;
    QList<TankTable *> _tables;
};

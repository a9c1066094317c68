#include "main_menu/presentation/views/warmhouse_list.h"

#include "main_menu/presentation/main_menu_styles.h"
#include "common/widgets/text/clamped_text.h"
#include "main_menu/presentation/views/warmhouse_cards.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

WarmhouseList::WarmhouseList(const QList<SimpleGrowingAreaModel> &areas, std::function<void(const QString &id)> onPick,
                             QWidget *parent)
    : QWidget(parent)
{
    setMaximumWidth(300);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QString id = areas[i].id;
        auto *row = new TapCard({.fill = Qt::white, .radius = 0}, [onPick, id] {
            if (onPick)
                onPick(id);
        }, rows);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(32, 12, 32, 12);
        auto *name = new ClampedText(areas[i].name.value_or(QString()), menuStyle(Qt::black, 14, 400),
                                     2, Qt::AlignLeft, row);
        name->setFixedWidth(250);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(name);
        column->addWidget(row);
        if (i + 1 < areas.size()) {
            auto *divider = new QFrame(rows);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: #F1F1F1; border: none;"));
            column->addWidget(divider);
        }
    }
    scroll->setWidget(rows);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void WarmhouseList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // At most the window's height less 200; longer lists scroll.
    setMaximumHeight(std::max(0, window()->height() - 200));
}

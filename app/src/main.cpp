#include "main.h"

#include "platform/host/engine.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

QCoro::Task<> appMain(Engine &engine)
{
    engine.holdFirstFrame();
    auto *page = new QLabel(QStringLiteral("Zelvane"), engine.view());
    page->setAlignment(Qt::AlignCenter);
    page->setObjectName(QStringLiteral("firstPage"));
    engine.view()->layout()->addWidget(page);
    engine.releaseFirstFrame();
    co_return;
}

#include "common/widgets/loaders/in_line_title_loader.h"

#include "common/widgets/loaders/cupertino_loader.h"

#include <QHBoxLayout>

InLineTitleLoader::InLineTitleLoader(const QProperty<bool> &isLoading, QWidget *parent)
    : QWidget(parent)
    , _loader(new CupertinoLoader(9))
    // Runs only while the flag is alive: it is the flag that calls it.
    , _onLoading(isLoading, [this, &isLoading] { setVisible(isLoading.value()); })
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_loader);
    setVisible(isLoading.value());
}

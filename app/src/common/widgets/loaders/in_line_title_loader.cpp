#include "common/widgets/loaders/in_line_title_loader.h"

#include "common/widgets/loaders/cupertino_loader.h"

#include <QHBoxLayout>

InLineTitleLoader::InLineTitleLoader(const QProperty<bool> &isLoading, QWidget *parent)
    : QWidget(parent)
    , _isLoading(isLoading)
    , _loader(new CupertinoLoader(9))
    , _effect(this, [this] { setVisible(_isLoading.value()); })
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_loader);
}

#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace KitLayout {

// A column without margins or spacing, the layout of `owner` when one is given.
inline QVBoxLayout *bareColumn(QWidget *owner = nullptr)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace KitLayout

#pragma once

#include <QWidget>

class TypeOfWarmhouseController;

// The type step defines no content of its own: the page keeps the route usable with the
// inner app bar and nothing to choose.
class TypeOfWarmhousePage : public QWidget {
    Q_OBJECT
public:
    explicit TypeOfWarmhousePage(TypeOfWarmhouseController &controller, QWidget *parent = nullptr);
};

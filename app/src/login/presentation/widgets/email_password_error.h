#pragma once

#include <QWidget>

// A message in the kit's red box, inside the screen's side margin; a tap does nothing.
class EmailPasswordError : public QWidget {
    Q_OBJECT
public:
    EmailPasswordError(const QString &message, int topMargin, int bottomMargin, QWidget *parent = nullptr);
};

#pragma once

#include <QWidget>

// The shimmering skeleton shown while the list cannot show anything yet: a title, a
// control row, a chart and the value cards.
class PageLoader : public QWidget {
    Q_OBJECT
public:
    explicit PageLoader(QWidget *parent = nullptr);
};

#pragma once

#include <QWidget>

class QLabel;

// Stands in for a page whose screens are not built yet: it shows the page's class name and
// the route it was opened under, so navigation can be followed through the whole app.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const QString &pageName, const QString &routeName, QWidget *parent = nullptr);

    const QString &pageName() const { return _pageName; }
    const QString &routeName() const { return _routeName; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _pageName;
    QString _routeName;
};

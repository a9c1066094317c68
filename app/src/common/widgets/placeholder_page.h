#pragma once

#include <QWidget>

class AppBarFrame;
class QLabel;

// Stands in for a page whose screens are not built yet: it shows the page's class name and
// the route it was opened under, so navigation can be followed through the whole app. The
// user is never stuck on it: the app bar's back control, Escape and Alt+Left close it.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const QString &pageName, const QString &routeName, QWidget *parent = nullptr);

    const QString &pageName() const { return _pageName; }
    const QString &routeName() const { return _routeName; }
    AppBarFrame *appBar() const { return _appBar; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Takes the keyboard focus, so Alt+Left reaches the page without a click first.
    void showEvent(QShowEvent *event) override;

private:
    QString _pageName;
    QString _routeName;
    AppBarFrame *_appBar;
};

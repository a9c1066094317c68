#pragma once

#include <QWidget>

class TextContainer;

// "Contact support" at the right of an app bar, opening the support messenger chooser: a
// grey box on the sensor settings page, a grey outline on the wide company and user-data
// pages.
class ReconnectionAppBarTitle : public QWidget {
    Q_OBJECT
public:
    explicit ReconnectionAppBarTitle(QWidget *parent = nullptr);
    TextContainer *button() const { return _button; }

private:
    TextContainer *_button;
};

class AppBarWebTitleAskSupportForHelp : public QWidget {
    Q_OBJECT
public:
    explicit AppBarWebTitleAskSupportForHelp(QWidget *parent = nullptr);
    TextContainer *button() const { return _button; }

private:
    TextContainer *_button;
};

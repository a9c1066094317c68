#pragma once

#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

class FlagPicture;
class MainProfilePageController;
class PageWrapper;
class QLabel;
class SettingsTile;

// The profile menu's content: the rows to the personal data, the interface language and
// the region (with the current short code and flag), and the log-out button at the bottom.
class MainProfileLayout : public QWidget {
    Q_OBJECT
public:
    explicit MainProfileLayout(MainProfilePageController &controller, QWidget *parent = nullptr);

    QLabel *shortCode() const { return _shortCode; }
    FlagPicture *flag() const { return _flag; }

private:
    void _render();

    QPointer<MainProfilePageController> _controller;
    QLabel *_shortCode;
    FlagPicture *_flag;
    Effect _effect;
};

// The profile menu of narrow windows, "/mainProfilePage"; a card on wide ones.
class MainProfilePage : public QWidget {
    Q_OBJECT
public:
    explicit MainProfilePage(MainProfilePageController &controller, QWidget *parent = nullptr);

    MainProfileLayout *content() const { return _content; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    MainProfileLayout *_content;
    PageWrapper *_wrapper;
};

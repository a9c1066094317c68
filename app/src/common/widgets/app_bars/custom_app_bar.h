#pragma once

#include "common/widgets/containers/tap_area.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class IconBoxButton;

// The common frame of the app-bar family: a 56 px bar with the framed back arrow in the
// leading slot, an optional title and actions at the right. Side paddings given as absent
// follow the window (the app-bar padding of the screen margins), so they change as the
// window is resized.
class AppBarFrame : public QWidget {
    Q_OBJECT
public:
    enum class BackStyle { Framed, Circle };

    struct Look {
        QColor background;
        std::function<void()> onBack = {}; // absent: close the current route
        QWidget *title = nullptr;
        bool centerTitle = false;
        QList<QWidget *> actions = {};
        std::optional<double> leftPadding = std::nullopt;  // absent: the screen's app-bar padding
        std::optional<double> rightPadding = std::nullopt; // absent: the screen's app-bar padding
        BackStyle backStyle = BackStyle::Framed;
        // Absent: as wide as the back button's body.
        std::optional<double> leadingWidth = std::nullopt;
    };

    explicit AppBarFrame(Look look, QWidget *parent = nullptr);

    IconBoxButton *backButton() const { return _backButton; }
    QWidget *title() const { return _look.title; }
    const QList<QWidget *> &actions() const { return _look.actions; }
    QColor backgroundColor() const { return _look.background; }
    double leftPadding() const;
    double rightPadding() const;

    // Left alike: the size hints and Qt event handlers every painted kit widget that lays out children overrides.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _layOut();
    void _goBack();

    Look _look;
    IconBoxButton *_backButton;
};

// The plain bar: back arrow and actions.
class CustomAppBar : public AppBarFrame {
    Q_OBJECT
public:
    CustomAppBar(std::function<void()> onBack = {}, QList<QWidget *> actions = {},
                 QColor backgroundColor = QColor(0xFFFDFDFDu), std::optional<double> horizontalPadding = std::nullopt,
                 QWidget *parent = nullptr);
};

class CustomAppBarWithTitle : public AppBarFrame {
    Q_OBJECT
public:
    CustomAppBarWithTitle(QWidget *title, bool centerTitle, std::function<void()> onBack = {},
                          QList<QWidget *> actions = {}, std::optional<double> horizontalPadding = std::nullopt,
                          QWidget *parent = nullptr);
};

// Back arrow only, 20 px from each side.
class CustomAppBarWithPop : public AppBarFrame {
    Q_OBJECT
public:
    explicit CustomAppBarWithPop(QWidget *parent = nullptr);
};

// The code page's bar: its title runs to the right edge.
class CustomAppBarWithTitleNoRightPadding : public AppBarFrame {
    Q_OBJECT
public:
    explicit CustomAppBarWithTitleNoRightPadding(QWidget *title, bool centerTitle = false, QWidget *parent = nullptr);
};

// The calendar's top bar with a "Done" text at the right.
class CustomAppBarWithTitleCalendar : public AppBarFrame {
    Q_OBJECT
public:
    CustomAppBarWithTitleCalendar(std::function<void()> onBack, std::function<void()> onDone, QWidget *title,
                                  bool centerTitle = true, QColor backgroundColor = Qt::transparent,
                                  QWidget *parent = nullptr);
};

// The notes' top bar: a round back button and a "Done" text button.
class CustomAppBarWithTitleNotes : public AppBarFrame {
    Q_OBJECT
public:
    CustomAppBarWithTitleNotes(std::function<void()> onDone, QWidget *title, bool centerTitle = true,
                               QWidget *parent = nullptr);
};

// A tappable text of an app bar ("Done").
class AppBarTextAction : public TapArea {
    Q_OBJECT
public:
    AppBarTextAction(QString textKey, std::function<void()> onTap, double rightSpace, QWidget *parent = nullptr);

    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _textKey;
    double _rightSpace;
};

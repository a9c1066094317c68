#pragma once

#include <QWidget>

#include <functional>

// Paints nothing; standing above every other child of the window it is painted last in every
// frame, so its paint marks the end of a frame.
class FrameMark final : public QWidget {
public:
    explicit FrameMark(QWidget *window, std::function<void()> onPainted)
        : QWidget(window)
        , _onPainted(std::move(onPainted))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override { _onPainted(); }

private:
    std::function<void()> _onPainted;
};

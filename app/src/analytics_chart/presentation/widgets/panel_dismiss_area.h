#pragma once

#include <QMouseEvent>
#include <QWidget>

#include <functional>

// The transparent layer under the values panel: a tap on it ends the interaction.
class PanelDismissArea : public QWidget {
public:
    PanelDismissArea(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , _onTap(std::move(onTap))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (rect().contains(event->position().toPoint()))
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

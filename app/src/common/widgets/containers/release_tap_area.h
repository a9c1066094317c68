#pragma once

#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <utility>

// A widget that runs its action when the left button is released inside it, with the
// pointing hand over it. Unlike TapArea it keeps no press: the press goes on to its parent,
// so the menu or page under it still sees it.
class ReleaseTapArea : public QWidget {
    Q_OBJECT
public:
    explicit ReleaseTapArea(std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

    bool hasTap() const { return bool(_onTap); }
    void setOnTap(std::function<void()> onTap) { _onTap = std::move(onTap); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

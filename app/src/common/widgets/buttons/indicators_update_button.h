#pragma once

#include <QWidget>

#include <functional>

class CupertinoLoader;

// The light-grey "update" pill of the page headers: the turning-arrow icon and the label, or
// a small spinner in the icon's place while loading, when a press does nothing. The icon-only
// form drops the label.
class IndicatorsUpdateButton : public QWidget {
    Q_OBJECT
public:
    IndicatorsUpdateButton(std::function<void()> onPressed, bool isLoading, bool iconOnly = false,
                           QWidget *parent = nullptr);

    bool isLoading() const { return _loading; }
    void setLoading(bool loading);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF iconRect() const;

    std::function<void()> _onPressed;
    bool _loading;
    bool _iconOnly;
    bool _pressed = false;
    bool _hovered = false;
    CupertinoLoader *_spinner;
};

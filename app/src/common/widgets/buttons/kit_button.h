#pragma once

#include "common/styles/text_style.h"

#include <QColor>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <functional>

class AnimatedDots;

// What every labelled or icon button is built from: the caller's action and flags. The
// caller sets the flags again whenever its state changes; a button never changes them.
struct ButtonOptions {
    std::function<void()> onPressed = {};
    QString label = {};
    bool isActive = true;
    bool isLoading = false;
};

// A flat button with rounded corners that paints its state with its background alone (no
// ripple or overlay). A tap (press and release inside) runs the action once while the
// button takes taps; a button that does not take them ignores presses and has no hover or
// press look. While loading it shows jumping dots instead of its content.
class KitButton : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    void setOnPressed(Action action);
    bool hasAction() const { return bool(_onPressed); }
    void setLabel(const QString &label);
    QString label() const { return _label; }
    void setActive(bool active);
    bool isActive() const { return _active; }
    void setLoading(bool loading);
    bool isLoading() const { return _loading; }

    // Whether a tap runs the action now.
    virtual bool takesTaps() const;
    // Whether the hover or press shade shows now.
    bool isHighlighted() const;
    QColor backgroundColor() const { return look().background; }
    QColor borderColor() const { return look().border; }
    TextStyle labelStyle() const { return look().text; }
    bool showsDots() const;
    // The content widget of a button that shows a component instead of a label.
    QWidget *content() const { return _content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    struct Look {
        QColor background;
        QColor border; // invalid: no border
        TextStyle text;
        QColor dots;
    };

    explicit KitButton(ButtonOptions options, QWidget *parent = nullptr);

    virtual Look look() const = 0;
    // Whether the button shades itself under the pointer (on wide windows only).
    virtual bool tracksHighlight() const { return false; }
    // Loading buttons either replace their content by the dots (the default) or keep the
    // content's place, invisible, with the dots over it.
    virtual bool hasDots() const { return true; }

    void setContent(QWidget *content);
    void setPadding(QMarginsF padding);
    // Space around the visible button that belongs to the widget but takes no taps.
    void setOuterMargins(QMarginsF margins);
    void setCornerRadius(qreal radius);
    void setNominalHeight(int height) { _nominalHeight = height; updateGeometry(); }
    QRectF buttonRect() const;
    virtual void paintContent(QPainter &painter, const QRectF &contentRect);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    // Applies the current look; subclasses call it at the end of their constructor.
    void refresh();

private:
    QRectF contentRect() const;

    Action _onPressed;
    QString _label;
    bool _active;
    bool _loading;
    bool _hovered = false;
    bool _pressed = false;
    QMarginsF _padding;
    QMarginsF _outer;
    qreal _radius = 8;
    int _nominalHeight = 48;
    QPointer<QWidget> _content;
    AnimatedDots *_dots;
};

#pragma once

#include "common/styles/text_style.h"
#include "common/widgets/tap_tracker.h"

#include <QWidget>

#include <functional>

// A text link in a thin light grey rounded border (corners of 8); a tap anywhere on the
// box runs the action.
class GrayBorderedTextContainer : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString text;
        std::function<void()> onTap;
        double horizontalPadding = 16;
        double verticalPadding = 8;
        TextStyle textStyle;
    };

    explicit GrayBorderedTextContainer(Options options, QWidget *parent = nullptr);

    const QString &text() const { return _options.text; }
    void setText(const QString &text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Options _options;
    TapTracker _tap;
};

#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

// A view shown blurred (a Gaussian blur of sigma 4) with an optional second view centred
// sharp on top. The blurred view takes no input; it is drawn into a picture whenever the
// overlay is resized, so a live view underneath never paints over the blur.
class RegistryBlurOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double sigma = 4;

    RegistryBlurOverlay(QWidget *background, QWidget *centred = nullptr, QWidget *parent = nullptr);

    QWidget *background() const { return _background; }
    // Takes the blurred picture again, for a background whose content changed.
    void refresh();
    QWidget *centred() const { return _centred; }

    // A copy of `image` blurred with a Gaussian of `sigma` pixels in both directions.
    static QImage blurred(const QImage &image, double sigma);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _renderBlur();

    QWidget *_background;
    QPointer<QWidget> _centred;
    QPixmap _blur;
    bool _rendering = false; // rendering the content can resize this overlay again
};

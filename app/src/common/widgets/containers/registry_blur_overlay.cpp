/*
 * Shows a hidden widget as a blurred still picture. A resize or refresh() renders the widget into
 * an image, blurs it and keeps the result as a pixmap, and painting only draws that pixmap. A
 * change in the background therefore stays unseen until one of the two happens.
 */
#include "common/widgets/containers/registry_blur_overlay.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QResizeEvent>

#include <cmath>
#include <vector>

RegistryBlurOverlay::RegistryBlurOverlay(QWidget *background, QWidget *centred, QWidget *parent)
    : QWidget(parent)
    , _background(background)
    , _centred(centred)
{
    // The overlay becomes the parent, and so the owner, of both views; the background must not be
    // null.
    _background->setParent(this);
    // Painted only through the blurred picture.
    _background->hide();
    if (_centred) {
        _centred->setParent(this);
        _centred->show();
        _centred->raise();
    }
}

QImage RegistryBlurOverlay::blurred(const QImage &source, double sigma)
{
    // With premultiplied colour, transparent pixels add no colour of their own to the average. The
    // format also lets each pixel be read as one QRgb.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three sigmas hold nearly all of the curve: sigma 2 gives radius 6 and 13 weights. Sigma must
    // be above zero, since the weights divide by it.
    const int radius = int(std::ceil(sigma * 3));
    std::vector<double> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Weights that add up to 1 keep the overall brightness.
    for (double &k : kernel)
        k /= sum;
    const int w = image.width();
    const int h = image.height();
    QImage pass(w, h, QImage::Format_ARGB32_Premultiplied);
    const auto run = [&](const QImage &from, QImage &to, bool horizontal) {
        for (int y = 0; y < h; ++y) {
            auto *out = reinterpret_cast<QRgb *>(to.scanLine(y));
            for (int x = 0; x < w; ++x) {
                double a = 0, r = 0, g = 0, b = 0;
                for (int k = -radius; k <= radius; ++k) {
                    // Past the edge the border pixel is repeated, so the picture does not fade out
                    // there.
                    const int sx = horizontal ? std::clamp(x + k, 0, w - 1) : x;
                    const int sy = horizontal ? y : std::clamp(y + k, 0, h - 1);
                    const QRgb p = reinterpret_cast<const QRgb *>(from.constScanLine(sy))[sx];
                    const double f = kernel[k + radius];
                    a += qAlpha(p) * f;
                    r += qRed(p) * f;
                    g += qGreen(p) * f;
                    b += qBlue(p) * f;
                }
                out[x] = qRgba(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)), int(std::lround(a)));
            }
        }
    };
    // A Gaussian splits into a row pass and a column pass: at radius 6 that is 26 reads a pixel
    // instead of 169.
    run(image, pass, true);
    run(pass, image, false);
    return image;
}

void RegistryBlurOverlay::_renderBlur()
{
    // Rendering lays the content out first, which can resize this overlay and so ask for
    // another picture while this one is being taken: the one being taken is enough.
    if (_rendering)
        return;
    const QScopedValueRollback<bool> rendering(_rendering, true);
    if (width() <= 0 || height() <= 0) {
        _blur = {};
        return;
    }
    // A hidden widget in no layout gets its size only from here.
    _background->setGeometry(rect());
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so uncovered places stay transparent.
    _background->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Blurred at half size: the same look for a quarter of the work.
    const QImage half = image.scaled(size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Sigma is halved with the size: 2 pixels at half size cover 4 at full size.
    _blur = QPixmap::fromImage(
        blurred(half, sigma / 2).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void RegistryBlurOverlay::refresh()
{
    _renderBlur();
    update();
}

void RegistryBlurOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _renderBlur();
    if (_centred) {
        // A hint of 300 x 200 in an overlay of 400 x 160 becomes 300 x 160, placed at (50, 0).
        const QSize size = _centred->sizeHint().boundedTo(this->size());
        _centred->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    }
    update();
}

void RegistryBlurOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.drawPixmap(0, 0, _blur);
}

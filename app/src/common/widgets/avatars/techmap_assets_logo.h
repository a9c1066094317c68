#pragma once

#include <QWidget>

// The application's own logo in a pale 54 × 54 box, for maps without a company logo.
class TechmapAssetsLogo : public QWidget {
    Q_OBJECT
public:
    static inline const QString logoAsset = QStringLiteral(":/assets/images/A_Logo.png");

    explicit TechmapAssetsLogo(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {54, 54}; }

    // The logo scaled to fit inside the box, centred.
    static void paintLogo(QPainter &painter, const QRectF &box);

protected:
    void paintEvent(QPaintEvent *event) override;
};

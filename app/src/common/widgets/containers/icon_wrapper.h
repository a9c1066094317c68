#pragma once

#include <QString>
#include <QWidget>

// A 24 x 24 bordered grey tile with a picture in its centre.
class IconWrapper : public QWidget {
    Q_OBJECT
public:
    explicit IconWrapper(QString assetPath, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _assetPath;
};

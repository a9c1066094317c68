#pragma once

#include <QCoroTask>
#include <QImage>
#include <QWidget>

// A map's company logo from the image cache in a bordered 54 × 54 box: a round skeleton
// while it loads, the application's own logo when it cannot be loaded.
class TechmapCacheLogo : public QWidget {
    Q_OBJECT
public:
    enum class Shows { Loading, Logo, ApplicationLogo };

    explicit TechmapCacheLogo(const QString &logoUrl, bool bordered = true, QWidget *parent = nullptr);

    Shows shows() const { return _shows; }
    QSize sizeHint() const override { return {54, 54}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> load(QString address);

    bool _bordered;
    QWidget *_skeleton;
    Shows _shows = Shows::Loading;
    QImage _logo;
};

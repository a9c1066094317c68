#pragma once

#include <QString>
#include <QWidget>

// A region's 20 x 20 picture: a flag in its own colours inside a thin rounded border (white
// stripes would melt into the page), the global region's single-colour globe in black.
class FlagPicture : public QWidget {
    Q_OBJECT
public:
    explicit FlagPicture(const QString &path, QWidget *parent = nullptr);

    QString path() const { return _path; }
    void setPath(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _path;
};

#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

// The kit's pictures: single-colour vector icons compiled into the resources, painted in
// the colour each control asks for.
namespace KitIcons {
inline const QString arrowClockwise = QStringLiteral(":/assets/icons/arrow-clockwise.svg"); // retry, seek forward
inline const QString arrowCounterclockwise = QStringLiteral(":/assets/icons/arrow-counterclockwise.svg"); // seek back
inline const QString arrowLeft = QStringLiteral(":/assets/icons/arrow-left.svg");
inline const QString arrowRepeat = QStringLiteral(":/assets/icons/arrow-repeat.svg");       // uploading
inline const QString arrowRight = QStringLiteral(":/assets/icons/arrow-right.svg");
inline const QString check = QStringLiteral(":/assets/icons/check-lg.svg");
inline const QString checkCircle = QStringLiteral(":/assets/icons/check-circle.svg");       // saved
inline const QString chevronDown = QStringLiteral(":/assets/icons/chevron-down.svg");
inline const QString chevronLeft = QStringLiteral(":/assets/icons/chevron-left.svg");
inline const QString chevronRight = QStringLiteral(":/assets/icons/chevron-right.svg");
inline const QString close = QStringLiteral(":/assets/icons/x-lg.svg");
inline const QString exclamationCircle = QStringLiteral(":/assets/icons/exclamation-circle.svg"); // not saved
inline const QString fullscreen = QStringLiteral(":/assets/icons/arrows-fullscreen.svg");
inline const QString generating = QStringLiteral(":/assets/icons/stars.svg");
inline const QString patchCheck = QStringLiteral(":/assets/icons/patch-check.svg");
inline const QString pause = QStringLiteral(":/assets/icons/pause-fill.svg");
inline const QString play = QStringLiteral(":/assets/icons/play-fill.svg");
inline const QString telegram = QStringLiteral(":/assets/icons/telegram.svg");
inline const QString trash = QStringLiteral(":/assets/icons/trash3.svg");
inline const QString whatsApp = QStringLiteral(":/assets/icons/whatsapp.svg");
} // namespace KitIcons

// One icon of the kit: which picture, in which colour. An invalid colour keeps the
// picture's own colours.
struct KitIcon {
    QString path;
    QColor color;

    bool isNull() const { return path.isEmpty(); }
    // Draws the picture scaled to fit `box`, centred in it.
    void paint(QPainter &painter, const QRectF &box) const;
    QPixmap pixmap(QSize size, qreal devicePixelRatio = 1.0) const;

private:
    QPixmap render(QSize size, qreal devicePixelRatio) const;
};

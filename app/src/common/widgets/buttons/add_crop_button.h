#pragma once

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "platform/translations/translations.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>

// "add_crop": a pill with the plus and the label, or only the plus in a square — always with
// `iconOnly`, and with `iconOnlyOnCompactSidebar` while the desktop side menu is compact
// (a window wider than 550 and at most 1080 px).
class AddCropButton : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool iconOnly = false;
        bool iconOnlyOnCompactSidebar = false;
        int iconSize = 34;
        std::function<void()> onTap = {};
    };

    explicit AddCropButton(Options options, QWidget *parent = nullptr)
        : QWidget(parent)
        , _options(std::move(options))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(_options.iconSize);
    }

    static bool showsIconOnly(bool iconOnly, bool iconOnlyOnCompactSidebar, int windowWidth)
    {
        return iconOnly || (iconOnlyOnCompactSidebar && windowWidth > 550 && windowWidth <= 1080);
    }

    bool isIconOnly() const
    {
        const QWidget *host = window();
        return showsIconOnly(_options.iconOnly, _options.iconOnlyOnCompactSidebar, host ? host->width() : 0);
    }

    QSize sizeHint() const override
    {
        if (isIconOnly())
            return {_options.iconSize, _options.iconSize};
        return {QFontMetrics(labelFont()).horizontalAdvance(label()) + 18 + 8 + 24, _options.iconSize};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::lavender);
        const bool iconOnly = isIconOnly();
        const QRectF box = iconOnly ? QRectF(0, 0, _options.iconSize, _options.iconSize) : QRectF(rect());
        const qreal radius = iconOnly ? 8 : box.height() / 2;
        painter.drawRoundedRect(box, radius, radius);
        const KitIcon plus{QStringLiteral(":/assets/icons/plus-lg.svg"), KitColors::purple};
        if (iconOnly) {
            plus.paint(painter, QRectF(box.center() - QPointF(9, 9), QSizeF(18, 18)));
            return;
        }
        plus.paint(painter, QRectF(12, (height() - 18) / 2.0, 18, 18));
        painter.setFont(labelFont());
        painter.setPen(KitColors::purple);
        const QRectF textBox(38, 0, width() - 50, height());
        // Elided only when narrower than the width the size was asked with: the eliding measure
        // is a fraction of a pixel wider than that whole-pixel advance, which cut the label of a
        // button given exactly its size.
        const QFontMetrics metrics(labelFont());
        const QString text = textBox.width() >= metrics.horizontalAdvance(label())
                                 ? label()
                                 : metrics.elidedText(label(), Qt::ElideRight, int(textBox.width()));
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, text);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _options.onTap)
            _options.onTap();
        QWidget::mouseReleaseEvent(event);
    }

private:
    static QString label() { return translate(QStringLiteral("add_crop")); }
    static QFont labelFont() { return KitText::style(KitColors::purple, 14, 400).font(); }

    Options _options;
};

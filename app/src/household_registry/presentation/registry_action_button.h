#pragma once

#include "common/widgets/buttons/kit_button.h"

#include <QString>

#include <functional>
#include <optional>

// What a RegistryActionButton shows and does.
struct RegistryActionButtonOptions {
    QString icon;
    QString label;
    std::function<void()> onTap = {};
    bool iconOnly = false;
    // Icon alone while the desktop side menu is compact (a window at most 1080 wide).
    bool iconOnlyOnCompactMenu = false;
    // The side of the icon-only square.
    qreal size = 34;
    std::optional<qreal> minHeight = std::nullopt;
};

// The bordered action button of app bars: a 16 x 16 icon and a one-line label, or the icon
// alone in a square. It follows the window's width when its form depends on it.
class RegistryActionButton : public KitButton {
    Q_OBJECT
public:
    // The window width up to which the desktop side menu is compact.
    static constexpr int compactMenuMaxWidth = 1080;

    explicit RegistryActionButton(RegistryActionButtonOptions options, QWidget *parent = nullptr);

    bool showsIconOnly() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    Look look() const override;
    void paintContent(QPainter &painter, const QRectF &contentRect) override;

private:
    void applyForm();

    RegistryActionButtonOptions _options;
    std::optional<bool> _iconOnlyShown;
};

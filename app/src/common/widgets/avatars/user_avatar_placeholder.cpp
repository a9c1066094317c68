/*
 * Paints an initial on a coloured box. The variant supplies the size, the letter's style and the
 * shape, which the constructor turns into one corner radius. The paint event clips to that radius
 * and hands over to the static `paintInto`, which does no rounding itself, so a caller with its
 * own painter has to set its own clip.
 */
#include "common/widgets/avatars/user_avatar_placeholder.h"

#include "common/widgets/avatars/avatar_color.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

UserAvatarVariantConfig UserAvatarVariantConfig::of(UserAvatarVariant variant)
{
    const QColor white = KitColors::white;
    switch (variant) {
    case UserAvatarVariant::userAvatar:
        return {105, 100, KitText::style(white, 28, 400), UserAvatarShape::roundedRect, 24};
    case UserAvatarVariant::tinyRoundedRect:
        return {18, 18, KitText::style(white, 11, 500), UserAvatarShape::roundedRect, 4};
    case UserAvatarVariant::smallCircle:
        return {30, 30, KitText::style(white, 14, 500), UserAvatarShape::circle, std::nullopt};
    case UserAvatarVariant::smallRoundedRect:
        return {50, 50, KitText::style(white, 16, 500), UserAvatarShape::roundedRect, 10};
    }
    // The switch has no default, which lets the compiler warn about a new variant without a case;
    // getting here would be undefined behaviour.
    Q_UNREACHABLE();
}

UserAvatarPlaceholder::UserAvatarPlaceholder(const QString &name, UserAvatarVariant variant,
                                             const std::optional<QString> &colorKey,
                                             std::optional<qreal> cornerRadius, QWidget *parent)
    : QWidget(parent)
    , _name(name)
    , _config(UserAvatarVariantConfig::of(variant))
    , _colorKey(colorKey)
{
    // Half the width gives a circle only while the variant is square: 30 × 30 gives 15. A caller's
    // corner radius is ignored here.
    if (_config.shape == UserAvatarShape::circle)
        _radius = _config.width / 2;
    else
        _radius = cornerRadius.value_or(_config.cornerRadius.value_or(10));
    setFixedSize(sizeHint());
}

QString UserAvatarPlaceholder::letterOf(const QString &name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QString trimmed = name.trimmed();
    // Checked before the split, so the first word below has at least one character.
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    const QString firstWord = trimmed.split(spaces).first();
    // A whole code point: a letter beyond the basic plane is two UTF-16 units.
    const qsizetype length = firstWord.size() > 1 && firstWord.at(0).isHighSurrogate() ? 2 : 1;
    // " anna lee" gives "A". A leading surrogate pair keeps both units, since one half alone is
    // not a letter.
    return firstWord.left(length).toUpper();
}

void UserAvatarPlaceholder::paintInto(QPainter &painter, const QRectF &box, const QString &name,
                                      const std::optional<QString> &colorKey, const TextStyle &letterStyle)
{
    // A key that is present but empty is still used; only a missing one falls back to the name.
    painter.fillRect(box, AvatarColor::fromId(colorKey.value_or(name)));
    KitText::drawLine(painter, box, letterStyle, letterOf(name));
}

QSize UserAvatarPlaceholder::sizeHint() const
{
    return QSizeF(_config.width, _config.height).toSize();
}

void UserAvatarPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect(), _radius, _radius);
    // `paintInto` fills a plain rectangle, so this clip is what rounds the corners.
    painter.setClipPath(shape);
    paintInto(painter, rect(), _name, _colorKey, _config.letterStyle);
}

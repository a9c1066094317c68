#pragma once

#include "common/styles/text_style.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPainter;
class QRectF;

// The looks of the initial-letter placeholder.
enum class UserAvatarVariant { userAvatar, tinyRoundedRect, smallCircle, smallRoundedRect };

enum class UserAvatarShape { circle, roundedRect };

struct UserAvatarVariantConfig {
    qreal width;
    qreal height;
    TextStyle letterStyle;
    UserAvatarShape shape;
    std::optional<qreal> cornerRadius;

    static UserAvatarVariantConfig of(UserAvatarVariant variant);
};

// A person's or company's initial on their gradient, for when there is no picture.
class UserAvatarPlaceholder : public QWidget {
    Q_OBJECT
public:
    UserAvatarPlaceholder(const QString &name, UserAvatarVariant variant,
                          const std::optional<QString> &colorKey = std::nullopt,
                          std::optional<qreal> cornerRadius = std::nullopt, QWidget *parent = nullptr);

    // The first character, upper-cased, of the first word of the trimmed name; "?" when blank.
    static QString letterOf(const QString &name);
    // Fills the box with the gradient of the key (the name's without one) and centres the letter.
    static void paintInto(QPainter &painter, const QRectF &box, const QString &name,
                          const std::optional<QString> &colorKey, const TextStyle &letterStyle);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _name;
    UserAvatarVariantConfig _config;
    std::optional<QString> _colorKey;
    qreal _radius;
};

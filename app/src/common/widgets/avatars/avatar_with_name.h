#pragma once

#include "common/styles/text_style.h"
#include "common/widgets/avatars/avatar_image.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

// A round avatar, a 6-wide gap and the name on one line, cut with an ellipsis when the
// row gets narrower than its content; optionally with a dashed underline along the row.
class AvatarWithName : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // The person: their picture, else their initial; the name is also the row's text.
        AvatarImage::Options avatar = {};
        std::optional<TextStyle> textStyle = std::nullopt;
        bool underlined = false;
        QColor underlineColor{0xFF6865FFu};
        bool dashed = true;
    };

    explicit AvatarWithName(Options options, QWidget *parent = nullptr);

    AvatarImage *avatar() const { return _avatar; }
    // The name as it is drawn at the current width.
    QString shownName() const;
    // Left alike: the size hints and Qt event handlers every painted kit widget that lays out children overrides.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int gap = 6;
    int verticalPadding() const { return _options.underlined ? 4 : 0; }
    QRectF nameBox() const;

    Options _options;
    TextStyle _style;
    AvatarImage *_avatar;
};

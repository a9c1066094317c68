/*
 * Makes the parts of a member's profile as ready widgets: the large picture, a locked text field,
 * the link to the video guide and the line for an invalid link. Each function returns a new widget
 * under the given parent, and nothing is kept here between calls. A picture without an address is
 * painted on the spot, otherwise AvatarImage takes over. The guide is opened through a function
 * installed in StaffPageHooks, so this code needs no knowledge of how it is shown.
 */
#include "company_form/company_command_settings/profile_fields.h"

#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/avatars/user_avatar_placeholder.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icon_view.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "company_form/company_command_settings/staff_icons.h"
#include "company_form/company_command_settings/staff_page_hooks.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace ProfileFields {

namespace {

// The background of readOnlyField; the row inside it lies on top as child widgets.
class GreyBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitColors::border, 1));
        painter.setBrush(QColor(0xFFF8F8F8u));
        // Half a pixel inwards, so the one-pixel border is not cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// Paints the placeholder straight into a rounded shape of any size, also one that is not square.
// Name and key are kept because every repaint needs them.
class InitialAvatar final : public QWidget {
public:
    InitialAvatar(QString name, QString key, QSize size, QWidget *parent)
        : QWidget(parent)
        , _name(std::move(name))
        , _key(std::move(key))
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 24, 24);
        // The clip has to be set before the placeholder is painted, or its fill would cover the
        // rounded corners.
        painter.setClipPath(shape);
        UserAvatarPlaceholder::paintInto(painter, QRectF(rect()), _name,
                                         _key.isEmpty() ? std::nullopt : std::optional<QString>(_key),
                                         KitText::style(KitColors::white, 50, 500));
    }

private:
    QString _name;
    QString _key;
};

} // namespace

QWidget *avatar(const std::optional<QString> &url, const QString &displayName, const QString &userId, QSize size,
                QWidget *parent)
{
    // A missing address and one of blanks only both count as no picture.
    if (url.value_or(QString()).trimmed().isEmpty())
        return new InitialAvatar(displayName, userId, size, parent);
    // AvatarImage takes a single side, so it gets the longer one: 120 × 80 passes 120. The fixed
    // size set afterwards gives the widget its real width and height.
    auto *picture = new AvatarImage({.imageUrl = url,
                                     .name = displayName,
                                     .size = qreal(std::max(size.width(), size.height())),
                                     .colorKey = userId.isEmpty() ? std::nullopt : std::optional<QString>(userId),
                                     .isSquare = true,
                                     .cornerRadius = 24},
                                    parent);
    picture->setFixedSize(size);
    return picture;
}

QWidget *icon(const QString &path, const QColor &color, int size, QWidget *parent)
{
    return new KitIconView(KitIcon{path, color}, size, parent);
}

QWidget *readOnlyField(const QString &titleKey, const QString &text, QWidget *parent)
{
    auto *field = new QWidget(parent);
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new StyledLabel(translate(titleKey), KitText::style(KitColors::black, 14, 500), field));
    auto *box = new GreyBox(field);
    box->setFixedHeight(44);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    auto *value = new StyledLabel(text, KitText::style(KitColors::secondaryText, 14, 400), box);
    value->setMinimumWidth(10);
    // The policy leaves the text's own width out of the layout, so a long e-mail can't widen the
    // page; the stretch then gives the label the room there is.
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The whole text stays readable here when the box is too narrow for it.
    value->setToolTip(text);
    row->addWidget(value, 1);
    row->addWidget(icon(StaffIcons::lock, KitColors::secondaryText, 16, box));
    column->addWidget(box);
    return field;
}

QWidget *guideLink(QWidget *parent)
{
    auto *link = new TapArea(
        [] {
            // The hook is looked up at the tap and not when the link is made, so one installed
            // later still works; without a hook the tap does nothing.
            if (const auto &show = StaffPageHooks::installed().showVideoGuide)
                show(QString::fromLatin1(videoGuideAsset));
        },
        parent);
    link->setCursor(Qt::PointingHandCursor);
    link->setObjectName(QStringLiteral("guideLink"));
    auto *row = new QHBoxLayout(link);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(icon(StaffIcons::play, KitColors::purple, 14, link));
    auto *text = new StyledLabel(translate(QStringLiteral("why_is_it_needed")), KitText::style(KitColors::purple, 14, 400), link);
    // The label hands out its font read-only, so a copy gets the underline and is set back.
    QFont font = text->font();
    font.setUnderline(true);
    text->setFont(font);
    row->addWidget(text);
    return link;
}

StyledLabel *linkErrorLabel(QWidget *parent)
{
    auto *label = new StyledLabel(translate(QStringLiteral("invalid_link_format")),
                                  KitText::style(KitColors::destructiveRed, 13, 400), parent);
    // An explicit hide lasts when the parent is shown, so the error appears only once the caller
    // shows the label.
    label->hide();
    return label;
}

} // namespace ProfileFields

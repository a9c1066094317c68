/*
 * Builds the red icon-and-text face and, for logging out, puts it into the grey container that
 * carries the tap action; the face only draws, the container reacts.
 */
#include "user_profile/main_page/presentation/profile_buttons.h"

#include "common/widgets/containers/base_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "user_profile/presentation/tinted_icon.h"
#include "user_profile/presentation/translated_texts.h"

#include <QHBoxLayout>

IconTextRow::IconTextRow(const QString &iconPath, const QString &textKey, QWidget *parent)
    : QWidget(parent)
{
    // A press on the face has to land on the container under it, which holds the action.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new TintedIcon(KitIcon{iconPath, KitColors::destructiveRed}, 20, this));
    auto *text = new StyledLabel(QString(), KitText::style(KitColors::destructiveRed, 14, 400), this);
    // The label is created empty because showTranslated sets its text at once and again after a
    // language switch.
    showTranslated(text, textKey);
    row->addWidget(text);
    row->addStretch(1);
}

QWidget *logOutButton(std::function<void()> onTap, QWidget *parent)
{
    return new BaseGrayContainer(new IconTextRow(ProfileIcons::leave, QStringLiteral("logout")),
                                 std::move(onTap), QMargins(16, 12, 16, 12), parent);
}

/*
 * Builds one tappable card per offered role and reports the picked role through a callback. A tap
 * on a card and a tap on its radio both end in pick, which the lock can silence. Picking does not
 * change the selection here: the owner of the widget answers the callback by calling setSelected.
 * The role list, the cards and the radios share one index order, which the lookups depend on.
 */
#include "company_form/company_command_settings/role_cards.h"

#include "common/models/company_user_model.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A role that is neither admin nor employee gets the expert texts, so a new role in roles() needs
// its own branch here and in descriptionKey.
QString titleKey(const QString &role)
{
    if (role == RolesConst::admin)
        return QStringLiteral("employee_admin_title");
    if (role == RolesConst::employee)
        return QStringLiteral("employee_worker_title");
    return QStringLiteral("employee_expert_title");
}

QString descriptionKey(const QString &role)
{
    if (role == RolesConst::admin)
        return QStringLiteral("employee_admin_description");
    if (role == RolesConst::employee)
        return QStringLiteral("employee_worker_description");
    return QStringLiteral("employee_expert_description");
}

} // namespace

const QStringList &RoleCards::roles()
{
    static const QStringList list{RolesConst::admin, RolesConst::employee, RolesConst::expert};
    return list;
}

RoleCards::RoleCards(std::optional<QString> selected, std::function<void(const QString &)> onPick, QWidget *parent)
    : QWidget(parent)
    , _onPick(std::move(onPick))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < roles().size(); ++i) {
        const QString role = roles().at(i);
        auto *card = new TapArea([this, role] { pick(role); }, this);
        // The role text doubles as the object name, so a card can be found by its role.
        card->setObjectName(role);
        card->setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(0, 12, 0, 12);
        row->setSpacing(12);
        // Without a selected role, no radio starts checked.
        auto *radio = new ZelvRadio(selected && *selected == role, [this, role] { pick(role); }, 2, card);
        row->addWidget(radio, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(new StyledLabel(translate(titleKey(role)), KitText::style(KitColors::black, 16, 500), card));
        auto *description =
            new StyledLabel(translate(descriptionKey(role)), KitText::style(KitColors::secondaryText, 14, 400), card);
        description->setWordWrap(true);
        texts->addWidget(description);
        row->addLayout(texts, 1);
        column->addWidget(card);
        // Appended in the order of roles(), so that index i means the same role in both lists;
        // setSelected and cardOf rely on it.
        _cards.append(card);
        _radios.append(radio);
        // Dividers go only between cards: three roles give two.
        if (i + 1 < roles().size()) {
            auto *divider = new CustomDivider(0, 1, KitColors::border, this);
            column->addWidget(divider);
        }
    }
}

void RoleCards::setSelected(const std::optional<QString> &role)
{
    // Each radio is set on every call, which clears the previous choice; an empty optional clears
    // them all.
    for (qsizetype i = 0; i < roles().size(); ++i)
        _radios.at(i)->setSelected(role && *role == roles().at(i));
}

QWidget *RoleCards::cardOf(const QString &role) const
{
    // indexOf gives -1 for a role that is not offered, such as owner, and the caller then gets
    // null.
    const qsizetype index = roles().indexOf(role);
    return index < 0 ? nullptr : _cards.at(index);
}

void RoleCards::pick(const QString &role)
{
    if (!_locked && _onPick)
        _onPick(role);
}

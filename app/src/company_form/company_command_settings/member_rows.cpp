#include "company_form/company_command_settings/member_rows.h"

#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "company_form/company_command_settings/member_avatar.h"
#include "company_form/company_command_settings/staff_icons.h"
#include "company_form/company_command_settings/staff_rules.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

TextStyle blackText()
{
    return KitText::style(KitColors::black, 14, 400);
}

TextStyle greyText()
{
    return KitText::style(KitColors::secondaryText, 14, 400);
}

// A label of one line, cut with an ellipsis at the width it gets.
class ElidedLabel final : public QWidget {
public:
    ElidedLabel(QString text, TextStyle style, QWidget *parent)
        : QWidget(parent)
        , _text(std::move(text))
        , _style(std::move(style))
    {
        setMinimumWidth(20);
        setFixedHeight(int(std::ceil(KitText::lineHeight(_style))));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(_text);
    }
    QString text() const { return _text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitText::drawLine(painter, QRectF(rect()), _style, _text, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    QString _text;
    TextStyle _style;
};

// The chevron of an editable role, turned while its dialog is open.
class RoleChevron final : public QWidget {
public:
    RoleChevron(bool open, QWidget *parent)
        : QWidget(parent)
        , _open(open)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (_open) {
            painter.translate(7, 7);
            painter.rotate(180);
            painter.translate(-7, -7);
        }
        KitIcon{KitIcons::chevronDown, KitColors::black}.paint(painter, QRectF(rect()));
    }

private:
    bool _open;
};

QWidget *nameBlock(const RoleCompanyEntry &entry, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString name = entry.user ? entry.user->name.value_or(QString()) : QString();
    const QString email = entry.user ? entry.user->email : QString();
    column->addWidget(new ElidedLabel(name, blackText(), block));
    column->addWidget(new ElidedLabel(email, greyText(), block));
    return block;
}

IconBoxButton *makeProfileButton(const std::function<void()> &onTap, QWidget *parent)
{
    auto *button = new IconBoxButton(onTap, KitIcon{StaffIcons::profile, KitColors::black},
                                     {.size = 34, .border = KitColors::border, .radius = 8, .iconSize = 18}, parent);
    button->setAccessibleName(QStringLiteral("profile"));
    return button;
}

IconBoxButton *makeDeleteButton(const std::function<void()> &onTap, QWidget *parent)
{
    auto *button = new IconBoxButton(onTap, KitIcon{KitIcons::trash, KitColors::destructiveRed},
                                     {.size = 34, .fill = QColor(0xFFFFF1F1u), .radius = 8, .iconSize = 16}, parent);
    button->setAccessibleName(QStringLiteral("delete"));
    return button;
}

QWidget *emptyBox(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setFixedSize(34, 34);
    return box;
}

MemberAvatar *avatarOf(const RoleCompanyEntry &entry, QWidget *parent)
{
    return new MemberAvatar(entry.user ? entry.user->avatarUrl : std::nullopt, StaffRules::displayNameOf(entry),
                            StaffRules::userIdOf(entry), parent);
}

void paintDivider(QWidget &widget)
{
    QPainter painter(&widget);
    painter.fillRect(QRectF(0, widget.height() - 1, widget.width(), 1), KitColors::border);
}

} // namespace

EmployeesTableHeader::EmployeesTableHeader(CompanyCommandLayout layout, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(int(layout.tableWidth()), 40);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(0);
    const auto cell = [this](const QString &key, double width) {
        auto *label = new StyledLabel(key.isEmpty() ? QString() : translate(key), greyText(), this);
        label->setContentsMargins(10, 0, 0, 0);
        label->setFixedWidth(int(width));
        return label;
    };
    row->addWidget(cell(QStringLiteral("your_name"), layout.nameColumnWidth));
    row->addWidget(cell(QStringLiteral("employee_role_label"), layout.roleColumnWidth));
    row->addWidget(cell(QString(), layout.actionColumnWidth));
}

void EmployeesTableHeader::paintEvent(QPaintEvent *)
{
    paintDivider(*this);
}

EmployeeRow::EmployeeRow(const MemberRowData &data, CompanyCommandLayout layout, const MemberRowActions &actions,
                         QWidget *parent)
    : QWidget(parent)
    , _divider(data.divider)
{
    setFixedSize(int(layout.tableWidth()), 50);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, data.divider ? 1 : 0);
    row->setSpacing(0);

    auto *name = new QWidget(this);
    name->setFixedWidth(int(layout.nameColumnWidth));
    auto *nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(10, 0, 20, 0);
    nameRow->setSpacing(12);
    nameRow->addWidget(avatarOf(data.entry, name));
    nameRow->addWidget(nameBlock(data.entry, name), 1);
    if (data.entry.type != RolesConst::owner) {
        _profile = makeProfileButton([actions, data] { actions.openProfile(data); }, name);
        nameRow->addWidget(_profile);
    }
    row->addWidget(name);

    auto *roleColumn = new QWidget(this);
    roleColumn->setFixedWidth(int(layout.roleColumnWidth));
    auto *roleRow = new QHBoxLayout(roleColumn);
    roleRow->setContentsMargins(10, 0, 0, 0);
    auto *cell = new TapArea(data.mayEditRole ? std::function<void()>([actions, data] { actions.changeRole(data); })
                                              : std::function<void()>(),
                             roleColumn);
    cell->setFixedSize(int(layout.roleCellWidth()), 40);
    auto *cellRow = new QHBoxLayout(cell);
    cellRow->setContentsMargins(0, 0, 0, 0);
    cellRow->setSpacing(16);
    cellRow->addWidget(new ElidedLabel(RolesConst::getRoleTitle(data.entry.type), blackText(), cell), 1);
    if (data.mayEditRole) {
        cellRow->addWidget(new RoleChevron(data.roleDialogOpen, cell));
        cell->setCursor(Qt::PointingHandCursor);
    }
    cellRow->addStretch(0);
    roleRow->addWidget(cell, 0, Qt::AlignLeft | Qt::AlignVCenter);
    roleRow->addStretch(1);
    _roleCell = cell;
    row->addWidget(roleColumn);

    auto *action = new QWidget(this);
    action->setFixedWidth(int(layout.actionColumnWidth));
    auto *actionRow = new QHBoxLayout(action);
    actionRow->setContentsMargins(0, 0, 0, 0);
    if (data.mayDelete) {
        _delete = makeDeleteButton([actions, data] { actions.deleteOrLeave(data); }, action);
        actionRow->addWidget(_delete, 0, Qt::AlignCenter);
    } else {
        actionRow->addWidget(emptyBox(action), 0, Qt::AlignCenter);
    }
    row->addWidget(action);
}

void EmployeeRow::paintEvent(QPaintEvent *)
{
    if (_divider)
        paintDivider(*this);
}

MobileEmployeeRow::MobileEmployeeRow(const MemberRowData &data, const MemberRowActions &actions, QWidget *parent)
    : QWidget(parent)
    , _divider(data.divider)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8 + (data.divider ? 1 : 0));
    row->setSpacing(12);
    row->addWidget(avatarOf(data.entry, this), 0, Qt::AlignVCenter);

    auto *area = new TapArea(data.mayEditRole ? std::function<void()>([actions, data] { actions.changeRole(data); })
                                              : std::function<void()>(),
                             this);
    auto *areaRow = new QHBoxLayout(area);
    areaRow->setContentsMargins(0, 0, 0, 0);
    areaRow->setSpacing(12);
    auto *info = new QWidget(area);
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(2);
    const QString name = data.entry.user ? data.entry.user->name.value_or(QString()) : QString();
    infoColumn->addWidget(new ElidedLabel(name, blackText(), info));
    infoColumn->addWidget(new ElidedLabel(data.entry.user ? data.entry.user->email : QString(), greyText(), info));
    infoColumn->addWidget(new ElidedLabel(RolesConst::getRoleTitle(data.entry.type), greyText(), info));
    areaRow->addWidget(info, 1);
    if (data.mayEditRole)
        areaRow->addWidget(new RoleChevron(data.roleDialogOpen, area), 0, Qt::AlignVCenter);
    else
        areaRow->addSpacing(14);
    _roleArea = area;
    row->addWidget(area, 1);

    auto *buttons = new QWidget(this);
    buttons->setFixedWidth(86);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(12, 0, 0, 0);
    buttonRow->setSpacing(6);
    if (data.entry.type != RolesConst::owner) {
        _profile = makeProfileButton([actions, data] { actions.openProfile(data); }, buttons);
        buttonRow->addWidget(_profile);
    } else {
        buttonRow->addWidget(emptyBox(buttons));
    }
    if (data.mayDelete) {
        _delete = makeDeleteButton([actions, data] { actions.deleteOrLeave(data); }, buttons);
        buttonRow->addWidget(_delete);
    } else {
        buttonRow->addWidget(emptyBox(buttons));
    }
    row->addSpacing(-2);
    row->addWidget(buttons, 0, Qt::AlignVCenter);
}

void MobileEmployeeRow::paintEvent(QPaintEvent *)
{
    if (_divider)
        paintDivider(*this);
}

/*
 * Builds and paints the two forms of a member's row and the header of the wide table. A row's
 * constructor creates the controls that the member's role and the viewer's rights call for; later
 * states arrive through setData and feed, which change texts, chevron and divider but add or
 * remove no control. shapeKeyOf covers what can't be fed, so a row whose key changes has to be
 * made anew. Taps hand the row's current _data to the callbacks in MemberRowActions.
 */
#include "company_form/company_command_settings/member_rows.h"

#include "common/utils/per_width_memo.h"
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
#include <QVariantAnimation>

#include <cmath>

namespace {

TextStyle blackText()
{
    return KitText::style(KitColors::black, 14, 400);
}

TextStyle greyText()
{
    return KitText::style(KitColors::secondaryText, 14, 400);
}

// Empty both when the entry has no user and when the user has no name. The avatar uses
// StaffRules::displayNameOf instead, so its initial does not depend on this text.
QString nameOf(const RoleCompanyEntry &entry)
{
    return entry.user ? entry.user->name.value_or(QString()) : QString();
}

QString emailOf(const RoleCompanyEntry &entry)
{
    return entry.user ? entry.user->email : QString();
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

// Takes the 34 × 34 place of a button the row does not have, so the remaining controls stay in
// line from row to row.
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

// Fills the lowest pixel row of the widget. Callers keep that pixel free with a bottom margin in
// their layout, otherwise the child widgets could cover the line.
void paintDivider(QWidget &widget)
{
    QPainter painter(&widget);
    painter.fillRect(QRectF(0, widget.height() - 1, widget.width(), 1), KitColors::border);
}

} // namespace

// A label of one line, cut with an ellipsis at the width it gets.
class MemberTextLine final : public QWidget {
public:
    MemberTextLine(QString text, TextStyle style, QWidget *parent)
        : QWidget(parent)
        , _text(std::move(text))
        , _style(std::move(style))
    {
        // The small minimum lets the layout make the line narrower than its text; painting then
        // cuts the text to fit.
        setMinimumWidth(20);
        setFixedHeight(int(std::ceil(KitText::lineHeight(_style))));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The text is painted by hand, so the accessible name carries it, uncut, to assistive
        // tools.
        setAccessibleName(_text);
    }
    QString text() const { return _text; }
    void setText(const QString &text)
    {
        // Rows are fed their whole state each time, so an unchanged text is common; returning here
        // keeps the lines already cut and saves a repaint.
        if (text == _text)
            return;
        _text = text;
        // The cut lines are looked up by width alone, so without this the old text would still be
        // painted at a width seen before.
        _shown.clear();
        setAccessibleName(_text);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QString shown = _shown.at(width(), [this](int asked) { return KitText::elidedLine(_style, _text, asked); });
        QPainter painter(this);
        KitText::drawFittingLine(painter, QRectF(rect()), _style, shown, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    QString _text;
    TextStyle _style;
    // The line as cut at each width painted, until the text changes: cutting it shapes the
    // whole text, and a scrolled row is painted again and again at the same width.
    PerWidthMemo<QString> _shown;
};


EmployeesTableHeader::EmployeesTableHeader(CompanyCommandLayout layout, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(int(layout.tableWidth()), 40);
    auto *row = new QHBoxLayout(this);
    // The bottom pixel stays free for the divider.
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(0);
    const auto cell = [this](const QString &key, double width) {
        auto *label = new StyledLabel(key.isEmpty() ? QString() : translate(key), greyText(), this);
        // The same 10 pixels stand before the contents of the name and role columns in
        // EmployeeRow, so the titles line up with them.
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

namespace {

// What both row forms show of a member that can change in place.
void feedTexts(const MemberRowData &data, MemberTextLine *name, MemberTextLine *email, MemberTextLine *role,
               RoleChevron *chevron)
{
    name->setText(nameOf(data.entry));
    email->setText(emailOf(data.entry));
    role->setText(RolesConst::getRoleTitle(data.entry.type));
    if (chevron)
        chevron->setOpen(data.roleDialogOpen);
}

} // namespace

// For user "u7", no owner, role editable, removal allowed, display name "Ann" and no picture, the
// key is "u7|011|Ann|". Display name and picture belong to it because the avatar is built once and
// never fed. The role counts only as owner or not, so a change between two other roles keeps the
// row, as do the open dialog and the divider, which are fed in place.
QString shapeKeyOf(const MemberRowData &data)
{
    return StaffRules::userIdOf(data.entry) + u'|' + QString::number(int(data.entry.type == RolesConst::owner))
           + QString::number(int(data.mayEditRole)) + QString::number(int(data.mayDelete)) + u'|'
           + StaffRules::displayNameOf(data.entry) + u'|'
           + (data.entry.user ? data.entry.user->avatarUrl.value_or(QString()) : QString());
}

// Starts at the final angle without a turn, so a row made anew while its dialog is open shows the
// chevron already turned.
RoleChevron::RoleChevron(bool open, QWidget *parent)
    : QWidget(parent)
    , _open(open)
    , _angle(open ? 180 : 0)
    , _turn(new QVariantAnimation(this))
{
    setFixedSize(14, 14);
    _turn->setDuration(160);
    // Each step is stored in _angle, which serves both the painting and the start of the next
    // turn.
    connect(_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _angle = value.toDouble();
        update();
    });
}

void RoleChevron::setOpen(bool open)
{
    // Every feed calls this, so a repeated state must not restart the turn.
    if (open == _open)
        return;
    _open = open;
    // From where the turn stands now, so a second change within the turn goes back smoothly.
    _turn->stop();
    // Closed again at 120 degrees, the chevron runs from 120 back to 0, and takes the full 160 ms
    // for it.
    _turn->setStartValue(_angle);
    _turn->setEndValue(open ? 180.0 : 0.0);
    _turn->start();
}

void RoleChevron::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_angle != 0) {
        // The middle of the 14 × 14 box is moved to the origin, turned there and moved back; a
        // plain rotation would swing the icon around the top left corner and out of the widget.
        painter.translate(7, 7);
        painter.rotate(_angle);
        painter.translate(-7, -7);
    }
    KitIcon{KitIcons::chevronDown, KitColors::black}.paint(painter, QRectF(rect()));
}

// Keeps copies of the data and the actions only. The text lines, chevron and buttons are null
// until the derived constructor makes them, and feed uses the three text lines unchecked, so it
// may run only after that.
MemberRow::MemberRow(const MemberRowData &data, const MemberRowActions &actions, QWidget *parent)
    : QWidget(parent)
    , _data(data)
    , _actions(actions)
{
}

void MemberRow::feed(const MemberRowData &data)
{
    // The button and role handlers read _data when they are tapped, so storing it here is what
    // gives the actions the latest state of the member.
    _data = data;
    feedTexts(data, _name, _email, _role, _chevron);
}

void MemberRow::paintEvent(QPaintEvent *)
{
    if (_data.divider)
        paintDivider(*this);
}

// Lays out three cells with the widths of the header's columns: name, role and action. Which
// controls exist is decided here once and for all; setData can't change it.
EmployeeRow::EmployeeRow(const MemberRowData &data, CompanyCommandLayout layout, const MemberRowActions &actions,
                         QWidget *parent, std::optional<int> roleCellFrom)
    : MemberRow(data, actions, parent)
{
    setFixedSize(int(layout.tableWidth()), 50);
    auto *row = new QHBoxLayout(this);
    // With a divider the contents end one pixel higher, so the line painted by MemberRow stays
    // visible.
    row->setContentsMargins(0, 0, 0, data.divider ? 1 : 0);
    row->setSpacing(0);

    auto *name = new QWidget(this);
    name->setFixedWidth(int(layout.nameColumnWidth));
    auto *nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(10, 0, 20, 0);
    nameRow->setSpacing(12);
    nameRow->addWidget(avatarOf(data.entry, name));
    auto *nameBlock = new QWidget(name);
    auto *nameColumn = new QVBoxLayout(nameBlock);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(2);
    _name = new MemberTextLine(nameOf(data.entry), blackText(), nameBlock);
    _email = new MemberTextLine(emailOf(data.entry), greyText(), nameBlock);
    nameColumn->addWidget(_name);
    nameColumn->addWidget(_email);
    // The stretch gives the texts whatever width the avatar and the profile button leave, and they
    // are cut to it.
    nameRow->addWidget(nameBlock, 1);
    // For an owner _profile stays null, and so does what profileButton() returns.
    if (data.entry.type != RolesConst::owner) {
        // The lambda captures the row and not the data, so a tap after a feed opens the profile
        // with the newer state.
        _profile = makeProfileButton([this] { _actions.openProfile(_data); }, name);
        nameRow->addWidget(_profile);
    }
    row->addWidget(name);

    auto *roleColumn = new QWidget(this);
    roleColumn->setFixedWidth(int(layout.roleColumnWidth));
    auto *roleRow = new QHBoxLayout(roleColumn);
    roleRow->setContentsMargins(10, 0, 0, 0);
    // The tap function is chosen at construction, which is why mayEditRole is part of shapeKeyOf:
    // a row can't gain or lose the tap later.
    auto *cell = new TapArea(data.mayEditRole ? std::function<void()>([this] { _actions.changeRole(_data); })
                                              : std::function<void()>(),
                             roleColumn);
    const int cellWidth = int(layout.roleCellWidth());
    // With a former width of 200 and a new one of 160 the box starts at 200 and shrinks to 160;
    // without a former width it has its own width at once.
    cell->setFixedSize(roleCellFrom.value_or(cellWidth), 40);
    // Equal widths need no animation.
    if (roleCellFrom && *roleCellFrom != cellWidth) {
        _roleCellSize = new QVariantAnimation(this);
        _roleCellSize->setDuration(160);
        _roleCellSize->setStartValue(*roleCellFrom);
        _roleCellSize->setEndValue(cellWidth);
        // The cell is the context of the connection, so no step reaches it once it is destroyed.
        connect(_roleCellSize, &QVariantAnimation::valueChanged, cell,
                [cell](const QVariant &value) { cell->setFixedWidth(value.toInt()); });
        _roleCellSize->start(QAbstractAnimation::DeleteWhenStopped);
    }
    auto *cellRow = new QHBoxLayout(cell);
    cellRow->setContentsMargins(0, 0, 0, 0);
    cellRow->setSpacing(16);
    _role = new MemberTextLine(RolesConst::getRoleTitle(data.entry.type), blackText(), cell);
    cellRow->addWidget(_role, 1);
    // Without the right to edit, _chevron stays null and feedTexts skips it.
    if (data.mayEditRole) {
        _chevron = new RoleChevron(data.roleDialogOpen, cell);
        cellRow->addWidget(_chevron);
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
    // Either the button or an empty box of the same size is centred in the column.
    if (data.mayDelete) {
        _delete = makeDeleteButton([this] { _actions.deleteOrLeave(_data); }, action);
        actionRow->addWidget(_delete, 0, Qt::AlignCenter);
    } else {
        actionRow->addWidget(emptyBox(action), 0, Qt::AlignCenter);
    }
    row->addWidget(action);
}

void EmployeeRow::setData(const MemberRowData &data)
{
    feed(data);
    // Members joining or leaving can turn this into the last row or back, so the pixel kept for
    // the divider follows the new data.
    layout()->setContentsMargins(0, 0, 0, data.divider ? 1 : 0);
    // The text lines repaint themselves, but the divider is painted by the row, which has to be
    // told.
    update();
}

// Puts the texts and the chevron into one tap area, so a tap anywhere on them changes the role,
// while the avatar and the buttons stay outside it.
MobileEmployeeRow::MobileEmployeeRow(const MemberRowData &data, const MemberRowActions &actions, QWidget *parent)
    : MemberRow(data, actions, parent)
{
    auto *row = new QHBoxLayout(this);
    // 8 pixels above and below, plus one at the bottom when a divider is painted there.
    row->setContentsMargins(0, 8, 0, 8 + (data.divider ? 1 : 0));
    row->setSpacing(12);
    row->addWidget(avatarOf(data.entry, this), 0, Qt::AlignVCenter);

    auto *area = new TapArea(data.mayEditRole ? std::function<void()>([this] { _actions.changeRole(_data); })
                                              : std::function<void()>(),
                             this);
    auto *areaRow = new QHBoxLayout(area);
    areaRow->setContentsMargins(0, 0, 0, 0);
    areaRow->setSpacing(12);
    auto *info = new QWidget(area);
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(2);
    _name = new MemberTextLine(nameOf(data.entry), blackText(), info);
    _email = new MemberTextLine(emailOf(data.entry), greyText(), info);
    _role = new MemberTextLine(RolesConst::getRoleTitle(data.entry.type), greyText(), info);
    infoColumn->addWidget(_name);
    infoColumn->addWidget(_email);
    infoColumn->addWidget(_role);
    areaRow->addWidget(info, 1);
    if (data.mayEditRole) {
        _chevron = new RoleChevron(data.roleDialogOpen, area);
        areaRow->addWidget(_chevron, 0, Qt::AlignVCenter);
    } else {
        areaRow->addSpacing(14);
    }
    _roleArea = area;
    row->addWidget(area, 1);

    auto *buttons = new QWidget(this);
    // 86 is the left margin of 12, two buttons of 34 and the 6 between them.
    buttons->setFixedWidth(86);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(12, 0, 0, 0);
    buttonRow->setSpacing(6);
    if (data.entry.type != RolesConst::owner) {
        _profile = makeProfileButton([this] { _actions.openProfile(_data); }, buttons);
        buttonRow->addWidget(_profile);
    } else {
        // An owner has no profile button; the empty box keeps the delete button in its usual
        // place.
        buttonRow->addWidget(emptyBox(buttons));
    }
    if (data.mayDelete) {
        _delete = makeDeleteButton([this] { _actions.deleteOrLeave(_data); }, buttons);
        buttonRow->addWidget(_delete);
    } else {
        buttonRow->addWidget(emptyBox(buttons));
    }
    row->addSpacing(-2);
    row->addWidget(buttons, 0, Qt::AlignVCenter);
}

int MobileEmployeeRow::rowHeight()
{
    // Three lines of 14-point text two apart, 8 above and below, and the divider.
    const int lines = 2 * int(std::ceil(KitText::lineHeight(blackText()))) + int(std::ceil(KitText::lineHeight(greyText())));
    // With line heights of 20 the texts need 3 × 20 + 4 = 64 and the row 8 + 64 + 8 + 1 = 81. The
    // 34 is the height of the buttons, below which the row can't go. The divider's pixel is
    // counted for a row without one too, so all rows have one height.
    return 8 + std::max(lines + 2 * 2, 34) + 8 + 1;
}

// Works as in EmployeeRow, but the margins are set as a whole, so the 8 pixels above and below
// must be repeated here as the constructor has them.
void MobileEmployeeRow::setData(const MemberRowData &data)
{
    feed(data);
    layout()->setContentsMargins(0, 8, 0, 8 + (data.divider ? 1 : 0));
    update();
}

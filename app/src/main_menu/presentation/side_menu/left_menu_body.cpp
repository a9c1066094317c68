/*
 * Builds the menu column from the controller's state: company cards in a scroll area, then a list
 * of action buttons. The effect runs render(), which only schedules rebuild(); rebuild() discards
 * the old widgets and makes new ones with the current display mode fixed into them. Taps go to the
 * controller, and a change in the values read by render() comes back along the same path.
 * resizeEvent() compares the mode with the one last built, so a resize that leaves it unchanged
 * costs no rebuild. Cards and buttons paint their own text and icons.
 */
#include "main_menu/presentation/side_menu/left_menu_body.h"

#include "common/utils/custom_size_selection.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/avatars/user_avatar_placeholder.h"
#include "common/widgets/containers/bordered_box.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/models/role_company.h"
#include "main_menu/models/role_type.h"
#include "main_menu/presentation/main_menu_icons.h"
#include "main_menu/presentation/main_menu_styles.h"
#include "main_menu/presentation/rounded_block.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "common/widgets/layout_clear.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

const QColor selectedFill = QColor::fromRgba(0xFFF1F1F1);
const QColor leaveRed = QColor::fromRgba(0xFFFF5A5A);
constexpr int avatarSize = 60;

TextStyle menuText(const QColor &color, int weight = 400)
{
    return menuStyle(color, 14, weight);
}

// The painter and QFontMetrics both take style.font(): measured with another font, the text could
// be cut too early or run out of the box.
void drawElided(QPainter &painter, const QRectF &box, const QString &text, const TextStyle &style)
{
    painter.setFont(style.font());
    painter.setPen(style.color);
    const QString shown = QFontMetrics(style.font()).elidedText(text, Qt::ElideRight, int(box.width()));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// A grey rounded shape for a skeleton: fixed, or filling the row's width.
QWidget *skeletonShape(QSize size, qreal radius, bool stretch, QWidget *parent)
{
    auto *shape = new RoundedBlock({.fill = KitColors::inactive, .radius = radius}, parent);
    // When stretching, only the height of `size` counts; skeletonRow() passes QSize(0, 18) for
    // that reason.
    if (stretch) {
        shape->setFixedHeight(size.height());
        shape->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        shape->setFixedSize(size);
    }
    return shape;
}

// A square (with an optional line beside it) under the shimmer.
QWidget *skeletonRow(QSize square, qreal squareRadius, bool withLine, int rowHeight, int gap, int width = -1)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(skeletonShape(square, squareRadius, false, row));
    if (withLine)
        layout->addWidget(skeletonShape(QSize(0, 18), 8, true, row));
    else
        layout->addStretch(1);
    row->setFixedHeight(rowHeight);
    // The default -1 leaves the width to the layout; compact callers pass 80 to match the compact
    // cards.
    if (width > 0)
        row->setFixedWidth(width);
    return new SkeletonShimmer(row, 1500ms);
}

// The 60 x 60 tile with the company's logo, or its initial on its gradient; framed in
// black when the company is selected.
class CompanyAvatar : public QWidget {
public:
    CompanyAvatar(bool isSelected, const MeRoleEntry &entry, QWidget *parent = nullptr)
        : QWidget(parent)
        , _isSelected(isSelected)
    {
        setFixedSize(avatarSize, avatarSize);
        // Presses go through the tile to the card below it, which owns the tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const auto &company = entry.companyBase;
        _name = company ? company->name : QString();
        if (company && !company->id.isEmpty())
            _colorKey = company->id;
        if (company && company->logoUrl && !company->logoUrl->isEmpty()) {
            // 56 pixels, placed at (2, 2): the same square that paintEvent() calls inner, so logo
            // and placeholder take the same place.
            const qreal inner = avatarSize - 4;
            auto *image = new AvatarImage({.imageUrl = company->logoUrl,
                                           .name = _name,
                                           .size = inner,
                                           .colorKey = _colorKey,
                                           .isSquare = true,
                                           .cornerRadius = 11},
                                          this);
            image->setGeometry(2, 2, int(inner), int(inner));
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF inner = QRectF(rect()).adjusted(2, 2, -2, -2);
        // The constructor creates the logo child only for a non-empty logo address, so its absence
        // here means the initial has to be drawn.
        if (!findChild<AvatarImage *>()) {
            QPainterPath clip;
            clip.addRoundedRect(inner, 12, 12);
            // The clip is meant for the placeholder alone; without restore() it would also cut the
            // frame drawn next.
            painter.save();
            painter.setClipPath(clip);
            UserAvatarPlaceholder::paintInto(painter, inner, _name, _colorKey, menuStyle(KitColors::white, 24));
            painter.restore();
        }
        painter.setBrush(Qt::NoBrush);
        if (_isSelected) {
            painter.setPen(QPen(KitColors::black, 3));
            // A 3-pixel pen is centred on its path, so the inset of 1.5 keeps the stroke between 0
            // and 3 pixels from the edge and inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 16, 16);
        } else {
            painter.setPen(QPen(KitColors::border, 1));
            painter.drawRoundedRect(inner.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        }
    }

private:
    bool _isSelected;
    QString _name;
    std::optional<QString> _colorKey;
};

// The plus tile that adds a company.
class AddCompanyIcon : public QWidget {
public:
    explicit AddCompanyIcon(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(avatarSize, avatarSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Drawn like the climate card's small delete button only by chance (the kit's border round a
    // picture): another tile, free to change on its own.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBorderedBox(painter, rect(), 16, KitColors::whiteInactive);
        KitIcon{MainMenuIcons::add, KitColors::black}.paint(painter, QRectF(18, 18, 24, 24));
    }
};

// The add-company entry: the plus tile and, unless compact, its label.
class AddCompanyCard : public ReleaseTapArea {
public:
    AddCompanyCard(bool isCompact, std::function<void()> onTap, QWidget *parent = nullptr)
        : ReleaseTapArea(std::move(onTap), parent)
    {
        auto *row = new QHBoxLayout(this);
        // Compact: 10 + 60 + 10 gives the 80 x 80 set below. Otherwise 4 + 60 + 4 gives a height
        // of 68, which the skeleton row in rebuild() repeats, so the list doesn't jump when one
        // replaces the other.
        row->setContentsMargins(isCompact ? 10 : 0, isCompact ? 10 : 4, isCompact ? 10 : 0, isCompact ? 10 : 4);
        row->setSpacing(12);
        row->addWidget(new AddCompanyIcon(this));
        if (!isCompact) {
            auto *label = new QLabel(this);
            label->setFont(menuText(KitColors::black).font());
            label->setText(translate(QStringLiteral("add_company")));
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(label, 1);
        } else {
            setFixedSize(80, 80);
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------------------

bool MainMenuWebBreakpoints::isCompact(const QWidget *context)
{
    const double width = CustomSizeSelection::getWidth(context);
    // Both bounds are exclusive: at exactly 600 or 1024 the menu isn't compact.
    return width > 600 && width < 1024;
}

int MainMenuWebBreakpoints::sideMenuWidth(const QWidget *context)
{
    // The body's side margins of 20 leave 80 of the 120, the width of compact cards and buttons,
    // and 250 of the 290.
    return isCompact(context) ? 120 : 290;
}

QString CompanyCard::shortened(const QString &text)
{
    // 18 characters pass unchanged, while 19 become 18 plus three dots, 21 in all.
    return text.size() > 18 ? text.left(18) + QStringLiteral("...") : text;
}

CompanyCard::CompanyCard(bool isSelected, const MeRoleEntry &entry, bool isCompact, std::function<void()> onTap,
                         QWidget *parent)
    : ReleaseTapArea(std::move(onTap), parent)
    , _isSelected(isSelected)
    , _entry(entry)
    , _isCompact(isCompact)
{
    // rebuild() passes an empty handler while the server is unavailable; the arrow cursor then
    // shows that the card can't be tapped.
    if (!hasTap())
        setCursor(Qt::ArrowCursor);
    auto *avatar = new CompanyAvatar(isSelected, entry, this);
    if (isCompact) {
        setFixedSize(80, 80);
        avatar->move(10, 10);
    } else {
        setFixedHeight(avatarSize + 16);
        avatar->move(8, 8);
    }
}

void CompanyCard::paintEvent(QPaintEvent *)
{
    // In compact mode the avatar child is all there is to see, and it draws the selection frame
    // itself.
    if (_isCompact)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_isSelected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(selectedFill);
        painter.drawRoundedRect(QRectF(rect()), 24, 24);
    }
    // Text starts at 8 + 60 + 8 = 76 and stops 12 before the right edge; a card 250 wide leaves
    // 162 for it.
    const qreal left = 8 + avatarSize + 8;
    const QRectF text(left, 8, width() - left - 12, avatarSize);
    const QString name = roleCompanyName(_entry);
    // Text is cut twice: shortened() limits the characters, then drawElided() limits the pixels,
    // which matters where even 18 characters don't fit. The two lines of 22 start at y 16 and 38,
    // centred on the avatar's 8 to 68.
    drawElided(painter, QRectF(text.left(), text.top() + 8, text.width(), 22), shortened(name), menuText(KitColors::black));
    drawElided(painter, QRectF(text.left(), text.top() + 30, text.width(), 22), shortened(RoleType::title(_entry.type)),
               menuText(KitColors::secondaryText));
}

// ---------------------------------------------------------------------------------------

SideMenuButton::SideMenuButton(const QString &icon, const QString &label, const QColor &color, bool showLabel,
                               bool isCompact, std::function<void()> onTap, QWidget *parent)
    : ReleaseTapArea(std::move(onTap), parent)
    , _icon(icon)
    , _label(label)
    , _color(color)
    , _showLabel(showLabel)
{
    setFixedHeight(40);
    if (isCompact)
        setFixedWidth(80);
    setToolTip(showLabel ? QString() : label);
}

void SideMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a label the icon is centred: in an 80-pixel button it starts at 28.
    const qreal iconLeft = _showLabel ? 8 : (width() - 24) / 2.0;
    KitIcon{_icon, _color}.paint(painter, QRectF(iconLeft, 8, 24, 24));
    // The label starts at 8 + 24 + 12 = 44 and ends 8 before the right edge, so a 250-pixel button
    // gives it 198.
    if (_showLabel)
        drawElided(painter, QRectF(iconLeft + 24 + 12, 0, width() - iconLeft - 36 - 8, height()), _label,
                   menuText(_color, 300));
}

// ---------------------------------------------------------------------------------------

LeftMenuBody::LeftMenuBody(MainMenuController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _layout(new QVBoxLayout(this))
    , _deferred(this, [this] { rebuild(); }, &controller)
    , _effect(this, [this] { render(); })
{
}

// The cards sit several levels down, inside the scroll area, and findChildren() searches
// recursively. Until the first rebuild() there are none.
QList<CompanyCard *> LeftMenuBody::companyCards() const
{
    return findChildren<CompanyCard *>();
}

QList<SideMenuButton *> LeftMenuBody::buttons() const
{
    return findChildren<SideMenuButton *>();
}

// Acts only when one of the two flags differs from what rebuild() recorded. The rebuild is
// scheduled, not run inside the resize event, because it replaces the very children being laid
// out.
void LeftMenuBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = MainMenuWebBreakpoints::isCompact(this) && CustomSizeSelection::getWidth(this) > 600;
    const bool labels = !compact && width() > 180;
    if (compact != _builtCompact || labels != _builtLabels)
        _deferred.schedule();
}

// The reads drop their results but have a purpose: they tie the effect to these values, so that a
// change in one runs render() again. A value that rebuild() or buildButtons() starts to use must
// be read here too, or the menu won't follow it. The locale is among them because labels are
// translated while the widgets are built. _deferred is declared before _effect, so it already
// exists when the effect first needs it.
void LeftMenuBody::render()
{
    (void)_controller.companyRoles.value();
    (void)_controller.selectedCompanyRole.value();
    (void)_controller.isUserLoaded.value();
    (void)_controller.isEmployee.value();
    (void)_controller.isServerUnavailable.value();
    (void)Translations::instance().locale();
    _deferred.schedule();
}

void LeftMenuBody::rebuild()
{
    // The layout itself is kept and refilled; without this a second menu would be stacked below
    // the first.
    KitLayout::clear(_layout);
    // The drawer of the narrow layout is never compact.
    const bool compact = MainMenuWebBreakpoints::isCompact(this) && CustomSizeSelection::getWidth(this) > 600;
    const bool labels = !compact && width() > 180;
    _builtCompact = compact;
    _builtLabels = labels;
    _layout->setContentsMargins(compact ? 20 : 20, 0, compact ? 20 : 20, 20);
    _layout->setSpacing(0);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *companies = new QWidget;
    companies->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(companies);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const bool unavailable = _controller.isServerUnavailable.value();
    const std::optional<MeRoleEntry> selectedRole = _controller.selectedCompanyRole.value();
    const std::optional<QString> selectedId = selectedRole && selectedRole->companyBase
        ? std::optional<QString>(selectedRole->companyBase->id)
        : std::nullopt;
    // Tap handlers hold this guard instead of the reference: it turns null when the controller is
    // destroyed, and a late tap then does nothing.
    QPointer<MainMenuController> guard(&_controller);
    for (const MeRoleEntry &entry : _controller.companyRoles.value()) {
        const std::optional<QString> id = entry.companyBase ? std::optional(entry.companyBase->id) : std::nullopt;
        // Two absent ids count as equal.
        const bool selected = id == selectedId;
        std::function<void()> onTap;
        // The handler copies the entry, since the tap comes long after the loop's reference has
        // ended.
        if (!unavailable)
            onTap = [guard, entry] {
                if (guard)
                    launch(guard->saveSelectedCompany(entry), QStringLiteral("company switch"));
            };
        column->addWidget(new CompanyCard(selected, entry, compact, std::move(onTap), companies),
                          0, compact ? Qt::AlignHCenter : Qt::Alignment());
    }
    if (_controller.isUserLoaded.value()) {
        if (unavailable)
            column->addWidget(compact ? skeletonRow({60, 60}, 16, false, 80, 0, 80) : skeletonRow({60, 60}, 16, true, 68, 12),
                              0, compact ? Qt::AlignHCenter : Qt::Alignment());
        else
            column->addWidget(new AddCompanyCard(compact, [guard] {
                if (guard)
                    guard->openAddCompanyPage();
            }, companies), 0, compact ? Qt::AlignHCenter : Qt::Alignment());
    }
    column->addStretch(1);
    // The scroll area takes ownership of the content, which was created without a parent.
    scroll->setWidget(companies);
    companies->setAutoFillBackground(false); // setWidget turned it on
    // The stretch factor gives the list all spare height; the buttons keep their own and stay at
    // the bottom.
    _layout->addWidget(scroll, 1);
    _layout->addWidget(buildButtons(compact, labels));
}

// Which buttons appear depends on `limited` and on whether a role is selected. Limited with a
// role: profile, support, leave. Limited without one: profile, support. Otherwise: profile,
// employees, settings, support, plus add-employee when a role is selected.
QWidget *LeftMenuBody::buildButtons(bool compact, bool showLabels)
{
    auto *list = new QWidget(this);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(20);
    if (!compact) {
        auto *divider = new QFrame(list);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: #DCDCDC; border: none;"));
        column->addWidget(divider);
    }
    column->addSpacing(20);
    const Qt::Alignment align = compact ? Qt::AlignHCenter : Qt::Alignment();
    // Four placeholders, each 40 high like a real button, replace the list; the early return means
    // that not even profile or support is offered meanwhile.
    if (_controller.isServerUnavailable.value()) {
        for (int i = 0; i < 4; ++i)
            column->addWidget(compact ? skeletonRow({24, 24}, 8, false, 40, 12, 80)
                                      : skeletonRow({24, 24}, 6, showLabels, 40, 12),
                              0, align);
        return list;
    }
    const std::optional<MeRoleEntry> selected = _controller.selectedCompanyRole.value();
    // The exact type, as the selected role wrote it, decides; compared in normalised form.
    const bool limited = _controller.isEmployee.value() || (selected && RoleType::is(selected->type, QStringLiteral("expert")));
    QPointer<MainMenuController> guard(&_controller);
    // add() captures by reference and must not outlive this function; the handlers given to it do,
    // so they capture by value.
    auto add = [&](const QString &icon, const char *key, const QColor &color, std::function<void()> action) {
        column->addWidget(new SideMenuButton(icon, translate(QString::fromLatin1(key)), color, showLabels, compact,
                                             std::move(action), list),
                          0, align);
    };
    // Turns a controller method without arguments into a tap handler that checks the guard first.
    // leaveCompany() needs the entry, so its handler is written out below.
    auto call = [guard](void (MainMenuController::*operation)()) {
        return [guard, operation] {
            if (guard)
                (guard.data()->*operation)();
        };
    };
    add(MainMenuIcons::profile, "profile", KitColors::black, call(&MainMenuController::showProfile));
    if (!limited) {
        add(MainMenuIcons::employees, "employees", KitColors::black, call(&MainMenuController::openCompanyCommandSettings));
        if (selected)
            add(MainMenuIcons::addEmployee, "add_employee", KitColors::black, call(&MainMenuController::openAddEmployeeDialog));
        add(MainMenuIcons::settings, "setting_up_an_organization", KitColors::black,
            call(&MainMenuController::openCompanySettings));
    }
    add(MainMenuIcons::support, "support_chat", KitColors::black, [] { WhatsAppLink::openWhatsApp(); });
    if (limited && selected) {
        // A copy, so the tap leaves the organization this button was built for, whatever is
        // selected by then.
        const MeRoleEntry entry = *selected;
        add(MainMenuIcons::leave, "leave_organization", leaveRed, [guard, entry] {
            if (guard)
                guard->leaveCompany(entry);
        });
    }
    return list;
}

// ---------------------------------------------------------------------------------------

SideMenu::SideMenu(MainMenuController &controller, QWidget *parent)
    : QWidget(parent)
    , _body(new LeftMenuBody(controller, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_body);
    setFixedWidth(MainMenuWebBreakpoints::sideMenuWidth(this));
}

void SideMenu::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(0xFFF8F8F8));
}

// Setting the fixed width can raise another resize, but repeating the same value, 120 or 290,
// changes nothing, so the nesting ends there.
void SideMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setFixedWidth(MainMenuWebBreakpoints::sideMenuWidth(this));
}

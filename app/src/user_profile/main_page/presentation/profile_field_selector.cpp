/*
 * Lays out a title above a framed field with flag, one-line value and chevron, and makes the frame
 * one tap target. Subclasses push what it shows through setState and supply openDropdown, which
 * the tap calls. The open flag stored by setState decides the frame's colour, and
 * _availableDropdownHeight measures the room a subclass can give its menu.
 */
#include "user_profile/main_page/presentation/profile_field_selector.h"

#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/dropdown_menu.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/field_editors.h"
#include "common/widgets/text_fields/field_frame.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "language_and_region/widgets/flag_picture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The same measures as the form's input fields beside it, so the rows line up.
constexpr int titleGap = 8;
constexpr int fieldHeight = 44;
constexpr int bottomMargin = 8;
constexpr double unlaidOutHeight = 220;

} // namespace

ProfileFieldSelector::ProfileFieldSelector(QWidget *parent)
    : QWidget(parent)
    , _label(fieldTitle(QString()))
    , _flag(new FlagPicture(QString()))
    , _value(new ClampedText(QString(), fieldTextStyle(), 1))
    , _chevron(new CupertinoSelectionFieldIconUpDown(false))
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(_flag);
    row->addWidget(_value, 1, Qt::AlignVCenter);
    // Hidden until setState brings a path: the row skips a hidden widget together with its
    // spacing, so a value without a flag starts at the row's left edge.
    _flag->hide();

    _field = new FieldFrame(
        content,
        [this](const FieldFrame &, bool) {
            return FieldFrameLook{_open ? KitColors::black : KitColors::secondaryText, KitColors::white};
        },
        QMargins(12, 0, 12, 0));
    _field->setSuffix(_chevron);
    _field->setFixedHeight(fieldHeight);
    // The lambda runs on a tap, when the subclass is complete, so the virtual call reaches its
    // override.
    auto *tap = new TapArea([this] { openDropdown(); });
    auto *tapLayout = new QVBoxLayout(tap);
    tapLayout->setContentsMargins(0, 0, 0, 0);
    tapLayout->addWidget(_field);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(titleGap);
    column->addWidget(_label);
    column->addSpacing(titleGap);
    column->addWidget(tap);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ProfileFieldSelector::setState(const QString &label, const QString &value, const QString &flagPath, bool open)
{
    _label->setText(label);
    _value->setText(value);
    _flag->setPath(flagPath);
    _flag->setVisible(!flagPath.isEmpty());
    _chevron->setOpen(open);
    // The frame's look callback reads _open, so a changed flag has to be followed by a repaint.
    if (_open != open) {
        _open = open;
        _field->update();
    }
}

double ProfileFieldSelector::_availableDropdownHeight() const
{
    const QWidget *top = window();
    // A selector that is its own window has no surrounding window to measure against.
    if (!isVisible() || top == this)
        return unlaidOutHeight;
    // A desktop window has no bottom inset of its own.
    const double selectorTop = mapTo(top, QPoint(0, 0)).y();
    // With a window 800 high, the selector's top at 300, its height 76 and a gap of 12, this gives
    // 800 - 388 - 8 = 404.
    return top->height() - (selectorTop + height() + DropdownMenu::anchorGap) - bottomMargin;
}

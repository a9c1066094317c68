/*
 * Lays out one row in which only the tile itself acts on a tap. The base class holds the action
 * and follows the press, so the parts in the row have to let the mouse through to it. The
 * pictures, title and value are placed once, in the constructor.
 */
#include "common/widgets/containers/settings_tile.h"

#include "common/widgets/containers/text_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"

#include <QHBoxLayout>

namespace {

// A picture without an action: transparent to the pointer, so the row takes the tap.
IconBoxButton *picture(KitIcon icon, qreal size)
{
    return new IconBoxButton({}, std::move(icon), {.size = size, .innerSpace = 0});
}

} // namespace

SettingsTile::SettingsTile(const QString &iconAssetPath, const QString &title, QWidget *value,
                           std::function<void()> onTap, double verticalPadding, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _title(new StyledLabel(title, GrayBorderedTextContainer::lightBlack14()))
    , _value(value)
    , _chevron(picture({KitIcons::chevronDown, KitColors::black}, 18))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, int(verticalPadding), 0, int(verticalPadding));
    row->setSpacing(0);
    row->addWidget(picture({iconAssetPath, {}}, 24));
    row->addSpacing(12);
    row->addWidget(_title);
    // Takes the spare width, which pushes the value and chevron to the right edge.
    row->addStretch(1);
    // The value may be null; the row then ends with the chevron alone.
    if (_value) {
        // Without this a value widget that handles presses itself would keep them from the tile.
        _value->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(_value);
    }
    row->addSpacing(4);
    row->addWidget(_chevron);
}

QString SettingsTile::title() const
{
    return _title->text();
}

void SettingsTile::setTitle(const QString &title)
{
    _title->setText(title);
}

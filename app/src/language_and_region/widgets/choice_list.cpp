/*
 * Builds a column of tappable rows and moves the selection mark between them. A tap hands the
 * row's index to the list's callback and goes no further here; the caller answers by calling
 * setSelectedIndex. Each row keeps its selected state in its radio alone, so there is no second
 * copy that could disagree with the mark on screen.
 */
#include "language_and_region/widgets/choice_list.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "language_and_region/widgets/flag_picture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ChoiceRow::ChoiceRow(const QString &name, const QString &picturePath, std::function<void()> onTap, QWidget *parent)
    : TapArea(onTap, parent)
    , _name(name)
    , _radio(new ZelvRadio(false, onTap))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 14, 0, 14);
    row->setSpacing(0);
    if (!picturePath.isEmpty()) {
        row->addWidget(new FlagPicture(picturePath));
        row->addSpacing(8);
    }
    // The label lets mouse events through, so a press on the name reaches the row underneath and
    // runs its action.
    auto *label = new StyledLabel(name, TextStyleSelector::description16());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    row->addWidget(_radio);
}

void ChoiceRow::setSelected(bool selected)
{
    _radio->setSelected(selected);
}

bool ChoiceRow::isSelected() const
{
    return _radio->isSelected();
}

ChoiceList::ChoiceList(const QList<Item> &items, std::function<void(int index)> onChosen, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        // The divider goes before every row but the first, so three items give two dividers.
        if (i > 0)
            column->addWidget(new CustomDivider);
        // The index is captured by value because the lambda outlives the loop.
        auto *row = new ChoiceRow(items[i].name, items[i].picturePath, [onChosen, i] {
            if (onChosen)
                onChosen(i);
        });
        row->setObjectName(QStringLiteral("choiceRow%1").arg(i));
        _rows.append(row);
        column->addWidget(row);
    }
}

void ChoiceList::setSelectedIndex(std::optional<int> index)
{
    // Every row is set, which also clears the old mark; an empty index, or one that fits no row,
    // leaves none selected.
    for (int i = 0; i < _rows.size(); ++i)
        _rows[i]->setSelected(index && *index == i);
}
